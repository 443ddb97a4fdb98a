// The detail grids: the column set of every record set, automatic widths
// of the reminder lists, the details pages following the current record
// through the record-change slot, their menus and double clicks, and the
// two matches.
#include <QApplication>
#include <QMenu>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "data/clientchangeset.h"
#include "data/clientset.h"
#include "data/clientvisitset.h"
#include "data/commentset.h"
#include "data/housechangeset.h"
#include "data/housedealset.h"
#include "data/houseset.h"
#include "data/housevisitset.h"
#include "data/placardset.h"
#include "data/recordchangeslot.h"
#include "data/shopset.h"
#include "operations/hintmgr.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "users/operator.h"
#include "users/operatorset.h"
#include "workspace/centres/detailgrids.h"
#include "workspace/grids/gridexport.h"

namespace {
using TestUsers::loginAs;

// Binds a new set of the named property's kind; the owner frees it.
TRecordSet* bindProperty(TDetailGrid& g, const QString& property, QObject* owner)
{
// #Name turns the property into the string to compare and Set##Name pastes it into the setter's
// name, so an entry compiles only if TDetailGrid has a setter spelled exactly like the property.
// Each expansion returns on a match; an unknown name falls through to nullptr.
#define BIND(Name, Type)           \
    if (property == #Name) {       \
        auto* s = new Type(owner); \
        g.Set##Name(s);            \
        return s;                  \
    }
    BIND(Visits, THouseVisitSet)
    BIND(ClientVisits, TClientVisitSet)
    BIND(HouseChanges, THouseChangeSet)
    BIND(ClientChanges, TClientChangeSet)
    BIND(Deals, THouseDealSet)
    BIND(HouseVisitHints, THouseVisitHintSet)
    BIND(ClientVisitHintSet, TClientVisitHintSet)
    BIND(DealHints, THouseDealHintSet)
    BIND(OperatorSet, TOperatorSet)
    BIND(HouseSet, THouseSet)
    BIND(ClientSet, TClientSet)
    BIND(Shops, TShopSet)
    BIND(Placards, TPlacardSet)
    BIND(Comments, TCommentSet)
#undef BIND
    return nullptr;
}

// Gives the names in the order of the grid's column list, not the order on screen; the column test
// checks the header positions separately through visualIndex.
QStringList columnsOf(const TqxGridBase& g)
{
    QStringList out;
    for (const TGridColumn& c : g.Columns())
        out << c.FieldName;
    return out;
}

// Hidden sections are skipped because the header has a section for each field of the data set,
// shown or not.
int shownWidth(const TqxGridBase& g)
{
    int sum = 0;
    for (int i = 0; i < g.horizontalHeader()->count(); ++i)
        if (!g.horizontalHeader()->isSectionHidden(i))
            sum += g.horizontalHeader()->sectionSize(i);
    return sum;
}

// Two owners with different numbers of detail rows, the first with some.
QPair<int, int> twoOwners(const QString& table, const QString& ownerColumn)
{
    // The second sort key makes the choice repeatable when owners tie. Table and column go in as
    // text because SQL cannot bind identifiers.
    QSqlQuery q = Database().Select(
        QStringLiteral("select %1, count(*) from %2 group by %1 order by count(*) desc, %1").arg(ownerColumn, table));
    QList<QPair<int, int>> counts;
    while (q.next())
        counts << qMakePair(q.value(0).toInt(), q.value(1).toInt());
    // Takes the first owner with strictly fewer rows than the top one: counts of 5, 5, 3 give the
    // first and the third owner. Differing counts let a test tell from RowCount alone which owner
    // a page shows.
    for (const auto& c : counts)
        if (c.second < counts.value(0).second)
            return {counts[0].first, c.first};
    return {counts.value(0).first, 0};  // 0: an owner without rows
}

// Counts with its own SQL, past the record sets, so the expected number does not come from the
// code under test.
int detailCount(const QString& table, const QString& ownerColumn, int ownerId)
{
    return Database()
        .SelectValue(QStringLiteral("select count(*) from %1 where %2=:Id").arg(table, ownerColumn), {{"Id", ownerId}})
        .toInt();
}

// One details page of the centres, made by kind.
struct Page {
    // Owned here, so resetting it destroys the page in the middle of a test, which the slot tests
    // use to see the slot emptied.
    std::unique_ptr<TLinkedDetailGrid> grid;
    // Belongs to the QObject passed to makePage, not to the page. The tests declare that owner
    // before the page, so the grid is destroyed before its set.
    TRecordSet* set = nullptr;
    QString table;
    // Serves both as the SQL column for counting and as the field name looked up in the set.
    QString ownerColumn;
    // Null for the two change pages, just as changes() is null for visits and deals; the tests
    // branch on this to choose which handlers to assign.
    TEditableDetailGrid* editable() const { return dynamic_cast<TEditableDetailGrid*>(grid.get()); }
    TChangeDetailGrid* changes() const { return dynamic_cast<TChangeDetailGrid*>(grid.get()); }
};

// The grid registers itself in the slot and loads its rows while it is constructed, so ownerId
// must be callable by then. Slot and owner have to outlive the page. An unlisted kind gives a Page
// with a null grid.
Page makePage(const QString& kind, TRecordChangeSlot* slot, TOwnerIdFn ownerId, QObject* owner)
{
    Page p;
    if (kind == "house visits") {
        auto* s = new THouseVisitSet(owner);
        p = {std::make_unique<THouseVisitGrid>(slot, s, ownerId), s, "housevisits", "HouseId"};
    } else if (kind == "house deals") {
        auto* s = new THouseDealSet(owner);
        p = {std::make_unique<THouseDealGrid>(slot, s, ownerId), s, "deals", "HouseId"};
    } else if (kind == "house changes") {
        auto* s = new THouseChangeSet(owner);
        p = {std::make_unique<THouseChangeGrid>(slot, s, ownerId), s, "housechanges", "HouseId"};
    } else if (kind == "client visits") {
        auto* s = new TClientVisitSet(owner);
        p = {std::make_unique<TClientVisitGrid>(slot, s, ownerId), s, "clientvisits", "ClientId"};
    } else if (kind == "client changes") {
        auto* s = new TClientChangeSet(owner);
        p = {std::make_unique<TClientChangeGrid>(slot, s, ownerId), s, "clientchanges", "ClientId"};
    }
    return p;
}

// Each string must match a branch of makePage. The double-click test also relies on the ending
// "changes" to tell the pages that do not edit.
const QStringList kPageKinds{"house visits", "house deals", "house changes", "client visits", "client changes"};

// Room, area and fund are ranges given as lower and upper bound; the funds are in yuan, unlike the
// sale price of a house.
void addClient(int id, const QString& code, int room1, int room2, double area1, double area2, double fund1,
               double fund2, bool recycled = false)
{
    Database().Execute(
        "insert into client(Id, Code, IsRecycle, Room1, Room2, Area1, Area2, Fund1, Fund2) values "
        "(:Id, :Code, :R, :Room1, :Room2, :Area1, :Area2, :Fund1, :Fund2)",
        {{"Id", id},
         {"Code", code},
         {"R", recycled ? 1 : 0},
         {"Room1", room1},
         {"Room2", room2},
         {"Area1", area1},
         {"Area2", area2},
         {"Fund1", fund1},
         {"Fund2", fund2}});
}

// fund is the sale price in units of 10,000 yuan and rent is in plain yuan, so 0.2 in fund equals
// 2000 in rent when both are held against a client's range.
void addHouse(int id, const QString& code, int room, double area, double fund, double rent, bool recycled = false)
{
    Database().Execute(
        "insert into house(Id, Code, IsRecycle, Room, BuildArea, Fund, RentFund) values "
        "(:Id, :Code, :R, :Room, :Area, :Fund, :Rent)",
        {{"Id", id},
         {"Code", code},
         {"R", recycled ? 1 : 0},
         {"Room", room},
         {"Area", area},
         {"Fund", fund},
         {"Rent", rent}});
}

// The match fixture: clients by price range, houses by sale price and rent.
void loadMatchFixture()
{
    // The rows below use fixed Ids and the matches are compared as complete lists, so leftover
    // rows would clash or show up as extra results.
    TestDb::ClearTables({"client", "house"});
    addClient(1, "K-million", 1, 3, 50, 120, 1000000, 1500000);
    // The lower bound 0 lets this client match through whichever price a house leaves at 0,
    // whatever the other price is.
    addClient(2, "K-zero", 1, 3, 50, 120, 0, 2000);
    // Starts above 1,200,000, so a house at 120 misses it while one at 150 (1,500,000 yuan) is
    // inside.
    addClient(3, "K-above", 1, 3, 50, 120, 1300000, 2000000);
    // Same ranges as K-million; only the recycle flag keeps it out of the expected results.
    addClient(4, "K-recycled", 1, 3, 50, 120, 1000000, 1500000, true);
    // Rooms 3 to 4: separates a house of 4 rooms, which no other client here accepts, from the
    // 2-room cases.
    addClient(5, "K-rooms", 3, 4, 50, 120, 1000000, 1500000);
    addClient(6, "K-area", 1, 3, 100, 150, 1000000, 1500000);
    addClient(7, "K-rent", 1, 3, 50, 120, 1000, 3000);
    // All bounds are 0, so only a house with 0 rooms, 0 area and a price of 0 falls inside.
    addClient(8, "K-empty", 0, 0, 0, 0, 0, 0);

    addHouse(1, "H-rent2000", 2, 90, 0, 2000);
    // 0.2 is 2000 yuan, inside a range of 1,000 to 3,000; H-sale0.35 below is 3500 yuan and falls
    // just outside it.
    addHouse(2, "H-sale0.2", 2, 90, 0.2, 0);
    addHouse(3, "H-sale0.35", 2, 90, 0.35, 0);
    addHouse(4, "H-rent3500", 2, 90, 0, 3500);
    addHouse(5, "H-sale120", 2, 90, 120, 0);
    addHouse(6, "H-recycled", 2, 90, 0, 2000, true);
    // With H-sale0.1 this sits exactly on the lower bound of 1,000 yuan, and H-sale0.3 sits on the
    // upper bound of 3,000, so both ends are tested as included.
    addHouse(7, "H-rent1000", 2, 90, 0, 1000);
    addHouse(8, "H-sale0.1", 2, 90, 0.1, 0);
    addHouse(9, "H-sale0.3", 2, 90, 0.3, 0);
    addHouse(10, "H-rooms5", 5, 90, 0, 2000);
    // Neither price is 0: the sale price is 500,000 yuan and the rent 2000. It matches 1,000 to
    // 3,000 through the rent alone and drops out of a range of 0 to 0.
    addHouse(11, "H-both", 2, 90, 50, 2000);
    // Its rent would fit, but 40 is under the area bound of 50.
    addHouse(12, "H-small", 2, 40, 0, 2000);
}

// Sorted so that the order of the query does not matter; the expected lists in the data rows must
// therefore be written in sorted order too.
QStringList codesOf(const TRecordSet& set)
{
    QStringList out;
    TField* code = set.DataSet()->FieldByName("Code");
    for (int r = 0; r < set.DataSet()->RecordCount(); ++r)
        out << code->ValueAt(r).toString();
    out.sort();
    return out;
}

// The text is compared whole, so the leading line break, the full-width punctuation and the
// closing tab all have to match the message shown.
QString rightRefusal(int right)
{
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

void doubleClickRow(QTableView& g, int row)
{
    // The header's logical sections follow the field order, so visual position 0 is translated
    // first. A fixed model column 0 could be a hidden field with an empty rectangle to click on.
    const QModelIndex index = g.model()->index(row, g.horizontalHeader()->logicalIndex(0));
    const QPoint at = g.visualRect(index).center();
    // A double click is a press and release, then the second press.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, at);
}

// Mouse positions and stretched widths depend on a real layout, so tests that click or measure
// against the viewport call this first.
void show(QWidget& w, int width = 900, int height = 300)
{
    w.resize(width, height);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Lets pending resize and layout events run before the caller reads section widths.
    QCoreApplication::processEvents();
}
}  // namespace

// Qt Test calls init and cleanup around each data row, so the login, the recorded messages and the
// list of opened files start fresh per row. The match tests replace the clients and houses with
// their own fixture; the page tests read the detail rows already in the database.
class TestDetailGrids : public QObject {
    Q_OBJECT
    QStringList m_opened;

private Q_SLOTS:
    void initTestCase()
    {
        ModalHook::setStrict(true);
        // The width test binds this shared set as its example of fixed columns, so it is loaded
        // once up front.
        SharedShopSet().OpenAll();
        // Stands in for opening a file: the path is recorded, the exported file is deleted and
        // success is reported. The size of m_opened thus counts the exports that got as far as
        // opening their file.
        SetSeamEntry(&TUiSeam::openFile, [this](const QString& path) {
            m_opened << path;
            QFile::remove(path);
            return true;
        });
    }
    // The login is repeated each time because the menu test ends logged in as an operator with
    // fewer rights.
    void init()
    {
        Session::Set(QStringLiteral("sa"), 1);
        QVERIFY(loginAs("sa", ""));
        Messages::clearShown();
        ModalHook::clear();
        m_opened.clear();
    }
    // init empties the modal hook, so a count other than 0 here comes from the test that just ran.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ----------------------------------------------------------- column sets

