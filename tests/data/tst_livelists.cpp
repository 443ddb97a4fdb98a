// Two workstations on one database: the writes of one reach the other's open
// house list through the change journal (notifications on the server, the
// polled data version on the embedded file).
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

#include "core/database.h"
#include "core/session.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/dataimport.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/liverows.h"
#include "data/shopset.h"
#include "data/workbookreader.h"
#include "registerchecks.h"
#include "testdb.h"

namespace {
// Reloaded before each test, since the tests rename, recycle, delete and import houses and add
// visits, and the next one counts on the delivered rows.
const QStringList kHouseTables{"house", "housevisits", "deals", "housechanges", "houseimages", "houseattention"};
// Id breaks ties between equal house names, so the order is fully determined and two lists can be
// compared as text. Every list compared here must use this same sort.
const QString kSort = QStringLiteral("HouseName, Id DESC");

// The criterion of all house lists here. A house leaves such a list when its DealType turns to 出租
// and enters it when it turns to 出售.
THouseCriteria forSale()
{
    THouseCriteria c;
    c.DealType = QStringLiteral("出售");
    return c;
}

// The rows and their names in the order a list shows them.
QString shown(THouseSet& s)
{
    // The Ids reveal a missing, extra or misplaced row; the names reveal a row that stands in the
    // right place with an old value.
    return Checks::Column(s, "Id") + QLatin1Char('|') + Checks::Column(s, "HouseName");
}

// The same list loaded afresh.
QString freshList()
{
    // Serves as the expected result: a new set reads the database after the writes, so a list kept
    // up to date by single changes must end up equal to one loaded from scratch.
    THouseSet fresh;
    fresh.Find(forSale());
    fresh.DataSet()->SetSort(kSort);
    return shown(fresh);
}

// A new house written through the record set.
void addHouse(THouseSet& w, const QString& code, const QString& name, const QString& dealType)
{
    // No house has the Id 0, so this opens an empty set to append to. After Save the set still
    // stands on the new row, and callers read its Id from there.
    w.OpenById(0);
    w.DataSet()->Append();
    w.CodeFld->SetValue(code);
    w.HouseNameFld->SetValue(name);
    w.DealTypeFld->SetValue(dealType);
    w.Save();
}

// A sale house of the list, other than the first.
int someListedId(THouseSet& list)
{
    // Takes the row in the middle: of 9 rows the one at index 4. With two rows or more this is not
    // index 0, which the tests edit or delete while the user stands on this one.
    return VarToInt(list.IdFld->ValueAt(list.DataSet()->RecordCount() / 2));
}
}  // namespace

// The second workstation: its own connection listens while the test's
// global connection writes through the record sets.
class TestLiveLists : public QObject {
    Q_OBJECT
    std::unique_ptr<TDatabase> m_other;
    // Works on the connection in m_other and so must be destroyed before it.
    std::unique_ptr<TChangeListener> m_listener;
    // The open list of the second workstation, loaded before the listener starts and changed
    // afterwards only by the changes that arrive.
    std::unique_ptr<THouseSet> m_list;
    // Every change received, in order of arrival. m_applied holds at the same index what
    // ApplyRowChange returned for it.
    QList<TRowChange> m_got;
    QList<bool> m_applied;

    // Keeps the event loop running while it waits, without which no change signal could be
    // delivered. It is content with more than count changes, so tests that must rule out extra
    // ones wait a little longer and then compare the exact size.
    void waitFor(int count) { QTRY_VERIFY_WITH_TIMEOUT(m_got.size() >= count, 15000); }

private Q_SLOTS:
    void initTestCase() { SharedShopSet().OpenAll(); }

