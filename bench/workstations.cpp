/*
 * Measures how long a clerk's actions take as more simulated workstations work on one PostgreSQL
 * server at once. The Master creates and fills a database of its own, starts a round of child
 * processes and drops the database at the end; a Child is one such process, which drives the house
 * and client managers through a scripted editor. The two sides talk in lines over stdin and
 * stdout: the child writes "ready", waits for "go", works, writes its report lines and "done",
 * then keeps its connection until the next line arrives. The Master adds the reports up into a
 * Round, and FormatTable compares the rounds with the single workstation that came first. The
 * children's managers, messages and editor seam hang on state global to a process, which is why a
 * workstation is a process and not an object.
 */
#include "bench/workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <sys/resource.h>
#include <unistd.h>

#include "bench/generator.h"
#include "core/configer.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "data/clientset.h"
#include "data/liverows.h"
#include "operations/clientmgr.h"
#include "operations/editor.h"
#include "operations/housemgr.h"
#include "operations/uiseam.h"
#include "users/operator.h"

namespace Workstations {
namespace {

// The share of each action in the clerk's mix, in percent (Action order).
constexpr int kShares[kActionCount] = {40, 30, 15, 10, 5};

// Host and port are joined by a comma. An empty port becomes 5432, PostgreSQL's default, so host
// "db" alone gives "db,5432".
QString server(const Config& c)
{
    return c.pgHost + QLatin1Char(',') + (c.pgPort.isEmpty() ? QStringLiteral("5432") : c.pgPort);
}

// Logs in with an empty password and turns a failed connection into an AgencyError, which
// Master::Run adds to its errors and RunChild prints before it returns 1.
void connectTo(TDatabase& db, const QString& server, const QString& name, const QString& user)
{
    QString error;
    if (!db.TryConnect(TConfiger::ServerConnectionString(server, name, user, QString()), &error))
        throw AgencyError(error);
}

// An editor that a workstation fills as its clerk would and confirms at
// once. A second showing means the manager refused what was entered (it
// shows the editor again after its message): that is cancelled and counted.
class TSimEditor : public IEditor {
public:
    // The counter belongs to the caller and is written through the pointer, so it has to outlive
    // the editor. Here it is the Child's m_refusals.
    explicit TSimEditor(std::function<void(IEditor&)> fill, int* refusals)
        : m_fill(std::move(fill)), m_refusals(refusals)
    {
    }
    void SetCaption(const QString&) override {}
    bool Execute() override
    {
        // The count is kept per editor object, so the fill runs at the first showing and not
        // again. What was Set before that showing is there for the fill to read, as the raised
        // Fund in EditHouse needs.
        if (++m_shown > 1) {
            ++*m_refusals;
            return false;
        }
        if (m_fill)
            m_fill(*this);
        return true;
    }
    QVariant Get(const QString& property) const override { return m_values.value(property); }
    void Set(const QString& property, const QVariant& value) override
    {
        // Setting a property ends its being withheld, so IsWithheld turns false once there is a
        // real value.
        m_values.insert(property, value);
        m_withheld.remove(property);
    }
    // The function that would supply the value is dropped and not called: Get keeps answering from
    // m_values, with an invalid QVariant if nothing was set.
    void Withhold(const QString& property, std::function<QString()>) override { m_withheld.insert(property); }
    bool IsWithheld(const QString& property) const override { return m_withheld.contains(property); }

private:
    std::function<void(IEditor&)> m_fill;
    int* m_refusals;
    int m_shown = 0;
    QHash<QString, QVariant> m_values;
    QSet<QString> m_withheld;
};

// CPU time of each process of the server, in seconds, by process id: its
// backends are the postmaster's children and all run as "postgres".
QHash<int, double> serverCpuSeconds()
{
    // The stat file counts CPU time in clock ticks; this is the number of ticks in a second, by
    // which they are divided below.
    const long ticks = sysconf(_SC_CLK_TCK);
    QHash<int, double> byPid;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        // /proc also holds directories that are not processes, such as "sys"; those whose name is
        // not a number are skipped.
        const int id = pid.toInt(&numeric);
        if (!numeric)
            continue;
        QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is then left out of the reading.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = f.readAll();
        // The process name stands in parentheses and may itself contain spaces or parentheses, so
        // the line is cut at the last ')' and not split from its start.
        const int open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open || line.mid(open + 1, close - open - 1) != "postgres")
            continue;
        // Fields after the name: state is the 3rd field, utime the 14th, stime the 15th.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        // rest begins at the 3rd field, so the 14th and 15th are rest[11] and rest[12]. With 250
        // and 50 ticks at 100 a second the process has used 3 seconds.
        if (rest.size() > 12)
            byPid.insert(id, double(rest[11].toLongLong() + rest[12].toLongLong()) / double(ticks));
    }
    return byPid;
}

