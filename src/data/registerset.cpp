/*
 * Loads, saves, recycles, deletes and searches the rows of one table whose name, owner column and
 * detail tables a derived class passes in. The SQL is put together from those names, while row
 * values travel as bound parameters. Saves, recycle moves, broker changes and deletions each write
 * a journal entry along with the data, and a row that leaves the list is dropped locally only
 * after the commit. Searches are built up in TWhere, which keeps the statement text and its
 * parameters in step until open() runs them.
 */
#include "data/registerset.h"

#include <cmath>
#include <optional>

#include "core/database.h"
#include "core/pinyin.h"
#include "core/session.h"
#include "core/sqldialect.h"
#include "data/changejournal.h"
#include "data/shopset.h"
#include "data/telindex.h"

double MoneyParam(double amount)
{
    // Scaling turns the fourth decimal into the units digit, which nearbyint then settles. 0.03125
    // becomes 312.5 and rounds to the even 312, giving 0.0312; 0.09375 becomes 937.5 and rounds to
    // 938, giving 0.0938.
    return std::nearbyint(amount * 10000.0) / 10000.0;  // default rounding mode: half to even
}

TRegisterSet::TRegisterSet(QObject* owner, const QString& table, const QString& ownerColumn,
                           const QStringList& detailTables)
    : TRecordSet(owner), m_table(table), m_ownerColumn(ownerColumn), m_detailTables(detailTables)
{
}

void TRegisterSet::setWrittenColumns(const QList<TField*>& notWritten)
{
    // The list is built from the fields that exist at this moment, so a field added after this
    // call is not saved. Clearing first lets a second call replace the choice.
    m_written.clear();
    for (int i = 0; i < m_ds->FieldCount(); ++i) {
        TField* f = m_ds->Field(i);
        if (!f->IsCalculated() && !notWritten.contains(f))
            m_written << f;
    }
}

TField* TRegisterSet::addInitials(TField* name)
{
    // A field Broker gets the companion BrokerPy. TWhere builds its initials columns with the same
    // "Py" suffix, so the two must change together.
    TField* f = AddField(TFieldKind::WideString, name->FieldName() + QStringLiteral("Py"), Pinyin::kWidth, false,
                         name->DisplayLabel() + QStringLiteral("(拼音首字母)"));
    m_initials.append(std::pair<TField*, TField*>(name, f));
    return f;
}

bool TRegisterSet::IsInitials(const TField* f) const
{
    for (const auto& [name, initials] : m_initials)
        if (initials == f)
            return true;
    return false;
}

void TRegisterSet::OpenById(int id)
{
    // Locate moves the cursor within the rows already loaded. When it fails, the whole list is
    // replaced by the one row, or by none if the Id does not exist.
    if (m_ds->Active() && m_ds->Locate(QStringLiteral("Id"), id))
        return;
    Query(QStringLiteral("select * from %1 where Id=:Id").arg(m_table), {{"Id", id}});
}

int TRegisterSet::OpenRecycled()
{
    // abs lets a flag stored as -1 count as set, just like 1.
    return Query(QStringLiteral("select * from %1 where abs(IsRecycle)=1").arg(m_table));
}

void TRegisterSet::LockNumbering() const
{
    Database().LockForWrite(m_table + QStringLiteral(".Code"));
}

void TRegisterSet::Save()
{
    // The assignments below need a row in an editing state. One that is already being inserted or
    // edited keeps its state.
    if (m_ds->state() == TDataSet::dsBrowse)
        m_ds->EditRecord();
    // Stored as a flag and a key, never as Null.
    IsRecycleFld->SetValue(IsRecycleFld->AsBoolean());
    ShopIdFld->SetValue(ShopIdFld->AsInteger());
    // Has to happen before the write, because SaveRow takes the initials from the row's fields.
    for (const auto& [name, initials] : std::as_const(m_initials))
        initials->SetValue(Pinyin::Initials(name->AsString()));
    // The row, its telephone numbers and its journal entry stand or fall together.
    JournaledWrite(m_table, IdFld, false, CodeFld->AsString(), [this] {
        // The row is saved first and Id is read afterwards, so the numbers are filed under the key
        // the row has once it is stored.
        SaveRow(m_table, m_written, IdFld);
        TelIndex::Write(Database(), m_table, IdFld->AsInteger(),
                        m_ds->FieldByName(QStringLiteral("LinkTel"))->AsString());
    });
}

void TRegisterSet::journal(ChangeJournal::TKind kind)
{
    // Id and Code come from the current row, so call this before the row is deleted locally or the
    // cursor moves.
    ChangeJournal::Record(Database(), m_table, IdFld->AsInteger(), kind, CodeFld->AsString());
}

void TRegisterSet::SetRecycle(bool recycled)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    TJournalScope scope(Database());
    UpdateCurrent(IsRecycleFld, recycled,
                  QStringLiteral("update %1 set IsRecycle=:IsRecycle where Id=:Id").arg(m_table),
                  {{"IsRecycle", recycled}, {"Id", IdFld->AsInteger()}});
    journal(recycled ? ChangeJournal::TKind::Recycle : ChangeJournal::TKind::Restore);
    scope.commit();
    // Left until after the commit: the journal entry reads this row, and an exception on the way
    // must leave it in the list.
    m_ds->Delete();
}

