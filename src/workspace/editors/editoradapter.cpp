/*
 * Lets callers work with a dialog through property names instead of its class. Get and Set look
 * the name up in the form's meta-object, then convert between the property's declared type and the
 * plain types the callers use, with one helper for each direction. Withholding goes to the form
 * itself if it is a TvEditorFrm, otherwise to the base interface. A factory at the end builds the
 * form for each editor kind and wraps it.
 */
#include "workspace/editors/editoradapter.h"

#include <QDialog>
#include <QMetaProperty>

#include "core/errors.h"
#include "core/money.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "workspace/editors/attentioneditorfrm.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/contactfrm.h"
#include "workspace/editors/dealeditorfrm.h"
#include "workspace/editors/houseeditorfrm.h"
#include "workspace/editors/housefinderwfrm.h"
#include "workspace/editors/noteseditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"

namespace {
QString className(const QDialog* form)
{
    return QString::fromLatin1(form->metaObject()->className());
}

// The value a property holds, in the types the managers work with.
QVariant out(const QMetaType type, const QVariant& v)
{
    // Tests the declared type of the property and not what the variant holds at the moment, so an
    // empty optional date takes this path too.
    if (type == QMetaType::fromType<QVariant>())
        return VarToDateTime(v);
    if (type == QMetaType::fromType<Money>())
        return v.value<Money>().ToDouble();
    if (type == QMetaType::fromType<QDate>()) {
        const QDate d = v.toDate();
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    return v;
}

// A value from the managers, in the property's own type.
QVariant in(const QMetaType type, const QVariant& v)
{
    if (type == QMetaType::fromType<Money>())
        return QVariant::fromValue(Money::FromDouble(VarToFloat(v)));
    if (type == QMetaType::fromType<QString>())
        return VarToStr(v);
    if (type == QMetaType::fromType<int>())
        return VarToInt(v);
    if (type == QMetaType::fromType<double>())
        return VarToFloat(v);
    if (type == QMetaType::fromType<bool>())
        return VarToBool(v);
    if (type == QMetaType::fromType<QDateTime>())
        return VarToDateTime(v);
    if (type == QMetaType::fromType<QDate>())
        return VarToDateTime(v).date();
    if (type == QMetaType::fromType<QVariant>()) {
        // The time of day is dropped, and a value that gives no valid date-time is written as
        // Null.
        const QDateTime dt = VarToDateTime(v);
        return dt.isValid() ? QVariant(dt.date()) : QVariant();
    }
    // Types without a case above go in as they are, leaving the conversion to
    // QMetaProperty::write.
    return v;
}
}  // namespace

TEditorAdapter::TEditorAdapter(QDialog* form) : m_form(form) {}

TEditorAdapter::~TEditorAdapter()
{
    // QPointer becomes null when the form is destroyed elsewhere, and deleting null does nothing,
    // so the form is not deleted twice.
    delete m_form.data();
}

void TEditorAdapter::SetCaption(const QString& caption)
{
    m_form->setWindowTitle(caption);
}

bool TEditorAdapter::Execute()
{
    return ExecModal(m_form) == QDialog::Accepted;
}

int TEditorAdapter::indexOf(const QString& property) const
{
    const QMetaObject* mo = m_form->metaObject();
    // An unknown name gives -1 and an inherited QDialog property an index below QDialog's count,
    // so the one comparison below refuses both. Indices run from the base classes down, which is
    // why properties of a class between QDialog and the form still pass.
    const int index = mo->indexOfProperty(property.toLatin1().constData());
    // Only what the form declares: QDialog's own properties are no values.
    if (index < QDialog::staticMetaObject.propertyCount())
        throw AgencyError(QStringLiteral("编辑窗口 %1 没有属性 %2").arg(className(m_form), property));
    return index;
}

QVariant TEditorAdapter::Get(const QString& property) const
{
    const QMetaProperty mp = m_form->metaObject()->property(indexOf(property));
    return out(mp.metaType(), mp.read(m_form));
}

void TEditorAdapter::Set(const QString& property, const QVariant& value)
{
    const QMetaProperty mp = m_form->metaObject()->property(indexOf(property));
    // Without this test QMetaProperty::write would only return false and the caller would not
    // learn that the value was dropped.
    if (!mp.isWritable())
        throw AgencyError(QStringLiteral("编辑窗口 %1 的属性只能读取").arg(className(m_form)));
    mp.write(m_form, in(mp.metaType(), value));
}

void TEditorAdapter::Withhold(const QString& property, std::function<QString()> reveal)
{
    // The cast fails for a form such as TContactFrm, which derives straight from QDialog; the base
    // interface then keeps the record.
    if (auto* form = qobject_cast<TvEditorFrm*>(m_form))
        form->Withhold(property, std::move(reveal));
    else
        IEditor::Withhold(property, std::move(reveal));
}

bool TEditorAdapter::IsWithheld(const QString& property) const
{
    // Has to choose the same branch as Withhold, or the question would go to a place that was
    // never told.
    if (auto* form = qobject_cast<TvEditorFrm*>(m_form))
        return form->IsWithheld(property);
    return IEditor::IsWithheld(property);
}

std::unique_ptr<TEditorAdapter> MakeWorkspaceEditor(EditorKind kind, TOptions* options)
{
    // No parent is passed to the forms, so the adapter returned at the end is what deletes them.
    QDialog* form = nullptr;
    switch (kind) {
    case EditorKind::House:
        form = new THouseEditorFrm(options);
        break;
    case EditorKind::Client:
        form = new TClientEditorFrm(options);
        break;
    case EditorKind::Visit:
        form = new TVisitEditorFrm;
        break;
    case EditorKind::Deal:
        form = new TDealEditorFrm;
        break;
    case EditorKind::ContactCard:
        form = new TContactFrm;
        break;
    case EditorKind::Notes:
        form = new TNotesEditorFrm;
        break;
    case EditorKind::Watch:
        form = new TAttentionEditorFrm;
        break;
    case EditorKind::HouseFinder:
        form = new THouseFinderwFrm(options);
        break;
    }
    return std::make_unique<TEditorAdapter>(form);
}