    void everyPropertyHasItsColumns_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<bool>("autoWidth");
        // Each entry is a field name, a space and the least width in pixels, such as "VizDate 70";
        // the test splits the two with section(). The entries are in display order.
        const auto cols = [](const char* text) { return QString::fromLatin1(text).split(','); };
        QTest::newRow("Visits") << "Visits" << cols("VizDate 70,Details 330,VizType 80,Handman 60,Billman 60") << false;
        QTest::newRow("ClientVisits") << "ClientVisits"
                                      << cols("VizDate 70,Details 300,VizType 80,Handman 60,Billman 60") << false;
        QTest::newRow("HouseChanges") << "HouseChanges" << cols("ChangeTime 120,ChangeDetails 400,Changer 70,Notes 150")
                                      << false;
        QTest::newRow("ClientChanges") << "ClientChanges"
                                       << cols("ChangeTime 120,ChangeDetails 400,Changer 70,Notes 150") << false;
        QTest::newRow("Deals") << "Deals"
                               << cols(
                                      "DealType 50,SignDate 70,ClientName 100,ClientTel 120,Content 150,Handman 70,"
                                      "HintDate 70,ClientNote 150")
                               << false;
        // The three reminder sets, this one, ClientVisitHintSet and DealHints, are the ones
        // expected to stretch their columns over the grid.
        QTest::newRow("HouseVisitHints") << "HouseVisitHints"
                                         << cols(
                                                "HouseCode 50,VizDate 60,Details 250,VizType 100,Handman 60,Billman 60")
                                         << true;
        QTest::newRow("ClientVisitHintSet")
            << "ClientVisitHintSet" << cols("ClientCode 50,VizDate 60,Details 250,VizType 100,Handman 60,Billman 60")
            << true;
        QTest::newRow("DealHints")
            << "DealHints"
            << cols(
                   "HouseCode 50,DealType 30,SignDate 60,ClientName 90,ClientTel 100,Content 180,"
                   "Handman 60,HintDate 60")
            << true;
        QTest::newRow("OperatorSet") << "OperatorSet" << cols("LoginId 70,Name 80,Contact 100,Note 150") << false;
        QTest::newRow("HouseSet") << "HouseSet"
                                  << cols(
                                         "Code 50,HouseName 90,RoomTypeCalc 95,AreaCalc 60,DealType 35,Fund 50,"
                                         "RentFund 60,FloorStr 50,Address 120,Billman 60,Broker 60")
                                  << false;
        QTest::newRow("ClientSet") << "ClientSet"
                                   << cols(
                                          "Code 50,DealType 50,RoomCalc 60,AreaCalc 80,PriceCalc 80,Place 100,State 60,"
                                          "ComeFrom 65,BillTime 70,Broker 65,Billman 65")
                                   << false;
        QTest::newRow("Shops") << "Shops" << cols("Id 50,ShopName 120,Address 200,Tel 180,Manager 80") << false;
        QTest::newRow("Placards") << "Placards" << cols("Types 50,Subject 450,Publisher 50,PubTime 120,CommentCount 35")
                                  << false;
        QTest::newRow("Comments") << "Comments" << cols("Content 350,Addman 60,AddTime 120") << false;
    }
    // Binds one set over another, then checks the column list, the header order and widths, and
    // the hidden sections against the data set's fields. Ends by unbinding.
    void everyPropertyHasItsColumns()
    {
        QFETCH(QString, property);
        QFETCH(QStringList, columns);
        QFETCH(bool, autoWidth);
        QObject owner;
        TDetailGrid g;
        // A set bound before is replaced whole, automatic widths included.
        bindProperty(g, autoWidth ? "Comments" : "DealHints", &owner);
        // The set bound just before has the opposite width mode, so a setter that left the old
        // mode in place would fail the AutoWidth check below.
        TRecordSet* set = bindProperty(g, property, &owner);
        QVERIFY(set);
        QCOMPARE(g.DataSet(), set->DataSet());
        QStringList names;
        for (const QString& c : columns)
            names << c.section(' ', 0, 0);
        QCOMPARE(columnsOf(g), names);
        // The listed widths are the least a column gets (wider where the font needs it).
        for (int c = 0; c < columns.size(); ++c)
            QVERIFY2(g.Columns()[c].MinWidth >= columns[c].section(' ', 1).toInt(), qPrintable(columns[c]));
        QCOMPARE(g.AutoWidth(), autoWidth);
        QHeaderView* h = g.horizontalHeader();
        TDataSet* ds = set->DataSet();
        for (int c = 0; c < g.Columns().size(); ++c) {
            const TGridColumn& col = g.Columns()[c];
            TField* f = ds->FindField(col.FieldName);
            QCOMPARE(col.Caption, f->DisplayLabel());
            // Sections are addressed by field index, while their place on screen must follow the
            // column list.
            QCOMPARE(h->visualIndex(f->Index()), c);
            QVERIFY(!h->isSectionHidden(f->Index()));
            // Only fixed sets keep a section at its minimum; an automatic set may already have
            // widened it.
            if (!autoWidth)
                QCOMPARE(h->sectionSize(f->Index()), col.MinWidth);
        }
        // Every other field stays out of sight.
        int hidden = 0;
        for (int i = 0; i < ds->FieldCount(); ++i)
            hidden += h->isSectionHidden(i) ? 1 : 0;
        QCOMPARE(hidden, ds->FieldCount() - int(columns.size()));
        // The user cannot make a column narrower than its width.
        TField* first = ds->FindField(g.Columns()[0].FieldName);
        // 5 pixels is below any listed width, so the header has to hold the section at MinWidth.
        h->resizeSection(first->Index(), 5);
        QCOMPARE(h->sectionSize(first->Index()), g.Columns()[0].MinWidth);

        // A null set unbinds the grid: the data set goes and the column list is emptied with it.
        g.SetShops(nullptr);
        QVERIFY(!g.DataSet());
        QVERIFY(g.Columns().isEmpty());
    }