// What the server's processes spent between two readings; a process that
// ended meanwhile is not counted, one that started counts whole.
double serverCpuBetween(const QHash<int, double>& before, const QHash<int, double>& after)
{
    // With {10: 5.0} before and {10: 7.0, 11: 1.0} after, the total is 2 + 1 = 3 seconds.
    double total = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        total += it.value() - before.value(it.key(), 0);
    return total;
}

// One workstation process. Run goes through it in a fixed order: connect, log in, install the
// editor seam, open the lists, listen, warm up, report "ready", and then work until the time or
// the number of actions is used up.
class Child {
public:
    Child(QHash<QString, QString> a) : m_args(std::move(a)) {}

    int Run()
    {
        // Nobody sits at this process to read a message; attempt looks up what was shown through
        // Messages::shown() and reports it as the action's error.
        Messages::setScripted(true);
        Messages::setDefaultAnswer(true);
        connectTo(Database(), m_args.value("server"), m_args.value("db"), m_args.value("user"));
        TOperator op;
        if (!op.Load(m_args.value("login")))
            throw AgencyError(QStringLiteral("no operator %1").arg(m_args.value("login")));
        SetCurrentOperator(op, 1);
        m_login = op.LoginId;
        // Rounds reuse the operators: names of new records carry the process too.
        m_tag = QStringLiteral("%1-%2").arg(m_login).arg(QCoreApplication::applicationPid());
        // The master passes its own seed plus the workstation's number, so the workstations of a
        // round start from different seeds, while a repeated run gives workstation 3 the same seed
        // again.
        m_rng.seed(m_args.value("seed").toUInt());
        TUiSeam seam;
        // The editor copies m_fill when it is created, so run has to set m_fill before it calls a
        // manager's click method. The kind of editor is ignored, as the fill already knows which
        // properties to set.
        seam.editor = [this](EditorKind) { return std::make_unique<TSimEditor>(m_fill, &m_refusals); };
        UiSeam::Install(std::move(seam));

        THouseMgr houses;
        TClientMgr clients;
        search(houses);  // the list a clerk has open when the day starts
        // The other workstations' writes reach the open lists as in the
        // program: those heard while thinking are taken in together.
        TChangeListener listener(Database());
        // The handler only collects. The lists are changed in takeIn, between two actions, so a
        // change does not move the rows under an action that has just chosen a record.
        QList<TRowChange> heard;
        QObject::connect(&listener, &TChangeListener::changed, [&](const TRowChange& change) { heard << change; });
        auto takeIn = [&] {
            QList<TRowChange> forHouses, forVisits;
            for (const TRowChange& change : std::as_const(heard)) {
                if (change.Table == houses.TableName())
                    forHouses << change;
                else if (change.Table == QLatin1String("housevisits"))
                    forVisits << change;
            }
            m_applied += int(heard.size());
            // Emptied before the changes are applied, so that a batch that fails is not tried
            // again after the next pause.
            heard.clear();
            try {
                ApplyRowChanges(houses, forHouses);
                ApplyRowChanges(*houses.Visits, forVisits);
            } catch (const AgencyError& e) {
                // The error is kept instead of thrown, so that the round goes on; it is written
                // out with the report at the end.
                m_liveErrors << e.message();
            }
        };
        // Only the value "0" turns listening off; a missing argument counts as on. Without a
        // started listener the later calls of takeIn find nothing to apply.
        if (m_args.value("listen") != QLatin1String("0") && !listener.Start())
            throw AgencyError(QStringLiteral("the workstation cannot listen for changes"));

        // A clerk's program has been at work a while: each kind of action once
        // before the round, so that the round does not time the first preparing
        // of each statement and a fresh server process (a start-up cost, not
        // the load's). An error here counts as the action's error.
        QStringList warmErrors;
        // Register stands here twice because run picks a house or a client by whether its serial
        // is odd. The five actions get the serials 1 to 5, so the first Register has 4 and adds a
        // client, the second has 5 and adds a house. Search is missing because the list was
        // already searched above.
        for (Action a : {Action::Details, Action::AddVisit, Action::EditHouse, Action::Register, Action::Register})
            if (const QString error = attempt(a, houses, clients); !error.isEmpty())
                warmErrors << QStringLiteral("A %1 0 %2")
                                  .arg(int(a))
                                  .arg(QString::fromLatin1(
                                      QStringLiteral("warm-up: %1").arg(error).simplified().toUtf8().toBase64()));

        QTextStream out(stdout);
        QTextStream in(stdin);
        // Qt::endl also flushes. Without that the word could stay in the buffer while the master
        // waits for it and this process waits for "go".
        out << "ready" << Qt::endl;
        // Blocks until the master writes "go", which it does once all workstations of the round
        // are ready, so that they begin together.
        in.readLine();
        // The CPU time used so far, user and system, covers start-up and warm-up. It is subtracted
        // at the end so that the report holds the round's share alone.
        rusage start{};
        getrusage(RUSAGE_SELF, &start);
        m_cpuAtStart = double(start.ru_utime.tv_sec + start.ru_stime.tv_sec) +
                       double(start.ru_utime.tv_usec + start.ru_stime.tv_usec) / 1e6;

        const int seconds = m_args.value("seconds").toInt();
        const int maxActions = m_args.value("actions").toInt();
        const int think = m_args.value("think").toInt();
        // The rate is the inverse of the mean, so think=50 gives pauses of 50 ms on average before
        // they are capped at 150. With think=0 nothing is drawn, and 1.0 merely keeps the rate
        // valid.
        std::exponential_distribution<double> thinking(think > 0 ? 1.0 / think : 1.0);
        QElapsedTimer clock;
        clock.start();
        QStringList lines = warmErrors;
        // Both limits are tested before an action starts. One begun in time runs to its end, so a
        // round can last somewhat longer than its seconds; the T line reports the real length.
        for (int n = 0; n < maxActions && clock.elapsed() < seconds * 1000LL; ++n) {
            const Action a = pick();
            QElapsedTimer t;
            t.start();
            const QString error = attempt(a, houses, clients);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            // A report line is "A", the action's number, its milliseconds and its error. The error
            // is in Base64 because the master splits lines at spaces; an empty one leaves an empty
            // fourth field, which decodes to no error.
            lines << QStringLiteral("A %1 %2 %3")
                         .arg(int(a))
                         .arg(ms, 0, 'f', 3)
                         .arg(QString::fromLatin1(error.simplified().toUtf8().toBase64()));
            // Thinking past the end of the round would only stretch it.
            const double pause = think > 0 ? std::min(3.0 * think, thinking(m_rng)) : 0;
            // In a round of 3 seconds, a pause of 150 ms drawn at 2,900 ms would end at 3,050, so
            // the work stops here.
            if (clock.elapsed() + qint64(pause) >= seconds * 1000LL)
                break;
            // Thinking, the program takes in what the others changed.
            QEventLoop idle;
            // The pause is spent in an event loop and not in a sleep, so that the listener can
            // deliver what it hears. A pause of 0 still enters the loop until the timer fires.
            QTimer::singleShot(int(pause), &idle, &QEventLoop::quit);
            idle.exec();
            takeIn();
        }
        // A failed update of the open lists belongs to no timed action; it is booked under Search
        // with a time of 0 so that the master counts it as an error.
        for (const QString& e : std::as_const(m_liveErrors))
            lines << QStringLiteral("A %1 0 %2")
                         .arg(int(Action::Search))
                         .arg(QString::fromLatin1(
                             QStringLiteral("live list: %1").arg(e).simplified().toUtf8().toBase64()));
        lines << QStringLiteral("L %1").arg(m_applied);
        rusage use{};
        getrusage(RUSAGE_SELF, &use);
        const double cpu = double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                           double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
        // The round's length in milliseconds and the CPU seconds used in it, for example "T 3012
        // 0.412".
        lines << QStringLiteral("T %1 %2").arg(clock.elapsed()).arg(cpu - m_cpuAtStart, 0, 'f', 3);
        // The report is held back until the clock has been read, so that writing it takes no part
        // in the timed work.
        for (const QString& l : lines)
            out << l << '\n';
        out << "done" << Qt::endl;
        in.readLine();  // the server's figures are read while the connection stands
        Database().Close();
        return 0;
    }

private:
    // Runs one action; the error a clerk would see, or empty.
    QString attempt(Action a, THouseMgr& houses, TClientMgr& clients)
    {
        // Messages and refusals pile up over the process's life. Clearing the one and remembering
        // the count of the other ties what is found below to this action.
        Messages::clearShown();
        const int refusalsBefore = m_refusals;
        QString error;
        try {
            run(a, houses, clients);
        } catch (const AgencyError& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        // A manager may report trouble by a message and return normally. Any message shown counts
        // as the action's error, and the first one gives the text.
        if (error.isEmpty() && !Messages::shown().isEmpty())
            error = Messages::shown().constFirst().text.trimmed();
        // Reached with a changed count when an editor was shown a second time though neither an
        // exception nor a message explains it.
        if (error.isEmpty() && m_refusals != refusalsBefore)
            error = QStringLiteral("refused");
        return error;
    }

    // Draws the next action, evenly or by the shares in kShares. A draw of 72 passes the first
    // share (72 - 40 = 32) and the second (32 - 30 = 2) and falls into the third, since 2 < 15.
    Action pick()
    {
        if (m_args.value("mix") == QLatin1String("even"))
            return Action(std::uniform_int_distribution<int>(0, kActionCount - 1)(m_rng));
        int r = std::uniform_int_distribution<int>(0, 99)(m_rng);
        for (int i = 0; i < kActionCount; ++i) {
            if (r < kShares[i])
                return Action(i);
            r -= kShares[i];
        }
        // Not reached while the shares add up to 100; if they add up to less, the remainder goes
        // to Search.
        return Action::Search;
    }
    // Both ends are included, and lo must not exceed hi. Callers that pass RecordCount() - 1
    // therefore need a list with at least one row, which run sees to.
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    // A number nobody registered before: the duplicate check would ask otherwise.
    static QString phone(const QString& prefix, int serial)
    {
        // Four digits of the process and four of its serial: a busy single
        // workstation passes serial 1,000, where the process's 1,000 clashed
        // with the next process's numbers.
        const qint64 n = (QCoreApplication::applicationPid() % 10000) * 10000LL + serial % 10000;
        // The number is padded to eight digits, eleven with the prefix: process 12345 and serial 7
        // give 2345 and 0007, so "138" becomes 13823450007.
        return prefix + QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    }

    // Searches houses for sale with a random number of rooms and an area window 20 wide, such as
    // 87 to 107. The rows it finds are those from which the later actions pick their house.
    void search(THouseMgr& houses)
    {
        THouseCriteria c;
        c.DealType = QStringLiteral("出售");
        c.Room = between(1, 4);
        c.AreaFrom = between(50, 130);
        c.AreaTo = c.AreaFrom + 20;
        houses.Find(c);
    }

    // Performs one action on the open list. Errors leave as exceptions, messages or refusals,
    // which attempt gathers into one text.
    void run(Action a, THouseMgr& houses, TClientMgr& clients)
    {
        TDataSet* list = houses.DataSet();
        // These actions pick a row of the list, which an empty one cannot offer: between(0, -1)
        // would have no valid range. They become a search, which may fill the list again.
        if (a != Action::Search && a != Action::Register && list->IsEmpty())
            a = Action::Search;
        // Rises with every action, whatever its kind, so names, notes and telephone numbers built
        // from it do not repeat within a process before the number wraps.
        const int serial = ++m_serial;
        switch (a) {
        case Action::Search:
            search(houses);
            break;
        case Action::Details:
            list->SetRecNo(between(0, list->RecordCount() - 1));
            houses.LoadDetails();
            // The house's Fund counts in ten thousands and is multiplied out for the match, so 120
            // is passed as 1,200,000. The rent is passed as it stands.
            clients.MatchForHouse(houses.RoomFld->AsInteger(), houses.BuildAreaFld->AsFloat(),
                                  houses.FundFld->AsFloat() * 10000, houses.RentFundFld->AsFloat());
            break;
        case Action::AddVisit:
            list->SetRecNo(between(0, list->RecordCount() - 1));
            // The visits are opened for the chosen house first, since VisitAddClick works on the
            // house and visits that are current at that moment.
            houses.Visits->OpenByOwner(houses.IdFld->AsInteger());
            m_fill = [this, serial](IEditor& ed) {
                ed.Set("VisDate", QDateTime::currentDateTime());
                ed.Set("VizType", QStringLiteral("电话"));
                ed.Set("Handman", m_login);
                ed.Set("Details", QStringLiteral("业主说价格可谈 %1").arg(serial));
            };
            houses.VisitAddClick();
            break;
        case Action::EditHouse:
            list->SetRecNo(between(0, list->RecordCount() - 1));
            // The serial in the note and the price raised by 1 make each edit differ from what the
            // row held before. The price is read from the editor, so repeated edits of one house
            // add up.
            m_fill = [this, serial](IEditor& ed) {
                ed.Set("Note", QStringLiteral("%1 第%2次回访后调价").arg(m_login).arg(serial));
                ed.Set("Fund", ed.Get("Fund").toDouble() + 1);
            };
            houses.EditClick();
            break;
        case Action::Register:
            // Odd serials register a house and even ones a client, so both kinds come up as the
            // serial rises.
            if (serial % 2) {
                m_fill = [this, serial](IEditor& ed) {
                    ed.Set("City", QStringLiteral("成都"));
                    ed.Set("District", QStringLiteral("锦江区"));
                    // The workstation's tag and the serial keep the house name new, so the check
                    // for duplicate addresses finds no earlier house of this run.
                    ed.Set("HouseName", QStringLiteral("模拟花园%1-%2").arg(m_tag).arg(serial));
                    ed.Set("Seat", QStringLiteral("%1栋").arg(serial % 30 + 1));
                    ed.Set("Floor", serial % 30 + 1);
                    ed.Set("Room", 3);
                    ed.Set("BuildArea", 88.5);
                    ed.Set("DealType", QStringLiteral("出售"));
                    ed.Set("Fund", 120.0);
                    // Agrees with the two values above: 1,200,000 over an area of 88.5 is about
                    // 13,559.
                    ed.Set("Price", 13559.0);
                    ed.Set("LinkTel", phone(QStringLiteral("138"), serial));
                };
                houses.AddClick();
            } else {
                m_fill = [this, serial](IEditor& ed) {
                    ed.Set("Linkman", QStringLiteral("客户%1-%2").arg(m_tag).arg(serial));
                    ed.Set("LinkTel", phone(QStringLiteral("139"), serial));
                    ed.Set("DealType", QStringLiteral("求购"));
                    ed.Set("Room1", 2);
                    ed.Set("Room2", 3);
                    ed.Set("Area1", 70.0);
                    ed.Set("Area2", 110.0);
                    ed.Set("Fund1", 80.0);
                    ed.Set("Fund2", 150.0);
                    ed.Set("District", QStringLiteral("锦江区"));
                };
                clients.AddClick();
            }
            break;
        }
        // An exception skips this line, which does no harm: the cases that open an editor set
        // their own fill first.
        m_fill = {};
    }

    QHash<QString, QString> m_args;
    QString m_login, m_tag;
    std::mt19937 m_rng;
    std::function<void(IEditor&)> m_fill;
    // Only rises; attempt compares it before and after an action instead of resetting it.
    int m_refusals = 0;
    int m_serial = 0;
    double m_cpuAtStart = 0;
    int m_applied = 0;
    QStringList m_liveErrors;
};

struct Sample {
    int action;
    double ms;
    QString error;
};

// Runs the benchmark from the parent's side. It works through the rounds one after the other on
// one database, so a later round finds the records that the earlier ones added.
class Master {
public:
    explicit Master(const Config& c) : m_c(c) {}

