// Code numbering rules and the loan tables; the tables on both engines.
#include <QApplication>
#include <QtTest>

#include "core/database.h"
#include "core/errors.h"
#include "core/options.h"
#include "core/utils.h"
#include "operations/rate.h"
#include "operations/sn.h"
#include "testdb.h"

namespace {
// nextCode compares this text in full to tell an overflow from a failed conversion, so a change in
// the wording must be made here too.
const QString kOverflow = QStringLiteral("编号越界,请升级位数.");

// An empty result means that fn threw no AgencyError. Any other exception type passes through and
// fails the test that called it.
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const AgencyError& e) {
        return e.message();
    }
    return {};
}

// Rate and repayment come in as text and go through Money::FromString, so an expected value such
// as 5.3875 never passes through a double.
RRates row(const char* rate, int years, int months, const char* returns)
{
    return {Money::FromString(rate), years, months, Money::FromString(returns)};
}

// The C++ literal '\\' reaches SQL as a single backslash, the same character LikePattern puts
// before literal wildcards; the two must agree. Codes are ordered as text, which gives the
// greatest number only while the digits have equal length: S99 would sort after S0100. When
// nothing matches the result is empty, which NextCode takes as "no code yet".
QString lastCode(const QString& pattern)
{
    return VarToStr(Database().SelectValue(
        "select top 1 Code from house where Code like :P escape '\\' order by Code desc", {{"P", pattern}}));
}

// A column name cannot be a bound parameter, so it is put into the SQL text; pass only fixed
// names. Reading the raw text shows the stored format, which LoadRates would hide by parsing it.
QString ratesColumn(const QString& column, int typId)
{
    return VarToStr(
        Database().SelectValue(QString("select %1 from [rates] where TypId=:T").arg(column), {{"T", typId}}));
}
}  // namespace