    void remindersShareTheGridWidth_data()
    {
        QTest::addColumn<QString>("property");
        QTest::newRow("HouseVisitHints") << "HouseVisitHints";
        QTest::newRow("ClientVisitHintSet") << "ClientVisitHintSet";
        QTest::newRow("DealHints") << "DealHints";
    }
    // The same grid is laid out wide, then narrow, then bound to a fixed set, so the test also
    // covers moving from one mode to the other.
    void remindersShareTheGridWidth()
    {
        QFETCH(QString, property);
        QObject owner;
        TDetailGrid g;
        bindProperty(g, property, &owner);
        show(g, 1200, 300);
        // Exact equality: the shares must add up to the viewport, with no pixels lost to rounding.
        QCOMPARE(shownWidth(g), g.viewport()->width());
        int minimum = 0;
        for (const TGridColumn& c : g.Columns()) {
            // The listed widths add up to about 600, 580 for HouseVisitHints and 630 for
            // DealHints, so 1200 leaves room for each column to grow.
            QVERIFY(c.Width > c.MinWidth);
            minimum += c.MinWidth;
        }
        // Narrower than the columns: each keeps its own width.
        g.resize(200, 300);
        QCoreApplication::processEvents();
        // At 200 the columns no longer fit; they fall back to their minimums, and the total is
        // wider than the viewport.
        QCOMPARE(shownWidth(g), minimum);
        for (const TGridColumn& c : g.Columns())
            QCOMPARE(c.Width, c.MinWidth);

        // A fixed column set does not stretch.
        g.SetShops(&SharedShopSet());
        g.resize(1200, 300);
        QCoreApplication::processEvents();
        int fixed = 0;
        for (const TGridColumn& c : g.Columns())
            fixed += c.MinWidth;
        // The sum of the listed widths is 630. It is a lower bound because the font may demand
        // more; the shown total must still equal the minimums, not the 1200 of the grid.
        QVERIFY(fixed >= 50 + 120 + 200 + 180 + 80);
        QCOMPARE(shownWidth(g), fixed);
    }

