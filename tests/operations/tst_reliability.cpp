// Workstations saving at once, and a workstation killed in the middle of its
// saves, on both engines. Each workstation is this program started again as
// a writer process with its own connection: it registers and edits houses
// and adds visits through the house manager, and prints a line for every
// save the manager acknowledged. The figures print as the tests run.
#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

#include "core/database.h"
#include "core/errors.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/utils.h"
#include "operations/editor.h"
#include "operations/eventmgr.h"
#include "operations/housemgr.h"
#include "operations/uiseam.h"
#include "testdb.h"
#include "testusers.h"

namespace {
// An editor that takes its values on the first showing and is cancelled on
// any later one (the manager shows it again only after a refusal).
class TScriptedEditor : public IEditor {
public:
    // whileShown runs while the operator would be typing: another
    // workstation saving then, say.
    // accepted: how many showings end with OK (the values stay as typed).
    explicit TScriptedEditor(QVariantMap fill, std::function<void()> whileShown = {}, int accepted = 1)
        : m_fill(std::move(fill)), m_whileShown(std::move(whileShown)), m_accepted(accepted)
    {
    }
    void SetCaption(const QString&) override {}
    bool Execute() override
    {
        if (m_shown++ >= m_accepted)
            return false;
        if (m_shown == 1)
            for (auto it = m_fill.cbegin(); it != m_fill.cend(); ++it)
                m_values[it.key()] = it.value();
        if (m_whileShown)
            m_whileShown();
        return true;
    }
    QVariant Offered(const QString& property) const { return m_values.value(property); }
    QVariant Get(const QString& property) const override { return m_values.value(property); }
    void Set(const QString& property, const QVariant& value) override { m_values[property] = value; }
    void Withhold(const QString& property, std::function<QString()>) override { m_withheld.insert(property); }
    bool IsWithheld(const QString& property) const override { return m_withheld.contains(property); }

private:
    QVariantMap m_fill;
    std::function<void()> m_whileShown;
    int m_accepted;
    QVariantMap m_values;
    QSet<QString> m_withheld;
    int m_shown = 0;
};

// --writer <connection> <tag> <saves> <visits>: saves houses (0: until
// killed), alternately registering one and editing it; with visits a visit
// follows every edit. Prints "saved <id> <code>", "edited <id>",
// "visit <id> <visit id>" or "refused <text>" per save.
int writerMain(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // --hold <connection>: another workstation holding house 1 in an open
    // transaction; prints "held" once it holds it, lets go at a line on stdin.
    if (args.size() == 3 && args[1] == QLatin1String("--hold")) {
        if (!Database().TryConnect(args[2], nullptr))
            return 3;
        Database().BeginTrans();
        Database().Execute("update house set [Note]=[Note] where Id=1");
        QTextStream(stdout) << "held" << Qt::endl;
        QTextStream(stdin).readLine();
        Database().RollbackTrans();
        return 0;
    }
    if (args.size() < 6)
        return 2;
    const QString tag = args[3];
    const int saves = args[4].toInt();
    const bool visits = args[5] == QLatin1String("1");
    Messages::setScripted(true);
    QString error;
    if (!Database().TryConnect(args[2], &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 3;
    }
    TestUsers::loginAs(QStringLiteral("sa"));
    QVariantMap fill;
    TUiSeam seam;
    seam.editor = [&fill](EditorKind) { return std::make_unique<TScriptedEditor>(fill); };
    UiSeam::Install(std::move(seam));
    THouseMgr houses;
    QTextStream out(stdout);
    for (int i = 0; saves == 0 || i < saves; ++i) {
        Messages::clearShown();
        bool ok = false;
        if (i % 2 == 0) {
            fill = {{"City", QStringLiteral("成都")},
                    {"District", QStringLiteral("锦江区")},
                    {"HouseName", QStringLiteral("协作花园")},
                    {"Seat", QStringLiteral("%1-%2").arg(tag).arg(i)},
                    {"Floor", 3},
                    {"Note", QStringLiteral("新登记")}};
            ok = houses.AddClick();
            if (ok)
                out << "saved " << houses.IdFld->AsInteger() << ' ' << houses.CodeFld->AsString() << Qt::endl;
        } else {
            fill = {{"Note", QStringLiteral("第%1次修改 %2").arg(i).arg(tag)}};
            ok = houses.EditClick();
            if (ok)
                out << "edited " << houses.IdFld->AsInteger() << Qt::endl;
            if (ok && visits) {
                fill = {{"VisDate", QDateTime::currentDateTime()},
                        {"VizType", QStringLiteral("电话")},
                        {"Handman", QStringLiteral("sa")},
                        {"Details", QStringLiteral("回访 %1-%2").arg(tag).arg(i)}};
                houses.VisitAddClick();
                ok = Messages::shown().isEmpty() && houses.Visits->IdFld->AsInteger() != 0;
                if (ok)
                    out << "visit " << houses.IdFld->AsInteger() << ' ' << houses.Visits->IdFld->AsInteger()
                        << Qt::endl;
            }
        }
        if (!ok)
            out << "refused " << Messages::lastText().simplified() << Qt::endl;
    }
    return 0;
}

// What a writer acknowledged, read from its complete output lines.
struct Acks {
    QList<QPair<int, QString>> saved;  // id, code
    QHash<int, int> edits;             // id -> acknowledged edits
    QList<QPair<int, int>> visits;     // house id, visit id
    QStringList refused;
    int saves() const
    {
        int n = saved.size();
        for (int e : edits)
            n += e;
        return n;
    }
};

void readAcks(const QByteArray& output, Acks& acks)
{
    const QString text = QString::fromUtf8(output);
    // A line cut by the kill was never acknowledged.
    const QStringList lines = text.left(text.lastIndexOf(QLatin1Char('\n')) + 1).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("saved") && w.size() == 3)
            acks.saved.append({w[1].toInt(), w[2]});
        else if (w[0] == QLatin1String("edited") && w.size() == 2)
            ++acks.edits[w[1].toInt()];
        else if (w[0] == QLatin1String("visit") && w.size() == 3)
            acks.visits.append({w[1].toInt(), w[2].toInt()});
        else if (w[0] == QLatin1String("refused"))
            acks.refused << line.mid(8);
    }
}

