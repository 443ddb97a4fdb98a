// The large-data generator on both engines, filled small: counts, repeatable
// rows, codes, column widths, life-like values and due reminders.
#include <QApplication>
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "bench/generator.h"
#include "core/database.h"
#include "core/options.h"
#include "core/recordset.h"
#include "core/utils.h"
#include "data/schema.h"
#include "operations/eventmgr.h"
#include "operations/sn.h"
#include "testdb.h"

namespace {
// Fills the database once with seed 11 and then examines the rows by SQL and by hash. initTestCase
// keeps the first generated Id of each table in m_first, and the tests pass it as :F to tell new
// rows from the delivered ones. Tests that need another seed, other sizes or a changed code rule
// fill a temporary database, so the shared one stays as it was filled. This list of tables drives
// the count, checksum and column width checks and must match what Fill reports.
const QStringList kTables = {"house",        "client",        "housevisits",    "clientvisits",   "deals",
                             "housechanges", "clientchanges", "houseattention", "clientattention"};

// Used for the fill and for the expected counts alike, so a changed number stays in step. Too
// small a fill would starve the checks that need eight districts or a few due reminders.
BenchGenerator::Sizes smallSizes()
{
    return BenchGenerator::Sizes::Totals(300, 200, 2000, 100, 300);
}

// An unknown table gives -1, which fails the "asked more than zero" check instead of passing for
// an empty table.
qint64 asked(const BenchGenerator::Sizes& s, const QString& table)
{
    const QHash<QString, int> n = {{"house", s.houses},
                                   {"client", s.clients},
                                   {"housevisits", s.houseVisits},
                                   {"clientvisits", s.clientVisits},
                                   {"deals", s.deals},
                                   {"housechanges", s.houseChanges},
                                   {"clientchanges", s.clientChanges},
                                   {"houseattention", s.houseWatches},
                                   {"clientattention", s.clientWatches}};
    return n.value(table, -1);
}

// Rows of a table in the delivered data, counted from the script itself.
int deliveredRows(const QString& table)
{
    int n = 0;
    // Counts one row per insert statement. The bracket in the pattern keeps "insert into
    // housevisits(" from being counted for house.
    for (const QString& st : Schema::SplitScript(Schema::DataScript()))
        if (st.startsWith(QStringLiteral("insert into %1(").arg(table), Qt::CaseInsensitive))
            ++n;
    return n;
}

int count(TDatabase& db, const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(db.SelectValue(sql, params));
}

// Turns a value into text that comes out the same for equal rows in two databases, ready for
// hashing.
QString canonical(const QVariant& v)
{
    // Tested before the type, because a null converted to text would look the same as an empty
    // string.
    if (v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kDateTimeFormat);
    case QMetaType::Double:
        // Fifteen significant digits hide noise in the last bits: 0.1 + 0.2 and 0.3 both become
        // "0.3".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// Every column of the generated rows (Id from first on; watch lists whole).
QByteArray checksum(TDatabase& db, const QString& table, qint64 first)
{
    // The watch lists are passed without a first Id and are read whole. They are sorted by login
    // and by house or client, since a hash needs a fixed row order.
    const bool keyed = first > 0;
    const QString owner = table.startsWith(QLatin1String("house")) ? QStringLiteral("HouseId")
                                                                   : QStringLiteral("ClientId");
    QSqlQuery q = keyed ? db.Select(QStringLiteral("select * from %1 where Id>=:F order by Id").arg(table),
                                    {{QStringLiteral("F"), first}})
                        : db.Select(QStringLiteral("select * from %1 order by LoginId, %2").arg(table, owner));
    QCryptographicHash h(QCryptographicHash::Sha1);
    int rows = 0;
    while (q.next()) {
        ++rows;
        // The separator after each value keeps the columns apart. Without it "ab", "c" and "a",
        // "bc" would hash alike.
        for (int i = 0; i < q.record().count(); ++i)
            h.addData((canonical(q.value(i)) + QLatin1Char('\x1f')).toUtf8());
    }
    // The row count behind the hash shows in a failed comparison whether rows are missing or
    // merely differ.
    return h.result().toHex() + ':' + QByteArray::number(rows);
}

// A text column with the length the schema script declares for it.
struct Width {
    QString table, column;
    int width;
};

// Reads the limits from the schema script itself, so a column added to one of the listed tables is
// checked without a change here.
QList<Width> textWidths()
{
    QList<Width> out;
    static const QRegularExpression create(QStringLiteral("^create table (\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Matches column lines such as "[Code] TEXT(20)", with or without brackets. The multiline
    // option lets ^ match at every line of the statement, not just at its start.
    static const QRegularExpression col(QStringLiteral("^\\s*\\[?(\\w+)\\]?\\s+TEXT\\((\\d+)\\)"),
                                        QRegularExpression::MultilineOption);
    for (const QString& st : Schema::SplitScript(Schema::SchemaScript())) {
        const auto m = create.match(st);
        // The table name is compared with regard to case, so the script has to spell it as kTables
        // does.
        if (!m.hasMatch() || !kTables.contains(m.captured(1)))
            continue;
        auto it = col.globalMatch(st);
        while (it.hasNext()) {
            const auto c = it.next();
            out << Width{m.captured(1), c.captured(1), c.captured(2).toInt()};
        }
    }
    return out;
}

// Callers hand the same error string to this function and to TryConnect, so a failure in either
// step ends up in the test message.
QString tempConnection(QString* error)
{
    return TestDb::CreateDatabase(TestDb::Current(), error);
}
}  // namespace

class TestGenerator : public QObject {
    Q_OBJECT
    QDate m_today;
    // First generated Id by table, as Fill reported it. The watch lists have no usable one and
    // hold no positive value here.
    QHash<QString, qint64> m_first;

    qint64 first(const QString& table) const { return m_first.value(table); }

private Q_SLOTS:
    void initTestCase()
    {
        // Read once and kept, so that a run past midnight still compares rows and date limits made
        // for the same day.
        m_today = QDate::currentDate();
        BenchGenerator::Options o;
        o.today = m_today;
        const auto filled = BenchGenerator::Fill(Database(), smallSizes(), 11, o);
        // Fill reports one entry per table. The event log is not among them, as it is filled only
        // on request.
        QCOMPARE(filled.size(), kTables.size());
        for (const auto& f : filled)
            m_first.insert(f.table, f.firstId);
    }

    void fillGivesTheCountsAsked_data()
    {
        QTest::addColumn<QString>("table");
        for (const QString& t : kTables)
            QTest::newRow(qPrintable(t)) << t;
    }
    void fillGivesTheCountsAsked()
    {
        QFETCH(QString, table);
        // A size of zero would let the comparison below pass without a generated row.
        QVERIFY(asked(smallSizes(), table) > 0);
        // The generated rows come on top of the delivered ones, so both are expected in the total.
        QCOMPARE(count(Database(), QStringLiteral("select count(*) from %1").arg(table)),
                 deliveredRows(table) + asked(smallSizes(), table));
        // Ids are unique, so a span equal to the count means there is no gap: 31 to 330 spans 300.
        // The watch lists have no Id and are left out.
        if (first(table) > 0)  // Ids go on after the delivered rows without gaps
            QCOMPARE(count(Database(), QStringLiteral("select max(Id) - min(Id) + 1 from %1 where Id>=:F").arg(table),
                           {{"F", first(table)}}),
                     asked(smallSizes(), table));
    }

    void sameSeedGivesSameRows()
    {
        QString error;
        TDatabase again, other;
        // These databases start without tables, and Fill creates them because createSchema is left
        // at its default.
        QVERIFY2(again.TryConnect(tempConnection(&error), &error), qPrintable(error));
        QVERIFY2(other.TryConnect(tempConnection(&error), &error), qPrintable(error));
        BenchGenerator::Options o;
        o.today = m_today;
        // Seed, sizes and day must all match the first fill. A different day would move the dates
        // and change the hashes.
        BenchGenerator::Fill(again, smallSizes(), 11, o);
        BenchGenerator::Fill(other, smallSizes(), 12, o);
        // The first Ids of the shared database fit here too, because both fills start from the
        // same delivered rows.
        for (const QString& t : kTables)
            QCOMPARE(checksum(again, t, first(t)), checksum(Database(), t, first(t)));
        // Guards against a generator that ignores its seed, which the comparison above would not
        // notice.
        QVERIFY(checksum(other, QStringLiteral("house"), first("house")) !=
                checksum(Database(), QStringLiteral("house"), first("house")));
        QVERIFY(checksum(other, QStringLiteral("housevisits"), first("housevisits")) !=
                checksum(Database(), QStringLiteral("housevisits"), first("housevisits")));
    }

    void eventLogOnRequest()
    {
        QString error;
        TDatabase db;
        QVERIFY2(db.TryConnect(tempConnection(&error), &error), qPrintable(error));
        BenchGenerator::Options o;
        o.today = m_today;
        BenchGenerator::Sizes sizes = BenchGenerator::Sizes::Totals(40, 30, 0, 0, 0);
        // Set by hand, as Totals has no argument for the event log.
        sizes.events = 3000;
        const auto filled = BenchGenerator::Fill(db, sizes, 5, o);
        // The log comes last, after the houses that its entries refer to.
        QCOMPARE(filled.last().table, QStringLiteral("events"));
        QCOMPARE(count(db, "select count(*) from events"), deliveredRows("events") + 3000);
        // Works back from the highest key, which assumes keys without gaps: a maximum of 3010
        // gives 3010 - 3000 + 1 = 11.
        const int firstKey = count(db, "select max(AutoId) from events") - 3000 + 1;
        const TDBParameters f{{"F", firstKey}};
        // Keys follow time; every entry is one the program writes, within its columns.
        QCOMPARE(count(db,
                       "select count(*) from events a, events b where a.AutoId>=:F and b.AutoId=a.AutoId+1 and "
                       "b.EventTime<a.EventTime",
                       f),
                 0);
        // The time limit is midnight at the start of today, so entries lie before today.
        QCOMPARE(count(db,
                       "select count(*) from events where AutoId>=:F and (EventTime>=:T or length(LoginId)>50 "
                       "or length(EventResult)>50)",
                       {{"F", firstKey}, {"T", QDateTime(m_today, QTime(0, 0))}}),
                 0);
        // Reads the distinct items, so each kind of entry is looked up in the catalogue once.
        QSqlQuery q = db.Select("select distinct EventItem from events where AutoId>=:F", f);
        int items = 0;
        while (q.next()) {
            ++items;
            QVERIFY2(EventCatalogue::Items().contains(q.value(0).toString()), qPrintable(q.value(0).toString()));
        }
        // Rules out a log that repeats a handful of entry kinds, which would pass the lookup
        // above.
        QVERIFY(items >= 5);
        // The left join keeps entries whose house is missing, and those are what is counted. A
        // reference of 0 means no house and is skipped.
        QCOMPARE(count(db,
                       "select count(*) from events e left join house h on h.Id=e.ReferHouseId where "
                       "e.AutoId>=:F and e.ReferHouseId<>0 and h.Id is null",
                       f),
                 0);
        // At least one edit must describe a changed sale price, so the log holds real field
        // changes and not just item names.
        QVERIFY(count(db,
                      "select count(*) from events where AutoId>=:F and EventItem='修改房源' and "
                      "ReferHouseId>0 and Description like '售价(万元)%'",
                      f) > 0);
    }

    void codesAreUniqueAndFollowTheRule_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code");
        QTest::newRow("house") << "house"
                               << "FY%1";
        QTest::newRow("client") << "client"
                                << "KH%1";
    }
    // Numbers and Ids run together, so the expected code can be worked out from the row itself.
    void codesAreUniqueAndFollowTheRule()
    {
        QFETCH(QString, table);
        QFETCH(QString, code);
        QSqlQuery q = Database().Select(QStringLiteral("select Id, Code from %1 where Id>=:F").arg(table),
                                        {{"F", first(table)}});
        int rows = 0;
        while (q.next()) {
            ++rows;
            // The Id padded with zeros to five digits: a house with Id 31 has the code FY00031.
            QCOMPARE(q.value(1).toString(), code.arg(q.value(0).toInt(), 5, 10, QLatin1Char('0')));
        }
        QCOMPARE(rows, int(asked(smallSizes(), table)));
        // Covers the whole table, so a generated code that repeats a delivered one fails as well.
        // A null code also fails, since count(distinct) skips nulls.
        QCOMPARE(count(Database(), QStringLiteral("select count(distinct Code) from %1").arg(table)),
                 count(Database(), QStringLiteral("select count(*) from %1").arg(table)));
    }

    // A rule too narrow for the new numbers is widened and stored, so the
    // program's next code follows the generated ones.
    void narrowRuleIsWidened_data()
    {
        // A rule has three lines: prefix, number of digits, suffix.
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("widened");
        QTest::addColumn<QString>("firstCode");
        QTest::addColumn<QString>("nextCode");
        // Two digits reach 99, but the 150 new houses run from 31 to 180, so the rule grows to
        // three digits. The first new code is FY031, and the one after the last is FY181.
        QTest::newRow("prefix") << "FY\r\n2\r\n"
                                << "FY\r\n3\r\n"
                                << "FY031"
                                << "FY181";
        // With an empty prefix the number comes first, so widening must keep the blank first line
        // and the suffix.
        QTest::newRow("suffix only") << "\r\n2\r\n-A"
                                     << "\r\n3\r\n-A"
                                     << "031-A"
                                     << "181-A";
        // Four digits already hold 180, so the stored rule must come back unchanged.
        QTest::newRow("wide enough") << "FX\r\n4\r\n"
                                     << "FX\r\n4\r\n"
                                     << "FX0031"
                                     << "FX0181";
    }
    void narrowRuleIsWidened()
    {
        QFETCH(QString, rule);
        QFETCH(QString, widened);
        QFETCH(QString, firstCode);
        QFETCH(QString, nextCode);
        QString error;
        TDatabase db;
        QVERIFY2(db.TryConnect(tempConnection(&error), &error), qPrintable(error));
        // The schema is made here and not by Fill, because the rule has to be changed after the
        // delivered options exist and before the houses are numbered.
        Schema::Create(db, true);
        db.Execute("update options set List=:L where [Key]=11", {{"L", rule}});
        BenchGenerator::Options o;
        // Without this Fill would set up the schema itself, on top of the tables just made and the
        // rule just changed.
        o.createSchema = false;
        o.today = m_today;
        BenchGenerator::Fill(db, BenchGenerator::Sizes::Totals(150, 10, 20, 5, 10), 3, o);
        // Read back from the database, since a widened rule has to be stored for the next code to
        // follow it.
        const QString stored = VarToStr(db.SelectValue("select List from options where [Key]=11"));
        QCOMPARE(stored, widened);
        QCOMPARE(VarToStr(db.SelectValue("select Code from house where Id=31")), firstCode);
        TSN sn;
        // Takes the highest code in text order. That equals number order only while the codes have
        // the same width: as text "FY99" sorts after "FY180", which is why a narrow rule must be
        // widened.
        const QString last = VarToStr(
            db.SelectValue("select top 1 Code from house where Code like :P escape '\\' order by Code desc",
                           {{"P", sn.LikePattern(stored)}}));
        QCOMPARE(sn.NextCode(stored, last), nextCode);
        // The client rule held the numbers and stays as delivered.
        QCOMPARE(VarToStr(db.SelectValue("select List from options where [Key]=13")), QStringLiteral("KH\r\n5\r\n"));
    }

    void textsFitTheirColumns()
    {
        const QList<Width> widths = textWidths();
        // Makes sure the patterns found the columns. With no widths the loop would pass without
        // checking one.
        QVERIFY(widths.size() > 80);
        for (const Width& w : widths) {
            // SQLite does not enforce a declared text length, so an overlong value would be stored
            // there without an error and has to be measured.
            const int longest = count(
                Database(),
                QStringLiteral("select max(length(%1)) from %2").arg(TRecordSet::SqlName(w.column), w.table));
            QVERIFY2(longest <= w.width,
                     qPrintable(QStringLiteral("%1.%2: %3 > %4").arg(w.table, w.column).arg(longest).arg(w.width)));
        }
    }

    void valuesComeFromTheOptionLists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("list");
        // The number is the key of the list in the options table. House and client districts share
        // list 0.
        QTest::newRow("house district") << "house"
                                        << "District" << 0;
        QTest::newRow("house type") << "house"
                                    << "HouseType" << 1;
        QTest::newRow("house direction") << "house"
                                         << "Direction" << 3;
        QTest::newRow("house place") << "house"
                                     << "Place" << 32;
        QTest::newRow("house state") << "house"
                                     << "State" << 41;
        QTest::newRow("house source") << "house"
                                      << "ComeFrom" << 33;
        QTest::newRow("client industry") << "client"
                                         << "Industry" << 46;
        QTest::newRow("client state") << "client"
                                      << "State" << 43;
        QTest::newRow("client district") << "client"
                                         << "District" << 0;
    }
    void valuesComeFromTheOptionLists()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(int, list);
        const QStringList choices = OptionChoices(
            VarToStr(Database().SelectValue("select List from options where [Key]=:K", {{"K", list}})));
        QVERIFY(!choices.isEmpty());
        // Distinct values are enough for the check and keep the loop short. An empty value fails
        // too, unless the list offers one.
        QSqlQuery q = Database().Select(QStringLiteral("select distinct %1 from %2 where Id>=:F").arg(column, table),
                                        {{"F", first(table)}});
        int distinct = 0;
        while (q.next()) {
            ++distinct;
            QVERIFY2(choices.contains(q.value(0).toString()), qPrintable(q.value(0).toString()));
        }
        // A generator that gave the same valid choice to each row would pass the loop but fail
        // here.
        QVERIFY(distinct > 1);
    }