    // The order matters: the tables are reloaded first, then the list is loaded, and only then
    // does the listener start, so the reload is not reported as changes and the list holds the
    // state from which the changes count.
    void init()
    {
        TestDb::ReloadDelivered(kHouseTables);
        // The journal records this login as the one who made the change; the tests expect it back
        // in Changer.
        Session::Set(QStringLiteral("wangfang"), 1);
        m_got.clear();
        m_applied.clear();
        m_list = std::make_unique<THouseSet>();
        m_list->Find(forSale());
        m_list->DataSet()->SetSort(kSort);
        // A connection of its own is needed because the listener ignores writes made through the
        // connection it listens on.
        m_other = std::make_unique<TDatabase>();
        QString error;
        QVERIFY2(m_other->TryConnect(TestDb::CurrentConnectionString(), &error), qPrintable(error));
        m_listener = std::make_unique<TChangeListener>(*m_other);
        // Listening must have begun before a test writes, as the tests count changes from the
        // first write on.
        QVERIFY(m_listener->Start());
        // Each change is applied as soon as it arrives, one at a time, and its result is kept
        // beside it for the checks.
        connect(m_listener.get(), &TChangeListener::changed, this, [this](const TRowChange& c) {
            m_got << c;
            m_applied << ApplyRowChange(*m_list, c);
        });
    }

    void cleanup()
    {
        // Listener before connection, since it was built on a reference to that connection.
        m_listener.reset();
        m_other.reset();
        m_list.reset();
    }

