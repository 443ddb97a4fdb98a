// The purchase calculator: its formulas (the worked example, the combined
// loan's shares), the repayment schedule, and its four pages on the loan
// tables and the tax list of the database.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

#include "controls.h"
#include "core/commandrunner.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/session.h"
#include "data/taxset.h"
#include "operations/rate.h"
#include "testdb.h"
#include "testseam.h"
#include "tools/calculatorfrm.h"
#include "tools/loancalc.h"
#include "tools/loanfra.h"
#include "tools/repayschedule.h"
#include "tools/schedulefrm.h"
#include "tools/shuilvfra.h"
#include "tools/zuhefra.h"
#include "users/operator.h"
#include "workspace/grids/gridexport.h"

namespace {
// Amounts start from text, so that 105.58 is not first bent by a double.
Money M(const char* text)
{
    return Money::FromString(QString::fromLatin1(text));
}

// The last figure is the monthly instalment per 10,000 borrowed: at 77.33, a loan of 800,000 costs
// 80 × 77.33 = 6,186.40 a month.
RRates row(const char* rate, int years, const char* returns)
{
    return RRates{M(rate), years, years * 12, M(returns)};
}

// One distinct table per loan table, so a page that reads the wrong one shows it.
void storeTables()
{
    const TRate rate;
    // The year lists {10, 20}, {5}, {15, 20} and {10} all differ, which is how
    // pagesReadTheirTables tells the tables apart. Other tests pick terms by position, so the
    // order of the rows matters as well.
    rate.SaveRates(TRate::HousingMortgage, {row("4.9", 10, "105.58"), row("4.9", 20, "77.33")});
    rate.SaveRates(TRate::CommercialMortgage, {row("5.5", 5, "191.01")});
    rate.SaveRates(TRate::HousingFund, {row("3.1", 15, "69.48"), row("3.1", 20, "55.91")});
    rate.SaveRates(TRate::CommercialFund, {row("3.5", 10, "98.89")});
}

void storeTaxes()
{
    // The Ids are fixed and init() comes here before each test, so the old rows must go first.
    Database().Execute("delete from tax");
    // Id, name, rate for a home, unit, other rate. Judged by the expected sums, unit 0 is a
    // percentage of the price, 1 an amount per square metre and 2 a fixed sum; 7 is deliberately a
    // unit the program does not know.
    const char* rows[][5] = {{"1", "契税", "1.5", "0", "3"},
                             {"2", "登记费", "200", "2", "550"},
                             {"3", "手续费", "3", "1", "6"},
                             {"4", "其它", "1", "7", "1"}};
    // The fourth column fills both unit fields, so a tax has the same unit for its two rates.
    for (auto& r : rows)
        Database().Execute(
            "insert into tax(Id, TaxName, LiveRate, LiveUnitId, UnLiveRate, UnLiveUnitId) "
            "values (:Id, :N, :L, :U, :UL, :U2)",
            {{"Id", QString::fromUtf8(r[0]).toInt()},
             {"N", QString::fromUtf8(r[1])},
             {"L", QString::fromUtf8(r[2]).toDouble()},
             {"U", QString::fromUtf8(r[3]).toInt()},
             {"UL", QString::fromUtf8(r[4]).toDouble()},
             {"U2", QString::fromUtf8(r[3]).toInt()}});
}

// Control looks for a QLineEdit by default, so this reads edit boxes and would end the program on
// a label.
QString text(QWidget* w, const char* name)
{
    return Control(w, name)->text();
}

// The mode is switched first: by total the page calculates from EdtHouse1, while in the other mode
// it fills that box itself with price × area.
void typeTotal(QWidget* frame, const QString& total)
{
    Control<QRadioButton>(frame, "RadioButton4")->setChecked(true);
    Control(frame, "EdtHouse1")->setText(total);
}

QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}
}  // namespace