    // Each statement counts the generated rows that break a rule of life.
    void valuesAreLifeLike_data()
    {
        // A statement must name the table that :F belongs to in its first "from", because the test
        // below takes the name from there.
        QTest::addColumn<QString>("sql");
        QTest::newRow("areas 30 to 300 m²")
            << "select count(*) from house where Id>=:F and (BuildArea<30 or BuildArea>300)";
        // The total is in units of 10000 yuan and the unit price is rounded to a yuan, so up to
        // one yuan per square metre may be lost. For 90 m² at 100 the unit price is 11111, which
        // gives 999990: 10 yuan off, with 90 allowed.
        QTest::newRow("for sale: price and unit price to the yuan")
            << "select count(*) from house where Id>=:F and DealType<>'出租' and "
               "(Fund<=0 or Price<=0 or abs(Price*BuildArea-Fund*10000)>BuildArea)";
        QTest::newRow("for rent: a rent, no price")
            << "select count(*) from house where Id>=:F and DealType='出租' and (RentFund<=0 or Fund<>0)";
        QTest::newRow("listed in the last five years, before today")
            << "select count(*) from house where Id>=:F and (BillTime<:Old or BillTime>=:Today)";
        // Money and area need a real span, while the room limits may be equal, as for a client who
        // wants exactly two rooms.
        QTest::newRow("client ranges in order")
            << "select count(*) from client where Id>=:F and (Fund1>=Fund2 or Area1>=Area2 or Room1>Room2 or Fund1<=0)";
        // The left join keeps visits whose house does not exist, and the null test counts them.
        // The :FH bound also counts generated visits that were given to a delivered house.
        QTest::newRow("visits of a generated house after its listing")
            << "select count(*) from housevisits v left join house h on h.Id=v.HouseId where v.Id>=:F and "
               "(h.Id is null or h.Id<:FH or v.VizDate<h.BillTime or v.VizDate>=:Today)";
        QTest::newRow("visits of a generated client after its listing")
            << "select count(*) from clientvisits v left join client c on c.Id=v.ClientId where v.Id>=:F and "
               "(c.Id is null or c.Id<:FC or v.VizDate<c.BillTime or v.VizDate>=:Today)";
        // There is no :FH bound here, so a generated deal may belong to a delivered house.
        QTest::newRow("deals after the listing")
            << "select count(*) from deals d left join house h on h.Id=d.HouseId where d.Id>=:F and "
               "(h.Id is null or d.SignDate<h.BillTime or d.SignDate>=:Today)";
        // Pairs each visit with the one that has the next Id, which relies on Ids without gaps.
        // Two visits at the same time are allowed.
        QTest::newRow("visits numbered in time order") << "select count(*) from housevisits a, housevisits b where "
                                                          "a.Id>=:F and b.Id=a.Id+1 and b.VizDate<a.VizDate";
    }
    void valuesAreLifeLike()
    {
        QFETCH(QString, sql);
        TDBParameters p;
        // The first "from" names the main table: for a visit statement joined to house this gives
        // housevisits, whose first Id is then bound to :F.
        const QString table = QRegularExpression(QStringLiteral("from (\\w+)")).match(sql).captured(1);
        p << TDBParameter{"F", first(table)};
        // The optional parameters are bound only when the statement names them. The lower limit
        // has a day of slack beyond five years, so a listing right at the edge is not counted as
        // wrong.
        if (sql.contains(":Old"))
            p << TDBParameter{"Old", QDateTime(m_today.addYears(-5).addDays(-1), QTime(0, 0))};
        if (sql.contains(":Today"))
            p << TDBParameter{"Today", QDateTime(m_today, QTime(0, 0))};
        if (sql.contains(":FH"))
            p << TDBParameter{"FH", first("house")};
        if (sql.contains(":FC"))
            p << TDBParameter{"FC", first("client")};
        QCOMPARE(count(Database(), sql, p), 0);
    }

