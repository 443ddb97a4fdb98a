/*
 * Reads the command line in two ways through one parser. AnswerInfo is lenient: it answers
 * --version or --help and returns exit code 0, or nothing when the program should go on. Apply is
 * strict: it reports the first mistake as one line on stderr with exit code 2, and otherwise
 * passes --home on through AGENCY_HOME. Jobs and their options count only where the program info
 * allows them. The option builders and the job table feed both the parsing and the help text, so
 * the two stay in step.
 */
#include "core/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <utility>

#include "buildconfig.h"
#include "core/paths.h"

namespace {
const QString kHome = QStringLiteral("home");

QCommandLineOption helpOption()
{
    return {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示本帮助后退出.")};
}

QCommandLineOption versionOption()
{
    return {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("显示版本后退出.")};
}

QCommandLineOption homeOption()
{
    return {kHome, QStringLiteral("程序文件夹 (cfg.ini, 默认数据库, 升级脚本, 备份), 与环境变量 AGENCY_HOME 相同."),
            QStringLiteral("文件夹")};
}

QCommandLineOption userOption()
{
    return {QStringLiteral("user"), QStringLiteral("任务以此操作员登录, 密码取自环境变量 AGENCY_PASSWORD."),
            QStringLiteral("操作员")};
}

QCommandLineOption yesOption()
{
    return {QStringLiteral("yes"), QStringLiteral("恢复时不再询问确认.")};
}

// The jobs and what they take, as --help lists them.
const QList<std::pair<QString, QString>>& jobRows()
{
    static const QList<std::pair<QString, QString>> rows{
        {QStringLiteral("backup <文件>"), QStringLiteral("把数据库备份到文件.")},
        {QStringLiteral("restore <文件>"), QStringLiteral("用备份文件恢复数据库 (先询问确认, 除非给出 --yes).")},
        {QStringLiteral("export houses|clients <文件>"),
         QStringLiteral("把房源或客户列表导出为 .csv, .xlsx 或 .html 文件.")},
        {QStringLiteral("check"), QStringLiteral("连接数据库, 检查其完整性并列出各表的记录数.")},
    };
    return rows;
}

// The job the positional arguments name; an error in one line when they
// name none or are incomplete.
TCommandLine::TJob parseJob(const QStringList& words, QString* error)
{
    // Filled in only once the words check out; on a mistake it goes back as constructed and *error
    // tells why.
    TCommandLine::TJob job;
    const QString name = words.value(0);
    // Made absolute against the folder current at parsing, so a later change of folder does not
    // move the file.
    const auto file = [](const QString& f) { return QDir::cleanPath(QDir::current().absoluteFilePath(f)); };
    if (name == QLatin1String("check")) {
        if (words.size() == 1)
            job.name = name;
        else
            *error = QStringLiteral("多余的参数 \"%1\"").arg(words.at(1));
    } else if (name == QLatin1String("backup") || name == QLatin1String("restore")) {
        if (words.size() == 2 && !words.at(1).isEmpty()) {
            job.name = name;
            job.file = file(words.at(1));
        } else {
            *error = words.size() < 2 ? QStringLiteral("任务 %1 需要一个文件").arg(name)
                                      : QStringLiteral("多余的参数 \"%1\"").arg(words.at(2));
        }
    } else if (name == QLatin1String("export")) {
        // value() gives an empty text for a missing word, so a bare "export" ends in the first
        // message instead of reading past the list.
        const QString list = words.value(1);
        static const QStringList kinds{QStringLiteral(".csv"), QStringLiteral(".xlsx"), QStringLiteral(".html"),
                                       QStringLiteral(".htm")};
        // Compared in lower case: "List.CSV" gives ".csv". A name without a suffix, or no name,
        // gives "." and matches no kind.
        const QString suffix = QLatin1Char('.') + QFileInfo(words.value(2)).suffix().toLower();
        if (list != QLatin1String("houses") && list != QLatin1String("clients"))
            *error = QStringLiteral("任务 export 需要 houses 或 clients");
        else if (words.size() < 3 || !kinds.contains(suffix))
            *error = QStringLiteral("任务 export 需要一个 .csv, .xlsx 或 .html 文件");
        else if (words.size() > 3)
            *error = QStringLiteral("多余的参数 \"%1\"").arg(words.at(3));
        else
            job = {name, list, file(words.at(2))};
    } else {
        *error = QStringLiteral("多余的参数 \"%1\"").arg(name);
    }
    return job;
}

// Columns a text takes in a terminal: CJK and full-width forms take two.
int displayWidth(const QString& text)
{
    // "backup <文件>" has 11 characters but takes 13 columns, since its two CJK characters count
    // double.
    int width = 0;
    for (const QChar c : text)
        width += (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) ? 2 : 1;
    return width;
}

// An option name as the user wrote it ("-x", "--name", "--name=value").
QString asTyped(const QStringList& arguments, const QString& name)
{
    // The parser reports unknown names without their dashes, so the argument is looked up again:
    // for "colour", "--colour=red" is cut at the equals sign and gives "--colour".
    for (const QString& a : arguments) {
        const QString bare = a.section(QLatin1Char('='), 0, 0);
        if (bare == QLatin1Char('-') + name || bare == QStringLiteral("--") + name)
            return bare;
    }
    return QStringLiteral("--") + name;
}

// The last argument is --home with no folder after it.
bool missingHome(const QStringList& arguments)
{
    // The size test keeps the program name in element 0 from being taken for the option.
    return arguments.size() > 1 &&
           (arguments.last() == QStringLiteral("--home") || arguments.last() == QStringLiteral("-home"));
}

void print(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
}  // namespace

TCommandLine::TCommandLine(TProgramInfo program) : m_program(std::move(program)) {}

TCommandLine::TParsed TCommandLine::Parse(const QStringList& arguments, bool strict) const
{
    QCommandLineParser parser;
    // "-home" as "--home", and Qt's own single-dash words (-platform,
    // -stylesheet) stay whole instead of reading as -h, -v, ... letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(helpOption());
    parser.addOption(versionOption());
    parser.addOption(homeOption());
    // Without jobs these two stay undefined, so the strict pass refuses them as unknown options.
    if (m_program.jobs) {
        parser.addOption(userOption());
        parser.addOption(yesOption());
    }

    TParsed out;
    // parse() only returns false on a mistake, where process() would print and exit by itself; the
    // lenient pass relies on going on.
    const bool parsed = parser.parse(arguments);
    out.help = parser.isSet(QStringLiteral("help"));
    out.version = parser.isSet(QStringLiteral("version"));
    out.homeGiven = parser.isSet(kHome);
    if (out.homeGiven) {
        const QString home = parser.value(kHome);
        // An empty value, as in "--home=", stays empty for the strict check below; made absolute,
        // it would turn into the current folder.
        out.home = home.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(home));
    }
    // Asked only when defined above, because Qt warns about option names the parser does not know.
    if (m_program.jobs) {
        out.user = parser.value(QStringLiteral("user"));
        out.yes = parser.isSet(QStringLiteral("yes"));
    }
    if (!strict)
        return out;

    const QString hint = QStringLiteral(", 用 %1 --help 查看可用的选项.").arg(m_program.name);
    // Unknown options also make parse() fail, so they are tested before the general failure, which
    // would hide the name as typed.
    if (!parser.unknownOptionNames().isEmpty()) {
        out.error = QStringLiteral("未知的选项 \"%1\"").arg(asTyped(arguments, parser.unknownOptionNames().first())) +
                    hint;
    } else if (!parsed && missingHome(arguments)) {
        out.error = QStringLiteral("选项 --home 需要一个文件夹") + hint;
    } else if (!parsed) {
        out.error = QStringLiteral("命令行有误: %1").arg(parser.errorText()) + hint;
    } else if (!parser.positionalArguments().isEmpty() && !m_program.jobs) {
        out.error = QStringLiteral("多余的参数 \"%1\"").arg(parser.positionalArguments().first()) + hint;
    } else if (!parser.positionalArguments().isEmpty() &&
               (out.job = parseJob(parser.positionalArguments(), &out.error), !out.error.isEmpty())) {
        // parseJob ran inside the condition: a good job leaves the error empty, and the chain goes
        // on to the --home check.
        out.error += hint;
    } else if (out.homeGiven && out.home.isEmpty()) {
        out.error = QStringLiteral("选项 --home 需要一个文件夹") + hint;
    }
    return out;
}

// Empty when the folder can be used, else the message. A missing folder is created along with its
// parents; one that exists already passes mkpath unchanged.
QString TCommandLine::CheckHome(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("--home: \"%1\" 不是文件夹.").arg(QDir::toNativeSeparators(folder));
    if (!QDir().mkpath(folder))
        return QStringLiteral("--home: 无法建立文件夹 \"%1\".").arg(QDir::toNativeSeparators(folder));
    return {};
}

bool TCommandLine::WantsJob(int argc, char** argv) const
{
    if (!m_program.jobs)
        return false;
    // Looks at the raw words after the program name, since options may stand before the job. Only
    // the first word of a table row counts, "export" for instance; whether the job is complete is
    // left to parseJob.
    for (int i = 1; i < argc; ++i)
        for (const auto& row : jobRows())
            if (row.first.section(QLatin1Char(' '), 0, 0) == QString::fromLocal8Bit(argv[i]))
                return true;
    return false;
}

// Must run before the program makes its own application object, because the help branch creates a
// temporary one and Qt allows one at a time.
std::optional<int> TCommandLine::AnswerInfo(int argc, char** argv) const
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TParsed parsed = Parse(arguments, false);
    if (!parsed.help && !parsed.version)
        return std::nullopt;
    // Version wins when both options are given, and needs no application object.
    if (parsed.version) {
        print(stdout, VersionText());
        return 0;
    }
    // The folders are named as the program would find them; nothing is created.
    QCoreApplication app(argc, argv);
    // Only Apply sets AGENCY_HOME, so the folder given here is handed over directly for the help
    // to show.
    if (!parsed.home.isEmpty())
        Paths::SetProgramFolderOverride(parsed.home);
    print(stdout, HelpText(Paths::ResolveProgramFolder(), Paths::ShareFolder()));
    return 0;
}