std::unique_ptr<QProcess> startWriter(const QString& tag, int saves, bool visits)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--writer"), TestDb::CurrentConnectionString(), tag, QString::number(saves),
              visits ? QStringLiteral("1") : QStringLiteral("0")});
    return p;
}

int count(const QString& sql, const TDBParameters& params = {})
{
    return VarToInt(Database().SelectValue(sql, params));
}

// Acknowledged saves that the database does not hold whole: a registered
// house without its code, an edit without its change-log or log entry, a
// visit missing. An edit committed just before a kill may be stored without
// having been acknowledged, so the logs hold at least the acknowledged
// edits, and always as many change-log as log entries.
int lostSaves(const Acks& acks)
{
    int lost = 0;
    for (const auto& [id, code] : acks.saved)
        if (count("select count(*) from house where Id=:Id and Code=:Code", {{"Id", id}, {"Code", code}}) != 1)
            ++lost;
    for (auto it = acks.edits.cbegin(); it != acks.edits.cend(); ++it) {
        const int changes = count("select count(*) from housechanges where HouseId=:Id", {{"Id", it.key()}});
        const int logged = count("select count(*) from events where ReferHouseId=:Id and EventItem=:Item",
                                 {{"Id", it.key()}, {"Item", EventCatalogue::HouseModified}});
        if (changes < it.value() || changes != logged)
            lost += it.value();
    }
    for (const auto& [houseId, visitId] : acks.visits)
        if (count("select count(*) from housevisits where Id=:Id and HouseId=:HouseId",
                  {{"Id", visitId}, {"HouseId", houseId}}) != 1)
            ++lost;
    return lost;
}