    Result Run()
    {
        Result r;
        // The process id keeps two benchmarks on one server apart. Ids come round again, so a
        // database left over under the same name is dropped first.
        const QString name = QStringLiteral("agency_ws_%1").arg(QCoreApplication::applicationPid());
        try {
            admin(QStringLiteral("drop database if exists %1").arg(name));
            admin(QStringLiteral("create database %1").arg(name));
            // Set once the database exists; if creating it fails, the name stays empty and the
            // clean-up below has nothing to drop.
            m_db = name;
            prepare();
            for (int n : m_c.rounds) {
                r.rounds << round(n, false);
                // The paced round follows the first round of one workstation and runs once, even
                // if 1 is listed again. Rounds of {1, 3} run as 1, paced 1, 3.
                if (n == 1 && m_c.pacedSeconds > 0 && r.paced.isEmpty())
                    r.paced << round(1, true);
            }
        } catch (const AgencyError& e) {
            // An error ends the remaining rounds, but those already finished stay in the result
            // and are still printed.
            r.errors << e.message();
        }
        // PostgreSQL refuses to drop a database that still has connections, and prepare may have
        // thrown before closing this one.
        Database().Close();
        if (!m_db.isEmpty()) {
            try {
                admin(QStringLiteral("drop database if exists %1").arg(m_db));
            } catch (const AgencyError&) {
                // left to die with the throwaway cluster
            }
        }
        return r;
    }

private:
    void say(const QString& s) const
    {
        if (m_c.log)
            m_c.log(s);
    }
    // Works from the "postgres" database, because PostgreSQL cannot drop the database a session is
    // connected to.
    void admin(const QString& sql)
    {
        TDatabase a;
        connectTo(a, server(m_c), QStringLiteral("postgres"), m_c.pgUser);
        a.ExecuteDirect(sql);
    }

