// Installs the build into a temporary prefix as an IT person would
// (cmake --install) and uses what was installed: every file in its place, the
// menu entries and metainfo accepted by the desktop's own validators, the
// programs answering on the command line without a display, one line instead
// of an abort when no window system can be reached, and agency starting on an
// empty program folder up to its login window.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "core/inifile.h"

#include "buildconfig.h"

namespace {
// Each test drives the installed programs from outside, as child processes, and judges them by
// exit code, output and the files they leave. initTestCase() fills m_prefix through cmake
// --install, and the later tests build their paths below it, so Qt Test runs none of them when
// that step fails. run() carries commands that end by themselves, while the start-up test holds
// its own QProcess because the program would wait at its first window. Tests that launch agency or
// sqlwizard begin from withoutDisplay() and put back just the variables their row is about.
const QString kId = QStringLiteral(AGENCY_APP_ID);
// Must stay below kId: definitions in one file are initialised from top to bottom, and this one
// reads the other.
const QString kWizardId = kId + QStringLiteral(".sqlwizard");

// The defaults describe a failure. A process that did not start or overran its time keeps code -1
// and CrashExit, so a check for code 0 or NormalExit cannot pass by accident.
struct Run {
    int code = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 300000 ms, which is five minutes. Both channels are
// buffered by QProcess meanwhile and decoded as UTF-8 afterwards, because the tests compare
// Chinese text.
Run run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Run r;
    // A timeout lands here too. The child is then still running, and the destructor of p kills it
    // on return, so no process outlives the test.
    if (!p.waitForStarted() || !p.waitForFinished(300000)) {
        r.err = QStringLiteral("did not run to its end: ") + p.errorString();
        return r;
    }
    // The exit code means something only together with NormalExit, so both are handed back and a
    // caller that must rule out a crash compares status first.
    r.code = p.exitCode();
    r.status = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Neither a display nor a platform of the test command: the programs meet
// the machine as a login without a desktop would.
QProcessEnvironment withoutDisplay()
{
    // Starts from the test's own environment, so PATH, locale and library paths still reach the
    // programs.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // AGENCY_HOME goes as well, or a value set on the developer's machine would decide which
    // program folder is used.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "AGENCY_HOME"})
        env.remove(QString::fromLatin1(name));
    return env;
}

// Returns what follows "key=" on the first line that begins with it, whatever group the line
// stands in. A missing file or key gives an empty string, which fails the comparison with a real
// value.
QString desktopValue(const QString& file, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The '=' belongs to the prefix, so "Name" does not match a translated line such as Name[zh]=.
    // For "Icon=x", mid(5) drops four letters and the sign; this counts characters as bytes and
    // therefore needs ASCII keys.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return {};
}
}  // namespace

// One install serves all slots. The tests themselves write nothing below m_prefix, so they may run
// singly or in another order. m_scratch deletes the whole tree when the object goes.
class TestInstall : public QObject {
    Q_OBJECT
    QTemporaryDir m_scratch;
    // A prefix as a user may choose it: a space and Chinese in the path.
    QString m_prefix;

    // The relative path comes without a leading slash, since one is added here.
    QString installed(const QString& relative) const { return m_prefix + QLatin1Char('/') + relative; }
    QString program(const QString& name) const { return installed(QStringLiteral("bin/") + name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_scratch.isValid());
        m_prefix = m_scratch.filePath(QStringLiteral("安装 目录"));
        // The arguments are passed as a list and not through a shell, so the space in the prefix
        // needs no quoting.
        const Run r = run(QStringLiteral(AGENCY_CMAKE), {QStringLiteral("--install"), QStringLiteral(AGENCY_BUILD_DIR),
                                                         QStringLiteral("--prefix"), m_prefix});
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
    }

