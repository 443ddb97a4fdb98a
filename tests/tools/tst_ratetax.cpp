// The rate and tax pages of the options dialog: the four loan tables on
// working copies, read back when the grid is left; the tax list with its
// editor, stored at once, the editor reopening on an error.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include "controls.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/modaldialog.h"
#include "data/taxset.h"
#include "operations/rate.h"
#include "testdb.h"
#include "tools/fraratecfgor.h"
#include "tools/frataxcfgor.h"
#include "tools/taxeditorfrm.h"

namespace {
// Months is derived from years, so row("4.9", 10, "105.58") carries 120 months. Both amounts are
// parsed from decimal text, the same way the expected values in the tests are built.
RRates row(const char* rate, int years, const char* returns)
{
    return RRates{Money::FromString(QString::fromLatin1(rate)), years, years * 12,
                  Money::FromString(QString::fromLatin1(returns))};
}

// Each row becomes one string joined with '|', for example "4.9000|10|120|105.58", so a whole
// table compares in one QCOMPARE. Every cell must hold an item, because item() returns null for an
// unset cell and the result is dereferenced.
QStringList gridRows(QTableWidget* g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->columnCount(); ++c)
            cells << g->item(r, c)->text();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Reads the row with its own query instead of through TTaxSet, so a test sees what really reached
// the table. An id without a row gives an empty list, which the delete test relies on. The rates
// pass through double and QString::number, so they compare without trailing zeros, as "1.36" or
// "200".
QStringList storedTax(int id)
{
    QSqlQuery q = Database().Select(
        "select TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId from tax where Id=:Id", {{"Id", id}});
    QStringList out;
    if (q.next())
        out << q.value(0).toString() << QString::number(q.value(1).toDouble()) << q.value(2).toString()
            << QString::number(q.value(3).toDouble()) << q.value(4).toString();
    return out;
}

// The units are combo indexes, not texts: 0 is "%" and 2 is "元" in the checks below. The same
// numbers end up in the unit id columns.
void fillEditor(QDialog* d, const QString& name, const QString& live, int liveUnit, const QString& unLive,
                int unLiveUnit)
{
    Control(d, "edtTaxName1")->setText(name);
    Control(d, "edtLiveRate1")->setText(live);
    Control<QComboBox>(d, "cmbLiveUnit1")->setCurrentIndex(liveUnit);
    Control(d, "edtUnLiveRate1")->setText(unLive);
    Control<QComboBox>(d, "cmbUnLiveUnit1")->setCurrentIndex(unLiveUnit);
}

// The rate page in a shown window beside another box to move the focus to.
struct ShownRatePage {
    // Declared first because page and other take it as their parent while the members are
    // initialized in order. The window owns both widgets and deletes them, so nothing here frees
    // them.
    QWidget window;
    TfraRateCfgor* page = new TfraRateCfgor(&window);
    QLineEdit* other = new QLineEdit(&window);
    QTableWidget* grid = Control<QTableWidget>(page, "StringGrid1");
    ShownRatePage()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        layout->addWidget(other);
        window.show();
        // Only the active window has a focus widget that receives focus events. Without this call,
        // setFocus on the other box would not make the grid lose the focus.
        QApplication::setActiveWindow(&window);
    }
};

// Title first, then name, rate and unit for each of the two kinds. Units are read as the visible
// text, while fillEditor sets them by index, so a comparison also covers the mapping between the
// two.
QStringList editorValues(QDialog* d)
{
    return {d->windowTitle(),
            Control(d, "edtTaxName1")->text(),
            Control(d, "edtLiveRate1")->text(),
            Control<QComboBox>(d, "cmbLiveUnit1")->currentText(),
            Control(d, "edtUnLiveRate1")->text(),
            Control<QComboBox>(d, "cmbUnLiveUnit1")->currentText()};
}
}  // namespace