    // Fills the database and creates the logins the children use. Config's rounds must hold at
    // least one entry, as the largest of them decides how many operators are made.
    void prepare()
    {
        connectTo(Database(), server(m_c), m_db, m_c.pgUser);
        say(QStringLiteral("filling %1 houses, %2 clients").arg(m_c.houses).arg(m_c.clients));
        BenchGenerator::Fill(Database(),
                             BenchGenerator::Sizes::Totals(m_c.houses, m_c.clients, m_c.visits, m_c.deals, m_c.changes),
                             m_c.seed);
        // One operator per workstation, with the administrator's rights and
        // a login to the head shop.
        const int most = *std::max_element(m_c.rounds.begin(), m_c.rounds.end());
        TTransaction tx;
        for (int i = 1; i <= most; ++i) {
            // Copies the Rights of 'sa' into the new row. If that operator did not exist, the
            // select would yield no row and the children would find no operator to load.
            Database().Execute(
                QStringLiteral("insert into operator(LoginId, [Password], Name, Contact, [Note], Rights) "
                               "select :LoginId, '', :Name, '', '', Rights from operator where LoginId='sa'"),
                {{"LoginId", login(i)}, {"Name", QStringLiteral("工作站%1").arg(i)}});
        }
        // The generated history may hold two houses at one address, which a live
        // agency's duplicate check would never have let in and which makes it
        // refuse an edit of either: such door numbers get the house's Id.
        Database().ExecuteDirect(
            QStringLiteral("update house set DoorNo = substr(coalesce(DoorNo, ''), 1, 22) || '#' || cast(Id as "
                           "varchar(12)) where Id in "
                           "(select Id from (select Id, count(*) over (partition by HouseName, Seat, Floor, FloorB, "
                           "coalesce(DoorNo, '')) as n from house) as d where n > 1)"));
        // Committed before the vacuum, which PostgreSQL does not allow inside a transaction block.
        tx.commit();
        // Settled before the first round, so that no vacuum of the fill runs
        // during one, nor the checkpoint its writes would start (it spreads
        // its disk writes over a minute or more, and the rounds' commits wait
        // behind them).
        Database().ExecuteDirect(QStringLiteral("vacuum analyze"));
        Database().ExecuteDirect(QStringLiteral("checkpoint"));
        Database().Close();
    }
    // Pads the number to three digits, so 7 gives "ws007". Both prepare and round use it, which
    // makes a child's login match an operator that exists.
    static QString login(int i) { return QStringLiteral("ws%1").arg(i, 3, 10, QLatin1Char('0')); }

