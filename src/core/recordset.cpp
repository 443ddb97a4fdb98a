#include "core/recordset.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include "core/bulkfetch.h"
#include "core/errors.h"
#include "core/insertbatch.h"
#include "core/keyblock.h"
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
    // A load still going on is stopped here.
    m_ds->Close();
    m_ds->SetCommandText(sql);
    std::unique_ptr<TDataSetLoad> rest;
    const bool bulk = m_slices ? BulkFetch::Start(Database(), sql, params, m_ds, m_firstRows, &rest)
                               : BulkFetch::Load(Database(), sql, params, m_ds);
    if (!bulk) {
        QSqlQuery q = Database().Select(sql, params);
        m_ds->LoadFromQuery(q);
        q.finish();
    }
    // New rows take the place the statement's order gives them.
    m_ds->SetLoadOrder(orderOf(sql));
    m_lastParams = params;
    m_ds->ContinueLoad(std::move(rest));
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

void TRecordSet::OpenEmpty(const QString& sql, const TDBParameters& params)
{
    // Without declared columns only a read tells them.
    if (!m_ds->HasDeclaredFields()) {
        Open(sql, params);
        return;
    }
    m_ds->Close();
    m_ds->SetCommandText(sql);
    m_ds->Open();
    m_ds->SetLoadOrder(orderOf(sql));
    m_lastParams = params;
}