std::optional<int> TCommandLine::Apply(const QStringList& arguments) const
{
    const TParsed parsed = Parse(arguments, true);
    QString error = parsed.error;
    // Checked only after a faultless parse, so a mistyped command line creates no folder.
    if (error.isEmpty() && parsed.homeGiven)
        error = CheckHome(parsed.home);
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n").arg(m_program.name, error));
        return 2;
    }
    // Replaces a value inherited from the shell, so the option wins; it has to happen before the
    // program folder is looked up.
    if (parsed.homeGiven)
        qputenv("AGENCY_HOME", QDir::toNativeSeparators(parsed.home).toLocal8Bit());
    return std::nullopt;
}

QString TCommandLine::HelpText(const QString& programFolder, const QString& shareFolder) const
{
    QList<QCommandLineOption> options{helpOption(), versionOption(), homeOption()};
    if (m_program.jobs)
        options << userOption() << yesOption();
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& o : options) {
        QStringList names;
        for (const QString& n : o.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(o.valueName());
        rows.append({left, o.description()});
    }
    // One width serves both tables, so their descriptions line up. With jobs the widest entry is
    // "export houses|clients <文件>" at 28 columns.
    int width = 0;
    for (const auto& row : rows)
        width = std::max(width, displayWidth(row.first));
    if (m_program.jobs)
        for (const auto& row : jobRows())
            width = std::max(width, displayWidth(row.first));
    const auto table = [width](const QList<std::pair<QString, QString>>& lines) {
        QString out;
        // Padding is counted in columns, not characters: at width 28, "backup <文件>" with 13 gets
        // 17 spaces. The widest entry still gets two.
        for (const auto& [left, description] : lines)
            out += QStringLiteral("  ") + left + QString(width - displayWidth(left) + 2, QLatin1Char(' ')) +
                   description + QLatin1Char('\n');
        return out;
    };

    // All three texts go in with one arg() call, so a percent sign in the summary is not taken for
    // a place marker.
    QString text = QStringLiteral("用法: %1 [选项]%3\n%2\n\n选项:\n")
                       .arg(m_program.name, m_program.summary, m_program.jobs ? QStringLiteral(" [任务]") : QString());
    text += table(rows);
    if (m_program.jobs)
        text += QStringLiteral("\n任务 (不需要图形显示; 失败时以非零代码退出, 并输出一行说明):\n") + table(jobRows());
    text +=
        QStringLiteral(
            "\n程序文件夹: %1\n    (由 --home 或环境变量 AGENCY_HOME 指定; 否则为程序所在的文件夹, 若其中已有 cfg.ini; "
            "否则为用户的数据文件夹)\n")
            .arg(QDir::toNativeSeparators(programFolder));
    text += QStringLiteral("共享文件夹: %1\n    (帮助, 示例工作簿, 升级脚本, 报表模板, 翻译)\n")
                .arg(QDir::toNativeSeparators(shareFolder));
    return text;
}

QString TCommandLine::VersionText() const
{
    return QStringLiteral("%1 %2\n").arg(m_program.name, QStringLiteral(AGENCY_VERSION));
}