    void pricesFollowTheDistrict()
    {
        // The districts are put into the statement as quoted text, since a single parameter cannot
        // stand for a list. Fund>0 leaves out rentals, and the fixed house types keep other kinds
        // of property from skewing the averages.
        auto average = [&](const QString& districts) {
            return VarToFloat(
                Database().SelectValue("select avg(Price) from house where Id>=:F and Fund>0 and HouseType in "
                                       "('多层住宅','小高层','高层住宅') "
                                       "and District in (" +
                                           districts + ")",
                                       {{"F", first("house")}}));
        };
        const double centre = average("'锦江区','青羊区','武侯区','高新区'");
        const double suburbs = average("'龙泉驿区','新都区','温江区','郫都区'");
        QVERIFY(suburbs > 5000);
        // With suburbs above 5000, the centre must come out above 7000 at least.
        QVERIFY2(centre > 1.4 * suburbs, qPrintable(QStringLiteral("%1 vs %2").arg(centre).arg(suburbs)));
        QVERIFY(count(Database(), "select count(distinct District) from house where Id>=:F", {{"F", first("house")}}) >=
                8);
    }

    void someRemindersAreDue_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("house visits") << "housevisits";
        QTest::newRow("client visits") << "clientvisits";
        QTest::newRow("deals") << "deals";
    }
    void someRemindersAreDue()
    {
        QFETCH(QString, table);
        // Taken once for the loop, so that all rows are judged at the same moment.
        const QDateTime now = QDateTime::currentDateTime();
        QSqlQuery q = Database().Select(QStringLiteral("select HintDate, HintDays from %1 where Id>=:F").arg(table),
                                        {{"F", first(table)}});
        int withHint = 0, due = 0;
        while (q.next()) {
            // A row takes part only if it has both the date and the number of days. Without either
            // there is no reminder to judge.
            if (q.value(0).isNull() || q.value(1).isNull())
                continue;
            ++withHint;
            const QDateTime hint = VarToDateTime(q.value(0));
            // A reminder is due from HintDays before its date up to the date itself: for 10 June
            // with 3 days, from 7 June to 10 June at the same time of day.
            if (now >= hint.addDays(-q.value(1).toInt()) && now <= hint)
                ++due;
        }
        QVERIFY(due > 0);
        // Fewer than half may be due, with the half rounded down: of 41 reminders at most 19. This
        // keeps the reminder search from matching nearly everything.
        QVERIFY2(due < withHint / 2, qPrintable(QStringLiteral("%1 of %2").arg(due).arg(withHint)));
    }
};

// Starts from an empty database, as Fill in initTestCase brings the tables and the delivered rows
// itself.
AGENCY_TEST_ON_ENGINES(TestGenerator, Empty)
#include "tst_generator.moc"