// Each test builds the page directly on the test database and drives it through its named
// controls. Rate edits pass from the grid to the working copy and reach the database only with
// Apply, while tax changes are written by the buttons themselves. Editor input comes from handlers
// queued in ModalHook before the click that opens the dialog.
class TestRateTax : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The reload comes before the SaveRates calls, so that the small tables written below are
        // the ones the tests read.
        TestDb::ReloadDelivered({"rates", "tax"});
        const TRate rate;
        rate.SaveRates(TRate::HousingMortgage, {row("4.9", 10, "105.58"), row("4.9", 20, "77.33")});
        rate.SaveRates(TRate::CommercialMortgage, {row("5.5", 5, "191.01")});
        rate.SaveRates(TRate::HousingFund, {row("3.25", 20, "56.72")});
        // Left without rows on purpose: one data row expects an empty grid, and the Apply test
        // expects the table to stay empty.
        rate.SaveRates(TRate::CommercialFund, {});
        Session::Set(QStringLiteral("sa"), 1);
        Messages::clearShown();
        ModalHook::clear();
    }
    // A handler still queued means that an expected dialog never opened. This check makes such a
    // test fail even when its other comparisons hold.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ------------------------------------------------------------------ rates

    void rateTablesInTheComboOrder_data()
    {
        // Expected rows use the grid's own formatting: the rate saved as "4.9" shows four
        // decimals, the repayment two.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("housing mortgage")
            << 0 << "壹万元个人住房按揭贷款表" << QStringList{"4.9000|10|120|105.58", "4.9000|20|240|77.33"};
        QTest::newRow("commercial mortgage") << 1 << "壹万元营业房按揭贷款表" << QStringList{"5.5000|5|60|191.01"};
        QTest::newRow("housing fund") << 2 << "壹万元个人住房公积金利率表" << QStringList{"3.2500|20|240|56.72"};
        QTest::newRow("commercial fund, no rows") << 3 << "壹万元营业房公积金利率表" << QStringList{};
    }
    void rateTablesInTheComboOrder()
    {
        QFETCH(int, entry);
        QFETCH(QString, caption);
        QFETCH(QStringList, rows);
        TfraRateCfgor page;
        auto* combo = Control<QComboBox>(&page, "ComboBox1");
        auto* grid = Control<QTableWidget>(&page, "StringGrid1");
        // The page starts on entry 0, so for the first data row the setCurrentIndex below changes
        // nothing and emits no signal. Its rows must already be in the grid after construction.
        QCOMPARE(combo->currentIndex(), 0);
        combo->setCurrentIndex(entry);
        QCOMPARE(combo->currentText(), caption);
        QStringList header;
        for (int c = 0; c < grid->columnCount(); ++c)
            header << grid->horizontalHeaderItem(c)->text();
        QCOMPARE(header, (QStringList{"利率", "年", "期", "月均还款"}));
        // isHidden rather than isVisible, because the page is never shown here and isVisible would
        // be false for all its children.
        QVERIFY(!grid->horizontalHeader()->isHidden());
        QCOMPARE(gridRows(grid), rows);
    }

    // No read method is called here: moving the focus away is what copies the cells into the
    // working table. The test edits row 1, leaves to a plain box, then edits row 0 and leaves to
    // the combo, and finally checks that only Apply stores both edits.
    void leavingTheGridKeepsTheEdit()
    {
        ShownRatePage shown;
        auto [page, grid, other] = std::tuple(shown.page, shown.grid, shown.other);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        grid->setFocus();
        grid->item(1, 3)->setText("80.01");
        grid->item(1, 0)->setText("5.2");
        other->setFocus();
        QCOMPARE(page->Working(TRate::HousingMortgage)[1].Returns, Money::FromString("80.01"));
        QCOMPARE(page->Working(TRate::HousingMortgage)[1].Rate, Money::FromString("5.2"));
        // Moving to the combo reads back too, then shows the chosen table.
        grid->setFocus();
        grid->item(0, 1)->setText("12");
        Control<QComboBox>(page, "ComboBox1")->setFocus();
        // Changing the index from code does not move the focus, so the focus is set first, in the
        // order a user at the combo would cause.
        Control<QComboBox>(page, "ComboBox1")->setCurrentIndex(1);
        QCOMPARE(page->Working(TRate::HousingMortgage)[0].Years, 12);
        QCOMPARE(page->ShownTable(), int(TRate::CommercialMortgage));
        // Nothing reaches the database before Apply.
        QCOMPARE(TRate().LoadRates(TRate::HousingMortgage)[1].Returns, Money::FromString("77.33"));
        // The combo now shows the commercial mortgage table, yet the housing mortgage edits must
        // be stored. Apply therefore has to write from the working copies and not just from the
        // visible grid.
        page->Apply();
        const QList<RRates> stored = TRate().LoadRates(TRate::HousingMortgage);
        QCOMPARE(stored[0].Years, 12);
        QCOMPARE(stored[1].Returns, Money::FromString("80.01"));
        QCOMPARE(stored[1].Rate, Money::FromString("5.2"));
        QCOMPARE(TRate().LoadRates(TRate::CommercialFund).size(), 0);
    }

    // One unreadable value for each column. "240.5" is a number but not a whole one, and an empty
    // repayment must be refused instead of being read as zero.
    void badValueKeepsThePreviousCopy_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("rate") << 0 << "4,9";
        QTest::newRow("years") << 1 << "二十";
        QTest::newRow("months") << 2 << "240.5";
        QTest::newRow("repayment") << 3 << "";
    }
    // Reading is all or nothing for a table. Row 0 gets a valid 99.00 and row 1 a bad value;
    // ReadGrid throws, and both rows keep their old figures, 105.58 and 77.33. The grid is filled
    // from that copy again, so the valid edit disappears from view as well. ReadGrid is called
    // directly, so no shown window is needed.
    void badValueKeepsThePreviousCopy()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        TfraRateCfgor page;
        auto* grid = Control<QTableWidget>(&page, "StringGrid1");
        grid->item(0, 3)->setText("99.00");  // a good edit in the same table
        grid->item(1, column)->setText(value);
        QVERIFY_THROWS_EXCEPTION(AgencyError, page.ReadGrid());
        QCOMPARE(page.Working(TRate::HousingMortgage)[1].Returns, Money::FromString("77.33"));
        QCOMPARE(page.Working(TRate::HousingMortgage)[0].Returns, Money::FromString("105.58"));
        QCOMPARE(gridRows(grid), (QStringList{"4.9000|10|120|105.58", "4.9000|20|240|77.33"}));
        page.Apply();
        QCOMPARE(TRate().LoadRates(TRate::HousingMortgage)[1].Returns, Money::FromString("77.33"));
    }

    // On the focus path the conversion error must not escape as an exception. It becomes a single
    // Info message, and the cell goes back from the bad text to 120, the value in the working
    // copy.
    void leavingWithABadValueTellsAndShowsTheTableAgain()
    {
        ShownRatePage shown;
        auto [page, grid, other] = std::tuple(shown.page, shown.grid, shown.other);
        QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
        grid->setFocus();
        grid->item(0, 2)->setText("一百二十");
        other->setFocus();
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Info);
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n\"一百二十\"不是有效的整数.\t"));
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("120"));
        QCOMPARE(page->Working(TRate::HousingMortgage)[0].Months, 120);
    }

    // ------------------------------------------------------------------ taxes

    void taxListShowsUnitTexts()
    {
        // Declared before the page that is built on it, so it is destroyed after the page.
        TTaxSet taxes;
        TfraTaxCfgor page(taxes);
        auto* grid = Control<QTableView>(&page, "DBGrid1");
        QStringList shown;
        // Hidden columns are skipped, so the comparison covers what the user sees. The spaces
        // inside "住宅 " and " 非住宅" belong to the captions and must match.
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c))
                shown << grid->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, (QStringList{"税费名称", "住宅 ", " 非住宅"}));
        const QString name = QStringLiteral("不动产登记费");
        // The calculated unit fields describe the current record, so each check first moves the
        // data set with Locate.
        QVERIFY(taxes.DataSet()->Locate("TaxName", name));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("80元"));
        QCOMPARE(taxes.UnLiveUnitCalcFld->DisplayText(), QStringLiteral("550元"));
        QVERIFY(taxes.DataSet()->Locate("TaxName", QStringLiteral("交易手续费")));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("3元/平方米"));
        QVERIFY(taxes.DataSet()->Locate("TaxName", QStringLiteral("契税")));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("1%"));
    }

    void addStoresAtOnce()
    {
        TTaxSet taxes;
        TfraTaxCfgor page(taxes);
        // The new row is expected to get the highest id plus one, so the value is taken before the
        // click adds it.
        const int next = Database().SelectValue("select max(Id) from tax").toInt() + 1;
        // Queued before the click, because click() runs the page's slot at once and returns only
        // after the modal editor has closed.
        ModalHook::push([](QDialog* d) {
            QCOMPARE(editorValues(d), (QStringList{"增加", "", "0", "%", "0", "%"}));
            fillEditor(d, "测绘费", "1.36", 1, "200", 2);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        Control<QPushButton>(&page, "Button1")->click();
        // No Apply call comes before this check: the OK button alone must have stored the row. The
        // data set must then stand on the new record, which the two field checks below depend on.
        QCOMPARE(storedTax(next), (QStringList{"测绘费", "1.36", "1", "200", "2"}));
        QCOMPARE(taxes.IdFld->AsInteger(), next);
        QCOMPARE(taxes.UnLiveUnitCalcFld->DisplayText(), QStringLiteral("200元"));
    }

    // The editor works on the data set's current record, chosen with Locate. Only the first rate
    // is changed, from 1 to 1.5; the name, the second rate 3 and both units must be written back
    // as they were.
    void editShowsTheRowAndUpdatesIt()
    {
        TTaxSet taxes;
        TfraTaxCfgor page(taxes);
        QVERIFY(taxes.DataSet()->Locate("TaxName", QStringLiteral("契税")));
        const int id = taxes.IdFld->AsInteger();
        ModalHook::push([](QDialog* d) {
            QCOMPARE(editorValues(d), (QStringList{"修改", "契税", "1", "%", "3", "%"}));
            Control(d, "edtLiveRate1")->setText("1.5");
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        Control<QPushButton>(&page, "Button2")->click();
        QCOMPARE(storedTax(id), (QStringList{"契税", "1.5", "0", "3", "0"}));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("1.5%"));
    }

    // Two failures at different stages: a rate that cannot be converted, and a valid rate whose
    // insert the database refuses.
    void failedSaveReopensTheEditorWithTheInput_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("rate is no number") << "1.5x" << false << "\"1.5x\" 不是有效的数字.";
        QTest::newRow("database refuses") << "1.5" << true << "table locked";
    }
    // Two handlers are queued and used in order. The first fills the editor and presses OK, the
    // save fails, and the editor opens again; the second must find the same input, including the
    // unreadable rate, and then cancels. A single Plain message is expected, the data set must be
    // back in browse state, and the row counts must be unchanged in the set and in the table.
    void failedSaveReopensTheEditorWithTheInput()
    {
        QFETCH(QString, rate);
        QFETCH(bool, locked);
        QFETCH(QString, shown);
        TTaxSet taxes;
        TfraTaxCfgor page(taxes);
        const int rows = taxes.DataSet()->RecordCount();
        const int stored = Database().SelectValue("select count(*) from tax").toInt();
        if (locked)
            TestDb::FailOn("tax", "insert");
        ModalHook::push([rate](QDialog* d) {
            fillEditor(d, "公证费", rate, 2, "300", 2);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        ModalHook::push([rate](QDialog* d) {
            QCOMPARE(editorValues(d), (QStringList{"增加", "公证费", rate, "元", "300", "元"}));
            QVERIFY(ModalHook::clickButton(d, "CancelBtn1"));
        });
        Control<QPushButton>(&page, "Button1")->click();
        // Lifted before the checks, because a failing QCOMPARE returns from the function and would
        // leave the table refusing inserts for the next test.
        if (locked)
            TestDb::StopFailing("tax");
        QCOMPARE(Messages::shown().size(), 1);
        QCOMPARE(Messages::shown().first().kind, MsgKind::Plain);
        QVERIFY2(Messages::lastText().contains(shown), qPrintable(Messages::lastText()));
        QCOMPARE(taxes.DataSet()->RecordCount(), rows);
        QCOMPARE(taxes.DataSet()->state(), TDataSet::dsBrowse);
        QCOMPARE(Database().SelectValue("select count(*) from tax").toInt(), stored);
    }

    // The id is read before the click, since the deleted record cannot supply it afterwards. The
    // row must be gone from the data set and from the table, with no message shown and no Apply
    // call.
    void deleteIsImmediateAndAsksNothing()
    {
        TTaxSet taxes;
        TfraTaxCfgor page(taxes);
        QVERIFY(taxes.DataSet()->Locate("TaxName", QStringLiteral("印花税")));
        const int id = taxes.IdFld->AsInteger();
        const int rows = taxes.DataSet()->RecordCount();
        Control<QTableView>(&page, "DBGrid1")
            ->setCurrentIndex(Control<QTableView>(&page, "DBGrid1")->model()->index(taxes.DataSet()->RecNo(), 1));
        Control<QPushButton>(&page, "Button3")->click();
        QVERIFY(Messages::shown().isEmpty());
        QCOMPARE(taxes.DataSet()->RecordCount(), rows - 1);
        QCOMPARE(storedTax(id), QStringList());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so its moc output has to be included below, after
// the class definition.
AGENCY_TEST_ON_ENGINES(TestRateTax, Delivered)
#include "tst_ratetax.moc"
