// The windows around the main one: About box, tip of the day, error report,
// splash window and the help pages.
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "core/appidentity.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/ui/aboutfrm.h"
#include "core/ui/buggerfrm.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "core/ui/splashfrm.h"
#include "core/ui/tipsfrm.h"
#include "core/utils.h"
#include "testdb.h"
#include "testui.h"

namespace {
using TestUi::child;

// Stands in for the browser: records what the help viewer opens.
using TestUi::UrlCatcher;

// Topics that are sections of index.html. They serve as data rows and also select the rows whose
// anchor is looked up in the page itself.
const QStringList kIndexTopics{QStringLiteral("登录"),     QStringLiteral("房源管理"), QStringLiteral("客户管理"),
                               QStringLiteral("事务提醒"), QStringLiteral("公告"),     QStringLiteral("选项"),
                               QStringLiteral("备份")};
}  // namespace

// The tests change state shared by the whole process: the identity, the help folder, the queued
// dialogs and the keyvalue table. cleanup() puts back the first two, and init() clears the
// dialogs; a test that needs a certain keyvalue row sets it itself.
class TestPeriphery : public QObject {
    Q_OBJECT
    AppIdentity m_savedIdentity;

    // Key 1 as the typed style stores it, or Null when the row is missing.
    QVariant storedVbool()
    {
        // Reads the column directly, past TKeyValue, so the test sees what was really written.
        return Database().SelectValue(QStringLiteral("select Vbool from keyvalue where KeyId=1"));
    }

private Q_SLOTS:
    // Keeps a copy, not a reference, so later changes to the instance do not reach it.
    void initTestCase() { m_savedIdentity = AppIdentity::instance(); }
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
    }
    // Runs also after a failed check has left a test early, so a changed identity or help folder
    // never reaches the next one. A scripted dialog that was queued but never opened fails the
    // test here.
    void cleanup()
    {
        AppIdentity::instance() = m_savedIdentity;
        HelpViewer::SetFolderOverride({});
        QCOMPARE(ModalHook::pending(), 0);
    }

    // A missing file and an empty suffix are different cases: without cfg.ini there is no build
    // text at all, while "b=" gives (Build101120) and "b=X" gives (Build101120X).
    void aboutTexts_data()
    {
        QTest::addColumn<bool>("iniExists");
        QTest::addColumn<QByteArray>("publish");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("link");
        QTest::newRow("no cfg.ini") << false << QByteArray() << AppIdentity::EditionText << QString();
        QTest::newRow("empty suffix") << true << QByteArray("[publish]\nb=\n")
                                      << AppIdentity::EditionText + QStringLiteral(" (Build101120)") << QString();
        QTest::newRow("suffix X") << true << QByteArray("[publish]\nb=X\n")
                                  << AppIdentity::EditionText + QStringLiteral(" (Build101120X)") << QString();
    }
    void aboutTexts()
    {
        QFETCH(bool, iniExists);
        QFETCH(QByteArray, publish);
        QFETCH(QString, version);
        IniFile ini;
        ini.parse(publish);
        // Emptied first, so that a text left by an earlier load cannot pass for the result of this
        // one. In the row without a file the build text must end up empty.
        AppIdentity::instance().buildText.clear();
        AppIdentity::instance().loadFrom(ini, iniExists);

        TAboutFrm about;
        QCOMPARE(child<QLabel>(&about, "lblProductName1")->text(), QStringLiteral("凯马房地产中介管理系统"));
        QCOMPARE(child<QLabel>(&about, "lblVersion1")->text(), version);
        QCOMPARE(child<QLabel>(&about, "lblEditionCode1")->text(), QStringLiteral("QX-MLSDK-DD-SQL-255"));
    }

    void aboutAddressIsALinkNotMarkup()
    {
        // The address holds the characters that matter in rich text: "&" must arrive as "&amp;"
        // and "<i>" as "&lt;i&gt;", inside the href as well.
        AppIdentity::instance().aboutUrl = QStringLiteral("https://example.com/a?b=1&c=<i>");
        TAboutFrm about;
        const QString text = child<QLabel>(&about, "lblWebSite1")->text();
        QVERIFY2(text.contains(QStringLiteral("href=\"https://example.com/a?b=1&amp;c=&lt;i&gt;\"")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("<i>")));
    }

    void aboutUserInfoOpensTheCompanyViewer()
    {
        {
            TAboutFrm about;  // no company dialog yet
            // Without a callback the button would have nothing to open, so it must be disabled.
            QVERIFY(!child<QPushButton>(&about, "btnUserInfo1")->isEnabled());
        }
        int views = 0;
        // Queued before Execute(), which returns only after the dialog has closed. The last click
        // is what closes it.
        ModalHook::push([](QDialog* d) {
            QVERIFY(ModalHook::clickButton(d, "btnUserInfo1"));
            QVERIFY(d->isVisible());  // the About box stays open behind it
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        // The callback stands for the company viewer; the count shows that one click opens it
        // once.
        TAboutFrm::Execute(nullptr, [&] { ++views; });
        QCOMPARE(views, 1);
    }

    // In the row without a database entry, "stored" is the default the box must show: on.
    void tipsCheckBoxIsKeyOne_data()
    {
        QTest::addColumn<bool>("rowExists");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("on, switched off") << true << true << false;
        QTest::newRow("off, switched on") << true << false << true;
        QTest::newRow("no row, switched off") << false << true << false;
        QTest::newRow("on, left on") << true << true << true;
    }
    void tipsCheckBoxIsKeyOne()
    {
        QFETCH(bool, rowExists);
        QFETCH(bool, stored);
        QFETCH(bool, chosen);
        // Clears the row in either case, so the missing row is really missing and the insert below
        // cannot meet an existing key.
        Database().Execute(QStringLiteral("delete from keyvalue where KeyId=1"));
        if (rowExists)
            Database().Execute(
                QStringLiteral("insert into keyvalue(KeyId, [Value], Vstr, Vint, Vfloat, Vbool) "
                               "values (1, :Value, '', 0, 0, :Vbool)"),
                {{QStringLiteral("Value"), KeyValueBoolText(stored)}, {QStringLiteral("Vbool"), stored}});

        // Starts as the opposite of the expected value, so the comparison fails if the dialog
        // never opens.
        bool shownChecked = !stored;
        ModalHook::push([&](QDialog* d) {
            auto* box = child<QCheckBox>(d, "cbShowTips1");
            shownChecked = box->isChecked();
            box->setChecked(chosen);
            QVERIFY(ModalHook::clickButton(d, "CloseBtn1"));
        });
        TTipsFrm::Execute();
        QCOMPARE(shownChecked, stored);
        // The next start reads the switch through the other style.
        QCOMPARE(TTipsFrm::ShowAtStart(), chosen);
        // The same switch is read back by its key as well, so both readers have to agree on what
        // the window wrote.
        QCOMPARE(TKeyValue::GetBool(Keys::TipOfTheDay), chosen);
        // The column is looked at only when the choice changed. In the row without an entry, off
        // differs from the default on, so this also proves that a row was written.
        if (chosen != stored)
            QCOMPARE(VarToBool(storedVbool()), chosen);
        QVERIFY(Messages::shown().isEmpty());
    }

    void tipsClosedByEscapeStillKeepTheChoice()
    {
        // Sets both columns, so either way of reading starts at on. If there is no row the update
        // changes nothing, but the default is on as well.
        Database().Execute(QStringLiteral("update keyvalue set [Value]='1', Vbool=1 where KeyId=1"));
        ModalHook::push([](QDialog* d) {
            child<QCheckBox>(d, "cbShowTips1")->setChecked(false);
            // QDialog answers Escape with reject(), so this takes the same way out as the key,
            // without the close button.
            d->reject();
        });
        TTipsFrm::Execute();
        QVERIFY(!TTipsFrm::ShowAtStart());
    }

    void tipsNextAndPriorWrapAround()
    {
        TTipsFrm tips;
        const int n = static_cast<int>(TTipsFrm::Tips().size());
        // The texts must also all differ; otherwise comparing a text below would not prove which
        // tip is shown.
        QVERIFY(n >= 5);
        QCOMPARE(QSet<QString>(TTipsFrm::Tips().begin(), TTipsFrm::Tips().end()).size(), n);
        // Fixes the start, since the test does not rely on which tip the window opens with.
        tips.SetTipIndex(0);
        QCOMPARE(tips.TipText(), TTipsFrm::Tips().first());
        // Back from index 0 leads to the last tip, n - 1, and one step forward returns to 0.
        child<QPushButton>(&tips, "btnPrior1")->click();
        QCOMPARE(tips.TipIndex(), n - 1);
        QCOMPARE(tips.TipText(), TTipsFrm::Tips().last());
        child<QPushButton>(&tips, "btnNext1")->click();
        QCOMPARE(tips.TipIndex(), 0);
        // A full round: with five tips the index goes 1, 2, 3, 4, 0.
        for (int i = 0; i < n; ++i)
            child<QPushButton>(&tips, "btnNext1")->click();
        QCOMPARE(tips.TipIndex(), 0);
        // The label counts from 1 while the index counts from 0, so index 0 reads as tip 1 of n.
        QCOMPARE(child<QLabel>(&tips, "lblNumber1")->text(), QStringLiteral("第 1 条, 共 %1 条").arg(n));
    }

    void bugReportHoldsEveryItem()
    {
        AppIdentity::instance().buildText = QStringLiteral("(Build101120Q)");
        // A plain widget with a form's name, so the expected text shows title, class and object
        // name as three separate values.
        QWidget form;
        form.setObjectName(QStringLiteral("HouseEditorFrm"));
        form.setWindowTitle(QStringLiteral("房源登记"));
        auto* edit = new QLineEdit(&form);
        edit->setObjectName(QStringLiteral("edtAddress1"));
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        // The form must be active and the edit focused before the report window is built, or the
        // two lines about them could not match.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(QApplication::focusWidget(), edit);

        // The line break here is "\r\n", but the expected text has a single "\n": the report
        // unifies line ends.
        const QString error = QStringLiteral("no such column: Adress\r\nselect Adress from house");
        TBuggerFrm bugger(QStringLiteral("DbError"), error, QStringLiteral("成都凯马房产"));
        // Filled in before the report is taken, as the description is part of its text.
        child<QPlainTextEdit>(&bugger, "memDescription1")->setPlainText(QStringLiteral("保存房源时出错\n第二行"));
        const TBugReport r = bugger.Report();
        const QString text = bugger.ReportText();
        // The system line is checked only up to its opening bracket, because what follows is not
        // fixed here. The time is taken from the report itself, so no clock has to be matched.
        const QStringList expected{
            QStringLiteral("产品: 凯马房地产中介管理系统\n"),
            QStringLiteral("版本: 互联版 2.55.121123 (Build101120Q), QX-MLSDK-DD-SQL-255\n"),
            QStringLiteral("操作系统: %1 (").arg(QSysInfo::prettyProductName()),
            QStringLiteral("公司: 成都凯马房产\n"),
            QStringLiteral("活动窗口: 房源登记 (QWidget HouseEditorFrm)\n"),
            QStringLiteral("活动控件: QLineEdit edtAddress1\n"),
            QStringLiteral("错误类别: DbError\n"),
            QStringLiteral("时间: %1\n").arg(FormatDateTime(r.Time)),
            QStringLiteral("错误信息:\nno such column: Adress\nselect Adress from house\n"),
            QStringLiteral("问题描述:\n保存房源时出错\n第二行\n"),
        };
        // Each item is looked for on its own, so the order of the lines is not tested; a failure
        // prints the item together with the whole text.
        for (const QString& item : expected)
            QVERIFY2(text.contains(item), qPrintable(item + QStringLiteral(" missing from:\n") + text));
        QVERIFY(r.Time.isValid());
        // What the window shows is what would be reported.
        QCOMPARE(child<QPlainTextEdit>(&bugger, "memReport1")->toPlainText(), text);
    }

    void bugReportErrorClass_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("statement") << "db"
                                   << "DbError";
        QTest::newRow("program") << "agency"
                                 << "AgencyError";
    }
    // The exception is really thrown and then caught as std::exception, so ClassOf() gets a
    // reference to the base and has to find the class from the object itself.
    void bugReportErrorClass()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        try {
            if (kind == QLatin1String("db"))
                throw DbError(QStringLiteral("x"), QStringLiteral("select 1"));
            throw AgencyError(QStringLiteral("x"));
        } catch (const std::exception& e) {
            QCOMPARE(TBugReport::ClassOf(e), expected);
        }
    }

    void saveReportWritesTheTextByteForByte_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("new file") << QByteArray();
        // Longer than any report made here, so a save that did not cut the old file would leave a
        // tail of "x" and fail the comparison.
        QTest::newRow("replaces a longer file") << QByteArray(20000, 'x');
    }
    void saveReportWritesTheTextByteForByte()
    {
        QFETCH(QByteArray, before);
        QTemporaryDir dir;
        // The Chinese file name also tests that the path survives the save.
        const QString path = dir.filePath(QStringLiteral("报告.txt"));
        // In the first row nothing is written and the file does not exist yet. In the other row,
        // the end of this block closes the file before SaveReport() opens it.
        if (!before.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        TBuggerFrm bugger(QStringLiteral("AgencyError"), QStringLiteral("面积不能为负数"), QStringLiteral("凯马"));
        child<QPlainTextEdit>(&bugger, "memDescription1")->setPlainText(QStringLiteral("录入面积 -5"));
        QVERIFY(bugger.SaveReport(path));
        QFile f(path);
        // Opened without the Text flag, so line ends are compared as they are on disk.
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The text is asked for again after the save, so it must come out the same on a second
        // call.
        QCOMPARE(f.readAll(), bugger.ReportText().toUtf8());
        QVERIFY(Messages::lastText().contains(QStringLiteral("报告已保存到")));
    }

    void saveReportFailureSaysSo()
    {
        QTemporaryDir dir;
        // The folder "missing" does not exist, and opening a file for writing does not create
        // folders, so the save has to fail.
        const QString path = dir.filePath(QStringLiteral("missing/report.txt"));
        TBuggerFrm bugger(QStringLiteral("AgencyError"), QStringLiteral("x"), QString());
        QVERIFY(!bugger.SaveReport(path));
        QVERIFY(!QFile::exists(path));
        // Only the start is compared, which leaves room for a reason after it.
        QVERIFY2(Messages::lastText().startsWith(QStringLiteral("\r\n保存报告失败")), qPrintable(Messages::lastText()));
    }

    void splashShowsTheHint()
    {
        TSplashFrm splash;
        splash.show();
        // One window takes the hints in turn, so each text must replace the one before.
        for (const QString& hint :
             {QStringLiteral("正在连接数据库,请稍候..."), QStringLiteral("连接成功,正在创建公共对象..."),
              QStringLiteral("正在创建程序,请稍候...")}) {
            splash.SetHint(hint);
            QCOMPARE(child<QLabel>(&splash, "lblHint1")->text(), hint);
        }
        QCOMPARE(child<QLabel>(&splash, "lblProductName1")->text(), AppIdentity::ProductName);
    }

    // A topic that names a page opens that page without an anchor; other topics go to index.html
    // with the topic as anchor, and an empty one without.
    void helpTopicResolvesToAnExistingPage_data()
    {
        QTest::addColumn<QString>("topic");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");
        for (const QString& t : kIndexTopics)
            QTest::newRow(qPrintable(t)) << t << "index.html" << t;
        QTest::newRow("faq page") << "faq"
                                  << "faq.html" << QString();
        QTest::newRow("no topic") << QString() << "index.html" << QString();
        // Joined to the folder, this text could lead to the faq page. The slashes must keep it
        // from being used as a file name, so it ends up as an anchor.
        QTest::newRow("a path is no page") << "../help/faq"
                                           << "index.html"
                                           << "../help/faq";
    }
    void helpTopicResolvesToAnExistingPage()
    {
        QFETCH(QString, topic);
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        const QUrl url = HelpViewer::TopicUrl(topic);
        QVERIFY(url.isLocalFile());
        const QFileInfo file(url.toLocalFile());
        QVERIFY2(file.exists(), qPrintable(file.filePath()));
        QCOMPARE(file.fileName(), page);
        // The page must lie directly in the help folder, which a topic with path parts could
        // otherwise leave.
        QCOMPARE(file.absolutePath(), HelpViewer::Folder());
        QCOMPARE(url.fragment(), anchor);
        // The path row has an anchor too, but the page has no such section, so only the known
        // topics are looked up. A browser ignores an unknown anchor silently; a renamed section is
        // noticed here.
        if (!anchor.isEmpty() && kIndexTopics.contains(anchor)) {
            QFile f(file.filePath());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(f.readAll()).contains(QStringLiteral("id=\"%1\"").arg(anchor)));
        }
    }

    void helpOpenHandsThePageToTheBrowser()
    {
        UrlCatcher catcher;
        // From here on, file addresses opened through QDesktopServices go to the catcher's slot
        // and no browser starts.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const bool opened = HelpViewer::Open(QStringLiteral("客户管理"));
        // Removed before the checks: a failing one returns at once and destroys the catcher, and
        // the handler must not point to it then.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(opened);
        QCOMPARE(catcher.urls, QList<QUrl>{HelpViewer::TopicUrl(QStringLiteral("客户管理"))});
        QVERIFY(Messages::shown().isEmpty());
    }

    void helpPagesMissingGiveAMessage()
    {
        QTemporaryDir empty;
        // An existing folder without pages, so it is the missing help files that are tested.
        // cleanup() takes the override away again.
        HelpViewer::SetFolderOverride(empty.path());
        QVERIFY(HelpViewer::Folder().isEmpty());
        QVERIFY(HelpViewer::TopicUrl(QStringLiteral("faq")).isEmpty());
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const bool opened = HelpViewer::Open(QStringLiteral("faq"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(!opened);
        // The address is empty in this case, and it must not be handed on to the browser.
        QVERIFY(catcher.urls.isEmpty());
        QVERIFY2(Messages::lastText().contains(QStringLiteral("没有找到帮助文件")), qPrintable(Messages::lastText()));
        // The message names the folder that was searched, in the notation of the platform,
        // although Folder() itself returns nothing here.
        QVERIFY(Messages::lastText().contains(QDir::toNativeSeparators(empty.path())));
    }
};

AGENCY_TEST_ON_ENGINES(TestPeriphery, Delivered)
#include "tst_periphery.moc"