    // Runs n workstations side by side and sums up their reports. The paced round differs by its
    // length, by thinking even though it is alone, and by drawing the actions evenly.
    Round round(int n, bool paced)
    {
        say(paced ? QStringLiteral("one workstation at the clerk's pace")
                  : QStringLiteral("round of %1 workstations").arg(n));
        // Has to be set before waitForLine is called, which derives its time limit from it.
        m_seconds = paced ? m_c.pacedSeconds : m_c.seconds;
        const bool thinks = paced || n > 1;
        std::vector<std::unique_ptr<QProcess>> procs;
        for (int i = 1; i <= n; ++i) {
            auto p = std::make_unique<QProcess>();
            // Standard output carries the protocol alone; a child's error text goes straight to
            // this process's own stderr.
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            // Apart from "--child" the arguments are key=value pairs, which RunChild splits again.
            // A single workstation can draw the actions evenly so that the rare ones also get
            // enough samples for a yardstick.
            p->start(
                m_c.childProgram,
                {QStringLiteral("--child"), QStringLiteral("server=") + server(m_c), QStringLiteral("db=") + m_db,
                 QStringLiteral("user=") + m_c.pgUser, QStringLiteral("login=") + login(i),
                 QStringLiteral("seconds=%1").arg(m_seconds), QStringLiteral("actions=%1").arg(m_c.maxActions),
                 QStringLiteral("think=%1").arg(thinks ? m_c.thinkMs : 0),
                 QStringLiteral("mix=%1").arg(paced || (n == 1 && m_c.evenYardstick) ? "even" : "clerk"),
                 QStringLiteral("listen=%1").arg(m_c.listen ? 1 : 0), QStringLiteral("seed=%1").arg(m_c.seed + i)});
            procs.push_back(std::move(p));
        }
        waitForLine(procs, "ready");
        // Read after the last "ready" and before the first "go", so that connecting and warming up
        // stay out of the server's CPU figure.
        const QHash<int, double> cpu0 = serverCpuSeconds();
        QElapsedTimer wall;
        wall.start();
        for (auto& p : procs)
            p->write("go\n");
        QList<QByteArray> output = waitForLine(procs, "done");
        Round r;
        r.workstations = n;
        const double wallSeconds = double(wall.nsecsElapsed()) / 1e9;
        // CPU seconds over wall seconds give the cores in use: 6 seconds of CPU in a round of 3
        // are 2 cores. The second reading comes before "bye", because a backend that had ended
        // would be missing from it.
        r.serverCpu = serverCpuBetween(cpu0, serverCpuSeconds()) / wallSeconds;
        for (auto& p : procs) {
            p->write("bye\n");
            p->closeWriteChannel();
        }
        for (auto& p : procs) {
            if (!p->waitForFinished(60000) || p->exitCode() != 0)
                throw AgencyError(QStringLiteral("a workstation ended with code %1").arg(p->exitCode()));
        }
        QList<double> times[kActionCount];
        for (const QByteArray& text : output) {
            for (const QByteArray& line : text.split('\n')) {
                const QList<QByteArray> f = line.split(' ');
                if (f.size() == 2 && f[0] == "L")
                    r.liveChanges += f[1].toInt();
                // The workstations ran side by side, so the round lasts as long as the longest of
                // them, while their CPU times add up.
                if (f.size() == 3 && f[0] == "T") {
                    r.seconds = std::max(r.seconds, f[1].toDouble() / 1000);
                    r.workstationCpu += f[2].toDouble();
                }
                if (f.size() < 3 || f[0] != "A")
                    continue;
                const int a = f[1].toInt();
                if (a < 0 || a >= kActionCount)
                    continue;
                times[a] << f[2].toDouble();
                ActionFigures& fig = r.actions[a];
                ++fig.count;
                const QString error = f.size() > 3 ? QString::fromUtf8(QByteArray::fromBase64(f[3])) : QString();
                if (!error.isEmpty()) {
                    ++fig.errors;
                    // Five texts are enough to show what went wrong; the error count goes on
                    // regardless.
                    if (r.errorTexts.size() < 5)
                        r.errorTexts << ActionName(Action(a)) + QStringLiteral(": ") + error;
                }
            }
        }
        // Keeps the division below from dividing by zero if no workstation reported a length.
        r.seconds = std::max(r.seconds, 0.001);
        r.workstationCpu /= wallSeconds;
        for (int a = 0; a < kActionCount; ++a) {
            ActionFigures& fig = r.actions[a];
            // The rate is that of all workstations together: 30 actions in a round of 3 seconds
            // are 10 a second.
            fig.perSecond = fig.count / r.seconds;
            fig.p50 = Percentile(times[a], 0.50);
            fig.p95 = Percentile(times[a], 0.95);
            fig.p99 = Percentile(times[a], 0.99);
        }
        return r;
    }

