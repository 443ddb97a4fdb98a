#include "core/recordset.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "core/bulkfetch.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/utils.h"

namespace {
// The order by that ends a statement, in the data set's sort form
// ("Id DESC, Code"); empty when there is none or it orders by anything
// but plain columns.
QString orderOf(const QString& sql)
{
    static const QRegularExpression clause(QStringLiteral("\\border\\s+by\\s+([^()']+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression item(QStringLiteral("^(?:\\w+\\.)?\\[?(\\w+)\\]?(?:\\s+(asc|desc))?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = clause.match(sql.trimmed());
    if (!m.hasMatch())
        return {};
    QStringList keys;
    for (const QString& part : m.captured(1).split(QLatin1Char(','))) {
        const QRegularExpressionMatch k = item.match(part.trimmed());
        if (!k.hasMatch())
            return {};
        keys << (k.captured(2).compare(QLatin1String("desc"), Qt::CaseInsensitive) == 0
                     ? k.captured(1) + QStringLiteral(" DESC")
                     : k.captured(1));
    }
    return keys.join(QStringLiteral(", "));
}
}  // namespace

TRecordSet::TRecordSet(QObject* owner) : QObject(owner), m_ds(new TDataSet(this)) {}

TRecordSet::~TRecordSet() = default;

int TRecordSet::Open(const QString& sql, const TDBParameters& params)
{
    m_ds->Close();
    m_ds->SetCommandText(sql);
    if (!BulkFetch::Load(Database(), sql, params, m_ds)) {
        QSqlQuery q = Database().Select(sql, params);
        m_ds->LoadFromQuery(q);
        q.finish();
    }
    // New rows take the place the statement's order gives them.
    m_ds->SetLoadOrder(orderOf(sql));
    m_lastParams = params;
    return m_ds->RecordCount();
}

int TRecordSet::Query(const QString& sql, const TDBParameters& params)
{
    try {
        return Open(sql, params);
    } catch (const DbError& e) {
        m_ds->Close();
        ShowInfo(QStringLiteral("SQL语句错误,原文如下:\r\n") + sql + QStringLiteral("\r\n\r\n错误提示:\r\n") +
                 e.driverMessage());
        return 0;
    }
}

void TRecordSet::Reopen()
{
    if (!m_ds->Active())
        return;
    const int row = m_ds->RecNo();
    m_ds->DisableControls();
    try {
        Open(m_ds->CommandText(), m_lastParams);
    } catch (...) {
        m_ds->EnableControls();
        throw;
    }
    m_ds->SetRecNo(row);
    m_ds->EnableControls();
}

TField* TRecordSet::AddField(TFieldKind kind, const QString& name, int size, bool visible, const QString& label)
{
    return m_ds->AddField(kind, name, size, visible, label);
}

QString TRecordSet::JoinValues(TField* field, const QString& separator) const
{
    if (!m_ds->Active() || m_ds->IsEmpty() || !field)
        return {};
    QStringList parts;
    parts.reserve(m_ds->RecordCount());
    for (int r = 0; r < m_ds->RecordCount(); ++r)
        parts << field->DisplayTextAt(r);
    return parts.join(separator);
}

void TRecordSet::SetAlignment(Qt::Alignment alignment)
{
    for (int i = 0; i < m_ds->FieldCount(); ++i)
        m_ds->Field(i)->SetAlignment(alignment);
}

void TRecordSet::DeleteCurrent()
{
    if (m_ds->Active() && !m_ds->IsEmpty())
        m_ds->Delete();
}

void TRecordSet::DeleteAll()
{
    if (!m_ds->Active())
        return;
    m_ds->DeleteAllRows();
}

QString TRecordSet::SqlName(const QString& column)
{
    static const QStringList reserved = {QStringLiteral("Note"),     QStringLiteral("Key"),    QStringLiteral("Value"),
                                         QStringLiteral("Password"), QStringLiteral("backup"), QStringLiteral("rates"),
                                         QStringLiteral("keyvalue"), QStringLiteral("KeyId")};
    return reserved.contains(column, Qt::CaseInsensitive) ? QLatin1Char('[') + column + QLatin1Char(']') : column;
}

int TRecordSet::NextKey(const QString& table, const QString& keyColumn)
{
    // An empty table gives Null, read as 0.
    return VarToInt(Database().SelectValue(QStringLiteral("select max(%1) from %2").arg(SqlName(keyColumn), table))) +
           1;
}

void TRecordSet::SaveRow(const QString& table, const QList<TField*>& columns, TField* keyField)
{
    if (m_ds->state() == TDataSet::dsBrowse)
        m_ds->EditRecord();
    try {
        const QString key = keyField->FieldName();
        int id = keyField->AsInteger();
        TDBParameters params;
        for (TField* f : columns)
            if (f != keyField)
                params.append({f->FieldName(), f->Value()});
        QString sql;
        if (id != 0) {
            QStringList sets;
            for (TField* f : columns)
                if (f != keyField)
                    sets << SqlName(f->FieldName()) + QStringLiteral("=:") + f->FieldName();
            sql = QStringLiteral("update %1 set %2 where %3=:%4")
                      .arg(table, sets.join(QStringLiteral(", ")), SqlName(key), key);
        } else {
            id = NextKey(table, key);
            QStringList names{SqlName(key)}, values{QLatin1Char(':') + key};
            for (TField* f : columns)
                if (f != keyField) {
                    names << SqlName(f->FieldName());
                    values << QLatin1Char(':') + f->FieldName();
                }
            sql = QStringLiteral("insert into %1(%2) values (%3)")
                      .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        }
        params.append({key, id});
        Database().Execute(sql, params);
        keyField->SetValue(id);
        m_ds->Post();
    } catch (...) {
        m_ds->Cancel();
        throw;
    }
}

void TRecordSet::DeleteRow(const QString& table, TField* keyField)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    m_ds->Cancel();
    const QString key = keyField->FieldName();
    Database().Execute(QStringLiteral("delete from %1 where %2=:%3").arg(table, SqlName(key), key),
                       {{key, keyField->Value()}});
    m_ds->Delete();
}

void TRecordSet::UpdateCurrent(TField* field, const QVariant& value, const QString& sql, const TDBParameters& params)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    m_ds->EditRecord();
    try {
        field->SetValue(value);
        Database().Execute(sql, params);
    } catch (...) {
        m_ds->Cancel();
        throw;
    }
    m_ds->Post();
}

TRecordSet& ScratchSet()
{
    static TRecordSet* scratch = new TRecordSet();
    return *scratch;
}

TQxClientDataSet::TQxClientDataSet(QObject* owner) : QObject(owner), m_ds(new TDataSet(this))
{
    m_ds->Open();
}
