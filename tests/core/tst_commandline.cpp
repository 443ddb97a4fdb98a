// The command line of both programs, the one line of a failed window-system
// start, and the share folder's rule.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "core/commandline.h"
#include "core/paths.h"
#include "core/ui/guistart.h"

namespace {
// Feeds whole argument lines to the parser and compares what comes back, then checks what
// CheckHome and Apply do to folders and the environment, the help text, the failure line of a
// start without a window system, and the share folder's place. Most cases are tables: a _data slot
// fills the rows and Qt Test runs the slot of the same name once per row. The plain description
// below takes no jobs; withJobs makes the one that does. All slots share one process, so those
// that set environment variables put a value back before they end.
const TProgramInfo kProgram{
    QStringLiteral("agency"), QStringLiteral("房产中介管理系统."), QStringLiteral("com.example.agency"), {}};

// agency, which also takes the jobs.
TProgramInfo withJobs()
{
    // A copy, so the two descriptions differ in the jobs flag alone and a different result can
    // only come from it.
    TProgramInfo p = kProgram;
    p.jobs = true;
    return p;
}

// Builds the argument list as a program receives it, with the program's name first. The text is
// cut at spaces, so "--home data" gives three entries and an empty text gives the name alone. An
// argument that itself holds a space can't be written this way.
QStringList line(const QString& arguments)
{
    return QStringList{QStringLiteral("agency")} + arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesTheOptions_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<bool>("help");
        QTest::addColumn<bool>("version");
        // Three kinds of value: "-" when the option is absent, an empty text when it is there
        // without a folder, otherwise the cleaned absolute path.
        QTest::addColumn<QString>("home");   // "-": not given
        QTest::addColumn<QString>("error");  // part of the mistake's line; empty: none
        QTest::newRow("nothing") << "" << false << false << "-"
                                 << "";
        QTest::newRow("--help") << "--help" << true << false << "-"
                                << "";
        QTest::newRow("-h") << "-h" << true << false << "-"
                            << "";
        QTest::newRow("--version") << "--version" << false << true << "-"
                                   << "";
        QTest::newRow("-v") << "-v" << false << true << "-"
                            << "";
        QTest::newRow("--home DIR") << "--home /srv/agency" << false << false << "/srv/agency"
                                    << "";
        // The trailing slash has to go, so that one folder has one spelling.
        QTest::newRow("--home=DIR") << "--home=/srv/agency/" << false << false << "/srv/agency"
                                    << "";
        // One dash works for the long name too, and ".." is resolved: /srv/a/../agency becomes
        // /srv/agency.
        QTest::newRow("-home DIR") << "-home /srv/a/../agency" << false << false << "/srv/agency"
                                   << "";
        // A relative folder counts from the current directory, which is known only at run time;
        // the test puts it in for @cwd.
        QTest::newRow("relative --home") << "--home data" << false << false << "@cwd/data"
                                         << "";
        QTest::newRow("unknown long option") << "--bogus" << false << false << "-"
                                             << "未知的选项 \"--bogus\"";
        QTest::newRow("unknown short option") << "-x" << false << false << "-"
                                              << "未知的选项 \"-x\"";
        // Taken apart into single letters this word would contain an h, so the parser must treat
        // it as one unknown name.
        QTest::newRow("a word of Qt's is no -h") << "-stylesheet" << false << false << "-"
                                                 << "未知的选项 \"-stylesheet\"";
        QTest::newRow("stray argument") << "report.xlsx" << false << false << "-"
                                        << "多余的参数 \"report.xlsx\"";
        // The option still counts as given here, with an empty folder; the error tells this from a
        // line without --home.
        QTest::newRow("--home without folder") << "--home" << false << false << ""
                                               << "选项 --home 需要一个文件夹";
        QTest::newRow("--home with empty folder") << "--home=" << false << false << ""
                                                  << "选项 --home 需要一个文件夹";
    }
    void parsesTheOptions()
    {
        QFETCH(QString, arguments);
        QFETCH(bool, help);
        QFETCH(bool, version);
        QFETCH(QString, home);
        QFETCH(QString, error);
        home.replace(QStringLiteral("@cwd"), QDir::currentPath());
        const TCommandLine cmd(kProgram);
        // With true as the second argument, whatever the parser doesn't know is an error. The same
        // line is parsed again with false at the end, where no row may give one.
        const TCommandLine::TParsed strict = cmd.Parse(line(arguments), true);
        QCOMPARE(strict.help, help);
        QCOMPARE(strict.version, version);
        QCOMPARE(strict.homeGiven, home != QLatin1String("-"));
        // The "-" of the table is only a marker, so the folder is compared just for rows that give
        // the option.
        if (strict.homeGiven)
            QCOMPARE(strict.home, home);
        if (error.isEmpty()) {
            QVERIFY2(strict.error.isEmpty(), qPrintable(strict.error));
        } else {
            // The table holds only the part that differs from row to row; the hint at --help and
            // the single-line form are checked for every mistake alike.
            QVERIFY2(strict.error.contains(error), qPrintable(strict.error));
            QVERIFY(strict.error.endsWith(QStringLiteral("用 agency --help 查看可用的选项.")));
            QVERIFY(!strict.error.contains(QLatin1Char('\n')));
        }
        // Before Qt took its own options nothing is a mistake.
        QVERIFY(cmd.Parse(line(arguments), false).error.isEmpty());
    }