void TRegisterSet::ChangeBroker(const QString& newBroker)
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return;
    TJournalScope scope(Database());
    // This path does not go through Save, so the initials are renewed here; otherwise a search by
    // initials would keep finding the former broker. One value serves both the local field and the
    // statement.
    const QString initials = Pinyin::Initials(newBroker);
    UpdateCurrent({{BrokerFld, newBroker}, {BrokerPyFld, initials}},
                  QStringLiteral("update %1 set Broker=:NewBroker, BrokerPy=:BrokerPy where Id=:Id").arg(m_table),
                  {{"NewBroker", newBroker}, {"BrokerPy", initials}, {"Id", IdFld->AsInteger()}});
    journal(ChangeJournal::TKind::Edit);
    scope.commit();
}

bool TRegisterSet::dropCurrent()
{
    if (!m_ds->Active() || m_ds->IsEmpty())
        return false;
    // Taken once, so that every delete below works on the same key.
    const TDBParameters id{{"Id", IdFld->AsInteger()}};
    TTransaction tx;
    for (const QString& t : m_detailTables)
        Database().Execute(QStringLiteral("delete from %1 where %2=:Id").arg(t, m_ownerColumn), id);
    // By Id: another row may carry the same code.
    Database().Execute(QStringLiteral("delete from %1 where Id=:Id").arg(m_table), id);
    // Written inside the transaction, so a deletion that is rolled back leaves no entry, and
    // before the local delete, while Id and Code can still be read.
    journal(ChangeJournal::TKind::Delete);
    tx.commit();
    m_ds->Delete();
    return true;
}

int TRegisterSet::OpenWatched()
{
    // With table house and owner column HouseId this selects HouseId from houseattention.
    return Query(QStringLiteral("select * from %1 where Id in (select %2 from %1attention where LoginId=:LoginId)")
                     .arg(m_table, m_ownerColumn),
                 {{"LoginId", Session::LoginId()}});
}

bool TRegisterSet::IsWatched()
{
    // Only the existence of a row matters, not the value in its first column.
    return Database()
        .SelectValue(
            QStringLiteral("select * from %1attention where %2=:%2 and LoginId=:LoginId").arg(m_table, m_ownerColumn),
            {{m_ownerColumn, IdFld->AsInteger()}, {"LoginId", Session::LoginId()}})
        .isValid();
}

void TRegisterSet::SetWatched(bool watched)
{
    const TDBParameters p{{"LoginId", Session::LoginId()}, {m_ownerColumn, IdFld->AsInteger()}};
    if (watched)
        Database().Execute(
            QStringLiteral("insert into %1attention(LoginId, %2)values(:LoginId, :%2)").arg(m_table, m_ownerColumn), p);
    else
        Database().Execute(
            QStringLiteral("delete from %1attention where LoginId=:LoginId and %2=:%2").arg(m_table, m_ownerColumn), p);
}

void TRegisterSet::TWhere::add(const QString& condition, const QString& name, const QVariant& value)
{
    // Each condition opens with "and", so the select given to the constructor must already contain
    // a where clause.
    m_sql += QStringLiteral(" and ") + condition;
    bind(name, value);
}

void TRegisterSet::TWhere::equals(const QString& column, const QString& value)
{
    // An empty search box adds no condition at all. The column name doubles as the placeholder
    // name, so use a column for one condition per search.
    if (!value.isEmpty())
        add(SqlName(column) + QStringLiteral("=:") + column, column, value);
}

void TRegisterSet::TWhere::contains(const QString& column, const QString& value)
{
    // The SQL text receives a single backslash as escape character, which has to match the one
    // ContainsPattern puts before wildcards.
    if (!value.isEmpty())
        add(SqlName(column) + QStringLiteral(" like :") + column + QStringLiteral(" escape '\\'"), column,
            SqlDialect::ContainsPattern(value));
}

void TRegisterSet::TWhere::containsOrInitials(const QString& column, const QString& value)
{
    QString letters;
    if (!Pinyin::IsInitialsQuery(value, &letters)) {
        contains(column, value);
        return;
    }
    const QString py = column + QStringLiteral("Py");
    // The parentheses confine the "or" to this condition; without them it would bypass the "and"
    // conditions before it. The two patterns differ, so each has its own placeholder.
    m_sql += QStringLiteral(" and (%1 like :%2 escape '\\' or %3 like :%3)").arg(SqlName(column), column, py);
    bind(column, SqlDialect::ContainsPattern(value));
    bind(py, SqlDialect::ContainsPattern(letters));
}

void TRegisterSet::TWhere::equalsOrInitials(const QString& column, const QString& value)
{
    QString letters;
    if (!Pinyin::IsInitialsQuery(value, &letters)) {
        equals(column, value);
        return;
    }
    // Spellings are separated by single spaces: framed by one more on each
    // side, "% zs %" finds a whole one.
    const QString py = column + QStringLiteral("Py");
    // A stored "zs cs" is framed as " zs cs " and matches the letters zs, while "zsf" becomes "
    // zsf " and does not.
    m_sql += QStringLiteral(" and (%1=:%2 or (' ' || %3 || ' ') like :%3)").arg(SqlName(column), column, py);
    bind(column, value);
    bind(py, QStringLiteral("% ") + letters + QStringLiteral(" %"));
}

int TRegisterSet::TWhere::open(TRecordSet& set, const QString& orderBy)
{
    // The space keeps the order clause from running into the last condition.
    return set.Query(m_sql + QLatin1Char(' ') + orderBy, m_params);
}
