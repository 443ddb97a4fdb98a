#include "operations/changelist.h"

#include "core/dataset.h"
#include "core/field.h"
#include "core/utils.h"
#include "operations/editor.h"

QString ChangeText(const TField* field, const QVariant& value)
{
    switch (field->Kind()) {
    case TFieldKind::Integer:
        return QString::number(VarToInt(value));
    case TFieldKind::Float:
        return QString::number(VarToFloat(value), 'g', 15);
    case TFieldKind::Boolean:
        return VarToBool(value) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldKind::DateTime: {
        const QDateTime dt = VarToDateTime(value);
        if (!dt.isValid())
            return {};
        // Dates are edited without a time of day.
        return dt.time() == QTime(0, 0) ? FormatDate(dt.date()) : FormatDateTime(dt);
    }
    default:
        return VarToStr(value);
    }
}

QString BuildChangeList(const TDataSet* set, const IEditor& editor, const QStringList& properties)
{
    QString list;
    for (const QString& property : properties) {
        const TField* field = set->FieldByName(property);
        const QString before = ChangeText(field, field->Value());
        const QString after = ChangeText(field, editor.Get(property));
        if (before != after)
            list += QStringLiteral("%1: \"%2\" → \"%3\"\r\n").arg(field->DisplayLabel(), before, after);
    }
    return list;
}