    // A QGuiApplication removes the options it knows from the arguments, but help and version are
    // looked for before one exists. The lenient parse must therefore step over words such as
    // -platform and its value and still find --version behind them.
    void helpAndVersionAreFoundAmongQtsOwnOptions()
    {
        const TCommandLine cmd(kProgram);
        const TCommandLine::TParsed p = cmd.Parse(line(QStringLiteral("-platform offscreen -reverse --version")),
                                                  false);
        QVERIFY(p.version);
        QVERIFY(!p.help);
        QVERIFY(!cmd.Parse(line(QStringLiteral("-platform offscreen -stylesheet a.qss")), false).help);
    }

    // CheckHome returns an empty text for a usable folder and the reason otherwise. It also makes
    // a missing folder, so a call can change the disk.
    void homeMustBeAFolderThatCanBeMade()
    {
        QTemporaryDir dir;
        // Two missing levels, with a space and Chinese characters in the name: the parent has to
        // be made as well.
        const QString fresh = dir.filePath(QStringLiteral("新 文件夹/下一层"));
        QVERIFY(TCommandLine::CheckHome(fresh).isEmpty());
        QVERIFY(QFileInfo(fresh).isDir());
        QVERIFY(TCommandLine::CheckHome(dir.path()).isEmpty());

        const QString file = dir.filePath(QStringLiteral("cfg.ini"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QVERIFY(TCommandLine::CheckHome(file).contains(QStringLiteral("不是文件夹")));
        // A folder can't be made beneath a plain file, whatever the user's rights, so this failure
        // also appears when the tests run as root.
        QVERIFY(TCommandLine::CheckHome(file + QStringLiteral("/below")).contains(QStringLiteral("无法建立文件夹")));
    }

    // Apply hands the folder on through AGENCY_HOME, and Paths::ProgramFolder must then give the
    // same folder. The result is empty when the start may go on and otherwise an exit code, 2 for
    // a mistake.
    void applyPutsHomeWhereEveryProgramFindsIt()
    {
        QTemporaryDir dir;
        // Kept because the variable belongs to the whole process and would reach the slots that
        // run later.
        const QByteArray before = qgetenv("AGENCY_HOME");
        const TCommandLine cmd(kProgram);
        QCOMPARE(cmd.Apply(line(QStringLiteral("--home ") + dir.filePath(QStringLiteral("home")))), std::nullopt);
        QCOMPARE(qEnvironmentVariable("AGENCY_HOME"), dir.filePath(QStringLiteral("home")));
        QCOMPARE(Paths::ProgramFolder(), dir.filePath(QStringLiteral("home")));
        // A mistake changes nothing.
        QCOMPARE(cmd.Apply(line(QStringLiteral("--home ") + dir.filePath(QStringLiteral("other")) +
                                QStringLiteral(" --bogus"))),
                 std::optional<int>(2));
        QCOMPARE(qEnvironmentVariable("AGENCY_HOME"), dir.filePath(QStringLiteral("home")));
        // The folder in that call was a good one and only --bogus was wrong, so this shows that
        // the whole line is judged before anything is made.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("other"))));
        // A null array means the variable was not set. It is then removed, since setting it to an
        // empty text would leave it defined.
        if (before.isNull())
            qunsetenv("AGENCY_HOME");
        else
            qputenv("AGENCY_HOME", before);
    }

    void helpTextListsTheOptionsInColumns()
    {
        const QString text = TCommandLine(kProgram).HelpText(QStringLiteral("/home/a/.local/share/agency"),
                                                             QStringLiteral("/usr/share/agency"));
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("用法: agency [选项]"));
        QCOMPARE(lines.value(1), QStringLiteral("房产中介管理系统."));
        // Option lines are known by their two spaces and a dash. Without jobs there are three:
        // help, version and home.
        const QStringList options = lines.filter(QRegularExpression(QStringLiteral("^  -")));
        QCOMPARE(options.size(), 3);
        // Each description starts in the same terminal column ("<文件夹>" takes 8 of them).
        QCOMPARE(options[0].indexOf(QStringLiteral("显示本帮助")), options[1].indexOf(QStringLiteral("显示版本")));
        // indexOf counts characters, not terminal columns. "<文件夹>" is 5 characters but 8 columns
        // wide, as each Chinese character takes two, so the home description starts 3 characters
        // earlier than the others when the columns line up.
        QCOMPARE(options[0].indexOf(QStringLiteral("显示本帮助")),
                 options[2].indexOf(QStringLiteral("程序文件夹")) + 3);
        QVERIFY(text.contains(QStringLiteral("程序文件夹: /home/a/.local/share/agency\n")));
        QVERIFY(text.contains(QStringLiteral("共享文件夹: /usr/share/agency\n")));
        QVERIFY(text.contains(QStringLiteral("AGENCY_HOME")));
    }

    void parsesTheJobs_data()
    {
        QTest::addColumn<QString>("arguments");
        // Three parts in one text keep the table narrow. A line without a job, or with a mistake
        // in it, gives "||": a refused job leaves no part of itself behind.
        QTest::addColumn<QString>("job");  // name|list|file name
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no job") << "--home /tmp/a"
                                << "||"
                                << "" << false << "";
        QTest::newRow("backup") << "backup /tmp/x.bak --user sa"
                                << "backup||/tmp/x.bak"
                                << "sa" << false << "";
        // Options may follow the job's file, and --user=sa means the same as --user sa in the row
        // before.
        QTest::newRow("restore, relative file") << "restore x.bak --yes --user=sa"
                                                << "restore||@cwd/x.bak"
                                                << "sa" << true << "";
        QTest::newRow("export houses") << "export houses /tmp/h.xlsx --user lina"
                                       << "export|houses|/tmp/h.xlsx"
                                       << "lina" << false << "";
        // The ending is compared without regard to case, while the file name keeps its capitals.
        QTest::newRow("export clients as csv") << "export clients /tmp/c.CSV"
                                               << "export|clients|/tmp/c.CSV"
                                               << "" << false << "";
        QTest::newRow("check") << "check"
                               << "check||"
                               << "" << false << "";
        QTest::newRow("backup without file") << "backup"
                                             << "||"
                                             << "" << false << "任务 backup 需要一个文件";
        // The list is judged before the file: /tmp/d.csv would be a good target, but deals is no
        // list that can be exported.
        QTest::newRow("export of what") << "export deals /tmp/d.csv"
                                        << "||"
                                        << "" << false << "任务 export 需要 houses 或 clients";
        QTest::newRow("export to an unknown format") << "export houses /tmp/h.pdf"
                                                     << "||"
                                                     << "" << false << "任务 export 需要一个 .csv, .xlsx 或 .html 文件";
        QTest::newRow("check with more") << "check now"
                                         << "||"
                                         << "" << false << "多余的参数 \"now\"";
        // An unknown first word isn't reported as a bad job but as a stray argument, just like the
        // surplus word after check.
        QTest::newRow("unknown job") << "serve"
                                     << "||"
                                     << "" << false << "多余的参数 \"serve\"";
    }
    void parsesTheJobs()
    {
        QFETCH(QString, arguments);
        QFETCH(QString, job);
        QFETCH(QString, user);
        QFETCH(bool, yes);
        QFETCH(QString, error);
        job.replace(QStringLiteral("@cwd"), QDir::currentPath());
        const TCommandLine cmd(withJobs());
        const TCommandLine::TParsed p = cmd.Parse(line(arguments), true);
        // Cuts off the hint that every mistake ends with. "任务 backup 需要一个文件, 用 agency --help ..."
        // leaves the part before the comma, which must match the table exactly; a line without a
        // mistake stays empty.
        QCOMPARE(p.error.section(QStringLiteral(", 用 "), 0, 0), error);
        QCOMPARE(p.job.name + '|' + p.job.list + '|' + p.job.file, job);
        QCOMPARE(p.user, user);
        QCOMPARE(p.yes, yes);
        QStringList argv = line(arguments);
        // WantsJob takes a plain argc and argv. The byte arrays own the text the pointers lead to,
        // so they must live until that call is over.
        std::vector<QByteArray> bytes;
        std::vector<char*> ptrs;
        for (const QString& a : argv)
            bytes.push_back(a.toLocal8Bit());
        for (QByteArray& b : bytes)
            ptrs.push_back(b.data());
        // A job word starts the program without a display, whatever follows.
        const bool jobWord = QStringList{"backup", "restore", "export", "check"}.contains(arguments.section(' ', 0, 0));
        // Asked before the line is parsed in full, so a bare "backup" counts as a job here
        // although Parse refuses it for want of a file. "--home /tmp/a" does not count.
        QCOMPARE(cmd.WantsJob(int(ptrs.size()), ptrs.data()), jobWord);
        // The wizard takes no jobs: a job word is a stray argument there.
        if (!p.job.name.isEmpty())
            QVERIFY(
                TCommandLine(kProgram).Parse(line(arguments), true).error.startsWith(QStringLiteral("多余的参数")) ||
                TCommandLine(kProgram).Parse(line(arguments), true).error.startsWith(QStringLiteral("未知的选项")));
    }

    void helpListsTheJobs()
    {
        const QString text = TCommandLine(withJobs()).HelpText(QStringLiteral("/a"), QStringLiteral("/b"));
        QVERIFY(text.startsWith(QStringLiteral("用法: agency [选项] [任务]\n")));
        for (const char* word : {"--user", "--yes", "AGENCY_PASSWORD", "backup <文件>", "restore <文件>",
                                 "export houses|clients <文件>", "check"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        // A program without jobs must not offer the options that serve them.
        QVERIFY(!TCommandLine(kProgram)
                     .HelpText(QStringLiteral("/a"), QStringLiteral("/b"))
                     .contains(QStringLiteral("--user")));
    }

    // Each row gives the warnings Qt wrote, its fatal message, the value of QT_QPA_PLATFORM and
    // the one line expected from them.
    void failureLineSaysWhatIsMissing_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("fatal");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("expected");
        // The names after "Available platform plugins are:" are the source of the plugin list in
        // the expected lines; it appears only where a plugin was not found.
        const QString fatal = QStringLiteral(
            "This application failed to start because no Qt platform plugin could be initialized. Reinstalling the "
            "application may fix this problem.\n\nAvailable platform plugins are: minimal, offscreen, xcb.\n");
        const QString unload = QStringLiteral(
            "Could not load the Qt platform plugin \"xcb\" in \"\" even though it was found.");
        // Nothing follows "display ", so no display was named and the line blames the unset
        // variables. The second warning adds nothing, and an empty platform is left out.
        QTest::newRow("no display")
            << QStringList{"could not connect to display ", unload} << fatal << ""
            << "agency: 无法启动图形界面: 没有图形显示 (环境变量 DISPLAY 和 WAYLAND_DISPLAY 都未设置).";
        // Here a name follows, so the line quotes ":7" and also states the platform that was asked
        // for.
        QTest::newRow("display not answering")
            << QStringList{"could not connect to display :7", unload} << fatal << "xcb"
            << "agency: 无法启动图形界面: 连接不上图形显示 \":7\" (环境变量 DISPLAY); QT_QPA_PLATFORM=xcb.";
        QTest::newRow("unknown platform")
            << QStringList{"Could not find the Qt platform plugin \"nonesuch\" in \"\""} << fatal << "nonesuch"
            << "agency: 无法启动图形界面: 没有 Qt 平台插件 \"nonesuch\"; QT_QPA_PLATFORM=nonesuch; 可用的平台插件: "
               "minimal, "
               "offscreen, xcb.";
        // Qt tries the platforms of a list in turn. Each reason is kept in the order of the
        // warnings, and the platform value and the plugin list come once, at the end.
        QTest::newRow("each of a list") << QStringList{"Could not find the Qt platform plugin \"wayland\" in \"\"",
                                                       "could not connect to display ", unload}
                                        << fatal << "wayland;xcb"
                                        << "agency: 无法启动图形界面: 没有 Qt 平台插件 \"wayland\"; 没有图形显示 "
                                           "(环境变量 DISPLAY 和 WAYLAND_DISPLAY 都未设置); "
                                           "QT_QPA_PLATFORM=wayland;xcb; 可用的平台插件: minimal, offscreen, xcb.";
        // Without a warning to go by, the first line of the fatal message serves as the reason;
        // "more" on the second is dropped, as the result must be a single line.
        QTest::newRow("a reason Qt alone knows")
            << QStringList() << QStringLiteral("Failed to create wl_display (No such file or directory)\nmore") << ""
            << "agency: 无法启动图形界面: Failed to create wl_display (No such file or directory).";
    }
    void failureLineSaysWhatIsMissing()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, fatal);
        QFETCH(QString, platform);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", platform.toUtf8());
        const QString got = GuiStart::FailureLine(QStringLiteral("agency"), messages, fatal);
        // Put back before the comparison, because QCOMPARE leaves the function when it fails.
        qputenv("QT_QPA_PLATFORM", before);
        QCOMPARE(got, expected);
    }

