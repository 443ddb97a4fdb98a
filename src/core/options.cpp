/*
 * Reads the numbered option lists from the options table into a local record set and writes them
 * back. TOptions loads at construction, changes rows only in memory, and updates the table when
 * SaveAll runs. TPickListSet loads at the first Open or Count and can extend the table, inserting
 * each new row in the database and locally.
 */
#include "core/options.h"

#include "core/errors.h"
#include "core/utils.h"

namespace {
const QString kSelectOptions = QStringLiteral("select * from options order by [Key]");
}

QStringList OptionChoices(const QString& listText)
{
    // Splitting at LF leaves the CR of a CR LF ending on the line, so it is cut here. Trimming
    // only decides whether a line is blank; a kept choice retains its own spaces, so " B" stays "
    // B".
    QStringList out;
    const QStringList lines = listText.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            out << line;
    }
    return out;
}

TOptions::TOptions(QObject* owner) : TRecordSet(owner)
{
    KeyFld = AddField(TFieldKind::Integer, QStringLiteral("Key"), -1, true, QStringLiteral("Key"));
    ListFld = AddField(TFieldKind::Memo, QStringLiteral("List"), -1, true, QStringLiteral("List"));
    Query(kSelectOptions);
}

// Moves the shared cursor, which the field reads and writes of GetList and SetList then act on. On
// false the cursor has not moved.
bool TOptions::moveTo(int index)
{
    if (!m_ds->Active() || index < 0 || index >= m_ds->RecordCount())
        return false;
    m_ds->SetRecNo(index);
    return true;
}

QString TOptions::GetList(int index)
{
    return moveTo(index) ? ListFld->AsString() : QString();
}

void TOptions::SetList(int index, const QString& text)
{
    // Writing a list that is not there would be lost silently at SaveAll.
    if (!moveTo(index))
        throw AgencyError(QStringLiteral("选项列表%1不存在.").arg(index));
    m_ds->EditRecord();
    ListFld->SetValue(text);
    m_ds->Post();
}

void TOptions::SaveAll()
{
    if (!m_ds->Active())
        return;
    // The row number doubles as the key, so the rows must stay in key order without gaps. ValueAt
    // reads by row, with no cursor move here.
    for (int i = 0; i < m_ds->RecordCount(); ++i)
        Database().Execute(QStringLiteral("update options set List=:List where [Key]=:Id"),
                           {{QStringLiteral("List"), ListFld->ValueAt(i)}, {QStringLiteral("Id"), i}});
}

TPickListSet::TPickListSet(QObject* owner) : TRecordSet(owner)
{
    KeyFld = AddField(TFieldKind::Integer, QStringLiteral("Key"), -1, true, QStringLiteral("Key"));
    LabelFld = AddField(TFieldKind::WideString, QStringLiteral("Label"), 50, true, QStringLiteral("Label"));
    ListFld = AddField(TFieldKind::Memo, QStringLiteral("List"), -1, true, QStringLiteral("List"));
}

void TPickListSet::Open(bool force)
{
    if (force || !m_ds->Active())
        Query(kSelectOptions);
}

int TPickListSet::Count()
{
    Open(false);
    return m_ds->RecordCount();
}

void TPickListSet::SetCount(int n)
{
    Open(false);
    if (!m_ds->Active() || m_ds->RecordCount() >= n)
        return;
    // An aggregate without grouping yields one row even for an empty table, with Null as its
    // value. With keys 0 to 4 and n = 7, rows 5 and 6 are added.
    TRecordSet& s = ScratchSet();
    s.Open(QStringLiteral("select max([Key]) from options"));
    const QVariant last = s.DataSet()->IsEmpty() ? QVariant() : s.DataSet()->Field(0)->ValueAt(0);
    // An empty table starts at key 0: lists are addressed by position from 0.
    int key = VarIsNull(last) ? 0 : VarToInt(last) + 1;
    while (m_ds->RecordCount() < n) {
        Database().Execute(QStringLiteral("insert into options([Key], List) values (:Key, :List)"),
                           {{QStringLiteral("Key"), key}, {QStringLiteral("List"), QStringLiteral("")}});
        m_ds->Append();
        KeyFld->SetValue(key);
        ListFld->SetValue(QStringLiteral(""));
        m_ds->Post();
        ++key;
    }
}