// Slots ending in _data supply the rows for the slot of the same name. The tests of TSN work on
// rule texts and need no tables, up to the house code test, which joins rule, pattern and query;
// the rest save and load loan tables through TRate. No init slot restores the tables between
// tests, and Qt runs slots in the order declared, so deliveredRatesLoad stands before the tests
// that empty, delete or overwrite those rows.
class TestNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A rule is prefix, digit count and suffix, parted by CR LF. An empty last code asks for the
    // first number.
    void nextCode_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");  // a code, "overflow" or "conversion"
        QTest::newRow("first code") << "S\r\n4\r\n"
                                    << ""
                                    << "S0001";
        QTest::newRow("carry into tens") << "S\r\n4\r\n"
                                         << "S0009"
                                         << "S0010";
        QTest::newRow("empty prefix with suffix, first") << "\r\n5\r\n-A"
                                                         << ""
                                                         << "00001-A";
        QTest::newRow("empty prefix with suffix, next") << "\r\n5\r\n-A"
                                                        << "00041-A"
                                                        << "00042-A";
        QTest::newRow("delivered rule") << "FY\r\n5\r\n"
                                        << "FY00099"
                                        << "FY00100";
        QTest::newRow("last number overflows") << "S\r\n4\r\n"
                                               << "S9999"
                                               << "overflow";
        // With zero digits there is no room even for the number 1, so the first code overflows
        // just as the next one does.
        QTest::newRow("no digits, first") << "S\r\n0\r\n"
                                          << ""
                                          << "overflow";
        QTest::newRow("no digits, next") << "S\r\n0\r\n"
                                         << "S5"
                                         << "overflow";
        // The number is read whatever its width and padded again on output: S99 gives 99, then
        // 100, then S0100.
        QTest::newRow("shorter hand-typed code") << "S\r\n4\r\n"
                                                 << "S99"
                                                 << "S0100";
        // Twenty-nine nines plus one make a 1 with 29 zeros, exactly the 30 digits allowed. No
        // 64-bit integer holds that, so the step has to work on the digits or on a wider type.
        QTest::newRow("wider than 64 bits") << "N\r\n30\r\n"
                                            << "N" + QString(29, '9') << "N1" + QString(29, '0');
        QTest::newRow("letters in the middle") << "S\r\n4\r\n"
                                               << "SAB12"
                                               << "conversion";
        // An ordinary integer conversion would accept "-123" as a number; here the part between
        // prefix and suffix may hold digits only.
        QTest::newRow("sign in the middle") << "S\r\n4\r\n"
                                            << "S-123"
                                            << "conversion";
        QTest::newRow("nothing after the prefix") << "S\r\n4\r\n"
                                                  << "S"
                                                  << "conversion";
    }
    void nextCode()
    {
        QFETCH(QString, rule);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        TSN sn;
        QString code;
        // When NextCode throws, the assignment does not happen and code stays empty.
        const QString error = errorOf([&] { code = sn.NextCode(rule, last); });
        if (expected == "overflow") {
            QCOMPARE(error, kOverflow);
        } else if (expected == "conversion") {
            QVERIFY(!error.isEmpty());
            QVERIFY(error != kOverflow);
            // The message must quote the part that failed to convert: for SAB12, mid(1, 4) is
            // AB12. The offset of 1 relies on the one-letter prefix S in all the conversion rows.
            QVERIFY2(error.contains(last.mid(1, 4)), qPrintable(error));
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(code, expected);
        }
    }

    // The width limits the whole code, not only its number: prefix, digits and suffix are added
    // up.
    void codeMustFitItsColumn_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");  // a code or "overflow"
        // Two letters and 18 digits make exactly 20 characters, so the limit itself is still
        // allowed.
        QTest::newRow("fills the column") << "FY\r\n18\r\n"
                                          << "" << 20 << "FY" + QString(17, '0') + "1";
        QTest::newRow("number too wide for the column") << "FY\r\n25\r\n"
                                                        << "" << 20 << "overflow";
        // A code that a box had cut to the column would yield itself again.
        QTest::newRow("after a cut code") << "FY\r\n25\r\n"
                                          << "FY" + QString(18, '0') << 20 << "overflow";
        // The number alone would fit as in the first row, but 2 + 18 + 2 gives 22 characters, over
        // the limit of 20.
        QTest::newRow("suffix pushes it over") << "FY\r\n18\r\n-A"
                                               << "" << 20 << "overflow";
        // A width of 0 switches the check off, and a code of 27 characters passes.
        QTest::newRow("no limit") << "FY\r\n25\r\n"
                                  << "" << 0 << "FY" + QString(24, '0') + "1";
    }
    void codeMustFitItsColumn()
    {
        QFETCH(QString, rule);
        QFETCH(QString, last);
        QFETCH(int, width);
        QFETCH(QString, expected);
        TSN sn;
        QString code;
        const QString error = errorOf([&] { code = sn.NextCode(rule, last, width); });
        QCOMPARE(error, expected == "overflow" ? kOverflow : QString());
        // On overflow no cut or partial code may come back, so the variable must still be empty.
        QCOMPARE(code, expected == "overflow" ? QString() : expected);
    }

    // roundTrips marks the rules whose text RuleText must give back unchanged. It is false where
    // the input is incomplete, padded or out of range, and the text is then not compared.
    void parse_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("roundTrips");
        QTest::newRow("prefix only") << "FY\r\n5\r\n"
                                     << "FY" << 5 << "" << true;
        QTest::newRow("suffix only") << "\r\n5\r\n-A"
                                     << "" << 5 << "-A" << true;
        // Only the first two breaks separate the parts; a later one belongs to the suffix.
        QTest::newRow("suffix with a line break") << "S\r\n4\r\nA\r\nB"
                                                  << "S" << 4 << "A\r\nB" << true;
        QTest::newRow("no second break") << "S\r\n4"
                                         << "S" << 4 << "" << false;
        QTest::newRow("blanks around digits") << "S\r\n 4 \r\n"
                                              << "S" << 4 << "" << false;
        // A count out of range is no error: 200 is brought down to MaxDigits, and -3 in the next
        // row is raised to 0.
        QTest::newRow("clamped above") << "S\r\n200\r\n"
                                       << "S" << TSN::MaxDigits << "" << false;
        QTest::newRow("clamped below") << "S\r\n-3\r\n"
                                       << "S" << 0 << "" << false;
    }
    void parse()
    {
        QFETCH(QString, rule);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QFETCH(QString, suffix);
        QFETCH(bool, roundTrips);
        TSN sn;
        sn.Parse(rule);
        QCOMPARE(sn.Prefix, prefix);
        QCOMPARE(sn.Digits, digits);
        QCOMPARE(sn.Suffix, suffix);
        if (roundTrips)
            QCOMPARE(sn.RuleText(), rule);
    }

    // Text without any break replaces the suffix alone. One TSN is parsed twice to show that the
    // prefix and digit count of the earlier rule stay in force.
    void parseWithoutBreaksKeepsPrefixAndDigits()
    {
        TSN sn;
        sn.Parse("P\r\n3\r\nX");
        sn.Parse("只有后缀");
        QCOMPARE(sn.Prefix, QString("P"));
        QCOMPARE(sn.Digits, 3);
        QCOMPARE(sn.Suffix, QString("只有后缀"));
    }

    // A failed Parse must leave the object as it was. The new prefix S comes before the bad count
    // in the text, so the count has to be converted before any field is assigned; otherwise
    // RuleText would start with S here.
    void parseRejectsADigitCountThatIsNoNumber()
    {
        TSN sn;
        sn.Parse("P\r\n3\r\nX");
        const QString error = errorOf([&] { sn.Parse("S\r\n四\r\n"); });
        QVERIFY(error.contains("四"));
        QCOMPARE(sn.RuleText(), QString("P\r\n3\r\nX"));
    }

    // Each digit becomes one %, so four digits give S%%%%. In LIKE a % also matches nothing or
    // many characters, so the pattern finds shorter and longer codes as well and does not check
    // the width.
    void likePattern_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("prefix") << "S\r\n4\r\n"
                                << "S%%%%";
        QTest::newRow("suffix") << "\r\n5\r\n-A"
                                << "%%%%%-A";
        // The _ and % that belong to the rule get a backslash, while the two % standing for digits
        // stay bare. The backslash works only together with the escape clause in lastCode.
        QTest::newRow("wildcards are literal") << "A_\r\n2\r\n%"
                                               << "A\\_%%\\%";
    }
    void likePattern()
    {
        QFETCH(QString, rule);
        QFETCH(QString, pattern);
        TSN sn;
        QCOMPARE(sn.LikePattern(rule), pattern);
    }

    // The delivered house rule, its pattern and the greatest matching code
    // give the next house code.
    void nextHouseCodeFromTheDeliveredRule()
    {
        TOptions opts;
        TSN sn;
        const QString rule = opts.GetList(CodeRules::House);
        // The expected code rests on the delivered houses, whose greatest matching code has the
        // number 30. Other test data with FY codes would change it.
        QCOMPARE(sn.NextCode(rule, lastCode(sn.LikePattern(rule))), QString("FY00031"));
        // An underscore in a prefix is a character, not "any character".
        QCOMPARE(lastCode(sn.LikePattern("F_\r\n5\r\n")), QString());
        // With no matching code, numbering under this prefix starts at 1, and the underscore
        // appears in the code without its backslash.
        QCOMPARE(sn.NextCode("F_\r\n5\r\n", ""), QString("F_00001"));
    }

    void deliveredRatesLoad()
    {
        TRate rate;
        const QList<RRates> rows = rate.LoadRates(TRate::CommercialMortgage);
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[0].Rate, Money::FromString("4.785"));
        QCOMPARE(rows[0].Years, 1);
        QCOMPARE(rows[0].Months, 12);
        QCOMPARE(rows[0].Returns, Money::FromString("855.09"));
        QCOMPARE(rows[9].Months, 120);
        // For the other three loan types it is enough that the delivered data has rows; their
        // values are not fixed here.
        for (int t : {TRate::HousingMortgage, TRate::CommercialFund, TRate::HousingFund})
            QVERIFY(!rate.LoadRates(t).isEmpty());
    }

    // Saving is checked twice, first in the raw columns and then through LoadRates, because a
    // wrong format that the loader happens to accept would pass the second check alone.
    void ratesRoundTrip()
    {
        TRate rate;
        const QList<RRates> rows{row("4.9", 1, 12, "856.07"), row("5.3875", 30, 360, "55.53"), row("0", 0, 0, "0")};
        rate.SaveRates(TRate::HousingFund, rows);
        // Each column holds one line per row, and the last line ends with a break too. Rates have
        // four decimals and repayments two, and a value below 1 has no leading zero, so 0 is
        // stored as .0000 and .00.
        QCOMPARE(ratesColumn("Rates", 3), QString("4.9000\r\n5.3875\r\n.0000\r\n"));
        QCOMPARE(ratesColumn("Years", 3), QString("1\r\n30\r\n0\r\n"));
        QCOMPARE(ratesColumn("Months", 3), QString("12\r\n360\r\n0\r\n"));
        QCOMPARE(ratesColumn("Returns", 3), QString("856.07\r\n55.53\r\n.00\r\n"));
        const QList<RRates> back = rate.LoadRates(TRate::HousingFund);
        QCOMPARE(back.size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(back[i].Rate, rows[i].Rate);
            QCOMPARE(back[i].Years, rows[i].Years);
            QCOMPARE(back[i].Months, rows[i].Months);
            QCOMPARE(back[i].Returns, rows[i].Returns);
        }
        // Repayments keep two decimals, rounded half away from zero.
        rate.SaveRates(TRate::HousingFund, {row("4.9", 1, 12, "856.075")});
        QCOMPARE(rate.LoadRates(TRate::HousingFund).value(0).Returns, Money::FromString("856.08"));
        // Saving an empty list has to clear the stored rows rather than leave the old ones in
        // place.
        rate.SaveRates(TRate::HousingFund, {});
        QVERIFY(rate.LoadRates(TRate::HousingFund).isEmpty());
        QCOMPARE(rate.LoadRates(TRate::CommercialMortgage).size(), 10);  // other tables untouched
    }

    // SaveRates only updates an existing row. With the row gone it neither fails nor inserts one,
    // so the saved rows are lost without a message and the next load is empty.
    void missingTableRowGivesNoRowsAndIsNotCreated()
    {
        Database().Execute("delete from [rates] where TypId=2");
        TRate rate;
        QVERIFY(rate.LoadRates(TRate::CommercialFund).isEmpty());
        rate.SaveRates(TRate::CommercialFund, {row("3.25", 5, 60, "180.52")});
        QCOMPARE(VarToInt(Database().SelectValue("select count(*) from [rates] where TypId=2")), 0);
        QVERIFY(rate.LoadRates(TRate::CommercialFund).isEmpty());
    }

    // The rates column decides how many rows there are. Each of its lines needs a partner in the
    // other three columns, and one bad line makes the whole load fail.
    void loadRatesReadsLines_data()
    {
        QTest::addColumn<QString>("rates");
        QTest::addColumn<QString>("years");
        QTest::addColumn<QString>("months");
        QTest::addColumn<QString>("returns");
        QTest::addColumn<int>("rows");  // -1: the load fails
        QTest::newRow("LF only") << "4.9\n5\n"
                                 << "1\n2\n"
                                 << "12\n24\n"
                                 << "856.07\n438.71\n"
                                 << 2;
        QTest::newRow("no final break") << "4.9"
                                        << "1"
                                        << "12"
                                        << "856.07" << 1;
        // Rates has one line, so the second lines of the other columns are left out without an
        // error.
        QTest::newRow("extra lines ignored") << "4.9\r\n"
                                             << "1\r\n2\r\n"
                                             << "12\r\n24\r\n"
                                             << "1\r\n2\r\n"
                                             << 1;
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "" << 0;
        QTest::newRow("bad rate") << "4.9\r\nabc\r\n"
                                  << "1\r\n2\r\n"
                                  << "12\r\n24\r\n"
                                  << "1\r\n2\r\n"
                                  << -1;
        QTest::newRow("bad years") << "4.9\r\n"
                                   << "一\r\n"
                                   << "12\r\n"
                                   << "1\r\n"
                                   << -1;
        // An empty line in the middle is an error and is not skipped. Skipping it would pair the
        // rate 5 with the second year, month and repayment instead of the third.
        QTest::newRow("empty inner line") << "4.9\r\n\r\n5\r\n"
                                          << "1\r\n2\r\n3\r\n"
                                          << "1\r\n2\r\n3\r\n"
                                          << "1\r\n2\r\n3\r\n"
                                          << -1;
        QTest::newRow("fewer months than rates") << "4.9\r\n5\r\n"
                                                 << "1\r\n2\r\n"
                                                 << "12\r\n"
                                                 << "1\r\n2\r\n"
                                                 << -1;
    }
    void loadRatesReadsLines()
    {
        QFETCH(QString, rates);
        QFETCH(QString, years);
        QFETCH(QString, months);
        QFETCH(QString, returns);
        QFETCH(int, rows);
        // The text is written by SQL because SaveRates would produce only its own regular format.
        // The update needs the row with TypId 1 to exist.
        Database().Execute("update [rates] set Rates=:R, Years=:Y, Months=:M, Returns=:T where TypId=1",
                           {{"R", rates}, {"Y", years}, {"M", months}, {"T", returns}});
        TRate rate;
        QList<RRates> loaded;
        const QString error = errorOf([&] { loaded = rate.LoadRates(TRate::HousingMortgage); });
        if (rows < 0) {
            QVERIFY(!error.isEmpty());
        } else {
            QCOMPARE(error, QString());
            QCOMPARE(loaded.size(), rows);
            if (rows > 0) {
                // Rows that load successfully must start with the rate 4.9 and 12 months, since
                // these values are checked for all of them.
                QCOMPARE(loaded[0].Rate, Money::FromString("4.9"));
                QCOMPARE(loaded[0].Months, 12);
            }
        }
    }
};

// The tests count on the delivered data: ten rows for the first loan type, the house rule and the
// house codes.
AGENCY_TEST_ON_ENGINES(TestNumbering, Delivered)
#include "tst_numbering.moc"