    // Codes and dates show whole, however narrow the grid: the listed
    // widths give way to what the grid's font needs.
    void codesAndDatesAreNotCut_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        // A complete date and time, the longest text these columns are expected to show.
        const QString time = QStringLiteral("2026-01-08 09:30:00");
        QTest::newRow("visit reminder code") << "HouseVisitHints"
                                             << "HouseCode"
                                             << "FY00001";
        QTest::newRow("visit reminder date") << "HouseVisitHints"
                                             << "VizDate" << time;
        QTest::newRow("client reminder code") << "ClientVisitHintSet"
                                              << "ClientCode"
                                              << "KH00001";
        QTest::newRow("deal reminder date") << "DealHints"
                                            << "SignDate" << time;
        QTest::newRow("deal reminder code") << "DealHints"
                                            << "HouseCode"
                                            << "FY00001";
        QTest::newRow("placard time") << "Placards"
                                      << "PubTime" << time;
        QTest::newRow("comment time") << "Comments"
                                      << "AddTime" << time;
        QTest::newRow("house visit date") << "Visits"
                                          << "VizDate" << time;
    }
    // The grid is only 200 wide, so an automatic set has no spare room to hand out and the section
    // measured is the column's own minimum.
    void codesAndDatesAreNotCut()
    {
        QFETCH(QString, property);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QObject owner;
        TDetailGrid g;
        TRecordSet* set = bindProperty(g, property, &owner);
        show(g, 200, 300);
        const int section = g.horizontalHeader()->sectionSize(set->DataSet()->FieldByName(field)->Index());
        // Strictly wider than the text, since a cell also needs some margin around it. The
        // measured width is printed on failure.
        QVERIFY2(section > g.fontMetrics().horizontalAdvance(text), qPrintable(QString::number(section)));
    }

    // ----------------------------------------------------------- the slot

    void slotRulesOfOneListener()
    {
        TRecordChangeSlot slot;
        QVERIFY(!slot.IsSet());
        slot.Notify();  // nothing registered: nothing happens
        int a = 0, b = 0;
        // The slot holds one listener: the second Set replaces the first, so a stays 0 and b
        // becomes 1.
        slot.Set([&] { ++a; });
        slot.Set([&] { ++b; });
        slot.Notify();
        QCOMPARE(a, 0);
        QCOMPARE(b, 1);
        // A listener may empty the slot while it runs.
        slot.Set([&] {
            ++a;
            slot.Clear();
        });
        // The first call raises a to 1 and empties the slot from inside the listener; the second
        // finds nothing to call, so a stays 1.
        slot.Notify();
        slot.Notify();
        QCOMPARE(a, 1);
        QVERIFY(!slot.IsSet());
    }

    void pagesFollowTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("kind");
        for (const QString& k : kPageKinds)
            QTest::newRow(qPrintable(k)) << k;
    }
    void pagesFollowTheCurrentRecord()
    {
        QFETCH(QString, kind);
        QObject owner;
        TRecordChangeSlot slot;
        // Captured by reference in the page's owner function, so changing it and calling Notify
        // acts like moving to another record.
        int current = 0;
        Page page = makePage(
            kind, &slot, [&] { return current; }, &owner);
        // An empty manager: the owner Id 0, no rows.
        QVERIFY(slot.IsSet());
        // The set is opened even without an owner, so the grid shows an empty table instead of
        // being unbound.
        QVERIFY(page.set->DataSet()->Active());
        QCOMPARE(page.grid->RowCount(), 0);

        const auto [first, second] = twoOwners(page.table, page.ownerColumn);
        const int firstCount = detailCount(page.table, page.ownerColumn, first);
        QVERIFY2(firstCount > 0, "the delivered data holds rows of this kind");
        current = first;
        slot.Notify();
        QCOMPARE(page.grid->RowCount(), firstCount);
        // A matching count could still come from the wrong owner, so the owner column of each row
        // is checked as well.
        for (int r = 0; r < firstCount; ++r)
            QCOMPARE(page.set->DataSet()->FieldByName(page.ownerColumn)->ValueAt(r).toInt(), first);
        current = second;
        slot.Notify();
        // second may be 0, an owner without rows; the page must then drop the earlier rows and
        // show none.
        QCOMPARE(page.grid->RowCount(), detailCount(page.table, page.ownerColumn, second));

        // Destroying the page has to empty the slot, or the Notify below would call into a deleted
        // grid.
        page.grid.reset();
        QVERIFY(!slot.IsSet());
        slot.Notify();
    }

    // Two pages share one slot. Since it keeps a single listener, creating the newer page takes
    // over from the older, and destroying either one empties it.
    void newestPageHoldsTheSlotAndAnyPageEmptiesIt()
    {
        QObject owner;
        TRecordChangeSlot slot;
        const auto [first, second] = twoOwners("housevisits", "HouseId");
        int current = first;
        Page older = makePage(
            "house visits", &slot, [&] { return current; }, &owner);
        Page newer = makePage(
            "house visits", &slot, [&] { return current; }, &owner);
        const int firstRows = detailCount("housevisits", "HouseId", first);
        const int secondRows = detailCount("housevisits", "HouseId", second);
        // Both pages loaded at creation, so the older has rows although it no longer holds the
        // slot.
        QCOMPARE(older.grid->RowCount(), firstRows);
        QCOMPARE(newer.grid->RowCount(), firstRows);
        current = second;
        slot.Notify();
        // Only the page created last follows.
        QCOMPARE(older.grid->RowCount(), firstRows);
        QCOMPARE(newer.grid->RowCount(), secondRows);
        // The older page goes: the slot is empty although the newer registered later.
        older.grid.reset();
        QVERIFY(!slot.IsSet());
        current = first;
        slot.Notify();
        // The newer page was cut off when the older one went, so it keeps the rows of the previous
        // owner until Refresh asks the owner function directly.
        QCOMPARE(newer.grid->RowCount(), secondRows);
        newer.grid->Refresh();
        QCOMPARE(newer.grid->RowCount(), firstRows);
    }

    // ----------------------------------------------------------- menus and double clicks

    void pageMenusCallTheirCommands_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("items");
        // "-" stands for a separator. The two export items close both kinds of menu; the test
        // picks out the page's own commands by skipping texts that start with 导出.
        const QStringList editable{"添加", "修改", "删除", "-", "导出到Excel", "导出到Html网页文档"};
        const QStringList notes{"备注", "-", "导出到Excel", "导出到Html网页文档"};
        QTest::newRow("house visits") << "house visits" << editable;
        QTest::newRow("house deals") << "house deals" << editable;
        QTest::newRow("house changes") << "house changes" << notes;
        QTest::newRow("client visits") << "client visits" << editable;
        QTest::newRow("client changes") << "client changes" << notes;
    }
    // Triggers the menu in four stages: without handlers, with handlers, with one that throws, and
    // the exports with and without the right.
    void pageMenusCallTheirCommands()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, items);
        QObject owner;
        TRecordChangeSlot slot;
        int current = 0;
        Page page = makePage(
            kind, &slot, [&] { return current; }, &owner);
        current = twoOwners(page.table, page.ownerColumn).first;
        slot.Notify();
        QMenu* menu = page.editable() ? page.editable()->DetailMenu() : page.changes()->DetailMenu();
        QStringList shown;
        for (QAction* a : menu->actions())
            shown << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(shown, items);

        // Commands not set yet do nothing; set later, they run.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->text().startsWith("导出"))
                a->trigger();
        QStringList ran;
        if (auto* e = page.editable()) {
            e->OnAdd = [&] { ran << "add"; };
            e->OnEdit = [&] { ran << "edit"; };
            e->OnDelete = [&] { ran << "delete"; };
        } else {
            page.changes()->OnNotes = [&] { ran << "notes"; };
        }
        // Triggered in menu order, so the recorded words also prove that each item is tied to its
        // own handler and not to a neighbour's.
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->text().startsWith("导出"))
                a->trigger();
        QCOMPARE(ran, page.editable() ? QStringList({"add", "edit", "delete"}) : QStringList({"notes"}));

        // A command that ends silently stays quiet.
        if (auto* e = page.editable())
            e->OnAdd = [] { throw SilentAbort(); };
        else
            page.changes()->OnNotes = [] { throw SilentAbort(); };
        // The first item is 添加 or 备注, the one whose handler now throws. The exception must be
        // caught on the way and leave no message behind.
        menu->actions().first()->trigger();
        QVERIFY(Messages::shown().isEmpty());

        // The exports are the grid's own, behind right 10004.
        QAction* excel = menu->actions()[items.indexOf("导出到Excel")];
        excel->trigger();
        QCOMPARE(m_opened.size(), 1);
        QVERIFY(m_opened.first().endsWith(".xlsx"));
        // This operator's list has 10006 but not 10004, so both exports are refused: m_opened
        // stays at 1 while two messages are recorded.
        QVERIFY(loginAs("lina", ",0,,10006,"));
        excel->trigger();
        menu->actions()[items.indexOf("导出到Html网页文档")]->trigger();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(Messages::shown().size(), 2);
        QCOMPARE(Messages::lastText(), rightRefusal(10004));
    }

    void contextMenuIsThePagesMenu()
    {
        QObject owner;
        TRecordChangeSlot slot;
        Page page = makePage(
            "house visits", &slot, [] { return 0; }, &owner);
        show(*page.grid);
        // The signal is emitted directly instead of simulating a right click, which tests just the
        // link from the signal to the menu.
        Q_EMIT page.grid->customContextMenuRequested(QPoint(10, 10));
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(popup, page.editable()->DetailMenu());
        // Closed before the next part, as activePopupWidget would otherwise still return this
        // menu.
        popup->close();

        // The match grids have no detail menu of their own; they must pop up the grid's general
        // one. An empty key is enough, because no rows are needed here.
        TClientMathGrid match(&slot, [] { return std::nullopt; });
        show(match);
        Q_EMIT match.customContextMenuRequested(QPoint(10, 10));
        popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(popup, match.PopupMenuQx());
        popup->close();
    }

    void doubleClickEditsVisitsAndDeals_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("edits");
        // Visits and deals edit on a double click; the two kinds ending in "changes" do nothing.
        for (const QString& k : kPageKinds)
            QTest::newRow(qPrintable(k)) << k << !k.endsWith("changes");
    }
    void doubleClickEditsVisitsAndDeals()
    {
        QFETCH(QString, kind);
        QFETCH(bool, edits);
        QObject owner;
        TRecordChangeSlot slot;
        int current = 0;
        Page page = makePage(
            kind, &slot, [&] { return current; }, &owner);
        current = twoOwners(page.table, page.ownerColumn).first;
        slot.Notify();
        QVERIFY(page.grid->RowCount() > 0);
        int called = 0;
        if (auto* e = page.editable()) {
            e->OnEdit = [&] { ++called; };
            // The wrong handlers add 100, so a misrouted call cannot pass for the expected 1 or 0.
            e->OnAdd = e->OnDelete = [&] { called += 100; };
        } else {
            page.changes()->OnNotes = [&] { called += 100; };
        }
        show(*page.grid);
        // The last row is used so that, with more than one row, the click has to move the current
        // record; RecNo counts from 0.
        doubleClickRow(*page.grid, page.grid->RowCount() - 1);
        QCOMPARE(called, edits ? 1 : 0);
        QCOMPARE(page.set->DataSet()->RecNo(), page.grid->RowCount() - 1);
    }

    // ----------------------------------------------------------- matches

    void clientMatchForHouse_data()
    {
        // A client matches when rooms and area lie within its ranges and either price does. The
        // sale price is converted to yuan first: 120 becomes 1,200,000. Bounds are included.
        QTest::addColumn<int>("room");
        QTest::addColumn<double>("area");
        QTest::addColumn<double>("fund");  // 10,000 yuan
        QTest::addColumn<double>("rent");  // yuan
        QTest::addColumn<QStringList>("clients");
        QTest::newRow("120 万元 in 1,000,000-1,500,000; rent 0 in every range from 0")
            << 2 << 90.0 << 120.0 << 0.0 << QStringList{"K-million", "K-zero"};
        // 150 is 1,500,000 yuan, exactly the top of K-million and inside K-above's 1,300,000 to
        // 2,000,000.
        QTest::newRow("upper bound included")
            << 2 << 90.0 << 150.0 << 0.0 << QStringList{"K-above", "K-million", "K-zero"};
        // A rent of 2500 lies in K-rent's 1,000 to 3,000. It is above K-zero's 2,000, so that
        // client matches only through the sale price of 0.
        QTest::newRow("rent only: the sale price 0 is in ranges from 0")
            << 2 << 90.0 << 0.0 << 2500.0 << QStringList{"K-rent", "K-zero"};
        QTest::newRow("rooms and area bound") << 4 << 110.0 << 120.0 << 0.0 << QStringList{"K-rooms"};
        // 120 is the upper area bound of K-million and K-zero and lies within K-area's 100 to 150;
        // 3 rooms is the lower room bound of K-rooms.
        QTest::newRow("area 120 meets area ranges at both ends")
            << 3 << 120.0 << 120.0 << 0.0 << QStringList{"K-area", "K-million", "K-rooms", "K-zero"};
        // K-zero would accept the prices but starts at 1 room, so K-empty is left alone.
        QTest::newRow("an all-zero house meets the empty range") << 0 << 0.0 << 0.0 << 0.0 << QStringList{"K-empty"};
    }
    void clientMatchForHouse()
    {
        QFETCH(int, room);
        QFETCH(double, area);
        QFETCH(double, fund);
        QFETCH(double, rent);
        QFETCH(QStringList, clients);
        loadMatchFixture();
        TRecordChangeSlot slot;
        // The key's order is rooms, area, sale price, rent. The match runs on construction, so no
        // Notify is needed before the results are read.
        TClientMathGrid g(&slot, [&] { return std::optional<THouseMatchKey>(THouseMatchKey{room, area, fund, rent}); });
        QCOMPARE(codesOf(*g.Clients()), clients);
        QCOMPARE(g.RowCount(), int(clients.size()));
        QCOMPARE(g.DataSet(), g.Clients()->DataSet());
        QCOMPARE(columnsOf(g).first(), QString("Code"));
        QVERIFY(g.Columns().first().MinWidth >= 50);
    }

    void houseMatchForClient_data()
    {
        QTest::addColumn<QList<double>>("client");  // Room1, Room2, Area1, Area2, Fund1, Fund2 (yuan)
        QTest::addColumn<QStringList>("houses");
        // In yuan the sale prices 0.1 to 0.3 are 1,000 to 3,000. H-sale0.35 and H-rent3500 are
        // over the top, H-small fails on area and H-rooms5 on rooms.
        QTest::newRow("1,000-3,000 yuan: rents in it, sale prices 0.1-0.3 万元")
            << QList<double>{1, 3, 50, 120, 1000, 3000}
            << QStringList{"H-both", "H-rent1000", "H-rent2000", "H-sale0.1", "H-sale0.2", "H-sale0.3"};
        QTest::newRow("a million and more: sale prices only")
            << QList<double>{1, 3, 50, 120, 1000000, 1500000} << QStringList{"H-sale120"};
        // Any house with one price at 0 qualifies if it has 2 rooms and an area of 90. H-both has
        // two prices and so is the one left out on price.
        QTest::newRow("0 to 0: only houses with a 0 in the compared values")
            << QList<double>{2, 2, 90, 90, 0, 0} << QStringList{"H-rent1000", "H-rent2000", "H-rent3500", "H-sale0.1",
                                                                "H-sale0.2",  "H-sale0.3",  "H-sale0.35", "H-sale120"};
        QTest::newRow("rooms bound") << QList<double>{5, 6, 50, 120, 1000, 3000} << QStringList{"H-rooms5"};
    }
    void houseMatchForClient()
    {
        QFETCH(QList<double>, client);
        QFETCH(QStringList, houses);
        loadMatchFixture();
        TRecordChangeSlot slot;
        // The data row carries six doubles in the key's order; the two room bounds are cast back
        // to int.
        const TClientMatchKey key{int(client[0]), int(client[1]), client[2], client[3], client[4], client[5]};
        THouseMathGrid g(&slot, [&] { return std::optional<TClientMatchKey>(key); });
        QCOMPARE(codesOf(*g.Houses()), houses);
        QCOMPARE(columnsOf(g).first(), QString("Code"));
        QVERIFY(g.Columns().first().MinWidth >= 50);
    }

    void matchesRerunWhenTheCurrentRecordChanges()
    {
        loadMatchFixture();
        // Each match needs its own slot, because a slot keeps just one listener and the second
        // grid would push out the first.
        TRecordChangeSlot houseSlot, clientSlot;
        THouseSet houses;
        TClientSet clients;
        houses.Find(THouseCriteria());
        clients.Find(TClientCriteria());
        // The key is read from the set's current record each time the match runs, so the set must
        // outlive the grid.
        TClientMathGrid clientMatch(&houseSlot, [&] { return HouseMatchKeyOf(houses); });
        THouseMathGrid houseMatch(&clientSlot, [&] { return ClientMatchKeyOf(clients); });
        QVERIFY(houseSlot.IsSet() && clientSlot.IsSet());

        // Locate moves the current record; the test then calls Notify itself, taking the part of
        // the code that reports record changes.
        QVERIFY(houses.DataSet()->Locate("Code", "H-sale120"));
        houseSlot.Notify();
        QCOMPARE(codesOf(*clientMatch.Clients()), (QStringList{"K-million", "K-zero"}));
        QVERIFY(houses.DataSet()->Locate("Code", "H-rent2000"));
        houseSlot.Notify();
        // The sale price 0 and the rent 2000 are both in K-zero's 0 to 2,000, and the rent is in
        // K-rent's 1,000 to 3,000.
        QCOMPARE(codesOf(*clientMatch.Clients()), (QStringList{"K-rent", "K-zero"}));

        QVERIFY(clients.DataSet()->Locate("Code", "K-million"));
        clientSlot.Notify();
        QCOMPARE(codesOf(*houseMatch.Houses()), QStringList{"H-sale120"});

        // No current record: nothing matches it.
        houses.DataSet()->Close();
        houses.DataSet()->Open();
        houseSlot.Notify();
        // Without a key the match still has an open set with no rows, so the grid keeps its
        // columns and drops the previous matches.
        QVERIFY(clientMatch.Clients()->DataSet()->Active());
        QCOMPARE(clientMatch.RowCount(), 0);
        QVERIFY(!HouseMatchKeyOf(houses));
        clients.OpenEmpty();
        clientSlot.Notify();
        QCOMPARE(houseMatch.RowCount(), 0);
    }

    void doubleClickOpensTheMatchedRecord()
    {
        loadMatchFixture();
        TRecordChangeSlot houseSlot, clientSlot;
        // This key matches K-million and K-zero and the house key below matches six houses, so
        // rows 1 and 2 clicked further down exist.
        TClientMathGrid clientMatch(&houseSlot, [] { return std::optional<THouseMatchKey>({2, 90, 120, 0}); });
        THouseMathGrid houseMatch(&clientSlot, [] {
            return std::optional<TClientMatchKey>({1, 3, 50, 120, 1000, 3000});
        });
        show(clientMatch);
        doubleClickRow(clientMatch, 0);  // no event assigned: nothing happens
        QList<int> opened;
        clientMatch.OnOpenClientEvent = [&](int id) { opened << id; };
        // House Ids are stored negated, so the list shows which event fired as well as for which
        // record.
        houseMatch.OnOpenHouseEvent = [&](int id) { opened << -id; };
        doubleClickRow(clientMatch, 1);
        show(houseMatch);
        doubleClickRow(houseMatch, 2);
        QCOMPARE(opened, (QList<int>{clientMatch.Clients()->IdFld->ValueAt(1).toInt(),
                                     -houseMatch.Houses()->IdFld->ValueAt(2).toInt()}));
        // Rules out Ids of 0, which would look the same for both events.
        QVERIFY(opened[0] > 0 && opened[1] < 0);
    }
};

// The page tests need data with rows for visits, deals and changes alike;
// pagesFollowTheCurrentRecord fails when one of those tables is empty.
AGENCY_TEST_ON_ENGINES(TestDetailGrids, Delivered)
#include "tst_detailgrids.moc"