    // Waits until every process has written that line; returns what each
    // wrote up to it.
    QList<QByteArray> waitForLine(std::vector<std::unique_ptr<QProcess>>& procs, const QByteArray& word)
    {
        QList<QByteArray> seen(int(procs.size()));
        std::vector<bool> got(procs.size(), false);
        QElapsedTimer t;
        t.start();
        // The round's length plus five minutes for starting, warming up and finishing: 303 seconds
        // for a round of 3.
        const qint64 limit = (qint64(m_seconds) + 300) * 1000;
        for (size_t left = procs.size(); left > 0;) {
            for (size_t i = 0; i < procs.size(); ++i) {
                if (got[i])
                    continue;
                QProcess& p = *procs[i];
                // Waits at most 5 ms for one process and then turns to the next, so a slow
                // workstation does not keep the others' output from being read.
                p.waitForReadyRead(5);
                seen[int(i)] += p.readAll();
                // Output may arrive in pieces, so the collected text is tested and not the last
                // piece. The word has to end the output, which holds because the child then waits
                // for its next line.
                if (seen[int(i)].endsWith(word + '\n')) {
                    got[i] = true;
                    // The word is looked for before the state, so a process that wrote it and then
                    // ended still counts as done.
                    --left;
                } else if (p.state() == QProcess::NotRunning) {
                    throw AgencyError(QStringLiteral("a workstation ended before \"%1\" (code %2)")
                                          .arg(QString::fromLatin1(word))
                                          .arg(p.exitCode()));
                }
            }
            if (t.elapsed() > limit)
                throw AgencyError(
                    QStringLiteral("the workstations did not say \"%1\" in time").arg(QString::fromLatin1(word)));
        }
        return seen;
    }