int TRecordSet::OpenOrEmpty(const QString& sql, const TDBParameters& params, bool read)
{
    if (read)
        return Query(sql, params);
    OpenEmpty(sql, params);
    return 0;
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
    try {
        // The row may lie beyond the first ones.
        if (row >= m_ds->RecordCount())
            m_ds->CompleteLoad();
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
    m_ds->CompleteLoad();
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
    if (const int counted = TKeyBlock::Take(table, keyColumn))
        return counted;
    // An empty table gives Null, read as 0.
    const int key =
        VarToInt(Database().SelectValue(QStringLiteral("select max(%1) from %2").arg(SqlName(keyColumn), table))) + 1;
    TKeyBlock::Read(table, keyColumn, key);
    return key;
}

namespace {
// The insert and update texts of SaveRow for one table and column list,
// built once: a bulk import saves thousands of rows through the same ones.
struct TSaveStatements {
    QString table;
    QStringList names;  // the key first, then the columns
    QString insert, update;
};

const TSaveStatements& saveStatements(const QString& table, const QList<TField*>& columns, TField* keyField)
{
    static TSaveStatements st;
    const QString key = keyField->FieldName();
    bool same = st.table == table && !st.names.isEmpty() && st.names.first() == key;
    qsizetype n = 1;
    for (qsizetype i = 0; same && i < columns.size(); ++i)
        if (columns[i] != keyField)
            same = n < st.names.size() && st.names[n++] == columns[i]->FieldName();
    if (same && n == st.names.size())
        return st;
    st.table = table;
    st.names = QStringList{key};
    QStringList sets, names{TRecordSet::SqlName(key)}, values{QLatin1Char(':') + key};
    for (TField* f : columns)
        if (f != keyField) {
            st.names << f->FieldName();
            sets << TRecordSet::SqlName(f->FieldName()) + QStringLiteral("=:") + f->FieldName();
            names << TRecordSet::SqlName(f->FieldName());
            values << QLatin1Char(':') + f->FieldName();
        }
    st.update = QStringLiteral("update %1 set %2 where %3=:%4")
                    .arg(table, sets.join(QStringLiteral(", ")), TRecordSet::SqlName(key), key);
    st.insert = QStringLiteral("insert into %1(%2) values (%3)")
                    .arg(table, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    return st;
}
}  // namespace
QString TRecordSet::KeyClashText()
{
    return QStringLiteral("其他工作站同时在保存,多次重试仍未能分配记录号.请稍后再试.");
}

namespace {
// The insert of InsertWithNextKey on the server engine as one statement: the
// server reads max+1 itself, a key another workstation took meanwhile inserts
// nothing instead of failing (so no savepoint has to keep the transaction
// alive), and the key comes back. Empty when the text does not name the key
// once.
QString numberedInsert(const QString& table, const QString& keyColumn, const QString& sql)
{
    static QHash<QString, QString> made;
    const QString id = table + QLatin1Char('\n') + keyColumn + QLatin1Char('\n') + sql;
    if (const auto it = made.constFind(id); it != made.cend())
        return *it;
    const QRegularExpression mark(QStringLiteral(":%1(?!\\w)").arg(QRegularExpression::escape(keyColumn)));
    QString text;
    if (sql.count(mark) == 1) {
        const QString key = TRecordSet::SqlName(keyColumn);
        text = sql;
        text.replace(mark, QStringLiteral("(select coalesce(max(%1), 0) + 1 from %2)").arg(key, table));
        text += QStringLiteral(" on conflict (%1) do nothing returning %1").arg(key);
    }
    made.insert(id, text);
    return text;
}
}  // namespace

int TRecordSet::InsertWithNextKey(const QString& table, const QString& keyColumn, const QString& sql,
                                  TDBParameters params)
{
    // One round trip instead of four (the key, a savepoint, the insert, its
    // release); a counting key block keeps its own keys.
    if (Database().engine() == Engine::PostgreSQL && !TKeyBlock::Covers(table, keyColumn)) {
        if (const QString text = numberedInsert(table, keyColumn, sql); !text.isEmpty()) {
            for (int attempt = 1;; ++attempt) {
                const QVariant id = Database().SelectValue(text, params);
                if (id.isValid())
                    return VarToInt(id);
                if (attempt == KeyAttempts)
                    throw AgencyError(KeyClashText());
            }
        }
    }
    // First, as the insert of a save names it: values in the statement's
    // order bind fastest.
    params.prepend({keyColumn, 0});
    for (int attempt = 1;; ++attempt) {
        const int id = NextKey(table, keyColumn);
        params.first().Value = id;
        // Under the table's lock the key is free: no retry point, which on
        // PostgreSQL costs two round trips a row.
        if (TKeyBlock::Locked(table, keyColumn)) {
            Database().Execute(sql, params);
            return id;
        }
        try {
            Database().ExecuteUndoable(sql, params);
            return id;
        } catch (const DbError& e) {
            // Another unique column (a code, say) is no reason to try again.
            if (e.fault() != DbFault::UniqueKey ||
                !Database()
                     .SelectValue(QStringLiteral("select 1 from %1 where %2=:%2").arg(table, SqlName(keyColumn)),
                                  {{keyColumn, id}})
                     .isValid())
                throw;
            TKeyBlock::Forget(table, keyColumn);
            if (attempt == KeyAttempts)
                throw AgencyError(KeyClashText() + QStringLiteral("\r\n\r\n") + e.message());
        }
    }
}

void TRecordSet::SaveRow(const QString& table, const QList<TField*>& columns, TField* keyField)
{
    if (m_ds->state() == TDataSet::dsBrowse)
        m_ds->EditRecord();
    try {
        const TSaveStatements& st = saveStatements(table, columns, keyField);
        const QString key = keyField->FieldName();
        int id = keyField->AsInteger();
        // A new row under a locked key block cannot clash: its insert joins
        // the batch's next statement of many rows.
        TInsertBatch* batch = id == 0 ? TInsertBatch::Of(Database()) : nullptr;
        if (batch && TKeyBlock::Locked(table, key)) {
            id = NextKey(table, key);
            QVariantList values;
            values.reserve(columns.size() + 1);
            values << id;
            for (TField* f : columns)
                if (f != keyField)
                    values << f->Value();
            batch->Add(table, st.names, st.insert, std::move(values));
            keyField->SetValue(id);
            m_ds->Post();
            return;
        }
        TDBParameters params;
        params.reserve(columns.size() + 1);
        for (TField* f : columns)
            if (f != keyField)
                params.append({f->FieldName(), f->Value()});
        if (id != 0) {
            // The key goes last in the update, as the statement names it.
            params.append({key, id});
            Database().Execute(st.update, params);
        } else {
            id = InsertWithNextKey(table, key, st.insert, params);
        }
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
    UpdateCurrent({{field, value}}, sql, params);
}

void TRecordSet::UpdateCurrent(const QList<std::pair<TField*, QVariant>>& values, const QString& sql,
                               const TDBParameters& params)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    m_ds->EditRecord();
    try {
        for (const auto& [field, value] : values)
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