    // One row for each file, so a missing one is reported by its name and the others are still
    // checked.
    void everyFileLiesInItsPlace_data()
    {
        QTest::addColumn<QString>("file");
        for (const QString& f :
             {QStringLiteral("bin/agency"), QStringLiteral("bin/sqlwizard"),
              QStringLiteral("share/agency/help/index.html"), QStringLiteral("share/agency/help/faq.html"),
              QStringLiteral("share/agency/readme.txt"), QStringLiteral("share/agency/whatsnew.txt"),
              QStringLiteral("share/agency/sqlwizard.exf"), QStringLiteral("share/applications/%1.desktop").arg(kId),
              QStringLiteral("share/applications/%1.desktop").arg(kWizardId),
              QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId),
              QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kId),
              QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kWizardId)})
            QTest::newRow(qPrintable(f)) << f;
    }
    void everyFileLiesInItsPlace()
    {
        QFETCH(QString, file);
        // isFile() is false for a missing path and also for a directory of that name.
        QVERIFY2(QFileInfo(installed(file)).isFile(), qPrintable(file));
        // An empty file would pass the check above, so the size is asked separately.
        QVERIFY(QFileInfo(installed(file)).size() > 0);
    }

    // Two names times eight sizes make sixteen rows. A new icon size in the install needs its
    // number added here to be covered.
    void iconSizesAreDrawnFromTheIcon_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const QString& name : {kId, kWizardId})
            for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
                QTest::addRow("%s %d", qPrintable(name), size) << name << size;
    }
    void iconSizesAreDrawnFromTheIcon()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        // The first arg() fills both %1 marks, so size 16 gives 16x16/apps/ and the second call
        // puts in the name.
        const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name)));
        // A missing or unreadable file gives a null image of size 0x0. Stopping here keeps the
        // pixel reads below inside the picture.
        QCOMPARE(icon.size(), QSize(size, size));
        // Drawn, not blank: the middle of either drawing is opaque, a corner is not.
        QCOMPARE(qAlpha(icon.pixel(size / 2, size * 3 / 4)), 255);
        // The opaque pixel above lies three quarters of the way down, at (8, 12) for size 16. The
        // corner proves that the background stayed transparent and was not filled with a colour.
        QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    }

    void menuEntriesStartTheInstalledPrograms_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("agency") << kId << "agency"
                                << "房产中介管理系统";
        QTest::newRow("sqlwizard") << kWizardId << "sqlwizard"
                                   << "房产中介数据库配置向导";
    }
    void menuEntriesStartTheInstalledPrograms()
    {
        QFETCH(QString, id);
        // This local variable hides the member function of the same name, hence this->program()
        // below.
        QFETCH(QString, program);
        QFETCH(QString, name);
        const QString entry = installed(QStringLiteral("share/applications/%1.desktop").arg(id));
        // The path has a space: Exec quotes it, TryExec is a plain string.
        QCOMPARE(desktopValue(entry, "Exec"), QLatin1Char('"') + this->program(program) + QLatin1Char('"'));
        QCOMPARE(desktopValue(entry, "TryExec"), this->program(program));
        QCOMPARE(desktopValue(entry, "Name"), name);
        // Icon holds the bare id and no path. A desktop looks it up in the icon theme, where the
        // files were installed under that same name.
        QCOMPARE(desktopValue(entry, "Icon"), id);
        QCOMPARE(desktopValue(entry, "Categories"), QStringLiteral("Office;Database;"));
        // Dropping empty parts removes the piece after a closing ';', so front() below does not
        // meet an empty string.
        const QStringList keywords = desktopValue(entry, "Keywords").split(';', Qt::SkipEmptyParts);
        QVERIFY(keywords.size() >= 4);
        // Looks at the first character alone. The CJK blocks of Unicode begin at 0x2E80, so a
        // Chinese word lies above that value and Latin letters far below it.
        QVERIFY2(std::any_of(keywords.begin(), keywords.end(),
                             [](const QString& k) { return k.front().unicode() > 0x2E80; }),
                 "a Chinese keyword");
        // Chinese characters have no case and isLower() is false for them, so a second keyword in
        // small Latin letters is needed to pass.
        QVERIFY2(std::any_of(keywords.begin(), keywords.end(), [](const QString& k) { return k.front().isLower(); }),
                 "a pinyin keyword");
    }

    void theDesktopsValidatorsAcceptWhatIsInstalled_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("agency menu entry")
            << "desktop-file-validate" << QStringList() << QStringLiteral("share/applications/%1.desktop").arg(kId);
        QTest::newRow("sqlwizard menu entry") << "desktop-file-validate" << QStringList()
                                              << QStringLiteral("share/applications/%1.desktop").arg(kWizardId);
        // With --no-net the validator does not follow the web addresses in the metainfo, so the
        // result does not depend on a connection.
        QTest::newRow("metainfo") << "appstreamcli" << QStringList{"validate", "--no-net"}
                                  << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId);
    }
    void theDesktopsValidatorsAcceptWhatIsInstalled()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        const QString exe = QStandardPaths::findExecutable(tool);
        // A missing validator fails the test instead of skipping it; otherwise a machine without
        // the tools would report success for files nobody looked at.
        QVERIFY2(!exe.isEmpty(), qPrintable(tool + " is missing: scripts/install-deps.sh installs it"));
        // The file goes last, after the options. args is a local copy, so appending to it leaves
        // the row's data as it was.
        const Run r = run(exe, args << installed(file));
        QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
        // desktop-file-validate passes hints silently; neither tool may warn.
        QVERIFY2(!r.out.contains(QStringLiteral("warning")) && !r.err.contains(QStringLiteral("warning")),
                 qPrintable(r.out + r.err));
        // appstreamcli marks its findings with a single letter, W for a warning and E for an
        // error, which the search for the word "warning" would not find.
        QVERIFY2(!r.out.contains(QStringLiteral("W: ")) && !r.out.contains(QStringLiteral("E: ")), qPrintable(r.out));
    }

    void programsAnswerOnTheCommandLineWithoutADisplay_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("out");
        // The help must name the shared folder below the prefix chosen at install time, so a
        // program that printed a path from the build tree would fail these rows.
        const QString share = QStringLiteral("共享文件夹: ") + installed("share/agency");
        QTest::newRow("agency --help") << "agency" << QStringList{"--help"}
                                       << QStringList{"用法: agency [选项]", "--home <文件夹>", "--version", share};
        QTest::newRow("sqlwizard -h") << "sqlwizard" << QStringList{"-h"}
                                      << QStringList{"用法: sqlwizard [选项]", share};
        // The line break is part of the expected text and closes the number: if the version were
        // 1.2, an output of 1.20 would not match.
        QTest::newRow("agency --version")
            << "agency" << QStringList{"--version"} << QStringList{"agency " AGENCY_VERSION "\n"};
        QTest::newRow("sqlwizard -v") << "sqlwizard" << QStringList{"-v"}
                                      << QStringList{"sqlwizard " AGENCY_VERSION "\n"};
        // @new: a folder that does not exist; naming it makes nothing.
        QTest::newRow("--home shown by --help")
            << "agency" << QStringList{"--home", "@new", "--help"} << QStringList{"程序文件夹: @new"};
    }
    void programsAnswerOnTheCommandLineWithoutADisplay()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QStringList, out);
        const QString fresh = m_scratch.filePath(QStringLiteral("not-made"));
        // Both lists get the same path, so the row demands that the help repeats exactly the
        // folder given to --home.
        args.replaceInStrings(QStringLiteral("@new"), fresh);
        out.replaceInStrings(QStringLiteral("@new"), fresh);
        const Run r = run(this->program(program), args, withoutDisplay());
        // An abort for want of a display would show as CrashExit, so this is asked before the exit
        // code.
        QCOMPARE(r.status, QProcess::NormalExit);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        for (const QString& part : out)
            QVERIFY2(r.out.contains(part), qPrintable(r.out));
        // Warnings that Qt itself prints to the error channel fail the test too.
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(fresh));
    }

    void withoutAWindowSystemTheProgramsSayWhatIsMissing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("env");
        QTest::addColumn<QStringList>("said");
        // Three rows for each program: no display named, a display that nobody serves, and a
        // platform name without a plugin. The env column holds NAME=value strings that are added
        // to an environment without a display.
        for (const QString& p : {QStringLiteral("agency"), QStringLiteral("sqlwizard")}) {
            QTest::addRow("%s, no display", qPrintable(p))
                << p << QStringList() << QStringList{"没有图形显示", "DISPLAY"};
            QTest::addRow("%s, display not answering", qPrintable(p))
                << p << QStringList{"DISPLAY=:4711"} << QStringList{"连接不上图形显示 \":4711\""};
            QTest::addRow("%s, unknown platform", qPrintable(p))
                << p << QStringList{"QT_QPA_PLATFORM=nosuchplatform"}
                << QStringList{"没有 Qt 平台插件 \"nosuchplatform\"", "可用的平台插件:", "offscreen"};
        }
    }
    void withoutAWindowSystemTheProgramsSayWhatIsMissing()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, env);
        QFETCH(QStringList, said);
        QProcessEnvironment e = withoutDisplay();
        // Splits at the first '=' only, so a value may hold further ones. "DISPLAY=:4711" becomes
        // the name DISPLAY and the value ":4711".
        for (const QString& kv : env)
            e.insert(kv.section('=', 0, 0), kv.section('=', 1));
        // If a program got further than expected, it would work in this throwaway folder.
        QTemporaryDir home;
        e.insert("AGENCY_HOME", home.path());
        const Run r = run(this->program(program), {}, e);
        QCOMPARE(r.status, QProcess::NormalExit);
        // Code 1 after a normal exit shows that the program ended by its own decision. Qt's usual
        // answer to an unusable platform is an abort, which the line above would catch.
        QCOMPARE(r.code, 1);
        // Ending in a line break and holding exactly one means a single line in all, so an extra
        // message from Qt beside the program's own fails here.
        QVERIFY2(r.err.endsWith('\n') && r.err.count('\n') == 1, qPrintable(r.err));
        QVERIFY2(r.err.startsWith(program + QStringLiteral(": 无法启动图形界面: ")), qPrintable(r.err));
        for (const QString& part : said)
            QVERIFY2(r.err.contains(part), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void agencyStartsOnAnEmptyFolderUpToTheLogin_data()
    {
        QTest::addColumn<bool>("byOption");
        QTest::newRow("AGENCY_HOME") << false;
        QTest::newRow("--home") << true;
    }
    void agencyStartsOnAnEmptyFolderUpToTheLogin()
    {
        QFETCH(bool, byOption);
        QTemporaryDir scratch;
        // Only the parent folder exists at this point. The program has to create this one itself,
        // with a space and Chinese characters in its name.
        const QString home = scratch.filePath(QStringLiteral("程序 文件夹"));
        QProcessEnvironment env = withoutDisplay();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Opens the log category whose lines name each dialog shown. From outside the process this
        // is how firstWindow() learns which window came up.
        env.insert("QT_LOGGING_RULES", "agency.dialogs.info=true");
        // Nothing of the user's own data folder is touched.
        env.insert("HOME", scratch.filePath("user"));
        env.insert("XDG_DATA_HOME", scratch.filePath("user/data"));
        env.insert("XDG_CONFIG_HOME", scratch.filePath("user/config"));
        // withoutDisplay() has removed AGENCY_HOME, so the --home row is decided by the option
        // alone and the other row by the variable alone.
        QStringList args;
        if (byOption)
            args << "--home" << home;
        else
            env.insert("AGENCY_HOME", home);

        // The first window the installed program shows.
        auto firstWindow = [&]() -> QByteArray {
            QProcess agency;
            agency.setProcessEnvironment(env);
            agency.start(program("agency"), args);
            // Failures come back as text in place of a window name, so QCOMPARE fails and prints
            // the reason.
            if (!agency.waitForStarted())
                return "not started";
            QByteArray err;
            const QByteArray shown = "agency.dialogs: showing ";
            // Output arrives in pieces of any length, so the search runs over everything gathered
            // so far. The loop also ends when the program exits without having shown a window.
            while (!err.contains(shown) && agency.state() == QProcess::Running) {
                agency.waitForReadyRead(1000);
                err += agency.readAllStandardError();
            }
            // The program would wait for a user now. Waiting for its end after the kill makes sure
            // it no longer holds the database when the files are checked and the second start
            // opens the same folder.
            agency.kill();
            agency.waitForFinished();
            if (!err.contains(shown))
                return "none: " + err;
            // From "agency.dialogs: showing TLoginFrm" this leaves "TLoginFrm", without the lines
            // that follow.
            return err.mid(err.indexOf(shown) + shown.size()).split('\n').first();
        };
        // A fresh install offers the first-start upgrade, then logs in.
        QCOMPARE(firstWindow(), QByteArray("TDBUpgradeFrm"));
        // The new folder got the demonstration database.
        QVERIFY(QFileInfo(home + QStringLiteral("/agency.db")).size() > 0);
        // XDG_DATA_HOME points below scratch, so a program that fell back to the user's data
        // folder despite the given home would leave its traces here.
        QVERIFY(!QFileInfo::exists(scratch.filePath("user/data/agency")));
        // The first run was killed at the upgrade window, so the mark of a finished upgrade is
        // written by hand. The second start then passes that step and reaches the login.
        IniFile ini(home + QStringLiteral("/cfg.ini"));
        ini.writeBool("upgrade", "upgraded", true);
        QVERIFY(ini.save(true));
        QCOMPARE(firstWindow(), QByteArray("TLoginFrm"));
    }
};

// Runs on a QCoreApplication, so the test itself needs no display; QImage can load and read
// pictures without one.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