    // A reference, so the Config must outlive the Master, as it does in the free function Run.
    const Config& m_c;
    QString m_db;
    int m_seconds = 0;  // of the round going on
};

}  // namespace

QString ActionName(Action a)
{
    switch (a) {
    case Action::Search:
        return QStringLiteral("search the house list");
    case Action::Details:
        return QStringLiteral("house details and matches");
    case Action::AddVisit:
        return QStringLiteral("add a visit");
    case Action::EditHouse:
        return QStringLiteral("edit a house");
    case Action::Register:
        return QStringLiteral("register a house or client");
    }
    return {};
}

// A short configuration. Its rounds still begin with one workstation, which FormatTable needs as
// its yardstick, and end with a larger one to hold against it.
Config Small()
{
    Config c;
    c.rounds = {1, 3};
    c.seconds = 3;
    c.pacedSeconds = 2;
    c.thinkMs = 50;
    c.houses = 300;
    c.clients = 200;
    c.visits = 2000;
    c.deals = 100;
    c.changes = 300;
    return c;
}

// Adds the failures of the run itself to the failed actions of all rounds, the paced one included.
int Result::TotalErrors() const
{
    int n = int(errors.size());
    for (const QList<Round>* list : {&rounds, &paced})
        for (const Round& r : *list)
            for (const ActionFigures& a : r.actions)
                n += a.errors;
    return n;
}

// Takes the value at the nearest rank without interpolating. Of 4 values, q = 0.5 gives rank 2,
// the second smallest; of 10, q = 0.95 gives ceil(9.5) = 10, the largest. The clamp covers q = 0,
// and an empty list gives 0. The list is passed by value because it is sorted here.
double Percentile(QList<double> values, double q)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype rank = qsizetype(std::ceil(q * double(values.size())));
    return values[std::clamp<qsizetype>(rank - 1, 0, values.size() - 1)];
}

Result Run(const Config& config)
{
    return Master(config).Run();
}