    // The kind travels as an int because a test data column needs a type known to Qt's meta-type
    // system; the test casts it back.
    void writesReachTheOpenList_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("add") << int(ChangeJournal::TKind::Add);
        QTest::newRow("edit") << int(ChangeJournal::TKind::Edit);
        QTest::newRow("recycle") << int(ChangeJournal::TKind::Recycle);
        QTest::newRow("delete") << int(ChangeJournal::TKind::Delete);
    }

    // One write of each kind goes through the global connection, and the open list must then equal
    // a fresh one, with the user's current row kept. The edited, recycled or deleted row is the
    // first of the list, while the user stands on another.
    void writesReachTheOpenList()
    {
        QFETCH(int, kind);
        const auto k = static_cast<ChangeJournal::TKind>(kind);
        // Kept so that the final comparison cannot succeed merely because the write had no effect
        // on the list.
        const QString before = shown(*m_list);
        const int current = someListedId(*m_list);
        QVERIFY(m_list->DataSet()->Locate("Id", current));

        // Read before the write: afterwards this row may have moved or gone, and index 0 would
        // name another house.
        const int first = VarToInt(m_list->IdFld->ValueAt(0));
        const bool pg = Database().engine() == Engine::PostgreSQL;
        // The test cluster commits without waiting for the disk; a live server waits.
        if (pg)
            Database().ExecuteDirect("set synchronous_commit = on");
        THouseSet w;
        if (k == ChangeJournal::TKind::Add) {
            addHouse(w, "FY09001", "蓝湾花园", "出售");
        } else {
            w.Find(forSale());
            // Not the list's current row, but one the edit moves.
            QVERIFY(w.DataSet()->Locate("Id", first));
            // The new name sorts elsewhere, so the edit must move the row as well as change its
            // text.
            if (k == ChangeJournal::TKind::Edit) {
                w.DataSet()->EditRecord();
                w.HouseNameFld->SetValue(QStringLiteral("紫荆苑三期"));
                w.Save();
            } else if (k == ChangeJournal::TKind::Recycle) {
                w.SetRecycle(true);
            } else {
                w.Drop();
            }
        }
        // An added house has an Id only after Save, when w stands on it. The other kinds act on
        // the row chosen beforehand.
        const int id = k == ChangeJournal::TKind::Add ? w.IdFld->AsInteger() : first;
        // For a deleted house there is no row left to read the code from, which is why the code is
        // not compared for that kind at the end.
        const QString code = VarToStr(Database().SelectValue("select Code from house where Id=:Id", {{"Id", id}}));
        if (pg) {
            // A notice sent alone after the commit spares its own commit the
            // wait, and only its own: the connection's next commits still wait.
            const QString after = VarToStr(Database().SelectValue("select current_setting('synchronous_commit')"));
            // Reset before the comparison, because a failing QCOMPARE leaves the function at once
            // and the connection would carry the setting into later tests.
            Database().ExecuteDirect("reset synchronous_commit");
            QCOMPARE(after, QStringLiteral("on"));
        }

        waitFor(1);
        QCOMPARE(m_got.size(), 1);
        QCOMPARE(m_got[0].Table, QStringLiteral("house"));
        QCOMPARE(m_got[0].Id, id);
        QCOMPARE(int(m_got[0].Kind), kind);
        QCOMPARE(m_got[0].Changer, QStringLiteral("wangfang"));
        // True tells that the change touched the list. All four kinds do so here, since the row
        // written is on sale before or after the write.
        QVERIFY(m_applied[0]);
        QVERIFY(shown(*m_list) != before);
        QCOMPARE(shown(*m_list), freshList());
        // The row the user stood on stays current.
        QCOMPARE(m_list->IdFld->AsInteger(), current);
        if (k != ChangeJournal::TKind::Delete)
            QCOMPARE(m_got[0].Code, code);
    }

    // Makes one change of each sort, then gives the whole series to a second list in a single
    // ApplyRowChanges call. That list must equal the one updated step by step as well as one
    // loaded afresh.
    void batchGivesTheListOfOneByOne()
    {
        // m_list takes each change as it arrives; this one takes them together.
        THouseSet batch;
        batch.Find(forSale());
        batch.DataSet()->SetSort(kSort);
        const QString before = shown(batch);
        const int n = batch.DataSet()->RecordCount();
        // Five rows from the top and the last one are given separate roles. With 6 rows these are
        // the indexes 0 to 4 and 5; with fewer, two roles would fall on one house.
        QVERIFY(n >= 6);
        auto listed = [&batch](int i) { return VarToInt(batch.IdFld->ValueAt(i)); };
        // The Ids are taken now, while the positions still hold.
        const int renamed = listed(0), leaves = listed(1), recycled = listed(2), dropped = listed(3),
                  untouched = listed(n - 1), rolledBack = listed(4);
        QVERIFY(batch.DataSet()->Locate("Id", untouched));
        // A rental house outside the recycle box, which the list does not hold yet and which an
        // edit will bring in. The abs lets the test for zero work whatever sign the flag is stored
        // with.
        const int enters = VarToInt(
            Database().SelectValue("select min(Id) from house where DealType='出租' and abs(IsRecycle)=0"));
        QVERIFY(enters > 0);

        THouseSet w;
        // Opens the house by Id and not through the list's criteria, so it can also reach a house
        // that is not on sale. It reuses w, so an Id needed from w must be read before the next
        // call.
        auto edit = [&w](int id, const char* field, const QVariant& value) {
            w.OpenById(id);
            w.DataSet()->EditRecord();
            w.DataSet()->FieldByName(field)->SetValue(value);
            w.Save();
        };
        addHouse(w, "FY09003", "碧桂园", "出售");
        // Read at once, because the next edit opens w on another house.
        const int added = w.IdFld->AsInteger();
        edit(renamed, "HouseName", QStringLiteral("紫荆苑三期"));
        edit(leaves, "DealType", QStringLiteral("出租"));
        edit(enters, "DealType", QStringLiteral("出售"));
        w.OpenById(recycled);
        w.SetRecycle(true);
        w.OpenById(dropped);
        w.Drop();
        // A new rental house is journaled and arrives like the others, but must not enter the sale
        // list.
        addHouse(w, "FY09004", "只租小区", "出租");
        const int outside = w.IdFld->AsInteger();
        {
            // Left without a commit, so the end of the block rolls the edit back and its journal
            // entry with it.
            TTransaction tx;
            edit(rolledBack, "HouseName", QStringLiteral("不会保存"));
        }  // rolled back
        // The same house is changed a second time, so the series holds its Id twice and the list
        // must end with this later name.
        edit(renamed, "HouseName", QStringLiteral("紫荆苑四期"));

        // Eight entries in the order of the writes. The renamed house stands in it twice, and the
        // rolled back one is missing.
        const QList<int> expected{added, renamed, leaves, enters, recycled, dropped, outside, renamed};
        waitFor(int(expected.size()));
        QTest::qWait(300);  // room for a stray late arrival
        QList<int> ids;
        for (const TRowChange& c : std::as_const(m_got))
            ids << c.Id;
        QCOMPARE(ids, expected);
        // The batch list has seen none of the changes so far: only m_list is connected to the
        // listener.
        QVERIFY(ApplyRowChanges(batch, m_got));
        QCOMPARE(shown(batch), shown(*m_list));
        QCOMPARE(shown(batch), freshList());
        QVERIFY(shown(batch) != before);
        const QString rows = Checks::Column(batch, "Id");
        QVERIFY(!rows.contains(QString::number(outside)));
        QVERIFY(rows.contains(QString::number(enters)));
        QVERIFY(!shown(batch).contains(QStringLiteral("不会保存")));
        // The current row must survive the rows that were added, moved and removed around it.
        QCOMPARE(batch.IdFld->AsInteger(), untouched);
    }

    // Many rows changed at once: every one read again, the list as loaded afresh.
    void manyChangesAtOnce()
    {
        {
            TTransaction tx;
            // Gives the Ids 9000 to 9079 and the codes FY90000 to FY90079. The names repeat after
            // nine rows, so many rows share a name and their order depends on the Id in the sort.
            for (int i = 0; i < 80; ++i)
                Database().Execute(
                    "insert into house(Id, Code, HouseName, DealType, IsRecycle, ShopId) "
                    "values (:Id, :Code, :HouseName, '出售', 0, 1)",
                    {{"Id", 9000 + i},
                     {"Code", QStringLiteral("FY9%1").arg(i, 4, 10, QLatin1Char('0'))},
                     {"HouseName", QStringLiteral("批量小区%1").arg(i % 9)}});
            tx.commit();
        }
        THouseSet batch;
        batch.Find(forSale());
        batch.DataSet()->SetSort(kSort);
        QList<TRowChange> changes;
        // Builds one Edit for each listed row by hand, as the updates below are plain SQL. The
        // kind Edit settles nothing by itself, so every row has to be read again.
        for (int r = 0; r < batch.DataSet()->RecordCount(); ++r)
            changes << TRowChange{"house", VarToInt(batch.IdFld->ValueAt(r)), ChangeJournal::TKind::Edit, "sa", ""};
        QVERIFY(changes.size() > 80);
        // Written behind the list's back: half renamed, a few leave the sale list.
        Database().Execute("update house set HouseName=HouseName || '新' where Id % 2 = 0");
        // The two updates overlap: 9004 is only renamed, 9009 only leaves, 9002 is both renamed
        // and gone from the list, and 9001 stays as it was.
        Database().Execute("update house set DealType='出租' where Id % 7 = 0");
        // Still the old rows and names, since plain updates do not reach a set that is already
        // loaded.
        const QString before = shown(batch);
        QVERIFY(ApplyRowChanges(batch, changes));
        QVERIFY(shown(batch) != before);
        QCOMPARE(shown(batch), freshList());
    }

    // Told of changes that did not happen, the list shows whether it read
    // the row again: a row read again stays as stored, one settled by the
    // change's kind alone goes.
    void kindsThatNeedNoRead_data()
    {
        QTest::addColumn<bool>("recycleBox");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("shownAfter");
        using K = ChangeJournal::TKind;
        // The house is still stored, so it would have stayed had it been read again. Its going
        // shows that the kind alone decided.
        QTest::newRow("delete") << false << int(K::Delete) << true << false;
        QTest::newRow("recycle") << false << int(K::Recycle) << true << false;
        QTest::newRow("edit") << false << int(K::Edit) << true << true;
        // In an ordinary list a restored house may have to appear, so it must be read; being
        // stored and on sale, it stays.
        QTest::newRow("restore may bring a row in") << false << int(K::Restore) << true << true;
        // An edit can bring a house into the criteria, so a row the list lacks is read and then
        // added.
        QTest::newRow("edit of a row not held") << false << int(K::Edit) << false << true;
        // A recycled house cannot belong to an ordinary list, and there is no row to take out, so
        // nothing changes.
        QTest::newRow("recycle of a row not held") << false << int(K::Recycle) << false << false;
        // In the recycle box the two kinds change roles: a restore takes the row out unread, while
        // a recycle may bring one in and needs a read.
        QTest::newRow("box: restore") << true << int(K::Restore) << true << false;
        QTest::newRow("box: recycle may bring a row in") << true << int(K::Recycle) << true << true;
        QTest::newRow("box: restore of a row not held") << true << int(K::Restore) << false << false;
    }

    void kindsThatNeedNoRead()
    {
        QFETCH(bool, recycleBox);
        QFETCH(int, kind);
        QFETCH(bool, held);
        QFETCH(bool, shownAfter);
        // Puts the houses with the highest Ids into the recycle box, with a highest Id of 100
        // those from 98 to 100, so that the box has rows to work with.
        Database().Execute("update house set IsRecycle=1 where Id>=(select max(Id) from house)-2");
        THouseSet list;
        if (recycleBox)
            list.OpenRecycled();
        else
            list.Find(forSale());
        QVERIFY(list.DataSet()->RecordCount() >= 2);
        const int id = VarToInt(list.IdFld->ValueAt(0));
        if (!held)
            list.DataSet()->Delete();  // stored, but not in the list
        // Counted after the possible removal, so the expected change in size below starts from
        // what the list really holds.
        const int count = list.DataSet()->RecordCount();
        // Calls the function directly, with no write and no listener in between. The stored row
        // therefore contradicts a false Delete or Recycle, which is what makes a read visible.
        ApplyRowChange(list, {"house", id, static_cast<ChangeJournal::TKind>(kind), "sa", "FY00001"});
        QCOMPARE(list.DataSet()->Locate("Id", id), shownAfter);
        // A held row that stays gives +1 -1, no change; a held row that goes gives -1; a row
        // brought in gives +1; one neither held nor shown gives 0.
        QCOMPARE(list.DataSet()->RecordCount(), count + (shownAfter ? 1 : 0) - (held ? 1 : 0));
    }

    // An import's rows, whose journal entries and notifications go a
    // hundred to a statement, arrive each once, in order, when it commits.
    void importedRowsReachTheOpenList()
    {
        // More than one statement's worth: the entries go as a hundred and then thirty, so the
        // order is also checked across the boundary between two statements.
        constexpr int kRows = 130;
        TSheetTable sheet;
        sheet.Columns = QStringList{"编号", "物业名称", "方式"};
        for (int r = 0; r < kRows; ++r)
            sheet.Rows << QVariantList{QStringLiteral("FY3%1").arg(r, 4, 10, QLatin1Char('0')),
                                       QStringLiteral("导入花园%1").arg(r), QStringLiteral("出售")};
        THouseSet w;
        // The headings of the sheet decide which field each column fills. FillPreview then puts
        // the rows into w, and Finish stores them and returns how many it stored.
        const QList<TImportMapping> mapping = DataImport::BuildMapping(w, sheet.Columns);
        DataImport::FillPreview(w, sheet, mapping);
        QCOMPARE(DataImport::Finish(w, mapping, {}), kRows);

        waitFor(kRows);
        QTest::qWait(300);  // room for a stray second arrival
        QCOMPARE(m_got.size(), kRows);
        for (int r = 0; r < kRows; ++r) {
            // The arrivals must follow the order of the rows in w, where each one has its Id and
            // code after Finish.
            QCOMPARE(m_got[r].Id, VarToInt(w.IdFld->ValueAt(r)));
            QCOMPARE(m_got[r].Kind, ChangeJournal::TKind::Add);
            QCOMPARE(m_got[r].Code, VarToStr(w.CodeFld->ValueAt(r)));
            QVERIFY(m_applied[r]);
        }
        QCOMPARE(shown(*m_list), freshList());
    }

    // That something does not arrive cannot be waited for directly. A second write that is
    // committed serves as a marker: once it is here and is the only change, the rolled back one
    // before it was not sent.
    void rolledBackWriteNeverArrives()
    {
        const QString before = shown(*m_list);
        {
            THouseSet w;
            w.Find(forSale());
            // Left without a commit, so leaving the block undoes the saved edit.
            TTransaction tx;
            w.DataSet()->EditRecord();
            w.HouseNameFld->SetValue(QStringLiteral("不会保存"));
            w.Save();
        }  // rolled back
        THouseSet marker;
        marker.Find(forSale());
        // Takes the last row because the rolled back edit was on the first; the Id that arrives
        // then tells the two writes apart.
        marker.DataSet()->Last();
        const int markerId = marker.IdFld->AsInteger();
        marker.DataSet()->EditRecord();
        marker.HouseNameFld->SetValue(QStringLiteral("标记花园"));
        marker.Save();

        waitFor(1);
        QTest::qWait(300);  // room for a stray late arrival
        QCOMPARE(m_got.size(), 1);
        QCOMPARE(m_got[0].Id, markerId);
        QVERIFY(shown(*m_list) != before);
        QCOMPARE(shown(*m_list), freshList());
        QVERIFY(!shown(*m_list).contains(QStringLiteral("不会保存")));
    }

    // The listener reports every house written, whatever the list shows. Keeping the row out is
    // the work of ApplyRowChange, which reads it, finds it outside the criteria and returns false.
    void rowOutsideTheCriteriaStaysOut()
    {
        const QString before = shown(*m_list);
        THouseSet w;
        addHouse(w, "FY09002", "只租小区", "出租");

        waitFor(1);
        QCOMPARE(m_got[0].Id, w.IdFld->AsInteger());
        QVERIFY(!m_applied[0]);
        QCOMPARE(shown(*m_list), before);
    }

    void ownWritesAreIgnored()
    {
        // The listener's own connection writes; another's write follows as a marker.
        ChangeJournal::Record(*m_other, "house", 1, ChangeJournal::TKind::Edit, "FY00001");
        THouseSet w;
        w.Find(forSale());
        w.DataSet()->EditRecord();
        // No field was changed, yet the save is journaled and arrives, which is all that the
        // marker needs.
        w.Save();
        waitFor(1);
        QTest::qWait(300);
        // Exactly one change, the marker. The entry recorded through the listener's own connection
        // came first and would have been seen by now.
        QCOMPARE(m_got.size(), 1);
        QCOMPARE(m_got[0].Id, w.IdFld->AsInteger());
    }

    // The list shows the visits of house 1. A visit to house 2 arrives as well but must leave the
    // list alone.
    void visitsReachTheOpenDetailList_data()
    {
        QTest::addColumn<int>("house");
        QTest::addColumn<bool>("shown");
        QTest::newRow("the list's house") << 1 << true;
        QTest::newRow("another house") << 2 << false;
    }

    void visitsReachTheOpenDetailList()
    {
        QFETCH(int, house);
        QFETCH(bool, shown);
        THouseVisitSet list;
        list.OpenByOwner(1);
        const QString before = Checks::Column(list, "Id");
        // Drops the connection made in init. With both in place each change would be added to
        // m_got twice, and the counts below would be wrong.
        disconnect(m_listener.get(), nullptr, this, nullptr);
        connect(m_listener.get(), &TChangeListener::changed, this, [&](const TRowChange& c) {
            m_got << c;
            m_applied << ApplyRowChange(list, c);
        });

        THouseVisitSet w;
        w.OpenByOwner(house);
        w.DataSet()->Append();
        // The visit belongs to the house named here; the list decides by this owner whether the
        // new row concerns it.
        w.OwnerIdFld->SetValue(house);
        w.VizDateFld->SetValue(QDateTime(QDate(2026, 12, 28), QTime(9, 0)));
        w.DetailFld->SetValue(QStringLiteral("复看"));
        w.Save();
        const int added = w.IdFld->AsInteger();
        waitFor(1);
        QCOMPARE(m_got[0].Table, QStringLiteral("housevisits"));
        QCOMPARE(m_got[0].Id, added);
        QCOMPARE(m_applied[0], shown);
        THouseVisitSet fresh;
        fresh.OpenByOwner(1);
        QCOMPARE(Checks::Column(list, "Id"), Checks::Column(fresh, "Id"));
        // The Ids differ from those before exactly when the visit was made to the list's own
        // house.
        QCOMPARE(Checks::Column(list, "Id") != before, shown);

        // The delete takes it out again.
        w.DeleteCurrent();
        // The second change is the delete. Afterwards the list must be back where it began, also
        // for the other house, whose visit had not entered it.
        waitFor(2);
        QCOMPARE(int(m_got[1].Kind), int(ChangeJournal::TKind::Delete));
        QCOMPARE(Checks::Column(list, "Id"), before);
    }

    // On PostgreSQL one failed statement makes the rest of its transaction unusable. Ensure must
    // therefore report false within a transaction on the server and attempt nothing that could
    // spoil the caller's write.
    void missingJournalNeverSpoilsTheServerTransaction()
    {
        TDatabase fresh;
        QString error;
        QVERIFY2(fresh.TryConnect(TestDb::CurrentConnectionString(), &error), qPrintable(error));
        // Dropped through the new connection, before a transaction is opened, so that the
        // transaction starts with the journal already gone.
        fresh.ExecuteDirect("drop table changejournal");
        const bool server = fresh.engine() == Engine::PostgreSQL;
        {
            TTransaction tx(fresh);
            // Made on the file; left missing on the server, where a refused
            // creation would abort the write it accompanies.
            QCOMPARE(ChangeJournal::Ensure(fresh), !server);
            fresh.Execute("update house set HouseName=:HouseName where Id=1", {{"HouseName", "事务照常"}});
            tx.commit();
        }
        // Read through the global connection, so it finds the name only if the other connection's
        // transaction really was committed.
        QCOMPARE(Checks::Count("select count(*) from house where HouseName='事务照常'"), 1);
        // Outside a transaction the table can be made on both engines. On the embedded file it
        // already exists by now, and Ensure has to return true for that too.
        QVERIFY(ChangeJournal::Ensure(fresh));
        // A newly made journal is empty, and that is reported as 0.
        QCOMPARE(ChangeJournal::LastId(fresh), 0);
    }

    // The line is put together from the login, a verb for the kind, a noun for the table and the
    // code, so the rows vary both kind and table.
    void statusLine_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("house edit") << "house" << int(ChangeJournal::TKind::Edit) << "wangfang 修改了房源 FY00027";
        QTest::newRow("client add") << "client" << int(ChangeJournal::TKind::Add) << "wangfang 登记了客户 FY00027";
        QTest::newRow("visit delete") << "housevisits" << int(ChangeJournal::TKind::Delete)
                                      << "wangfang 彻底删除了房源跟踪 FY00027";
        QTest::newRow("house restore") << "house" << int(ChangeJournal::TKind::Restore)
                                       << "wangfang 恢复了房源 FY00027";
    }

    void statusLine()
    {
        QFETCH(QString, table);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        QCOMPARE(ChangeJournal::Describe(table, static_cast<ChangeJournal::TKind>(kind), "wangfang", "FY00027"),
                 expected);
    }
};

// Runs on the delivered data, from which init reloads the house tables before each test.
AGENCY_TEST_ON_ENGINES(TestLiveLists, Delivered)
#include "tst_livelists.moc"
