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

// Columns a text takes in a terminal: CJK and full-width forms take two.
int displayWidth(const QString& text)
{
    int width = 0;
    for (const QChar c : text)
        width += (c.unicode() >= 0x2E80 && c.unicode() <= 0xFFEF) ? 2 : 1;
    return width;
}

// An option name as the user wrote it ("-x", "--name", "--name=value").
QString asTyped(const QStringList& arguments, const QString& name)
{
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

    TParsed out;
    const bool parsed = parser.parse(arguments);
    out.help = parser.isSet(QStringLiteral("help"));
    out.version = parser.isSet(QStringLiteral("version"));
    out.homeGiven = parser.isSet(kHome);
    if (out.homeGiven) {
        const QString home = parser.value(kHome);
        out.home = home.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(home));
    }
    if (!strict)
        return out;

    const QString hint = QStringLiteral(", 用 %1 --help 查看可用的选项.").arg(m_program.name);
    if (!parser.unknownOptionNames().isEmpty()) {
        out.error = QStringLiteral("未知的选项 \"%1\"").arg(asTyped(arguments, parser.unknownOptionNames().first())) +
                    hint;
    } else if (!parsed && missingHome(arguments)) {
        out.error = QStringLiteral("选项 --home 需要一个文件夹") + hint;
    } else if (!parsed) {
        out.error = QStringLiteral("命令行有误: %1").arg(parser.errorText()) + hint;
    } else if (!parser.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("多余的参数 \"%1\"").arg(parser.positionalArguments().first()) + hint;
    } else if (out.homeGiven && out.home.isEmpty()) {
        out.error = QStringLiteral("选项 --home 需要一个文件夹") + hint;
    }
    return out;
}

QString TCommandLine::CheckHome(const QString& folder)
{
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return QStringLiteral("--home: \"%1\" 不是文件夹.").arg(QDir::toNativeSeparators(folder));
    if (!QDir().mkpath(folder))
        return QStringLiteral("--home: 无法建立文件夹 \"%1\".").arg(QDir::toNativeSeparators(folder));
    return {};
}

std::optional<int> TCommandLine::AnswerInfo(int argc, char** argv) const
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TParsed parsed = Parse(arguments, false);
    if (!parsed.help && !parsed.version)
        return std::nullopt;
    if (parsed.version) {
        print(stdout, VersionText());
        return 0;
    }
    // The folders are named as the program would find them; nothing is created.
    QCoreApplication app(argc, argv);
    if (!parsed.home.isEmpty())
        Paths::SetProgramFolderOverride(parsed.home);
    print(stdout, HelpText(Paths::ResolveProgramFolder(), Paths::ShareFolder()));
    return 0;
}

std::optional<int> TCommandLine::Apply(const QStringList& arguments) const
{
    const TParsed parsed = Parse(arguments, true);
    QString error = parsed.error;
    if (error.isEmpty() && parsed.homeGiven)
        error = CheckHome(parsed.home);
    if (!error.isEmpty()) {
        print(stderr, QStringLiteral("%1: %2\n").arg(m_program.name, error));
        return 2;
    }
    if (parsed.homeGiven)
        qputenv("AGENCY_HOME", QDir::toNativeSeparators(parsed.home).toLocal8Bit());
    return std::nullopt;
}

QString TCommandLine::HelpText(const QString& programFolder, const QString& shareFolder) const
{
    QList<std::pair<QString, QString>> rows;
    for (const QCommandLineOption& o : {helpOption(), versionOption(), homeOption()}) {
        QStringList names;
        for (const QString& n : o.names())
            names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
        QString left = names.join(QStringLiteral(", "));
        if (!o.valueName().isEmpty())
            left += QStringLiteral(" <%1>").arg(o.valueName());
        rows.append({left, o.description()});
    }
    int width = 0;
    for (const auto& row : rows)
        width = std::max(width, displayWidth(row.first));

    QString text = QStringLiteral("用法: %1 [选项]\n%2\n\n选项:\n").arg(m_program.name, m_program.summary);
    for (const auto& [left, description] : rows)
        text += QStringLiteral("  ") + left + QString(width - displayWidth(left) + 2, QLatin1Char(' ')) + description +
                QLatin1Char('\n');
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