QString FormatTable(const Result& result, const Config& config)
{
    QString s;
    QTextStream out(&s);
    // Arguments go to the placeholders by number and not by position, so %5 in the middle of the
    // text takes the last one.
    out << QStringLiteral(
               "workstations: %1 houses, mean think time %2 ms (the single workstation, the yardstick of "
               "p95/1 ws, works without one%5), %3 s a round, live lists %4; latencies in ms\n")
               .arg(config.houses)
               .arg(config.thinkMs)
               .arg(config.seconds)
               .arg(config.listen ? QStringLiteral("on") : QStringLiteral("off"))
               .arg(config.evenYardstick ? QStringLiteral(", every action equally often") : QString());
    // A negative width aligns to the left. The widths have to match those of the rows printed
    // below.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
               .arg(QStringLiteral("ws"), 4)
               .arg(QStringLiteral("action"), -28)
               .arg(QStringLiteral("actions"), 8)
               .arg(QStringLiteral("per s"), 8)
               .arg(QStringLiteral("p50"), 8)
               .arg(QStringLiteral("p95"), 8)
               .arg(QStringLiteral("p99"), 8)
               .arg(QStringLiteral("errors"), 7)
               .arg(QStringLiteral("p95/1 ws"), 9);
    // Without a first round of one workstation there is nothing to compare with: the ratios stay
    // "-" and only errors can miss a goal.
    const Round* single = result.rounds.isEmpty() || result.rounds.constFirst().workstations != 1
                              ? nullptr
                              : &result.rounds.constFirst();
    // The first round in which the search takes at least twice as long as on one workstation; 0
    // while there is none.
    int doubled = 0;
    bool goalsMet = true;
    // paced: the informative round, which no goal and no doubling concerns.
    auto print = [&](const Round& r, bool paced) {
        const QString ws = paced ? QStringLiteral("1*") : QString::number(r.workstations);
        for (int a = 0; a < kActionCount; ++a) {
            const ActionFigures& f = r.actions[a];
            QString ratio = QStringLiteral("-");
            if (single && single->actions[a].p95 > 0 && f.count > 0) {
                const double x = f.p95 / single->actions[a].p95;
                // Only the last configured size is held to the goal, and exactly 3 still meets it.
                // With a yardstick of 20 ms, 60 ms gives 3.00 and passes, while 70 ms gives "3.50
                // !".
                const bool miss = !paced && r.workstations == config.rounds.constLast() && x > 3;
                goalsMet = goalsMet && !miss;
                ratio = QString::number(x, 'f', 2) + (miss ? QStringLiteral(" !") : QString());
                if (!paced && a == int(Action::Search) && x >= 2 && doubled == 0)
                    doubled = r.workstations;
            }
            // Errors count against the goals in the paced round too, unlike its ratios.
            goalsMet = goalsMet && f.errors == 0;
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9\n")
                       .arg(ws, 4)
                       .arg(ActionName(Action(a)), -28)
                       .arg(f.count, 8)
                       .arg(f.perSecond, 8, 'f', 1)
                       .arg(f.p50, 8, 'f', 1)
                       .arg(f.p95, 8, 'f', 1)
                       .arg(f.p99, 8, 'f', 1)
                       .arg(f.errors, 7)
                       .arg(ratio, 9);
        }
        out << QStringLiteral(
                   "%1 server CPU %2 cores, workstations' CPU %3 cores, over %4 s; %5 changes of others "
                   "taken into open lists\n")
                   .arg(ws, 4)
                   .arg(r.serverCpu, 0, 'f', 2)
                   .arg(r.workstationCpu, 0, 'f', 2)
                   .arg(r.seconds, 0, 'f', 1)
                   .arg(r.liveChanges);
        for (const QString& e : r.errorTexts)
            out << QStringLiteral("     error: %1\n").arg(e);
    };
    for (qsizetype i = 0; i < result.rounds.size(); ++i) {
        print(result.rounds[i], false);
        // The paced round is printed right under the first one, in the order in which they were
        // run.
        if (i == 0)
            for (const Round& p : result.paced)
                print(p, true);
    }
    if (!result.paced.isEmpty())
        out << QStringLiteral(
                   "(1* one workstation at the clerk's pace, for the record: a think time of %1 ms on average, "
                   "every action equally often, %2 s)\n")
                   .arg(config.thinkMs)
                   .arg(config.pacedSeconds);
    for (const QString& e : result.errors)
        out << QStringLiteral("failed: %1\n").arg(e);
    if (doubled)
        out << QStringLiteral("The p95 of the search doubles against one workstation at %1 workstations.\n")
                   .arg(doubled);
    else if (!result.rounds.isEmpty())
        out << QStringLiteral("The p95 of the search does not double up to %1 workstations.\n")
                   .arg(result.rounds.constLast().workstations);
    out << (goalsMet && result.errors.isEmpty()
                ? QStringLiteral("Every goal is met (0 errors; p95 <= 3x one workstation at the last round).\n")
                : QStringLiteral("(! marks a ratio that misses its goal of 3; errors must be 0)\n"));
    return s;
}

// Entry of a workstation process. An argument is split at its first '=', so a value may contain
// another one; "--child" has none and is passed over.
int RunChild(const QStringList& args)
{
    QHash<QString, QString> a;
    for (const QString& arg : args) {
        const int eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0)
            a.insert(arg.left(eq), arg.mid(eq + 1));
    }
    try {
        return Child(a).Run();
    } catch (const AgencyError& e) {
        // Goes to stderr because the master reads stdout as the protocol. The code 1 then shows up
        // in the master's own error about a workstation that ended.
        QTextStream(stderr) << "workstation " << a.value("login") << ": " << e.message() << Qt::endl;
        return 1;
    }
}

}  // namespace Workstations
