// The list grids: title-click sorting, columns and stored styles, the column
// chooser and sort dialog, the xlsx and HTML exports, rights and failure
// texts, the detail grid's indicator and cream rows, and a large list.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "core/commandrunner.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/filedialogs.h"
#include "core/gridstyle.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/eventset.h"
#include "data/houseset.h"
#include "data/shopset.h"
#include "testdb.h"
#include "testseam.h"
#include "testusers.h"
#include "users/operator.h"
#include "workspace/grids/gridexport.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/grids/sortfrm.h"
#include "workspace/grids/xvisiblefrm.h"

namespace {
using TestUsers::loginAs;
// One row of test input. Id and BillTime are not given here; itemSet derives them from the row's
// position in the list.
struct Item {
    QString code;
    QString note;
    double price;
};

// Code, Note, Price, BillTime and a calculated column over a few rows; Id hidden.
TDataSet* itemSet(QObject* parent, const QList<Item>& rows)
{
    // The set belongs to parent. Tests declare a QObject owner ahead of the grid, and since locals
    // are destroyed in reverse order, the grid goes first and the set outlives it.
    // commandsNeedOpenData passes nullptr instead and deletes the set itself.
    auto* ds = new TDataSet(parent);
    // The fields are added in the order Id, Code, Note, Price, BillTime, Twice, and that order
    // fixes their indexes: Code is 1. The header's logical sections and the model's columns use
    // the same indexes, so adding a field in front would shift the tests that address column 1
    // directly.
    ds->AddField(TFieldKind::Integer, "Id", -1, false, "Id");
    ds->AddField(TFieldKind::WideString, "Code", 20, true, "编号");
    ds->AddField(TFieldKind::WideString, "Note", 50, true, "备注");
    TField* price = ds->AddField(TFieldKind::Float, "Price", -1, true, "单价");
    ds->AddField(TFieldKind::DateTime, "BillTime", -1, true, "日期");
    // The calculation gets a physical row and reads Price at that same physical row, so the result
    // stays with its record when a sort reorders the display. The first row of kItems gives 123.5
    // * 2 = 247, which the workbook test looks for.
    ds->AddCalcField(TFieldKind::Float, "Twice", -1, true, "双倍",
                     [price](int phys) { return QVariant(price->ValueAtPhys(phys).toDouble() * 2); });
    ds->Open();
    int id = 0;
    for (const Item& r : rows) {
        ds->Append();
        // The counter is raised here and used again below as the day of January 2024, so the first
        // row has Id 1 and 1 January 09:30. More than 31 rows would produce invalid dates.
        ds->FieldByName("Id")->SetValue(++id);
        ds->FieldByName("Code")->SetValue(r.code);
        ds->FieldByName("Note")->SetValue(r.note);
        ds->FieldByName("Price")->SetValue(r.price);
        ds->FieldByName("BillTime")->SetValue(QDateTime(QDate(2024, 1, id), QTime(9, 30)));
        ds->Post();
    }
    // Appending leaves the cursor on the newest record. Going back to the first gives the tests a
    // known start, which arrowKeysMoveTheDataSet relies on when it expects row 0.
    ds->First();
    return ds;
}

// The rows stand in neither code nor price order ascending, so a sort is visible: unsorted the
// first code is A002, ascending it is 007. The first note holds characters that HTML and XML must
// escape, the last note is empty, and 007 would lose its zeros if a workbook took it for a number.
const QList<Item> kItems{{"A002", "<b>&甲", 123.5}, {"A001", "普通", 99}, {"007", "", 7.25}};

// Gives the columns in grid order with their visibility folded into one string each, such as
// "Code+" for a shown and "Note-" for a hidden column, so that one comparison checks order and
// visibility together.
QStringList fieldOrder(const TqxGridBase& g)
{
    QStringList out;
    for (const TGridColumn& c : g.Columns())
        out << c.FieldName + (c.Visible ? "+" : "-");
    return out;
}

// The expected refusal, character for character: the leading line break and the closing tab are
// part of the message, and the right's number stands in the brackets.
QString rightRefusal(int right)
{
    return QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right);
}

// A grid whose store writes no row, as when another workstation removed it meanwhile.
class TLostStoreGrid : public TqxDBGrid {
protected:
    bool StoreLayout(int) override { return false; }
};

QByteArray unzipEntry(const QString& zip, const QString& entry)
{
    // With -p, unzip writes the entry's content to standard output, so nothing is unpacked to
    // disk. The tool must be on the path. If it cannot start, takes longer than 20 seconds or
    // exits with an error, the result is empty and the callers' searches for expected text fail.
    QProcess p;
    p.start("unzip", {"-p", zip, entry});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// Answers the save-file question with a path.
void answerFileDialog(const QString& path)
{
    FileDialogs::setNextFileName(path);
}
}  // namespace

// Qt Test runs initTestCase once, then init and cleanup around every test function and every row
// of its data table. A slot ending in _data fills the table for the slot of the same name. Tests
// share m_opened, m_dir and the process-wide seams, so a test that replaces a seam has to put it
// back.
class TestGrids : public QObject {
    Q_OBJECT
    QStringList m_opened;
    // Holds the HTML exports; the directory and its files disappear with the test object.
    QTemporaryDir m_dir;

    // Mouse clicks and cell rectangles need a window that is really on screen with its layout
    // done, hence the wait and the extra round of events. A failed wait is recorded as a failure
    // but returns from this helper alone, so the calling test goes on.
    void showGrid(QWidget& g, int w = 800, int h = 600)
    {
        g.resize(w, h);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        ModalHook::setStrict(true);
        SharedShopSet().OpenAll();
        // Stands in for opening a file in its application: the path is recorded and success
        // reported, so no program starts during the tests. It stays installed for the whole class.
        SetSeamEntry(&TUiSeam::openFile, [this](const QString& path) {
            m_opened << path;
            return true;
        });
    }
    void init()
    {
        // Stored styles would otherwise leak from one data row to the next. Several tests count
        // the rows of syscols or expect default columns because nothing is stored.
        TestDb::ClearTables({"syscols"});
        Session::Set(QStringLiteral("sa"), 1);
        // Logging in again for every run matters because commandsRefusedWithoutRight leaves an
        // operator with reduced rights behind.
        QVERIFY(loginAs("sa", ""));
        // Cleared after the login, so that the messages a test reads come from its own actions.
        // The same goes for the recorded paths below.
        Messages::clearShown();
        ModalHook::clear();
        m_opened.clear();
    }
    // A dialog handler still waiting here means that the dialog it was meant for never opened,
    // which fails the test even if its other checks passed.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ----------------------------------------------------------- sorting