    // The rule goes one level up from the program's folder and then down to share/agency. The name
    // of the program's folder doesn't matter, so tests serves as well as bin, and a trailing slash
    // must not count as a level.
    void shareFolderLiesBesideTheProgramsFolder_data()
    {
        QTest::addColumn<QString>("exeFolder");
        QTest::addColumn<QString>("share");
        QTest::newRow("system") << "/usr/bin"
                                << "/usr/share/agency";
        QTest::newRow("any prefix") << "/opt/kelmar/bin"
                                    << "/opt/kelmar/share/agency";
        QTest::newRow("trailing slash") << "/opt/kelmar/bin/"
                                        << "/opt/kelmar/share/agency";
        QTest::newRow("build tree") << "/work/build/tests"
                                    << "/work/build/share/agency";
    }
    void shareFolderLiesBesideTheProgramsFolder()
    {
        QFETCH(QString, exeFolder);
        QFETCH(QString, share);
        QCOMPARE(Paths::ShareFolderOf(exeFolder), share);
    }

    // Looks for real files, so it fails when the build has not put all four in its share folder.
    void theBuildTreeHoldsTheShareFolderOfItsTests()
    {
        // This test runs from build/tests: the build's copy is found by the same rule.
        for (const char* file : {"help/index.html", "readme.txt", "whatsnew.txt", "sqlwizard.exf"})
            QVERIFY2(QFileInfo(Paths::ShareFile(QString::fromLatin1(file))).isFile(), file);
    }
};

// Only a core application is made, so these tests run without a display; the window-system
// failures are fed in as texts.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