// The server ends the killed workstation's session and rolls back its open
// transaction: no other session is left on the database within a while.
bool serverSessionEnded()
{
    for (int i = 0; i < 100; ++i) {
        if (count("select count(*) from pg_stat_activity where datname=current_database() and "
                  "pid<>pg_backend_pid()") == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

// amcheck on every B-tree index of our tables (each heap row found in its
// indexes too) and on every table's heap pages: the indexes checked, or -1
// when a check found damage.
int amcheckedIndexes()
{
    const QString ours = QStringLiteral("(select oid from pg_namespace where nspname = 'public')");
    try {
        const int damaged = count(
            "select count(*) from pg_class c, verify_heapam(c.oid) where c.relkind = 'r' and c.relnamespace = " + ours);
        const int indexes = count(
            "select count(*) from (select bt_index_check(c.oid, true) from pg_index i join pg_class c on c.oid = "
            "i.indexrelid join pg_am a on a.oid = c.relam where a.amname = 'btree' and c.relnamespace = " +
            ours + ") checked");
        return damaged == 0 ? indexes : -1;
    } catch (const AgencyError& e) {
        qWarning().noquote() << e.message();
        return -1;
    }
}

QString engine()
{
    return TestDb::EngineName(TestDb::Current());
}
}  // namespace

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    void init() { TestDb::ReloadDelivered({"house", "housechanges", "housevisits", "events", "keyvalue"}); }

    // A code is unique when saved: an offered code that another workstation
    // took meanwhile is renumbered, a typed one that is taken is refused and
    // the editor comes back; an edit to a taken code is refused alike.
    void codesAreUniqueAtSave_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("takenMeanwhile");
        QTest::addColumn<bool>("saved");
        QTest::newRow("offered code taken meanwhile: renumbered") << false << false << true << true;
        QTest::newRow("offered code free: kept") << false << false << false << true;
        QTest::newRow("typed code taken: refused") << false << true << true << false;
        QTest::newRow("typed code free: kept") << false << true << false << true;
        QTest::newRow("edited to a taken code: refused") << true << true << true << false;
        QTest::newRow("edited to a free code: kept") << true << true << false << true;
    }
    void codesAreUniqueAtSave()
    {
        QFETCH(bool, edit);
        QFETCH(bool, typed);
        QFETCH(bool, takenMeanwhile);
        QFETCH(bool, saved);
        Messages::clearShown();
        TestUsers::loginAs(QStringLiteral("sa"));
        // The editor offers the next code (not left to the save).
        TKeyValue::SetValue(Keys::FullAutoCode.Id, false);
        THouseMgr houses;
        TScriptedEditor* shown = nullptr;
        QVariantMap fill{{"HouseName", QStringLiteral("编号花园")}, {"Seat", QStringLiteral("1栋")}, {"Floor", 2}};
        const QString typedCode = QStringLiteral("T-0001");
        auto takeCode = [&](const QString& code) {
            Database().Execute(
                "insert into house(Id, Code, HouseName, IsRecycle, ShopId) values (:Id, :Code, "
                "'别家', 0, 1)",
                {{"Id", TRecordSet::NextKey("house")}, {"Code", code}});
        };
        std::function<void()> whileShown;
        TUiSeam seam;
        seam.editor = [&](EditorKind) {
            auto ed = std::make_unique<TScriptedEditor>(fill, whileShown);
            shown = ed.get();
            return ed;
        };
        UiSeam::Install(std::move(seam));
        if (edit) {
            QVERIFY(houses.AddClick());
            fill = {{"Code", typedCode}};
        } else if (typed) {
            fill.insert("Code", typedCode);
        }
        const int before = count("select count(*) from house");
        const QString storedBefore = edit ? houses.CodeFld->AsString() : QString();
        // The other workstation saves while the editor is open.
        QString offered;
        whileShown = [&] {
            offered = shown->Offered("Code").toString();
            if (takenMeanwhile)
                takeCode(offered);
        };
        const bool ok = edit ? houses.EditClick() : houses.AddClick();
        QCOMPARE(ok, saved);
        const QString refusal = QStringLiteral("编号 %1 已被使用,请重新输入.").arg(typedCode);
        QCOMPARE(Messages::lastText().contains(refusal), !saved);
        QSqlQuery q = Database().Select("select Code, count(*) from house group by Code having count(*) > 1");
        QVERIFY2(!q.next(), "a code is stored twice");
        q.finish();
        const int added = (takenMeanwhile ? 1 : 0) + (saved && !edit ? 1 : 0);
        QCOMPARE(count("select count(*) from house"), before + added);
        if (!saved && !edit)
            return;
        const QString code = houses.CodeFld->AsString();
        QCOMPARE(count("select count(*) from house where Id=:Id and Code=:Code",
                       {{"Id", houses.IdFld->AsInteger()}, {"Code", code}}),
                 1);
        QVERIFY(!offered.isEmpty());
        if (!saved)
            QCOMPARE(code, storedBefore);
        else if (typed || !takenMeanwhile)
            QCOMPARE(code, offered);
        else
            QVERIFY(code != offered && !code.isEmpty());
    }

    // The database goes away while an edit is open (the server stops, or the
    // file vanishes): the save fails with its message, the editor comes back
    // with everything typed, and once the database is back the same edit is
    // stored with its change-log entry.
    void databaseLostMidEditKeepsTheEdit()
    {
        Messages::clearShown();
        TestUsers::loginAs(QStringLiteral("sa"));
        THouseMgr houses;
        QVariantMap fill{{"HouseName", QStringLiteral("断线花园")}, {"Seat", QStringLiteral("2栋")}, {"Floor", 5}};
        std::function<void()> whileShown;
        int accepted = 1;
        TUiSeam seam;
        seam.editor = [&](EditorKind) { return std::make_unique<TScriptedEditor>(fill, whileShown, accepted); };
        UiSeam::Install(std::move(seam));
        QVERIFY(houses.AddClick());
        const int id = houses.IdFld->AsInteger();
        const QString note = QStringLiteral("断线后仍保存的备注");
        fill = {{"Note", note}};
        accepted = 2;
        // Counted here: the editor is gone once the command ends.
        int showings = 0;
        whileShown = [&] { TestDb::SetReachable(++showings > 1); };
        QVERIFY(houses.EditClick());
        QCOMPARE(showings, 2);
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains(QStringLiteral("连接失败")), qPrintable(Messages::lastText()));
        QCOMPARE(VarToStr(Database().SelectValue("select [Note] from house where Id=:Id", {{"Id", id}})), note);
        QCOMPARE(count("select count(*) from housechanges where HouseId=:Id", {{"Id", id}}), 1);
        QCOMPARE(houses.NoteFld->AsString(), note);
    }

    // Another workstation holds the house longer than the time-out: the save
    // says so and the editor comes back with everything typed; once the lock
    // is gone the same edit is stored.
    void lockHeldPastTheTimeOutKeepsTheEdit()
    {
        Messages::clearShown();
        TestUsers::loginAs(QStringLiteral("sa"));
        const QString conn = TestDb::CurrentConnectionString();
        TDatabase::SetBusyTimeout(300);
        Database().Close();
        QVERIFY(Database().TryConnect(conn, nullptr));
        auto restore = qScopeGuard([&] {
            TDatabase::SetBusyTimeout(10000);
            Database().Close();
            Database().TryConnect(conn, nullptr);
        });
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), conn});
        QVERIFY(holder.waitForReadyRead(30000));
        THouseMgr houses;
        houses.OpenById(1);
        const QString note = QStringLiteral("等锁之后的备注");
        // Counted here: the editor is gone once the command ends.
        int showings = 0;
        TUiSeam seam;
        seam.editor = [&](EditorKind) {
            auto ed = std::make_unique<TScriptedEditor>(
                QVariantMap{{"Note", note}},
                [&] {
                    if (++showings == 2) {
                        holder.write("\n");
                        QVERIFY(holder.waitForFinished(30000));
                    }
                },
                2);
            return ed;
        };
        UiSeam::Install(std::move(seam));
        QVERIFY(houses.EditClick());
        QCOMPARE(showings, 2);
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY2(Messages::lastText().contains(DbFaultText(DbFault::Locked)), qPrintable(Messages::lastText()));
        QCOMPARE(VarToStr(Database().SelectValue("select [Note] from house where Id=1")), note);
        QCOMPARE(count("select count(*) from housechanges where HouseId=1"), 1);
    }

    // Eight workstations register and edit houses at once: every save goes
    // through, every code once, nothing lost.
    void concurrentWriters_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("codes numbered at save") << false;
        QTest::newRow("codes offered in the editor") << true;
    }
    void concurrentWriters()
    {
        QFETCH(bool, offered);
        TKeyValue::SetValue(Keys::FullAutoCode.Id, !offered);
        constexpr int kWriters = 8;
        constexpr int kSaves = 150;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int w = 0; w < kWriters; ++w)
            writers.push_back(startWriter(QStringLiteral("w%1").arg(w), kSaves, false));
        Acks acks;
        for (auto& p : writers) {
            QVERIFY(p->waitForFinished(300000));
            QCOMPARE(p->exitCode(), 0);
            readAcks(p->readAllStandardOutput(), acks);
        }
        QSqlQuery q = Database().Select("select Code, count(*) from house group by Code having count(*) > 1");
        int duplicates = 0;
        while (q.next())
            duplicates += VarToInt(q.value(1)) - 1;
        q.finish();
        const int lost = lostSaves(acks);
        qInfo().noquote() << QStringLiteral(
                                 "%1, %8: %2 writers x %3 saves: %4 acknowledged, %5 refused, %6 duplicate "
                                 "codes, %7 lost")
                                 .arg(engine())
                                 .arg(kWriters)
                                 .arg(kSaves)
                                 .arg(acks.saves())
                                 .arg(acks.refused.size())
                                 .arg(duplicates)
                                 .arg(lost)
                                 .arg(QString::fromLatin1(QTest::currentDataTag()));
        if (!acks.refused.isEmpty())
            qInfo().noquote() << "first refusal:" << acks.refused.first();
        QCOMPARE(acks.refused.size(), 0);
        QCOMPARE(duplicates, 0);
        QCOMPARE(lost, 0);
        QCOMPARE(acks.saves(), kWriters * kSaves);
    }

    // A writer killed with SIGKILL at random points: after each kill the
    // database is sound and every acknowledged save is whole.
    void killedWriter()
    {
        constexpr int kRounds = 20;
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        int acknowledged = 0, lost = 0, sound = 0, indexes = 0;
        const bool server = TestDb::Current() == Engine::PostgreSQL;
        if (server)
            Database().ExecuteDirect("create extension if not exists amcheck");
        for (int round = 0; round < kRounds; ++round) {
            auto p = startWriter(QStringLiteral("k%1").arg(round), 0, true);
            QVERIFY(p->waitForStarted());
            // Killed once it is saving, a random time into its work.
            QVERIFY(p->waitForReadyRead(60000));
            QTest::qWait(int(random.bounded(20, 400)));
            p->kill();
            QVERIFY(p->waitForFinished(30000));
            Acks acks;
            readAcks(p->readAllStandardOutput(), acks);
            QCOMPARE(acks.refused, QStringList());
            acknowledged += acks.saves() + int(acks.visits.size());
            QString integrity;
            if (TestDb::Current() == Engine::SQLite)
                integrity = VarToStr(Database().SelectValue("pragma integrity_check"));
            else if (serverSessionEnded() && (indexes = amcheckedIndexes()) > 0)
                integrity = QStringLiteral("ok");
            if (integrity == QLatin1String("ok"))
                ++sound;
            lost += lostSaves(acks);
        }
        qInfo().noquote() << QStringLiteral(
                                 "%1: %2 kill -9 rounds (seed %3): integrity ok %4 of %2, %5 acknowledged "
                                 "saves, %6 lost")
                                 .arg(engine())
                                 .arg(kRounds)
                                 .arg(seed)
                                 .arg(sound)
                                 .arg(acknowledged)
                                 .arg(lost);
        if (server)
            qInfo().noquote() << QStringLiteral(
                                     "%1: amcheck after each round: %2 indexes and every table's heap, page "
                                     "checksums %3")
                                     .arg(engine())
                                     .arg(indexes)
                                     .arg(VarToStr(Database().SelectValue("select current_setting('data_checksums')")));
        QCOMPARE(sound, kRounds);
        QCOMPARE(lost, 0);
        QVERIFY(acknowledged > 0);
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && (qstrcmp(argv[1], "--writer") == 0 || qstrcmp(argv[1], "--hold") == 0))
        return writerMain(argc, argv);
    QCoreApplication app(argc, argv);
    TestReliability tc;
    return TestDb::RunOnEngines(&tc, argc, argv, TestDb::Delivered);
}

#include "tst_reliability.moc"