    void titleClickBuildsSortText_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("firstCode");
        QTest::addColumn<QStringList>("marks");  // field=mark after the clicks
        // Clicks on one title go round in three steps: ascending (mark 1), descending (mark 2),
        // unsorted (mark 0).
        QTest::newRow("once ascending") << QStringList{"Code"} << "Code"
                                        << "007" << QStringList{"Code=1"};
        // The space after DESC belongs to the sort text and is compared exactly. Joined to a
        // further field it gives "Code DESC , BillTime", as in the two-column row below.
        QTest::newRow("twice descending") << QStringList{"Code", "Code"} << "Code DESC "
                                          << "A002" << QStringList{"Code=2"};
        QTest::newRow("thrice removes") << QStringList{"Code", "Code", "Code"} << ""
                                        << "A002" << QStringList{"Code=0"};
        QTest::newRow("two columns") << QStringList{"Code", "Code", "BillTime"} << "Code DESC , BillTime"
                                     << "A002" << QStringList{"Code=2", "BillTime=1"};
        // The sort follows the order of the clicks, not of the columns: Price was clicked first
        // and so comes first, although Code stands to its left. The lowest price, 7.25, belongs to
        // 007.
        QTest::newRow("marking order") << QStringList{"Price", "Code"} << "Price, Code"
                                       << "007" << QStringList{"Price=1", "Code=1"};
        QTest::newRow("calculated has no button") << QStringList{"Twice"} << ""
                                                  << "A002" << QStringList{"Twice=0"};
    }
    void titleClickBuildsSortText()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, sort);
        QFETCH(QString, firstCode);
        QFETCH(QStringList, marks);
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        for (const QString& name : clicks)
            g.TitleClick(g.ColumnIndex(name));
        QCOMPARE(ds->Sort(), sort);
        // Reads display row 0 whatever record the cursor is on, so the check does not depend on
        // where the sort leaves the cursor.
        QCOMPARE(ds->FieldByName("Code")->DisplayTextAt(0), firstCode);
        // Splits an entry such as "Code=2" at the equals sign into the field name and the number
        // expected of its mark.
        for (const QString& m : marks)
            QCOMPARE(int(g.SortMarkOf(m.section('=', 0, 0))), m.section('=', 1).toInt());
    }

    void titleClickOnHeaderAndLookupKey()
    {
        // The demo houses: a click on the shop name sorts by its key.
        THouseSet houses;
        // Empty criteria must find something, otherwise the order check at the end would loop over
        // nothing and prove nothing.
        QVERIFY(houses.Find(THouseCriteria()) > 0);
        TqxDBGrid g;
        g.SetDataSet(houses.DataSet());
        showGrid(g);
        QHeaderView* h = g.horizontalHeader();
        const int logical = houses.ShopNameFld->Index();
        QVERIFY(!h->isSectionHidden(logical));
        // The column may lie beyond the 800 pixel window, where a click would miss it. Its
        // position is therefore read after the scroll, and the click aims at the middle of the
        // section, away from the edges that resize it.
        g.scrollTo(g.model()->index(0, logical));
        QCoreApplication::processEvents();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, h->height() / 2));
        // The sort text names the key field while the mark stays on the column that was clicked.
        QCOMPARE(houses.DataSet()->Sort(), QString("ShopId"));
        QCOMPARE(g.SortMarkOf("ShopName"), TqxDBGrid::Ascending);
        // Starts below any expected key so that the first row passes. Equal neighbours are
        // allowed, as one shop can have several houses.
        int last = -1;
        for (int r = 0; r < houses.DataSet()->RecordCount(); ++r) {
            const int shop = houses.ShopIdFld->ValueAt(r).toInt();
            QVERIFY(shop >= last);
            last = shop;
        }
    }

    void sortDialogReadsAndBuildsSortText_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QStringList>("top");  // field and direction of the first rows
        // The dialog has to read both spellings: the title-click form with its stray spaces and
        // missing ASC, and its own form without spaces. It writes its own form back, so this row
        // returns as "Code DESC,BillTime ASC".
        QTest::newRow("title-click form") << "Code DESC , BillTime" << QStringList{"Code DESC", "BillTime ASC"};
        QTest::newRow("dialog form") << "Price ASC,Code DESC" << QStringList{"Price ASC", "Code DESC"};
        QTest::newRow("one field without direction") << "Note" << QStringList{"Note ASC"};
        QTest::newRow("unknown field skipped") << "Gone DESC,Note DESC" << QStringList{"Note DESC"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void sortDialogReadsAndBuildsSortText()
    {
        QFETCH(QString, given);
        QFETCH(QStringList, top);
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        // The five rows are Id, Code, Note, Price and BillTime. Id is offered although it is
        // hidden in the grid, which makes this list differ from the column chooser's.
        TSortFrm dlg(ds);
        // Data fields only: the calculated one is not offered.
        QCOMPARE(dlg.RowCount(), 5);
        dlg.SetSortText(given);
        // Collects the rows that carry a direction, wherever they stand in the list; fields
        // outside the sort have an empty direction.
        QStringList read;
        for (int r = 0; r < dlg.RowCount(); ++r)
            if (!dlg.RowDirection(r).isEmpty())
                read << dlg.RowField(r) + " " + dlg.RowDirection(r);
        QCOMPARE(read, top);
        // The comparison above proves the order of the sorted fields but would accept gaps between
        // them. This one requires them to fill the rows from 0 on.
        for (int r = 0; r < top.size(); ++r)
            QCOMPARE(dlg.RowField(r) + " " + dlg.RowDirection(r), top[r]);
        // The text written back is complete and normalized: "Note" comes back as "Note ASC", and
        // an unknown field is gone.
        QCOMPARE(dlg.SortText(), top.join(","));
    }

    void sortDialogThroughModalHook()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        // Two clicks leave Code descending, so the dialog must open with Code in its first row and
        // 降序 beside it.
        g.TitleClick(g.ColumnIndex("Code"));
        g.TitleClick(g.ColumnIndex("Code"));
        // The handler has to be queued before SortClick runs, because a modal dialog holds up the
        // call until it is closed and nothing after the call could answer it.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("排序"));
            auto* grid = d->findChild<QTreeWidget*>("StringGrid1");
            QVERIFY(grid);
            QCOMPARE(grid->topLevelItem(0)->text(1), QString("降序"));
            // Price is the fourth row (after Code, Id, Note); double click gives ascending.
            QTreeWidgetItem* price = nullptr;
            // Finds the row by its caption instead of its number, so the handler does not break
            // when the unsorted fields are listed in another order.
            for (int r = 0; r < grid->topLevelItemCount(); ++r)
                if (grid->topLevelItem(r)->text(0) == "单价")
                    price = grid->topLevelItem(r);
            QVERIFY(price);
            // The signal is emitted directly, which tests the dialog's reaction without depending
            // on the row's position on screen.
            emit grid->itemDoubleClicked(price, 0);
            QCOMPARE(price->text(1), QString("升序"));
            grid->setCurrentItem(price);
            // The loop ends because the button becomes disabled once the current row is at the
            // top. If the button stayed enabled there, the test would hang.
            auto* up = d->findChild<QPushButton*>("UpBtn1");
            while (up->isEnabled())
                up->click();
            // Compares pointers: the item itself moved up, it was not rebuilt, so the pointer
            // taken before the moves is still the Price row.
            QCOMPARE(grid->topLevelItem(0), price);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { g.SortClick(); }));
        // Price now leads and Code keeps its descending direction from the title clicks. The
        // grid's marks must follow the dialog too, not just the data set's sort.
        QCOMPARE(ds->Sort(), QString("Price ASC,Code DESC"));
        QCOMPARE(ds->FieldByName("Code")->DisplayTextAt(0), QString("007"));
        QCOMPARE(g.SortMarkOf("Price"), TqxDBGrid::Ascending);
        QCOMPARE(g.SortMarkOf("Code"), TqxDBGrid::Descending);

        // Cancel keeps the sort.
        ModalHook::push([](QDialog* d) {
            auto* grid = d->findChild<QTreeWidget*>("StringGrid1");
            // Changes the direction of the top row first, so that Cancel has something to discard.
            emit grid->itemDoubleClicked(grid->topLevelItem(0), 0);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { g.SortClick(); }));
        QCOMPARE(ds->Sort(), QString("Price ASC,Code DESC"));
    }

    // ----------------------------------------------------------- styles

    void styleTextRoundTripsThroughSyscols()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        g.SetLayoutId(2);  // no row yet: the default columns
        QCOMPARE(fieldOrder(g), (QStringList{"Code+", "Note+", "Price+", "BillTime+", "Twice+"}));
        QCOMPARE(g.Columns()[0].Caption, QString("编号"));
        QCOMPARE(g.Columns()[0].Width, g.DefaultWidth(ds->FieldByName("Code")));

        // ColumnIndex gives the position in the grid's own column list, which MoveColumn changes,
        // so it is looked up afresh for each call and not kept.
        g.SetColumnWidth(g.ColumnIndex("Code"), 120);
        g.SetColumnVisible(g.ColumnIndex("Note"), false);
        g.SetColumnWidth(g.ColumnIndex("Note"), 64);
        g.MoveColumn(g.ColumnIndex("BillTime"), 0);
        // A style has one line per column in grid order: name, equals sign, True or False for
        // visible, then the width. BillTime's width depends on the font, so its line is checked
        // without the number.
        QVERIFY(g.LayoutText().startsWith("BillTime=True"));
        // A hidden column keeps its width of 64 in the text, so it comes back at that width when
        // shown again.
        QVERIFY(g.LayoutText().contains("\r\nCode=True120\r\nNote=False64\r\n"));
        QVERIFY(g.horizontalHeader()->isSectionHidden(ds->FieldByName("Note")->Index()));
        // The header keeps the field's index as its logical section; a move changes the visual
        // position alone. Hence the field index goes in and 0 comes out.
        QCOMPARE(g.horizontalHeader()->visualIndex(ds->FieldByName("BillTime")->Index()), 0);

        // The count stays at 1 after the second round, which shows that saving under the same key
        // replaces the row instead of adding another.
        for (int round = 0; round < 2; ++round) {  // insert, then update
            QVERIFY(CommandRunner::run([&] { g.SaveLayoutClick(); }));
            QCOMPARE(Messages::lastText(), QString("\r\n列样式保存成功.\t"));
            QCOMPARE(Database().SelectValue("select count(*) from syscols").toInt(), 1);
            QCOMPARE(TGridStyle::Load(2), g.LayoutText());
        }

        // A second grid on the same data set can get the changed layout from the stored row alone,
        // as nothing else was set on it.
        TqxDBGrid again;
        again.SetDataSet(ds);
        again.SetLayoutId(2);
        QCOMPARE(again.LayoutText(), g.LayoutText());
        QCOMPARE(again.Columns()[again.ColumnIndex("Code")].Width, 120);

        // Without LayoutId the tag is the key; the detail grid stores under its tag too.
        TqxGridcx cx;
        cx.SetDataSet(ds);
        cx.SetTag(7);
        QVERIFY(CommandRunner::run([&] { cx.SaveLayoutClick(); }));
        QCOMPARE(TGridStyle::Load(7), cx.Layout());
    }

    void styleSaveNotWrittenIsNotReportedAsSaved()
    {
        QObject owner;
        TLostStoreGrid g;
        g.SetDataSet(itemSet(&owner, kItems));
        // The command itself runs through, yet no message may appear, above all not the one
        // announcing success.
        QVERIFY(CommandRunner::run([&] { g.SaveLayoutClick(); }));
        QVERIFY(Messages::shown().isEmpty());
    }

    void storedStylesApplyPerColumn_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<QStringList>("dbgrid");
        QTest::addColumn<QStringList>("gridcx");
        QTest::addColumn<int>("codeWidth");  // -1: the default width
        const QStringList all{"Code+", "Note+", "Price+", "BillTime+", "Twice+"};
        QTest::newRow("empty") << "" << all << all << -1;
        // The two grids treat fields the style leaves out differently. Price and Code come first
        // in both; then the list grid adds Note, BillTime and Twice as visible, while the detail
        // grid adds them hidden.
        QTest::newRow("listed first, later fields after")
            << "Price=True80\r\nCode=False70" << QStringList{"Price+", "Code-", "Note+", "BillTime+", "Twice+"}
            << QStringList{"Price+", "Code-", "Note-", "BillTime-", "Twice-"} << 70;
        QTest::newRow("missing field skipped") << "Gone=True50\r\nNote=False64\r\nCode=True90"
                                               << QStringList{"Note-", "Code+", "Price+", "BillTime+", "Twice+"}
                                               << QStringList{"Note-", "Code+", "Price-", "BillTime-", "Twice-"} << 90;
        QTest::newRow("non-numeric width keeps the default")
            << "Code=TrueABC\r\nNote=False64" << QStringList{"Code+", "Note-", "Price+", "BillTime+", "Twice+"}
            << QStringList{"Code+", "Note-", "Price-", "BillTime-", "Twice-"} << -1;
        // The number does not fit a 32-bit integer. Both grids keep the default width, but they
        // differ on the False: the list grid still shows Code, the detail grid hides it along with
        // the columns not named.
        QTest::newRow("width out of range keeps the default")
            << "Code=False99999999999" << all << QStringList{"Code+", "Note-", "Price-", "BillTime-", "Twice-"} << -1;
        // No line here has both a name and a value, so nothing can be applied. Even the detail
        // grid then shows its columns instead of hiding those not named.
        QTest::newRow("garbled text") << "\x01\x02 no lines here\r\n==\r\nCode" << all << all << -1;
        // Field names match without regard to case, and a bare line feed separates lines as well
        // as a carriage return with line feed.
        QTest::newRow("lower-case names and LF")
            << "note=False30\ncode=True40" << QStringList{"Note-", "Code+", "Price+", "BillTime+", "Twice+"}
            << QStringList{"Note-", "Code+", "Price-", "BillTime-", "Twice-"} << 40;
    }
    void storedStylesApplyPerColumn()
    {
        QFETCH(QString, style);
        QFETCH(QStringList, dbgrid);
        QFETCH(QStringList, gridcx);
        QFETCH(int, codeWidth);
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        // A garbled style may be stored already (from before control characters
        // were refused): it goes in as a literal, which nothing else may do.
        if (TDatabase::HasControlCharacter(style))
            Database().ExecuteDirect(QStringLiteral("insert into syscols (F02,F06) values (0, '%1')")
                                         .arg(QString(style).replace(QLatin1Char('\''), QStringLiteral("''"))));
        else
            Database().Execute("insert into syscols (F02,F06) values (:Id, :S)", {{"Id", 0}, {"S", style}});
        TqxDBGrid g;
        g.SetDataSet(ds);
        // The list grid loads the text from the row stored under key 0, whereas the detail grid
        // below is handed the same text directly.
        g.SetLayoutId(0);
        QCOMPARE(fieldOrder(g), dbgrid);
        TqxGridcx cx;
        cx.SetDataSet(ds);
        cx.SetLayout(style);
        QCOMPARE(fieldOrder(cx), gridcx);
        for (const TqxGridBase* grid : {static_cast<TqxGridBase*>(&g), static_cast<TqxGridBase*>(&cx)}) {
            // A default width depends on the fonts of the machine, so -1 in the table means asking
            // the grid instead of comparing with a fixed number.
            const int expected = codeWidth < 0 ? grid->DefaultWidth(ds->FieldByName("Code")) : codeWidth;
            QCOMPARE(grid->Columns()[grid->ColumnIndex("Code")].Width, expected);
            // Columns not named keep their default width.
            QCOMPARE(grid->Columns()[grid->ColumnIndex("BillTime")].Width,
                     grid->DefaultWidth(ds->FieldByName("BillTime")));
            // The column list and the real header must agree; a mismatch would save a layout other
            // than the one on screen.
            for (const TGridColumn& c : grid->Columns())
                QCOMPARE(grid->horizontalHeader()->isSectionHidden(ds->FieldByName(c.FieldName)->Index()), !c.Visible);
        }
    }

    // ----------------------------------------------------------- column chooser

    void columnChooserThroughModalHook()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        // Hidden beforehand so that the chooser has a row without a tick, number 2, to start from.
        g.SetColumnVisible(g.ColumnIndex("Price"), false);
        ModalHook::push([](QDialog* d) {
            QCOMPARE(d->windowTitle(), QString("列选择"));
            auto* t = d->findChild<QTableWidget*>("StringGrid1");
            QVERIFY(t);
            // The five rows are the grid's columns Code, Note, Price, BillTime and Twice. The
            // calculated column is offered here, and Id, which is no column of this grid, is not.
            QCOMPARE(t->rowCount(), 5);
            QCOMPARE(t->item(0, 0)->text(), QString("编号"));
            QCOMPARE(t->item(0, 1)->text(), QString("√"));
            QCOMPARE(t->item(2, 1)->text(), QString());
            QVERIFY(!d->findChild<QPushButton*>("UpBtn1")->isVisible());
            // A click on a row toggles its tick.
            for (int row : {0, 2}) {
                // The rectangle is in viewport coordinates, which is why the click goes to the
                // viewport and not to the table. Row 0 loses its tick and row 2 gains one.
                const QRect r = t->visualItemRect(t->item(row, 0));
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
            }
            QCOMPARE(t->item(0, 1)->text(), QString());
            QCOMPARE(t->item(2, 1)->text(), QString("√"));
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { g.PickColumnsClick(); }));
        QCOMPARE(fieldOrder(g), (QStringList{"Code-", "Note+", "Price+", "BillTime+", "Twice+"}));
        QVERIFY(g.horizontalHeader()->isSectionHidden(ds->FieldByName("Code")->Index()));
        QVERIFY(!g.horizontalHeader()->isSectionHidden(ds->FieldByName("Price")->Index()));

        ModalHook::push([](QDialog* d) {
            d->findChild<QTableWidget*>("StringGrid1")->setCurrentCell(1, 0);
            // Toggles Note and then cancels; Note must still be visible afterwards.
            qobject_cast<TxVisibleFrm*>(d)->ToggleRow(1);
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        QVERIFY(CommandRunner::run([&] { g.PickColumnsClick(); }));
        QCOMPARE(fieldOrder(g), (QStringList{"Code-", "Note+", "Price+", "BillTime+", "Twice+"}));
    }

    // ----------------------------------------------------------- exports

    void excelExportIsWorkbookOfText()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        g.SetColumnVisible(g.ColumnIndex("BillTime"), false);
        // The cursor is put on a middle record so that the check below can tell an export that
        // restores the position from one that leaves it at either end.
        ds->SetRecNo(1);
        QVERIFY(CommandRunner::run([&] { g.SaveToExcelClick(); }));
        QCOMPARE(m_opened.size(), 1);
        const QString book = m_opened.first();
        QVERIFY(book.endsWith(".xlsx"));
        QCOMPARE(ds->RecNo(), 1);
        // Written in constant memory: the strings stand inline in the sheet.
        const QString sheet = QString::fromUtf8(unzipEntry(book, "xl/worksheets/sheet1.xml"));
        const QString styles = QString::fromUtf8(unzipEntry(book, "xl/styles.xml"));
        // The program chose this path, so m_dir will not clean it up. The file is removed once
        // both entries are read and before the checks, since a failing check returns at once and
        // would leave it behind.
        QFile::remove(book);
        // The texts cover the four visible headings, a code with leading zeros, a price, the
        // calculated 247 and a note with its special characters escaped.
        for (const char* text : {"编号", "备注", "单价", "双倍", "A002", "007", "123.5", "247", "&lt;b&gt;&amp;甲"})
            QVERIFY2(sheet.contains(QString("<t>%1</t>").arg(text)), text);
        QVERIFY(!sheet.contains("日期"));  // hidden column
        // Every cell is a string, nothing became a number; the empty note
        // is a blank cell in the text format.
        QCOMPARE(sheet.count("<c "), 4 * 4);
        // Code, Note, Price and Twice over a heading and three records make 16 cells. The empty
        // note of 007 has no text, which leaves 15 inline strings.
        QCOMPARE(sheet.count("t=\"inlineStr\""), 4 * 4 - 1);
        QVERIFY(!sheet.contains("t=\"n\""));
        QVERIFY(styles.contains("numFmtId=\"49\""));  // the text format "@"
        QVERIFY(sheet.contains("<c r=\"A1\""));
    }

    void excelExportWithoutApplication()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxGridcx g;
        g.SetDataSet(ds);
        QString tried;
        // Reports that no application could open the file and keeps the path that was tried.
        SetSeamEntry(&TUiSeam::openFile, [&](const QString& path) {
            tried = path;
            return false;
        });
        // The result is kept and checked after the seam is restored. The replacement refers to the
        // local variable tried, so a check that failed in between would return and leave later
        // tests calling it with a dead reference.
        const bool ran = CommandRunner::run([&] { g.SaveToExcelClick(); });
        SetSeamEntry(&TUiSeam::openFile, [this](const QString& path) {
            m_opened << path;
            return true;
        });
        QVERIFY(ran);
        QVERIFY(!tried.isEmpty());
        // The workbook stays, whole, and the message says where.
        QVERIFY(QFile::exists(tried));
        QCOMPARE(Messages::shown().last().kind, MsgKind::Error);
        QCOMPARE(Messages::lastText(), QString("没有找到能打开 .xlsx 工作簿的应用程序!\r\n工作簿已保存为: ") +
                                           QDir::toNativeSeparators(tried));
        const QString strings = QString::fromUtf8(unzipEntry(tried, "xl/worksheets/sheet1.xml"));
        // Without any captions the loop would pass without checking a thing.
        QVERIFY(!g.ExportSource().Captions.isEmpty());
        for (const QString& caption : g.ExportSource().Captions)
            QVERIFY2(strings.contains(QString("<t>%1</t>").arg(caption)), qPrintable(caption));
        QFile::remove(tried);
    }

    void htmlExportWritesExactLines_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("open");
        QTest::newRow("list grid") << false << false << true;
        QTest::newRow("list grid, empty set") << false << true << false;
        QTest::newRow("detail grid") << true << false << false;
    }
    void htmlExportWritesExactLines()
    {
        QFETCH(bool, detail);
        QFETCH(bool, empty);
        QFETCH(bool, open);
        QObject owner;
        // Two records are enough, and the detail grid's message has to state exactly that number.
        TDataSet* ds = itemSet(&owner, empty ? QList<Item>{} : kItems.mid(0, 2));
        // The two pointer types have no common type that the conditional operator would find by
        // itself, so one branch is cast to the base class.
        std::unique_ptr<TqxGridBase> g(detail ? static_cast<TqxGridBase*>(new TqxGridcx) : new TqxDBGrid);
        g->SetDataSet(ds);
        // Both styles show Note before Code and nothing else. The detail grid hides what is not
        // named; the list grid would show it, so its style has to name the other three with False.
        g->ApplyLayout(detail ? "Note=True50\r\nCode=True50"
                              : "Note=True50\r\nCode=True50\r\nPrice=False1\r\nBillTime=False1\r\nTwice=False1");
        // The flags make the names differ per data row: out00.html, out01.html and out10.html.
        const QString path = m_dir.filePath(QString("out%1%2.html").arg(detail).arg(empty));
        answerFileDialog(path);
        // Queued ahead of the export, because the question whether to open the file comes up while
        // the command is still running.
        Messages::queueAnswer(open);
        QVERIFY(CommandRunner::run([&] { g->SaveToHtmlClick(); }));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The whole file is compared, so any change in the markup has to be made here too. An
        // empty set still gives the heading row.
        QStringList lines{"<html>",
                          "<head>",
                          "<meta charset=\"utf-8\">",
                          "<title></title>",
                          "</head>",
                          "<body>",
                          "<table>",
                          "<tr>",
                          "<td nowrap>备注&nbsp;</td>",
                          "<td nowrap>编号&nbsp;</td>",
                          "</tr>"};
        if (!empty)
            lines << "<tr>"
                  << "<td nowrap>&lt;b&gt;&amp;甲&nbsp;</td>"
                  << "<td nowrap>A002&nbsp;</td>"
                  << "</tr>"
                  << "<tr>"
                  << "<td nowrap>普通&nbsp;</td>"
                  << "<td nowrap>A001&nbsp;</td>"
                  << "</tr>";
        lines << "</table>"
              << "</body>"
              << "</html>";
        // The file is opened without text mode, so line endings are compared as written: a
        // carriage return and line feed after each line, the last one included.
        QCOMPARE(QString::fromUtf8(f.readAll()), lines.join("\r\n") + "\r\n");
        QCOMPARE(Messages::shown().last().kind, MsgKind::ConfirmAction);
        // The detail grid states how many records were written, the list grid does not.
        QCOMPARE(Messages::lastText(), detail ? QString("\r\n导出成功, 共 2 条记录,是否现在就打开?    ")
                                              : QString("\r\n导出成功,是否现在就打开?    "));
        QCOMPARE(m_opened, open ? QStringList{path} : QStringList{});
    }

    void htmlExportCancelledWritesNothing()
    {
        QObject owner;
        TqxDBGrid g;
        g.SetDataSet(itemSet(&owner, kItems));
        FileDialogs::setNextFileName(QString());
        // Giving up at the file question still counts as a completed command, unlike a cancel in
        // the progress dialog, for which the next test expects run to return false.
        QVERIFY(CommandRunner::run([&] { g.SaveToHtmlClick(); }));
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(m_opened.isEmpty());
    }

    // The progress dialog's cancel, pressed while the rows are written,
    // leaves no file of either export and opens nothing.
    void exportCancelledInItsProgressLeavesNoFile_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("Excel") << true;
        QTest::newRow("HTML") << false;
    }
    void exportCancelledInItsProgressLeavesNoFile()
    {
        QFETCH(bool, excel);
        QObject owner;
        TqxDBGrid g;
        g.SetDataSet(itemSet(&owner, kItems));
        QTemporaryDir dir;
        const QString html = dir.filePath("list.html");
        // Files of other runs may already lie in the temporary directory, so the listing is taken
        // before and compared after. The hidden flag is needed to see the names that start with a
        // dot.
        const QStringList before = QDir::temp().entryList({"agency-*.xlsx", ".agency-*"}, QDir::Files | QDir::Hidden);
        bool pressed = false;
        // A zero timer fires as soon as the export lets events through, and by then the progress
        // dialog must exist. Tying it to the grid drops the call if the grid is gone.
        QTimer::singleShot(0, &g, [&] {
            auto* dlg = g.findChild<QProgressDialog*>("ExportProgress");
            QVERIFY(dlg);
            dlg->cancel();
            pressed = true;
        });
        if (!excel)
            FileDialogs::setNextFileName(html);
        // A cancel is no failure: nothing is reported.
        QVERIFY(!CommandRunner::run([&] { excel ? g.SaveToExcelClick() : g.SaveToHtmlClick(); }));
        // Proves that the cancel really happened during the export; otherwise the checks below
        // could pass for another reason.
        QVERIFY(pressed);
        QVERIFY(m_opened.isEmpty());
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(!QFile::exists(html));
        QCOMPARE(QDir::temp().entryList({"agency-*.xlsx", ".agency-*"}, QDir::Files | QDir::Hidden), before);
        QVERIFY(!g.findChild<QProgressDialog*>("ExportProgress"));
    }

    void generalExportHandsOverTheDataSet()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        TDataSet* handed = nullptr;
        // The replacement refers to locals of this test, so it is cleared right after the trigger
        // and before the final check, which may return early.
        SetSeamEntry(&TUiSeam::exportDialog, [&](TDataSet* d, QWidget* parent) {
            handed = d;
            QCOMPARE(parent, static_cast<QWidget*>(&g));
        });
        g.ActionExport->trigger();
        SetSeamEntry(&TUiSeam::exportDialog, {});
        QCOMPARE(handed, ds);
    }

    // ----------------------------------------------------------- rights and failures

    void commandsRefusedWithoutRight_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("right");
        // Builds ten rows, five commands for each grid. The three exports share right 10004;
        // saving the style needs 10006 and choosing columns 10008.
        for (bool detail : {false, true}) {
            const char* g = detail ? "detail " : "list ";
            QTest::newRow(QByteArray(g) + "excel") << detail << "ActionExport2Excel" << 10004;
            QTest::newRow(QByteArray(g) + "html") << detail << "ActionExport2Html" << 10004;
            QTest::newRow(QByteArray(g) + "export") << detail << "ActionExport" << 10004;
            QTest::newRow(QByteArray(g) + "save style") << detail << "ActionTableStyleSave" << 10006;
            QTest::newRow(QByteArray(g) + "choose columns") << detail << "ActionColVisible" << 10008;
        }
    }
    void commandsRefusedWithoutRight()
    {
        QFETCH(bool, detail);
        QFETCH(QString, action);
        QFETCH(int, right);
        QObject owner;
        std::unique_ptr<TqxGridBase> g(detail ? static_cast<TqxGridBase*>(new TqxGridcx) : new TqxDBGrid);
        g->SetDataSet(itemSet(&owner, kItems));
        bool handed = false;
        SetSeamEntry(&TUiSeam::exportDialog, [&](TDataSet*, QWidget*) { handed = true; });
        // Every right but the one needed.
        TOperator op;
        QVERIFY(op.Load("lina"));
        // Each number has its own pair of commas, so one can be cut out without damaging its
        // neighbours: removing ",10006," leaves ",10004,,10008,".
        op.Rights = QString(",10004,,10006,,10008,").replace(QString(",%1,").arg(right), QString());
        SetCurrentOperator(op, 1);
        // The counter runs on through the tests, so its value is noted before the trigger and
        // compared after it.
        const int unscripted = ModalHook::unscripted();
        auto* a = g->findChild<QAction*>(action);
        QVERIFY(a);
        a->trigger();
        SetSeamEntry(&TUiSeam::exportDialog, {});
        // Exactly one message: the refusal must not be followed by a second one from the command
        // itself. The remaining checks show that no side effect got through, neither a file nor a
        // dialog nor a stored style.
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::lastText(), rightRefusal(right));
        QCOMPARE(ModalHook::unscripted(), unscripted);  // no dialog was opened
        QVERIFY(m_opened.isEmpty());
        QVERIFY(!handed);
        QCOMPARE(Database().SelectValue("select count(*) from syscols").toInt(), 0);
    }

    void popupMenuCarriesTheCommands()
    {
        TqxDBGrid g;
        // Separators appear as "-", so the comparison covers the grouping as well as the order.
        QStringList items;
        for (QAction* a : g.PopupMenuQx()->actions())
            items << (a->isSeparator() ? "-" : a->text());
        QCOMPARE(items,
                 (QStringList{"排序", "-", "列选择", "保存表格样式", "-", "导出到Excel文档", "导出到Html网页文件"}));
        // This action exists on the grid without being in its menu.
        QCOMPARE(g.ActionExport->text(), QString("导出"));
    }

    void commandsNeedOpenData_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("state");  // 0 never bound, 1 data set gone, 2 closed
        QTest::addColumn<QString>("text");
        QTest::newRow("list, no source") << false << 0 << "系统错误: 没有为DBGrid指定DataSource对象,请与作者联系!";
        QTest::newRow("list, no data set")
            << false << 1 << "系统错误: 没有为DBGrid.DataSource指定DataSet对象,请与作者联系!";
        QTest::newRow("list, closed") << false << 2 << "系统提示: 请先打开数据再操作!";
        // The detail grid has one text for a missing data set, so it gets no row for state 1.
        QTest::newRow("detail, no data set")
            << true << 0 << "系统错误: 没有为TqxGridcx.DataSource指定DataSet对象,请与作者联系!";
        QTest::newRow("detail, closed") << true << 2 << "系统提示: 请先打开数据再操作!";
    }
    void commandsNeedOpenData()
    {
        QFETCH(bool, detail);
        QFETCH(int, state);
        QFETCH(QString, text);
        std::unique_ptr<TqxGridBase> g(detail ? static_cast<TqxGridBase*>(new TqxGridcx) : new TqxDBGrid);
        // Created without a parent because the test decides when it dies: in state 1 before the
        // commands run, with the grid still bound to it, and in state 2 at the very end.
        auto* ds = state > 0 ? itemSet(nullptr, kItems) : nullptr;
        if (ds)
            g->SetDataSet(ds);
        if (state == 1)
            delete ds;
        if (state == 2)
            ds->Close();
        const int unscripted = ModalHook::unscripted();
        for (QAction* a : {g->ActionSort, g->ActionExport2Excel, g->ActionExport2Html, g->ActionExport}) {
            // Cleared before each action, so a message left by the previous one cannot pass for
            // this one's.
            Messages::clearShown();
            a->trigger();
            QCOMPARE(Messages::lastText(), text);
        }
        QCOMPARE(ModalHook::unscripted(), unscripted);
        QVERIFY(m_opened.isEmpty());
        if (state == 2)
            delete ds;
    }

    // ----------------------------------------------------------- keys and the detail grid

    void arrowKeysMoveTheDataSet()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxDBGrid g;
        g.SetDataSet(ds);
        // Note lies between Code and Price, which sets up the check that the arrow keys step over
        // a hidden column.
        g.SetColumnVisible(g.ColumnIndex("Note"), false);
        showGrid(g, 600, 300);
        QSignalSpy keys(&g, &TqxDBGrid::KeyDown);
        g.setFocus();
        QCOMPARE(g.currentIndex().row(), 0);
        QTest::keyClick(&g, Qt::Key_Down);
        QCOMPARE(ds->RecNo(), 1);
        QCOMPARE(g.currentIndex().row(), 1);
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_Down);  // stays on the last
        QCOMPARE(ds->RecNo(), 2);
        QTest::keyClick(&g, Qt::Key_Up);
        QCOMPARE(ds->RecNo(), 1);
        // Right skips the hidden column.
        g.setCurrentIndex(g.model()->index(1, ds->FieldByName("Code")->Index()));
        QTest::keyClick(&g, Qt::Key_Right);
        QCOMPARE(g.currentIndex().column(), ds->FieldByName("Price")->Index());
        QTest::keyClick(&g, Qt::Key_Left);
        QCOMPARE(g.currentIndex().column(), ds->FieldByName("Code")->Index());
        // Three times Down, once Up, Right and Left. The third Down is counted although the cursor
        // could not move, so the signal reports the key and not a change of row.
        QCOMPARE(keys.count(), 6);
        QCOMPARE(keys.last().at(0).toInt(), int(Qt::Key_Left));
        // The data set moving moves the grid.
        ds->SetRecNo(2);
        QCOMPARE(g.currentIndex().row(), 2);
    }

    void localDeleteKeepsGridAndDataSetOnOneRow_data()
    {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<bool>("batch");  // inside DisableControls
        QTest::addColumn<QString>("current");
        for (bool detail : {false, true}) {
            const char* kind = detail ? "detail grid" : "list grid";
            // The codes are a, b, c, d. After a delete the following record becomes current: row 0
            // leads to b, row 1 to c. The last row has no follower, so the cursor falls back to c.
            QTest::addRow("%s, first row", kind) << detail << 0 << false << "b";
            QTest::addRow("%s, middle row", kind) << detail << 1 << false << "c";
            QTest::addRow("%s, last row", kind) << detail << 3 << false << "c";
            QTest::addRow("%s, in a batch", kind) << detail << 1 << true << "c";
        }
    }
    void localDeleteKeepsGridAndDataSetOnOneRow()
    {
        QFETCH(bool, detail);
        QFETCH(int, deleted);
        QFETCH(bool, batch);
        QFETCH(QString, current);
        QObject owner;
        TDataSet* ds = itemSet(&owner, {{"a", "", 1}, {"b", "", 2}, {"c", "", 3}, {"d", "", 4}});
        std::unique_ptr<TqxGridBase> g(detail ? static_cast<TqxGridBase*>(new TqxGridcx) : new TqxDBGrid);
        g->SetDataSet(ds);
        showGrid(*g, 600, 300);
        // The user picks the row with the mouse, then a command deletes it.
        const QRect cell = g->visualRect(g->model()->index(deleted, ds->FieldByName("Code")->Index()));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        // Confirms that the click moved the data set's cursor before anything is deleted.
        QCOMPARE(ds->RecNo(), deleted);
        if (batch)
            ds->DisableControls();
        // In the batch case the delete happens between DisableControls and EnableControls, and the
        // grid must be on the right row once they are enabled again.
        ds->Delete();
        if (batch)
            ds->EnableControls();
        QCoreApplication::processEvents();
        QCOMPARE(ds->FieldByName("Code")->AsString(), current);
        // The grid marks the row the commands act on, and only that one.
        QCOMPARE(g->currentIndex().row(), ds->RecNo());
        const QModelIndexList selected = g->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().row(), ds->RecNo());
        // The cast gives null for the list grid, so the focused row and its bold number are
        // checked for the detail grid alone.
        if (auto* cx = dynamic_cast<TqxGridcx*>(g.get())) {
            QCOMPARE(cx->ViewModel()->FocusedRow(), ds->RecNo());
            QVERIFY(g->model()->headerData(ds->RecNo(), Qt::Vertical, Qt::FontRole).value<QFont>().bold());
        }
    }

    void detailGridIndicatorAndCreamRows()
    {
        QObject owner;
        TDataSet* ds = itemSet(&owner, kItems);
        TqxGridcx g;
        g.SetDataSet(ds);
        showGrid(g, 600, 300);
        // The table view's corner button is an internal child without a public accessor, so it is
        // searched for by its base class.
        auto* corner = g.findChild<QAbstractButton*>();
        QVERIFY(corner);
        QCOMPARE(corner->text(), QString("NO"));
        QCOMPARE(g.verticalHeader()->width(), 30);
        QAbstractItemModel* m = g.model();
        QCOMPARE(m, static_cast<QAbstractItemModel*>(g.ViewModel()));
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(m->headerData(row, Qt::Vertical).toInt(), row + 1);
            // Counting from 0, even rows have the cream background and odd rows return no colour
            // at all, leaving them to the view's default.
            const QVariant bg = m->index(row, 1).data(Qt::BackgroundRole);
            QCOMPARE(bg.isValid(), row % 2 == 0);
            if (bg.isValid())
                QCOMPARE(bg.value<QColor>(), QColor(0xFF, 0xFB, 0xF0));
            QCOMPARE(m->index(row, 1).data().toString(), ds->FieldByName("Code")->DisplayTextAt(row));
        }
        QSignalSpy focus(&g, &TqxGridcx::SelectChanged);
        ds->SetRecNo(1);
        // One move of the cursor must give one signal, not one for the data set and another for
        // the grid's selection.
        QCOMPARE(focus.count(), 1);
        QVERIFY(m->headerData(1, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
        QVERIFY(!m->headerData(0, Qt::Vertical, Qt::FontRole).value<QFont>().bold());
        QCOMPARE(g.SelectedCount(), 1);
        QCOMPARE(g.RowCount(), 3);
        // A cell click names its field.
        QSignalSpy cell(&g, &TqxGridcx::CellClick);
        const QRect r = g.visualRect(m->index(2, ds->FieldByName("Note")->Index()));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(cell.count(), 1);
        QCOMPARE(cell.first().at(0).value<TField*>(), ds->FieldByName("Note"));
        QCOMPARE(ds->RecNo(), 2);
        // An added column starts at its minimum width and keeps it.
        g.AddColumn("Id", 40);
        QCOMPARE(g.Columns().last().FieldName, QString("Id"));
        // Tries to shrink the column to 10. Both the stored width and the section on screen must
        // be back at 40.
        g.horizontalHeader()->resizeSection(ds->FieldByName("Id")->Index(), 10);
        QCOMPARE(g.Columns().last().Width, 40);
        QCOMPARE(g.horizontalHeader()->sectionSize(ds->FieldByName("Id")->Index()), 40);
    }

    // ----------------------------------------------------------- large lists

    void largeListServesOnlyVisibleRows()
    {
        QObject owner;
        auto* ds = new TDataSet(&owner);
        ds->AddField(TFieldKind::Integer, "Id", -1, true, "Id");
        ds->AddField(TFieldKind::WideString, "Code", 20, true, "编号");
        ds->AddField(TFieldKind::WideString, "Address", 50, true, "物业地址");
        ds->AddField(TFieldKind::Float, "Fund", -1, true, "售价(万元)");
        ds->Open();
        // Keeps the controls out of the loop while 100000 records are added; the grid is bound
        // afterwards.
        ds->DisableControls();
        for (int i = 0; i < 100000; ++i) {
            ds->Append();
            ds->Field(0)->SetValue(i + 1);
            // 7919 and 100000 share no factor, so the remainder takes each value from 0 to 99999
            // once in scattered order: FY00000, FY07919, FY15838 and so on. The largest product,
            // about 792 million, still fits an int.
            ds->Field(1)->SetValue(QString("FY%1").arg((i * 7919) % 100000, 5, 10, QChar('0')));
            ds->Field(2)->SetValue(QString("锦江区第%1号").arg(i));
            ds->Field(3)->SetValue(i % 997);
            ds->Post();
        }
        ds->EnableControls();
        ds->First();
        TqxDBGrid g;
        g.SetDataSet(ds);
        showGrid(g);
        // The set has 400000 cells, so staying under 5000 calls shows that cells outside the
        // window were not fetched. The lower bound proves that the counter works at all.
        const quint64 shown = g.DataSource()->dataCalls();
        QVERIFY2(shown > 0 && shown < 5000, qPrintable(QString::number(shown)));

        // A title click sorts the loaded rows in place.
        g.TitleClick(g.ColumnIndex("Code"));
        g.TitleClick(g.ColumnIndex("Code"));
        // Paints at once, so that the calls caused by the sort are counted before the difference
        // is taken.
        g.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(ds->RecordCount(), 100000);
        // Two clicks sort descending, and because every code from 0 to 99999 occurs, the first
        // must be FY99999.
        QCOMPARE(ds->FieldByName("Code")->DisplayTextAt(0), QString("FY99999"));
        const quint64 sorted = g.DataSource()->dataCalls() - shown;
        QVERIFY2(sorted < 5000, qPrintable(QString::number(sorted)));

        // Jumps to the middle of the list; the calls already counted for showing and sorting are
        // subtracted, leaving those of the jump.
        g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum() / 2);
        g.repaint();
        QCoreApplication::processEvents();
        QVERIFY(g.DataSource()->dataCalls() - shown - sorted < 5000);
    }

    void demoHousesInTheListGrid()
    {
        THouseSet houses;
        const int n = houses.Find(THouseCriteria());
        QVERIFY(n > 0);
        TqxDBGrid g;
        g.SetDataSet(houses.DataSet());
        g.SetLayoutId(0);
        g.SetColumnVisible(g.ColumnIndex("Note"), false);
        g.SetColumnVisible(g.ColumnIndex("DealNote"), false);
        g.SetColumnVisible(g.ColumnIndex("Decorations"), false);
        showGrid(g, 1200, 500);
        QCOMPARE(g.model()->rowCount(), n);
        int visibleFields = 0;
        for (int i = 0; i < houses.DataSet()->FieldCount(); ++i)
            visibleFields += houses.DataSet()->Field(i)->Visible() ? 1 : 0;
        // Three columns were hidden above, yet the count still matches the visible fields: hiding
        // a column keeps it in the list.
        QCOMPARE(g.Columns().size(), visibleFields);
        QCOMPARE(g.model()->headerData(houses.CodeFld->Index(), Qt::Horizontal).toString(), QString("编号"));
        const QPixmap shot = g.grab();
        QVERIFY(!shot.isNull());
        // With this environment variable set, the picture is saved to the path it holds; without
        // it the test stores nothing.
        const QString target = qEnvironmentVariable("AGENCY_GRID_SHOT");
        if (!target.isEmpty())
            QVERIFY(shot.save(target));
    }

    // Default widths come from the grid's font: a long text column stops at
    // the cap instead of running to hundreds of pixels, a date shows whole,
    // and a larger font widens the columns.
    void defaultWidthsFollowTheFont_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");  // what the column must show whole ("" when capped)
        QTest::newRow("telephone, 100 characters") << "LinkTel"
                                                   << "";
        QTest::newRow("note, 250 characters") << "Note"
                                              << "";
        QTest::newRow("code") << "Code"
                              << "FY00001";
        QTest::newRow("date and time") << "BillTime"
                                       << "2026-01-08 00:00:00";
        QTest::newRow("number") << "BuildArea"
                                << "108.5";
        QTest::newRow("long title") << "FloorCount"
                                    << "总层数";
    }
    void defaultWidthsFollowTheFont()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        THouseSet houses;
        const TField* f = houses.DataSet()->FieldByName(field);
        TqxDBGrid g;
        const QFontMetrics fm(g.font());
        // The widest a default may be: the grid's limit of characters, measured as x in its own
        // font, plus four average characters of room.
        const int cap = fm.horizontalAdvance(QString(TqxGridBase::DefaultTextChars, QLatin1Char('x'))) +
                        4 * fm.averageCharWidth();
        const int width = g.DefaultWidth(f);
        QVERIFY2(width <= cap, qPrintable(QString::number(width)));
        // A field without a value in the table is a long text, which must come near the cap
        // without passing it. The others must be wider than their sample; for FloorCount the
        // sample is its title, as that is longer than the numbers below it.
        if (value.isEmpty())
            QVERIFY(width >= cap / 2);
        else
            QVERIFY2(width > fm.horizontalAdvance(value), qPrintable(QString::number(width)));
        QFont big = g.font();
        // With the font twice as large the width must grow by more than half, for example from 100
        // to over 150. Exact doubling is not demanded. The header gets the font separately.
        big.setPointSizeF(big.pointSizeF() * 2);
        g.setFont(big);
        g.horizontalHeader()->setFont(big);
        QVERIFY(g.DefaultWidth(f) > width * 3 / 2);
    }

    // The delivered styles of the house list, the client list and the log:
    // every column of the list is named, the listed ones show in order at
    // their widths and nothing else shows.
    void deliveredStylesNameEveryColumn_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("house list") << 0;
        QTest::newRow("client list") << 2;
        QTest::newRow("operation log") << 100;
    }
    void deliveredStylesNameEveryColumn()
    {
        QFETCH(int, key);
        // init has emptied the table, so the delivered rows have to be put back before they can be
        // read.
        TestDb::ReloadDelivered({"syscols"});
        THouseSet houses;
        TClientSet clients;
        TEventSet events;
        TDataSet* ds = key == 0 ? houses.DataSet() : key == 2 ? clients.DataSet() : events.DataSet();
        // The house list's manager adds its decoration summary.
        if (key == 0)
            ds->AddCalcField(TFieldKind::WideString, "DecorationCalc", 50, true, "装修描述",
                             [](int) { return QVariant(); });
        const QString style = TGridStyle::Load(key);
        QVERIFY(!style.isEmpty());
        QStringList shown, named;
        // Takes a line such as "Code=True120" apart: Code is named in any case and counts as shown
        // because the rest starts with True.
        for (const QString& line : style.split("\r\n")) {
            named << line.section('=', 0, 0);
            if (line.section('=', 1).startsWith("True"))
                shown << line.section('=', 0, 0);
        }
        // Guards the comparisons below against a style that is nearly empty and would match too
        // easily.
        QVERIFY(shown.size() >= 5);
        TqxDBGrid g;
        g.SetDataSet(ds);
        g.SetLayoutId(key);
        QStringList columns, visible;
        for (const TGridColumn& c : g.Columns()) {
            columns << c.FieldName;
            if (c.Visible) {
                visible << c.FieldName;
                // A listed width must leave room for at least four characters of its field, so no
                // shown column is too narrow to read.
                QVERIFY2(c.Width >= g.FitWidth(ds->FieldByName(c.FieldName), 4), qPrintable(c.FieldName));
            }
        }
        // Compares lists, so the order of the columns must match the style as well as the choice.
        QCOMPARE(visible, shown);
        for (const QString& c : columns)
            QVERIFY2(named.contains(c), qPrintable(c));
        // Together with the loop above this makes the two sets of names equal: no column is
        // missing from the style, and the style names no field that the list lacks.
        for (const QString& n : named)
            QVERIFY2(columns.contains(n), qPrintable(n));
    }
};

AGENCY_TEST_ON_ENGINES(TestGrids, Delivered)
#include "tst_grids.moc"