// The slots without a _data partner run once per engine, the others once per data row. Because the
// same object is used for both engines, init() rebuilds whatever a test may have changed.
class TestCalculator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Rewritten each time because emptyTableComputesNothing clears one of these tables.
        storeTables();
        storeTaxes();
        Session::Set(QStringLiteral("sa"), 1);
        TOperator op;
        op.LoginId = QStringLiteral("sa");
        SetCurrentOperator(op, 1);
        // Messages and scripted dialogs outlive a test, so leftovers would falsify the checks of
        // the next one.
        Messages::clearShown();
        ModalHook::clear();
    }
    // A handler still waiting means that the expected dialog never opened, and that the checks
    // inside the handler never ran.
    void cleanup() { QCOMPARE(ModalHook::pending(), 0); }

    // ---------------------------------------------------------------- formulas

    void singleLoan_data()
    {
        QTest::addColumn<QString>("total");
        // Tenths of the price that are borrowed: 8 on 1,000,000 lends 800,000 and leaves 200,000
        // as down payment.
        QTest::addColumn<int>("share");
        QTest::addColumn<QString>("returns");
        QTest::addColumn<int>("months");
        QTest::addColumn<QStringList>("expected");  // loan, first, month, return, accrual
        // 80 × 77.33 = 6,186.40 a month; over 240 months that is 1,484,736, of which 684,736 is
        // interest.
        QTest::newRow("worked example") << "1000000" << 8 << "77.33" << 240
                                        << QStringList{"800,000.00", "200,000.00", "6,186.40", "1,484,736.00",
                                                       "684,736.00"};
        // L = 233333.331, D = 99999.999: four decimals kept, two shown.
        QTest::newRow("odd cents") << "333333.33" << 7 << "105.58" << 120
                                   << QStringList{"233,333.33", "100,000.00", "2,463.53", "295,624.00", "62,290.67"};
        // Ten tenths is the upper limit: no down payment, and 50 × 191.01 = 9,550.50 a month.
        QTest::newRow("whole price") << "500000" << 10 << "191.01" << 60
                                     << QStringList{"500,000.00", "0.00", "9,550.50", "573,030.00", "73,030.00"};
    }
    void singleLoan()
    {
        QFETCH(QString, total);
        QFETCH(int, share);
        QFETCH(QString, returns);
        QFETCH(int, months);
        QFETCH(QStringList, expected);
        // The rate is passed as zero because the expected figures follow from the instalment per
        // 10,000 and the number of months alone.
        const LoanCalc::Figures f = LoanCalc::Single(Money::FromString(total), Money(share),
                                                     RRates{Money(), months / 12, months, Money::FromString(returns)});
        // Compared as shown, with two decimals. For "odd cents" the instalment is 23.3333331 ×
        // 105.58, kept as 2463.5333; times 120 it is 295623.996, less the loan 62290.665, shown as
        // 62,290.67.
        const QStringList got{LoanCalc::Output(f.Loan), LoanCalc::Output(f.First), LoanCalc::Output(f.Month),
                              LoanCalc::Output(f.Return), LoanCalc::Output(f.Accrual)};
        QCOMPARE(got, expected);
        // These two compare the amounts themselves, not their display, so a split that lost a
        // fraction of a cent would fail: 99999.999 + 233333.331 must give 333333.33 again.
        QCOMPARE(f.First + f.Loan, Money::FromString(total));
        QCOMPARE(f.Return - f.Loan, f.Accrual);
    }

    void combinedShares_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("share");
        // Tenths of the loan taken from the fund; the bank lends the rest, and the down payment is
        // divided in the same proportion.
        QTest::addColumn<int>("fundTenths");
        QTest::addColumn<QStringList>("fund");  // first, month, return, accrual
        QTest::addColumn<QStringList>("bank");
        QTest::addColumn<QString>("month");
        // Of the 800,000 lent, the fund gives 240,000 and the bank 560,000. The instalments are 24
        // × 55.91 = 1,341.84 and 56 × 77.33 = 4,330.48, together 5,672.32; the down payment of
        // 200,000 splits into 60,000 and 140,000.
        QTest::newRow("30% provident") << "1000000" << 8 << 3
                                       << QStringList{"60,000.00", "1,341.84", "322,041.60", "82,041.60"}
                                       << QStringList{"140,000.00", "4,330.48", "1,039,315.20", "479,315.20"}
                                       << "5,672.32";
        // D = 5000.0165; 0.3 × D = 1500.00495 must not be rounded to 1500.0050 on the way.
        QTest::newRow("shares unrounded")
            << "10000.033" << 5 << 3 << QStringList{"1,500.00", "8.39", "2,012.76", "512.76"}
            << QStringList{"3,500.01", "27.07", "6,495.74", "2,995.73"} << "35.45";
        // With no fund share the bank part must equal the single loan of the worked example, and
        // the fund part must be zero throughout.
        QTest::newRow("nothing chosen") << "1000000" << 8 << 0 << QStringList{"0.00", "0.00", "0.00", "0.00"}
                                        << QStringList{"200,000.00", "6,186.40", "1,484,736.00", "684,736.00"}
                                        << "6,186.40";
    }
    void combinedShares()
    {
        QFETCH(QString, total);
        QFETCH(int, share);
        QFETCH(int, fundTenths);
        QFETCH(QStringList, fund);
        QFETCH(QStringList, bank);
        QFETCH(QString, month);
        const RRates fundTerm{M("3.1"), 20, 240, M("55.91")}, bankTerm{M("4.9"), 20, 240, M("77.33")};
        const LoanCalc::CombinedFigures f = LoanCalc::Combined(Money::FromString(total), Money(share), fundTenths,
                                                               fundTerm, bankTerm);
        // The two fund shares format themselves, the other amounts go through LoanCalc::Output.
        // The outer parentheses keep the commas in the braces from splitting the macro's
        // arguments.
        QCOMPARE((QStringList{f.FundFirst.Output(), LoanCalc::Output(f.FundMonth), LoanCalc::Output(f.FundReturn),
                              f.FundAccrual.Output()}),
                 fund);
        QCOMPARE((QStringList{f.BankFirst.Output(), LoanCalc::Output(f.BankMonth), LoanCalc::Output(f.BankReturn),
                              f.BankAccrual.Output()}),
                 bank);
        // The sum is made before rounding for display. In "shares unrounded" 8.3865 + 27.0656 =
        // 35.4521 shows as 35.45, whereas adding the displayed 8.39 and 27.07 would give 35.46.
        QCOMPARE(LoanCalc::Output(f.Month), month);
        // However the loan is divided, its parts must add up to it exactly.
        QCOMPARE(f.FundLoan + f.BankLoan, f.Loan);
    }

    // Commercial loans have the even table numbers 0 and 2, personal housing loans the odd ones 1
    // and 3. The kind box on the pages counts the other way round, with housing at 0, so its index
    // is not a table number.
    void tableByLoanAndKind()
    {
        QCOMPARE(LoanCalc::TableOf(LoanCalc::Loan::Mortgage, LoanCalc::PersonalHousing), 1);
        QCOMPARE(LoanCalc::TableOf(LoanCalc::Loan::Mortgage, LoanCalc::Commercial), 0);
        QCOMPARE(LoanCalc::TableOf(LoanCalc::Loan::Fund, LoanCalc::PersonalHousing), 3);
        QCOMPARE(LoanCalc::TableOf(LoanCalc::Loan::Fund, LoanCalc::Commercial), 2);
    }

    // ---------------------------------------------------------------- schedule

    void scheduleRepaysTheLoan_data()
    {
        QTest::addColumn<QString>("loan");
        QTest::addColumn<QString>("monthly");
        QTest::addColumn<int>("months");
        QTest::addColumn<double>("annualRate");  // the rate at which these instalments repay the loan
        // The instalment of 77.33 per 10,000 belongs to about 6.97 % a year, not to the 4.9 stored
        // beside it in the loan table. The schedule therefore has to work the rate out from loan,
        // instalment and term.
        QTest::newRow("worked example") << "800000"
                                        << "6186.4" << 240 << 0.0697;
        // 69.54 per 10,000 over 15 years is the repayment at 3.1 %.
        QTest::newRow("provident 15 years") << "240000"
                                            << "1668.96" << 180 << 0.031;
        // Twelve payments of 1,000 just cover the 12,000. At a rate of zero the usual annuity
        // formula turns into zero divided by zero, so this case needs its own row.
        QTest::newRow("no interest") << "12000"
                                     << "1000" << 12 << 0.0;
    }
    void scheduleRepaysTheLoan()
    {
        QFETCH(QString, loan);
        QFETCH(QString, monthly);
        QFETCH(int, months);
        QFETCH(double, annualRate);
        const Money l = Money::FromString(loan), m = Money::FromString(monthly);
        const QList<TRepayment> rows = RepaySchedule::EqualInstalments(l, m, months);
        QCOMPARE(rows.size(), months);
        Money principal, repaid;
        // Recomputed here from the principal parts, independently of the Remaining that each row
        // states.
        Money remaining = l;
        for (const TRepayment& r : rows) {
            QCOMPARE(r.Principal + r.Interest, r.Repayment);
            remaining -= r.Principal;
            QCOMPARE(r.Remaining, remaining);
            // The last month is exempt, because it takes up the rounding differences of the months
            // before.
            if (r.Month < months)
                QCOMPARE(r.Repayment, m);
            principal += r.Principal;
            repaid += r.Repayment;
        }
        // Exact on purpose: the rounded monthly parts must still repay the loan to the last
        // fraction.
        QCOMPARE(principal, l);
        QCOMPARE(rows.last().Remaining, Money());
        // The last month settles only what rounding left.
        QVERIFY(qAbs((rows.last().Repayment - m).ToDouble()) < 1.0);
        // Only the last instalment may differ, so the total is held to the same limit of one unit.
        QVERIFY(qAbs((repaid - Money(months) * m).ToDouble()) < 1.0);
        // The tolerance is 0.05 percentage points, since the instalments are rounded and the
        // expected rates are given to few digits.
        QVERIFY(qAbs(RepaySchedule::ImpliedMonthlyRate(l, m, months) * 12 - annualRate) < 0.0005);
        // In the first month the whole loan is still owed, so its interest is loan × monthly rate.
        QCOMPARE(rows.first().Interest,
                 Money::FromDouble(l.ToDouble() * RepaySchedule::ImpliedMonthlyRate(l, m, months)));
    }

    void combinedScheduleAddsByMonth()
    {
        // Both loans are free of interest, which keeps the sums plain. After month one they still
        // owe 2,000 and 1,000, together 3,000; in month three only the first one pays.
        const QList<TRepayment> a = RepaySchedule::EqualInstalments(Money(3000), Money(1000), 3);
        const QList<TRepayment> b = RepaySchedule::EqualInstalments(Money(2000), Money(1000), 2);
        const QList<TRepayment> c = RepaySchedule::Combine(a, b);
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[0].Repayment, Money(2000));
        QCOMPARE(c[0].Remaining, Money(3000));
        QCOMPARE(c[2].Repayment, Money(1000));
        QCOMPARE(c[2].Remaining, Money());
        // Without a loan there are no rows at all, whatever the instalment and term.
        QVERIFY(RepaySchedule::EqualInstalments(Money(), Money(1000), 12).isEmpty());
    }

    // ---------------------------------------------------------------- pages

    void pagesReadTheirTables_data()
    {
        // page is the tab index: 0 mortgage, 1 fund, 2 combined. kind is the index in ComboBox1,
        // with 0 for housing and 1 for commercial.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("terms");
        QTest::newRow("mortgage, housing") << 0 << 0 << "CmBxYear1" << QStringList{"10年(120)期", "20年(240)期"};
        QTest::newRow("mortgage, commercial") << 0 << 1 << "CmBxYear1" << QStringList{"5年(60)期"};
        QTest::newRow("fund, housing") << 1 << 0 << "CmBxYear1" << QStringList{"15年(180)期", "20年(240)期"};
        QTest::newRow("fund, commercial") << 1 << 1 << "CmBxYear1" << QStringList{"10年(120)期"};
        // The combined page has two term lists that follow the one kind box; each must read the
        // table of its own loan.
        QTest::newRow("combined bank, housing") << 2 << 0 << "CmBxAjYear1" << QStringList{"10年(120)期", "20年(240)期"};
        QTest::newRow("combined fund, housing") << 2 << 0 << "CmBxGjYear1" << QStringList{"15年(180)期", "20年(240)期"};
        QTest::newRow("combined bank, commercial") << 2 << 1 << "CmBxAjYear1" << QStringList{"5年(60)期"};
        QTest::newRow("combined fund, commercial") << 2 << 1 << "CmBxGjYear1" << QStringList{"10年(120)期"};
    }
    void pagesReadTheirTables()
    {
        QFETCH(int, page);
        QFETCH(int, kind);
        QFETCH(QString, list);
        QFETCH(QStringList, terms);
        TCalculatorFrm frm;
        // The pages use the same control names, so the search has to start at the page; from the
        // form it could find another page's box.
        QWidget* frame = qobject_cast<QTabWidget*>(Control<QTabWidget>(&frm, "PageControl1"))->widget(page);
        // The pages start with the housing kind, so the rows with kind 0 check the first filling
        // and those with kind 1 the refilling.
        Control<QComboBox>(frame, "ComboBox1")->setCurrentIndex(kind);
        // The temporary byte array lives until the end of the statement, long enough for the
        // lookup.
        auto* termList = Control<QComboBox>(frame, list.toLatin1().constData());
        QCOMPARE(items(termList), terms);
        // A term must be selected after the filling, as the calculation uses the current one.
        QCOMPARE(termList->currentIndex(), 0);
    }

    void dialogHasItsPagesAndTexts()
    {
        TCalculatorFrm frm;
        QCOMPARE(frm.windowTitle(), QStringLiteral("购房计算器"));
        auto* tabs = Control<QTabWidget>(&frm, "PageControl1");
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions << tabs->tabText(i);
        QCOMPARE(captions, (QStringList{"按揭计算", "公积金计算", "组合计算", "税费计算"}));
        QCOMPARE(Control<QLabel>(&frm, "lblHint1")->text(), QStringLiteral("按揭利率及公积金利率请在“选项”中设置."));
        auto* share = Control<QSpinBox>(frm.Anjie(), "UpDown1");
        // The loan share is counted in tenths, so 10 is the whole price; the 8 the box starts with
        // is the 80 % that the later page tests rely on.
        QCOMPARE(share->minimum(), 1);
        QCOMPARE(share->maximum(), 10);
        QCOMPARE(text(frm.Anjie(), "EdtRate1"), QStringLiteral("8"));
        QCOMPARE(Control<QComboBox>(frm.Zuhe(), "CmbxGjRate1")->count(), 9);
    }

    void entryModesEnableAndColourTheBoxes()
    {
        TCalculatorFrm frm;
        for (QWidget* frame : {static_cast<QWidget*>(frm.Anjie()), static_cast<QWidget*>(frm.Zuhe()),
                               static_cast<QWidget*>(frm.Shuilv())}) {
            // The expected colours come from the window's palette rather than from constants, so
            // the check does not depend on the style in use.
            const QColor window = frame->window()->palette().color(QPalette::Window);
            const QColor base = frame->window()->palette().color(QPalette::Active, QPalette::Base);
            QVERIFY(Control<QRadioButton>(frame, "RadioButton3")->isChecked());
            // By total comes first because RadioButton3 is already checked; checking it again
            // would signal no change, and this order makes both passes a real switch.
            for (bool byTotal : {true, false}) {
                Control<QRadioButton>(frame, byTotal ? "RadioButton4" : "RadioButton3")->setChecked(true);
                for (const char* name : {"EdtPrice1", "EdtArea1"}) {
                    QCOMPARE(Control(frame, name)->isEnabled(), !byTotal);
                    QCOMPARE(Control(frame, name)->palette().color(QPalette::Base), byTotal ? window : base);
                }
                QCOMPARE(Control(frame, "EdtHouse1")->isEnabled(), byTotal);
                QCOMPARE(Control(frame, "EdtHouse1")->palette().color(QPalette::Base), byTotal ? base : window);
            }
        }
    }

    void workedExampleOnTheMortgagePage()
    {
        TCalculatorFrm frm;
        TLoanFra* page = frm.Anjie();
        // Typed with thousands separators, which the page must accept.
        typeTotal(page, "1,000,000");
        auto* terms = Control<QComboBox>(page, "CmBxYear1");
        terms->setCurrentIndex(terms->count() - 1);  // the last item is the last row: 240 months at 77.33
        Press(page, "Button1");
        QCOMPARE(text(page, "EdtTotal1"), QStringLiteral("800,000.00"));
        QCOMPARE(text(page, "EdtFirst1"), QStringLiteral("200,000.00"));
        QCOMPARE(text(page, "EdtMonth1"), QStringLiteral("6,186.40"));
        QCOMPARE(text(page, "EdtReturn1"), QStringLiteral("1,484,736.00"));
        QCOMPARE(text(page, "EdtAccrual1"), QStringLiteral("684,736.00"));
        // The input is rewritten in the output format as part of the calculation.
        QCOMPARE(text(page, "EdtHouse1"), QStringLiteral("1,000,000.00"));
        QVERIFY(Messages::shown().isEmpty());
    }

    void priceTimesAreaOnTheFundPage()
    {
        TCalculatorFrm frm;
        // No mode is chosen, so the page is still on price and area: 10,000 × 100 = 1,000,000, of
        // which 800,000 is lent. That costs 80 × 69.48 = 5,558.40 a month, or 1,000,512 over 180
        // months.
        frm.SetPrice(Money(10000));
        frm.SetArea(Money(100));
        Press(frm.Gongjijin(), "Button1");  // first term: 15 years at 69.48
        QCOMPARE(text(frm.Gongjijin(), "EdtHouse1"), QStringLiteral("1,000,000.00"));
        QCOMPARE(text(frm.Gongjijin(), "EdtMonth1"), QStringLiteral("5,558.40"));
        QCOMPARE(text(frm.Gongjijin(), "EdtReturn1"), QStringLiteral("1,000,512.00"));
    }

    void badNumberShowsTheMessageAndComputesNothing_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters") << "12a"
                                 << "( 12a ) 不是有效的数字.";
        // An empty box is treated like any other bad number and is not taken for zero; the message
        // then quotes nothing between the parentheses.
        QTest::newRow("empty") << ""
                               << "(  ) 不是有效的数字.";
    }
    void badNumberShowsTheMessageAndComputesNothing()
    {
        QFETCH(QString, price);
        QFETCH(QString, shown);
        TCalculatorFrm frm;
        Control(frm.Anjie(), "EdtPrice1")->setText(price);
        Control(frm.Anjie(), "EdtArea1")->setText("100");
        // A text no calculation would produce, so that any write to the result box shows.
        Control(frm.Anjie(), "EdtTotal1")->setText("untouched");
        Press(frm.Anjie(), "Button1");
        // The line break and the tab are the frame an information box puts around its text.
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n") + shown + QStringLiteral("\t"));
        QCOMPARE(text(frm.Anjie(), "EdtTotal1"), QStringLiteral("untouched"));
        // The price is rejected before price × area is written.
        QCOMPARE(text(frm.Anjie(), "EdtHouse1"), QString());
    }

    void emptyTableComputesNothing()
    {
        // Emptied before the form is built, so the term lists have nothing to offer.
        TRate().SaveRates(TRate::HousingMortgage, {});
        TCalculatorFrm frm;
        // The fund page is left out, as its own table still has terms. The combined page needs
        // both loans, so one empty list is enough to stop it.
        for (QWidget* page : {static_cast<QWidget*>(frm.Anjie()), static_cast<QWidget*>(frm.Zuhe())}) {
            typeTotal(page, "1000000");
            Control(page, "EdtTotal1")->setText("untouched");
            Press(page, "Button1");
            Press(page, "btnSchedule1");  // no schedule window either: nothing is scripted for one
            QCOMPARE(text(page, "EdtTotal1"), QStringLiteral("untouched"));
            // Still without separators: the calculation left before it reformatted the input.
            QCOMPARE(text(page, "EdtHouse1"), QStringLiteral("1000000"));
        }
        QVERIFY(Messages::shown().isEmpty());
        // Counts dialogs that opened without a handler, so a schedule window would show up here.
        QCOMPARE(ModalHook::unscripted(), 0);
    }

    void combinedLoanForAHouse()
    {
        // From the house list: area 108.5 and unit price 9259.26, each rounded to an integer.
        ModalHook::push([](QDialog* d) {
            auto* frm = qobject_cast<TCalculatorFrm*>(d);
            // A failed check in here leaves only the handler, not the test function.
            QVERIFY(frm);
            TzuheFra* page = frm->Zuhe();
            // 108.5 becomes 108, so a half goes to the even neighbour and not up. Plain truncation
            // would pass here too, but 89.6 becoming 90 in the next test rules it out.
            QCOMPARE(text(page, "EdtArea1"), QStringLiteral("108"));
            QCOMPARE(text(page, "EdtPrice1"), QStringLiteral("9259"));
            QCOMPARE(text(frm->Shuilv(), "EdtPrice1"), QStringLiteral("9259"));
            // The third entry stands for 30 % from the fund, which leaves 70 % for the bank.
            Control<QComboBox>(page, "CmbxGjRate1")->setCurrentIndex(2);
            QCOMPARE(text(page, "EdtAjRate1"), QStringLiteral("70%"));
            // The second entry of both lists is the term of 240 months, at 55.91 and 77.33 per
            // 10,000.
            Control<QComboBox>(page, "CmBxGjYear1")->setCurrentIndex(1);
            Control<QComboBox>(page, "CmBxAjYear1")->setCurrentIndex(1);
            Press(page, "Button1");
            // T = 9259 × 108 = 999972; L = 799977.6; G = 239993.28; A = 559984.32.
            QCOMPARE(text(page, "EdtHouse1"), QStringLiteral("999,972.00"));
            QCOMPARE(text(page, "EdtTotal1"), QStringLiteral("799,977.60"));
            QCOMPARE(text(page, "EdtFirst1"), QStringLiteral("199,994.40"));
            QCOMPARE(text(page, "EdtGjFirst1"), QStringLiteral("59,998.32"));
            QCOMPARE(text(page, "EdtAjFirst1"), QStringLiteral("139,996.08"));
            // 23.999328 × 55.91 is kept as 1341.8024 and 55.998432 × 77.33 as 4330.3587; their sum
            // 5672.1611 is the joint instalment.
            QCOMPARE(text(page, "EdtGjMonth1"), QStringLiteral("1,341.80"));
            QCOMPARE(text(page, "EdtAjMonth1"), QStringLiteral("4,330.36"));
            QCOMPARE(text(page, "EdtMonth1"), QStringLiteral("5,672.16"));
            // Multiplied from the four decimals: 1341.8024 × 240 = 322032.576. The displayed
            // 1,341.80 would give 322,032.00 instead.
            QCOMPARE(text(page, "EdtGjReturn1"), QStringLiteral("322,032.58"));
            QCOMPARE(text(page, "EdtGjAccrual1"), QStringLiteral("82,039.30"));
            QCOMPARE(text(page, "EdtAjAccrual1"), QStringLiteral("479,301.77"));
            Press(frm, "CloseBtn1");
        });
        // Opens the dialog modally, so the handler above runs inside this call and must close the
        // dialog for it to return.
        TCalculatorFrm::ExecuteForHouse(nullptr, 108.5, 9259.26);
    }

    void zeroPriceLeavesThePriceBoxesEmpty()
    {
        ModalHook::push([](QDialog* d) {
            auto* frm = qobject_cast<TCalculatorFrm*>(d);
            for (QWidget* page : {static_cast<QWidget*>(frm->Anjie()), static_cast<QWidget*>(frm->Gongjijin()),
                                  static_cast<QWidget*>(frm->Zuhe()), static_cast<QWidget*>(frm->Shuilv())}) {
                // A price of zero counts as not known, so the box stays empty instead of showing
                // 0; the area is filled in all the same.
                QCOMPARE(text(page, "EdtPrice1"), QString());
                QCOMPARE(text(page, "EdtArea1"), QStringLiteral("90"));
            }
            d->reject();
        });
        TCalculatorFrm::ExecuteForHouse(nullptr, 89.6, 0);
    }

    void scheduleListsTheMonthsAndExports()
    {
        TCalculatorFrm frm;
        TLoanFra* page = frm.Anjie();
        typeTotal(page, "1000000");
        Control<QComboBox>(page, "CmBxYear1")->setCurrentIndex(1);
        // Starts at -1, to tell an export that was never asked for from one with no rows.
        int handed = -1;
        SetSeamEntry(&TUiSeam::exportDialog, [&](TDataSet* d, QWidget*) { handed = d->RecordCount(); });
        ModalHook::push([](QDialog* d) {
            auto* schedule = qobject_cast<TScheduleFrm*>(d);
            QVERIFY(schedule);
            TDataSet* rows = schedule->Rows();
            QCOMPARE(rows->RecordCount(), 240);
            QStringList labels;
            for (int i = 0; i < rows->FieldCount(); ++i)
                labels << rows->Field(i)->DisplayLabel();
            QCOMPARE(labels, (QStringList{"月份", "还款额", "本金", "利息", "剩余本金"}));
            // Rows count from zero, so row 239 below is the last of the 240 months, when nothing
            // is owed any more.
            QCOMPARE(rows->Field(1)->DisplayTextAt(0), QStringLiteral("6,186.40"));
            QCOMPARE(rows->Field(4)->DisplayTextAt(239), QStringLiteral("0.00"));
            Press(d, "ExportBtn1");
            Press(d, "CloseBtn1");
        });
        // The handler has to be in place by now, because this blocks until the schedule window is
        // closed.
        Press(page, "btnSchedule1");
        // SetSeamEntry lasts beyond this test, and the function it installed refers to the local
        // variable handed, so it is taken out again before that variable ends.
        SetSeamEntry(&TUiSeam::exportDialog, {});
        QCOMPARE(handed, 240);
        // Button1 was not pressed here: asking for the schedule fills in the page's figures as
        // well.
        QCOMPARE(text(page, "EdtMonth1"), QStringLiteral("6,186.40"));
    }

    void taxesAndTheirFooter_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("area");
        // Sums of the four taxes for the two rates, in the order percentage, fixed, per area; the
        // unknown unit adds nothing.
        QTest::addColumn<double>("live");
        QTest::addColumn<double>("unLive");
        // 1.5 % and 3 % of the price, 200 / 550 fixed, 3 / 6 per square metre, an unknown unit.
        QTest::newRow("1,000,000 for 100 m²") << "1,000,000"
                                              << "100" << 15000.0 + 200 + 300 << 30000.0 + 550 + 600;
        // 1.5 % of 400,000 is 6,000 and 3 × 45.5 is 136.5; the fixed 200 does not shrink with the
        // flat.
        QTest::newRow("small flat") << "400000"
                                    << "45.5" << 6000.0 + 200 + 136.5 << 12000.0 + 550 + 273;
    }
    void taxesAndTheirFooter()
    {
        QFETCH(QString, total);
        QFETCH(QString, area);
        QFETCH(double, live);
        QFETCH(double, unLive);
        TCalculatorFrm frm;
        TshuilvFra* page = frm.Shuilv();
        typeTotal(page, total);
        // Needed although the price is given as a total, because one tax goes by the square metre.
        Control(page, "EdtArea1")->setText(area);
        Press(page, "Button1");
        TTaxSet& taxes = page->Taxes();
        // The calculation passes over the rows and must leave the cursor on the first one again.
        QCOMPARE(taxes.DataSet()->RecNo(), 0);
        // The 200-元 row shows its rate with "元" and adds exactly 200, whatever the price and area.
        QVERIFY(taxes.DataSet()->Locate("Id", 2));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("200元"));
        QCOMPARE(taxes.LiveTaxFund->AsFloat(), 200.0);
        QVERIFY(taxes.DataSet()->Locate("Id", 4));
        QCOMPARE(taxes.LiveUnitCalcFld->DisplayText(), QStringLiteral("未知"));
        // An unknown unit gives no amount, which is kept apart from an amount of zero.
        QVERIFY(taxes.LiveTaxFund->IsNull());
        QCOMPARE(page->LiveTotal(), live);
        QCOMPARE(page->UnLiveTotal(), unLive);
        auto* footer = Control<QTableWidget>(page, "FooterGrid1");
        // The footer shares the columns of the tax grid, so the sum stands at the index of the
        // field it adds up.
        const int liveColumn = taxes.LiveTaxFund->Index();
        QCOMPARE(footer->item(0, liveColumn)->text(), Money::FromDouble(live).Format(",0.00"));
        // Nothing of it is written.
        QCOMPARE(
            Database().SelectValue("select count(*) from tax where LiveTaxFund is not null and LiveTaxFund<>0").toInt(),
            0);
    }

    void taxesNeedTheAreaInBothModes()
    {
        TCalculatorFrm frm;
        typeTotal(frm.Shuilv(), "1000000");
        Press(frm.Shuilv(), "Button1");
        // The area box is empty, so the message quotes nothing, and no tax is worked out from the
        // price alone.
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n(  ) 不是有效的数字.\t"));
        QVERIFY(frm.Shuilv()->Taxes().LiveTaxFund->IsNull());
    }
};

// The delivered rows are loaded once per engine; init() then replaces the loan and tax tables with
// the values the expected results are based on.
AGENCY_TEST_ON_ENGINES(TestCalculator, Delivered)
#include "tst_calculator.moc"
