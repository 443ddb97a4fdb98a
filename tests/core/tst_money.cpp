// Fixed-point money: strict parsing with half-to-even rounding, arithmetic,
// and the FormatFloat patterns the program uses.
#include <QtTest>
#include <cmath>
#include <limits>

#include "core/errors.h"
#include "core/money.h"

// Checks Money through its raw qint64, a count of ten-thousandths, and through its text forms. A
// slot ending in _data fills a table, and Qt Test then runs the slot of the same name once per
// row, where QFETCH reads the columns by name and type. The slots share no state, so their order
// does not matter. Parsing, multiplying and dividing round ties to even while Format rounds them
// away from zero, so an expected value from one group cannot be reused in the other.
class TestMoney : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesAndRounds_data()
    {
        QTest::addColumn<QString>("text");
        // QFETCH needs the exact column type, which is why the literals in the rows are wrapped in
        // qint64().
        QTest::addColumn<qint64>("raw");
        QTest::newRow("plain") << "65.4" << qint64(654000);
        QTest::newRow("blanks and sign") << "  -12.5 " << qint64(-125000);
        QTest::newRow("leading point") << ".5" << qint64(5000);
        QTest::newRow("trailing point") << "5." << qint64(50000);
        QTest::newRow("fifth decimal up") << "1.23456" << qint64(12346);
        // 1.00005 is 10000.5 raw units; the tie goes to the even neighbour 10000. The next row is
        // 10001.5 and goes to 10002, so the two together rule out both plain truncation and
        // half-up rounding.
        QTest::newRow("tie to even stays") << "1.00005" << qint64(10000);
        QTest::newRow("tie to even goes up") << "1.00015" << qint64(10002);
        // One more digit past the tie makes it 10000.51, so digits beyond the fifth decimal must
        // still count.
        QTest::newRow("above tie") << "1.000051" << qint64(10001);
        QTest::newRow("negative tie") << "-1.00015" << qint64(-10002);
        QTest::newRow("tiny tie to zero") << "0.00005" << qint64(0);
        QTest::newRow("exponent") << "1.5E3" << qint64(15000000);
        QTest::newRow("negative exponent") << "1e-4" << qint64(1);
        QTest::newRow("largest") << "922337203685477.5807" << std::numeric_limits<qint64>::max();
        // The magnitude here is one more than the largest qint64, so a parser that reads a
        // positive qint64 and negates it last would fail on this row.
        QTest::newRow("smallest") << "-922337203685477.5808" << std::numeric_limits<qint64>::min();
    }
    void parsesAndRounds()
    {
        QFETCH(QString, text);
        QFETCH(qint64, raw);
        QCOMPARE(Money::FromString(text).Raw(), raw);
    }

    void rejectsInvalidText_data()
    {
        QTest::addColumn<QString>("text");
        // Blanks are accepted around a number but not inside it, and a point needs a digit on at
        // least one side. Commas are refused, so text made with a grouping pattern cannot be
        // parsed back. The long number is one raw unit above the maximum; only with a minus sign
        // does it fit.
        for (const char* t :
             {"", "  ", "abc", "1,000", "1.2.3", "--1", "1e", "12a", "+", ".", "1 2", "922337203685477.5808", "1e30"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void rejectsInvalidText()
    {
        QFETCH(QString, text);
        Money m;
        // Both entry points must refuse the same text: TryParse by returning false, FromString by
        // throwing.
        QVERIFY(!Money::TryParse(text, &m));
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money::FromString(text));
    }

    void fromDoubleRoundsTheShownDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("raw");
        // Binary doubles hold 1.00005 and 1.00015 only approximately, so these rows demand that
        // the tie be judged on the short decimal form, with the same results as parsing the text.
        QTest::newRow("tie even") << 1.00005 << qint64(10000);
        QTest::newRow("tie odd") << 1.00015 << qint64(10002);
        // The sum is slightly above 0.3 in binary; the excess is far below one raw unit and must
        // vanish.
        QTest::newRow("binary noise") << 0.1 + 0.2 << qint64(3000);
        QTest::newRow("negative") << -4.78546 << qint64(-47855);
        QTest::newRow("small exponent") << 0.00012 << qint64(1);
    }
    void fromDoubleRoundsTheShownDecimal()
    {
        QFETCH(double, value);
        QFETCH(qint64, raw);
        QCOMPARE(Money::FromDouble(value).Raw(), raw);
    }

    void fromDoubleRejectsNonNumbers()
    {
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money::FromDouble(std::nan("")));
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money::FromDouble(HUGE_VAL));
        // 1e16 is finite but would need 1e20 raw units, beyond the qint64 range of about 9.22e18.
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money::FromDouble(1e16));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // With # before the point a zero whole part is left out, while each 0 after the point
        // always prints a digit.
        QTest::newRow("#.00 below one") << "0.5"
                                        << "#.00"
                                        << ".50";
        QTest::newRow("#.00 pads") << "65.4"
                                   << "#.00"
                                   << "65.40";
        QTest::newRow("#.00 zero") << "0"
                                   << "#.00"
                                   << ".00";
        // Half to even would give .12 here, and -85.62 in the next row.
        QTest::newRow("#.00 half away from zero") << "0.125"
                                                  << "#.00"
                                                  << ".13";
        QTest::newRow("#.00 negative half") << "-85.625"
                                            << "#.00"
                                            << "-85.63";
        // With no 0 in the pattern, nothing is left to print for zero.
        QTest::newRow("# zero is empty") << "0"
                                         << "#"
                                         << "";
        QTest::newRow("# rounds") << "123.5"
                                  << "#"
                                  << "124";
        QTest::newRow("#.0000") << "4.785"
                                << "#.0000"
                                << "4.7850";
        QTest::newRow("#.0000 small") << "0.0001"
                                      << "#.0000"
                                      << ".0001";
        QTest::newRow(",0.00 zero") << "0"
                                    << ",0.00"
                                    << "0.00";
        QTest::newRow(",0.00 groups") << "1234567.891"
                                      << ",0.00"
                                      << "1,234,567.89";
        QTest::newRow(",0.00 exact thousand") << "1000"
                                              << ",0.00"
                                              << "1,000.00";
        QTest::newRow(",0.00 below thousand") << "999.5"
                                              << ",0.00"
                                              << "999.50";
        // Rounding carries into a fourth whole digit, so the separators must be placed after
        // rounding, not before.
        QTest::newRow(",0.00 carries") << "999.995"
                                       << ",0.00"
                                       << "1,000.00";
        QTest::newRow(",0.00 negative") << "-1234.5"
                                        << ",0.00"
                                        << "-1,234.50";
        // The sign has to be decided from the rounded value, otherwise this would read -0.00.
        QTest::newRow(",0.00 negative rounds to zero") << "-0.001"
                                                       << ",0.00"
                                                       << "0.00";
        // Adding half a cent (50 raw units) to this value would overflow qint64, so rounding has
        // to work without that step.
        QTest::newRow(",0.00 largest") << "922337203685477.5807"
                                       << ",0.00"
                                       << "922,337,203,685,477.58";
    }
    void formats()
    {
        QFETCH(QString, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(Money::FromString(value).Format(pattern), expected);
    }

    void plainTextRoundTrips_data()
    {
        QTest::addColumn<QString>("text");
        // The texts must already be in the form ToString writes: no trailing zeros, but a 0 before
        // the point. "65.40" would come back as "65.4" and fail.
        for (const char* t : {"0", "65.4", "-0.0005", "12345.6789", "-922337203685477.5808"})
            QTest::newRow(t) << QString::fromLatin1(t);
    }
    void plainTextRoundTrips()
    {
        QFETCH(QString, text);
        QCOMPARE(Money::FromString(text).ToString(), text);
    }

    void arithmetic_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<char>("op");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("result");
        QTest::newRow("add") << "0.1" << '+' << "0.2"
                             << "0.3";
        QTest::newRow("subtract") << "1" << '-' << "1.0001"
                                  << "-0.0001";
        QTest::newRow("multiply") << "1.5" << '*' << "2.5"
                                  << "3.75";
        // In raw units 1 * 5000 / 10000 is 0.5, a tie that goes to 0; the next row gives 1.5,
        // which goes to 2.
        QTest::newRow("multiply tie even") << "0.0001" << '*' << "0.5"
                                           << "0";
        QTest::newRow("multiply tie odd") << "0.0003" << '*' << "0.5"
                                          << "0.0002";
        QTest::newRow("multiply negative") << "-0.0003" << '*' << "0.5"
                                           << "-0.0002";
        QTest::newRow("divide") << "10" << '/' << "3"
                                << "3.3333";
        QTest::newRow("divide up") << "2" << '/' << "3"
                                   << "0.6667";
        // The sign of the divisor must not disturb rounding: -6666.67 raw units becomes -6667, the
        // mirror of the row above.
        QTest::newRow("divide negative divisor") << "2" << '/' << "-3"
                                                 << "-0.6667";
    }
    void arithmetic()
    {
        QFETCH(QString, a);
        QFETCH(char, op);
        QFETCH(QString, b);
        QFETCH(QString, result);
        const Money x = Money::FromString(a), y = Money::FromString(b);
        // Any op other than +, - or * falls through to division, so a new operator in the table
        // needs its own branch here.
        const Money r = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
        QCOMPARE(r.ToString(), result);
    }

    void mulDivRoundsOnce_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        // The divisor is a plain integer, not scaled by ten thousand like the two factors.
        QTest::addColumn<qint64>("divisor");
        QTest::addColumn<QString>("result");
        // 0.00026 / 2: rounding the product first would give 0.0003 / 2 = 0.0002.
        QTest::newRow("no rounding on the way") << "0.0002"
                                                << "1.3" << qint64(2) << "0.0001";
        // 800000 * 77.33 is 61864000, and dividing by 10000 gives 6186.4 exactly.
        QTest::newRow("monthly repayment") << "800000"
                                           << "77.33" << qint64(10000) << "6186.4";
        QTest::newRow("tie to even") << "0.0001"
                                     << "1" << qint64(2) << "0";
        QTest::newRow("negative") << "-0.0003"
                                  << "1" << qint64(2) << "-0.0002";
    }
    void mulDivRoundsOnce()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(qint64, divisor);
        QFETCH(QString, result);
        QCOMPARE(Money::MulDiv(Money::FromString(a), Money::FromString(b), divisor).ToString(), result);
        // Independent of the row, so it is repeated for each one: a zero divisor must throw.
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money::MulDiv(Money(1), Money(1), 0));
    }

    void arithmeticFailsInsteadOfWrapping()
    {
        const Money max = Money::FromRaw(std::numeric_limits<qint64>::max());
        QVERIFY_THROWS_EXCEPTION(AgencyError, max + Money::FromRaw(1));
        // The smallest qint64 has no positive counterpart, so even negation can overflow.
        QVERIFY_THROWS_EXCEPTION(AgencyError, -Money::FromRaw(std::numeric_limits<qint64>::min()));
        QVERIFY_THROWS_EXCEPTION(AgencyError, max * Money(2));
        // A default Money is zero, which makes this a division by zero.
        QVERIFY_THROWS_EXCEPTION(AgencyError, Money(1) / Money());
    }

    void compares()
    {
        QVERIFY(Money::FromString("0.0001") > Money());
        QVERIFY(Money::FromString("-1") < Money::FromString("-0.9999"));
        // The integer constructor takes whole units, whereas FromRaw takes ten-thousandths:
        // Money(3) equals 30000 raw.
        QCOMPARE(Money(3), Money::FromString("3.0000"));
        QVERIFY(Money(3) != Money::FromString("3.0001"));
    }
};

// Supplies main(). The .moc include below it is needed because the Q_OBJECT class is declared in a
// .cpp file, so its meta-object code has to be compiled in here.
QTEST_MAIN(TestMoney)
#include "tst_money.moc"
