/*
 * Carries out one command-line job from start to exit code. Run redirects message boxes into
 * g_lastMessage and calls runJob, which connects, logs in and then branches on the job's name to
 * back up, restore, export or check. Helpers report failure by throwing through fail, so the steps
 * after a failed one are skipped and Run turns the exception into the line on stderr. The
 * connection is the shared Database(), and the rights checks go by the current operator, so
 * connecting and logging in have to come before the job itself.
 */
#include "app/jobs.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "app/startup.h"
#include "core/configer.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/utils.h"
#include "data/clientset.h"
#include "data/dataexport.h"
#include "data/houseset.h"
#include "data/initialscolumns.h"
#include "data/schema.h"
#include "data/shopset.h"
#include "maintenance/backup.h"
#include "operations/eventmgr.h"
#include "users/confidential.h"
#include "users/operator.h"
#include "workspace/grids/gridexport.h"

namespace {
// What the program would have shown in a box; the last one explains a failure.
QString g_lastMessage;

bool recordMessage(MsgKind, const QString& text, const QString&)
{
    g_lastMessage = text;
    return false;  // nobody answers a box here
}

// Folds line breaks, tabs and runs of blanks into single spaces, so a box text such as
// "提示如下:\r\n..." still makes one line on stderr.
QString oneLine(const QString& text)
{
    QString s = text;
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s.simplified();
}

void print(FILE* stream, const QString& text)
{
    std::fputs((text + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Being noreturn, it lets loginShop end without a return value after its last call.
[[noreturn]] void fail(const QString& text)
{
    throw AgencyError(text);
}

void connect()
{
    const QString conn = TConfiger(Paths::CfgIniPath()).GetConnectionString();
    // This has to come before TryConnect, because the default database file may not exist yet. Its
    // error goes out through ShowInfo, so the text to throw is found in g_lastMessage.
    if (!Startup::EnsureDefaultDatabase(conn))
        fail(g_lastMessage);
    QString error;
    if (!Database().TryConnect(conn, &error))
        fail(QStringLiteral("连接时失败,提示如下: %1").arg(error));
    InitialsColumns::Ensure(Database());
}

// The shop of the last login when the operator may work there, else the
// first one that he may.
int loginShop(const TOperator& op)
{
    TShopSet& shops = SharedShopSet();
    shops.OpenAll();
    IniFile ini;
    if (QFileInfo::exists(Paths::CfgIniPath()))
        ini.load(Paths::CfgIniPath());
    // Without a cfg.ini the empty IniFile yields the default, shop 1.
    const int last = ini.readInteger(QStringLiteral("Login"), QStringLiteral("LastShopId"), 1);
    QList<int> ids;
    for (int r = 0; r < shops.DataSet()->RecordCount(); ++r)
        ids << VarToInt(shops.IdFld->ValueAt(r));
    // With shops 1, 2, 3 and a last shop of 3 the list becomes 3, 1, 2, 3. The repeat is harmless:
    // it is reached only if 3 was already refused. A last shop that no longer exists is not tried
    // at all.
    if (ids.contains(last))
        ids.prepend(last);
    for (const int id : ids)
        if (op.IsSystemUser() || HasShopRight(op.LoginId, id))
            return id;
    fail(QStringLiteral("用户不能登陆该分店."));
}

void login(const QString& user)
{
    if (user.isEmpty())
        fail(QStringLiteral("请用 --user 指定操作员, 密码放在环境变量 AGENCY_PASSWORD 中."));
    TOperator op;
    op.Load(user);
    const QString password = qEnvironmentVariable("AGENCY_PASSWORD");
    // An empty LoginId after Load and a wrong password give the same message, so the line does not
    // tell which of the two was wrong.
    if (op.LoginId.isEmpty() || !op.CheckPassword(password))
        fail(QStringLiteral("用户密码验证失败,不能登陆."));
    // loginShop runs before SetCurrentOperator is entered, so an operator without a shop fails
    // here with neither the current operator set nor a login logged.
    SetCurrentOperator(op, loginShop(op));
    EventCatalogue::LogLogin(true);
}

bool confirmRestore(bool yes)
{
    if (yes)
        return true;
    // The question goes to stderr so that stdout carries only the job's results.
    std::fputs(QStringLiteral("您确定要进行数据恢复操作吗? (y/N) ").toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    QTextStream in(stdin);
    // At end of input readLine gives a null string, which counts as no: an unattended restore
    // without the yes option is cancelled rather than left waiting.
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

void exportList(const TCommandLine::TJob& job)
{
    CurrentOperator().CheckRight(Right::Export);
    THouseSet houses;
    TClientSet clients;
    const bool isHouses = job.list == QLatin1String("houses");
    // The cast gives both branches the common base type, so the masking and the export below are
    // written once for either list.
    TRegisterSet& set = isHouses ? static_cast<TRegisterSet&>(houses) : clients;
    // Confidential columns read masked for an operator without their right.
    Confidential::Protect(set);
    if (isHouses)
        houses.Find(THouseCriteria{});
    else
        clients.Find(TClientCriteria{});
    TGridExportSource source;
    source.DataSet = set.DataSet();
    // Hidden fields are left out. Fields and Captions grow together, so the same index in both
    // means the same column.
    for (int i = 0; i < set.DataSet()->FieldCount(); ++i)
        if (TField* f = set.DataSet()->Field(i); f->Visible()) {
            source.Fields << f;
            source.Captions << f->DisplayLabel();
        }
    // The suffix decides the format regardless of case: "a.XLSX" becomes a workbook, "a.csv" CSV,
    // and anything else, "a.txt" or no suffix included, HTML.
    const QString suffix = QFileInfo(job.file).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        TGridExport::WriteXlsx(job.file, source);
    else
        TDataExport::Write(job.file, suffix == QLatin1String("csv") ? TDataExport::Csv : TDataExport::Html,
                           source.DataSet, source.Fields, source.Captions);
    print(stdout, QStringLiteral("已导出 %1 条记录到 %2").arg(set.DataSet()->RecordCount()).arg(job.file));
}

void check()
{
    QStringList problems;
    if (Database().engine() == Engine::SQLite) {
        const QString result = VarToStr(Database().SelectValue(QStringLiteral("pragma integrity_check")));
        if (result.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            problems << QStringLiteral("数据库文件已损坏: %1").arg(result);
    }
    const QStringList missing = Schema::MissingTables(Database());
    if (!missing.isEmpty())
        problems << QStringLiteral("缺少数据表: %1").arg(missing.join(QStringLiteral(", ")));
    // Stops before the counting, since a select on a missing table would fail with a less helpful
    // error.
    if (!problems.isEmpty())
        fail(problems.join(QStringLiteral("; ")));
    // Counting reads every row of every table.
    for (const QString& table : Schema::TableNames())
        print(stdout, QStringLiteral("%1\t%2").arg(table).arg(
                          VarToInt(Database().SelectValue(QStringLiteral("select count(*) from %1").arg(table)))));
    print(stdout, QStringLiteral("检查完成, 数据库完好."));
}

void runJob(const TCommandLine::TParsed& parsed)
{
    const TCommandLine::TJob& job = parsed.job;
    connect();
    login(parsed.user);
    // Taken after the login, and the guard below is created after it too, so a refused login
    // leaves no logout entry.
    const QDateTime loginTime = QDateTime::currentDateTime();
    // The log shows the logout however the job ends.
    struct Logout {
        QDateTime since;
        ~Logout()
        {
            // The destructor may run while a job's exception is unwinding, and an exception
            // leaving it would terminate the program. The job's own error therefore wins over a
            // failed log entry.
            try {
                EventCatalogue::LogLogout(since);
            } catch (const AgencyError&) {
            }
        }
    } logout{loginTime};
    TBackup backup(Database());
    if (job.name == QLatin1String("backup")) {
        CurrentOperator().RequireSystemUser();
        backup.BackupTo(job.file);
        print(stdout, QStringLiteral("备份操作执行成功!"));
    } else if (job.name == QLatin1String("restore")) {
        CurrentOperator().RequireSystemUser();
        // A declined restore counts as a failure: it ends with exit code 1, and RestoreFrom is not
        // reached.
        if (!confirmRestore(parsed.yes))
            fail(QStringLiteral("恢复已取消."));
        backup.RestoreFrom(job.file);
        print(stdout, QStringLiteral("恢复操作执行成功!"));
    } else if (job.name == QLatin1String("export")) {
        exportList(job);
    } else {
        check();
    }
}
}  // namespace

int Jobs::Run(const TCommandLine::TParsed& parsed)
{
    // The text is global and outlives a run, so an old message could otherwise explain a new
    // failure.
    g_lastMessage.clear();
    // Boxes become the failure's line, whoever had them before (a test's script).
    const bool scripted = Messages::scripted();
    Messages::setScripted(false);
    Messages::setPresenter(&recordMessage);
    QString error;
    try {
        runJob(parsed);
    } catch (const SilentAbort&) {
        // For a silent abort the reason is whatever the last box said, with a general text when
        // there was none.
        error = g_lastMessage.isEmpty() ? QStringLiteral("操作已取消.") : g_lastMessage;
    } catch (const AgencyError& e) {
        error = e.message().isEmpty() ? g_lastMessage : e.message();
    }
    // Closed only after runJob has unwound, because its logout entry still needs the connection.
    // Success and the failures caught above both pass here.
    Database().Close();
    Messages::setPresenter(nullptr);
    Messages::setScripted(scripted);
    if (error.isEmpty())
        return 0;
    print(stderr, QStringLiteral("agency: ") + oneLine(error));
    return 1;
}
