// The dialogs of agency as a user meets them, on both engines: pressing OK
// while the database cannot be reached, the help button of every window,
// and Qt's own texts in Chinese.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/agencyapp.h"
#include "app/startup.h"
#include "core/commandrunner.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/helpviewer.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/ui/pubfrm.h"
#include "testdb.h"
#include "testui.h"
#include "users/companyinfofrm.h"
#include "users/loginfrm.h"
#include "users/operatoreditorfrm.h"
#include "users/operatorsfrm.h"
#include "workspace/editors/attentioneditorfrm.h"
#include "workspace/editors/clienteditorfrm.h"
#include "workspace/editors/dealeditorfrm.h"
#include "workspace/editors/houseeditorfrm.h"
#include "workspace/editors/noteseditorfrm.h"
#include "workspace/editors/visiteditorfrm.h"
#include "workspace/notices/commentlistorfrm.h"
#include "workspace/notices/hintcenterfrm.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/notices/placardlistorfrm.h"
#include "workspace/notices/shopeditorfrm.h"
#include "workspace/notices/shoplistorfrm.h"
#include "workspace/notices/shoprighteditorfrm.h"

namespace {
using TestUi::type;
using TestUi::UrlCatcher;

// Presses a button as the user does, through Qt's event handling: an error
// escaping the press would cross Qt's event loop and end the program.
void pressAsUser(QWidget* window, const char* name)
{
    auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button && button->isEnabled(), name);
    bool escaped = false;
    try {
        QTest::mouseClick(button, Qt::LeftButton);
    } catch (...) {
        escaped = true;
    }
    QVERIFY2(
        !escaped,
        qPrintable(
            QStringLiteral("an error escaped from pressing %1 in %2").arg(QLatin1String(name), window->objectName())));
}

// How a case reaches its dialog from the running program: it runs okScript
// on that dialog once it is shown.
using Opener = std::function<void(TmainFrm*, ModalScript okScript)>;

Opener menuItem(const char* item)
{
    return [item](TmainFrm* w, ModalScript okScript) {
        ModalHook::push(std::move(okScript));
        w->Trigger(QString::fromLatin1(item));
    };
}

// A window opened from the menu, whose tool button or button opens the dialog.
Opener fromWindow(const char* item, const char* opener)
{
    return [item, opener](TmainFrm* w, ModalScript okScript) {
        ModalHook::push([opener, okScript = std::move(okScript)](QDialog* window) {
            ModalHook::push(okScript);
            if (auto* a = window->findChild<QAction*>(QString::fromLatin1(opener)))
                a->trigger();
            else
                QVERIFY(ModalHook::clickButton(window, opener));
            window->reject();
        });
        w->Trigger(QString::fromLatin1(item));
    };
}

struct OkCase {
    const char* name;
    Opener open;
    const char* dialog;
    std::function<void(QDialog*)> fill;
};

const QList<OkCase>& okCases()
{
    static const QList<OkCase> cases = {
        {"re-login", menuItem("N31"), "TLoginFrm",
         [](QDialog* d) {
             type(d, "edtLoginId1", QStringLiteral("sa"));
             d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(0);
         }},
        {"password", menuItem("N30"), "TPasswordChangerFrm",
         [](QDialog* d) {
             type(d, "edtNewPassword1", QStringLiteral("新密码"));
             type(d, "edtNewPassword2", QStringLiteral("新密码"));
         }},
        {"company", menuItem("N42"), "TCompanyInfoFrm",
         [](QDialog* d) { type(d, "EdtCompany1", QStringLiteral("成都安居房地产经纪有限公司")); }},
        {"operator editor", fromWindow("N21", "Button2"), "TOperatorEditorFrm",
         [](QDialog* d) { type(d, "edtUserId1", QStringLiteral("xiaoli")); }},
        {"shop editor", fromWindow("N10", "ToolButton1"), "TShopEditorFrm",
         [](QDialog* d) { type(d, "edtShopName1", QStringLiteral("城南店")); }},
        {"shop rights", fromWindow("N10", "ToolButton8"), "TShopRightEditorFrm", {}},
        {"house editor", menuItem("N2"), "THouseEditorFrm",
         [](QDialog* d) {
             type(d, "cmbCity1", QStringLiteral("成都"));
             type(d, "cmbDistrict1", QStringLiteral("锦江区"));
             type(d, "edtBuildArea1", QStringLiteral("88"));
             auto* sale = d->findChild<QCheckBox*>("cbSale1");
             if (!sale->isChecked())
                 sale->click();
             type(d, "edtFund1", QStringLiteral("120"));
             type(d, "edtPrice1", QStringLiteral("13636"));
             type(d, "edtLinkTel1", QStringLiteral("13800000000"));
             type(d, "edtHouseName1", QStringLiteral("锦华苑"));
         }},
        {"client editor", menuItem("N3"), "TClientEditorFrm",
         [](QDialog* d) {
             type(d, "edtLinkman1", QStringLiteral("林小姐"));
             type(d, "edtLinkTel1", QStringLiteral("13700000001"));
             type(d, "cmbSex1", QStringLiteral("女"));
             type(d, "cmbDistrict1", QStringLiteral("青羊区"));
             type(d, "edtAddress1", QStringLiteral("人民南路"));
         }},
    };
    return cases;
}

struct HelpCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    const char* button;
    const char* topic;
};

template <typename T>
std::function<std::unique_ptr<QWidget>()> make()
{
    return [] { return std::make_unique<T>(); };
}

const QList<HelpCase>& helpCases()
{
    static const QList<HelpCase> cases = {
        {"login", make<TLoginFrm>(), "HelpBtn1", "登录"},
        {"operators", make<TOperatorsFrm>(), "HelpBtn1", "操作员及权限"},
        {"operator editor", make<TOperatorEditorFrm>(), "HelpBtn1", "操作员属性"},
        {"company", make<TCompanyInfoFrm>(), "HelpBtn1", "公司信息"},
        {"shops", make<TShopListorFrm>(), "Button4", "分店设置"},
        {"shop editor", make<TShopEditorFrm>(), "HelpBtn1", "分店"},
        {"shop rights", make<TShopRightEditorFrm>(), "HelpBtn1", "分店登陆权限"},
        {"house editor", make<THouseEditorFrm>(), "HelpBtn1", "房源"},
        {"client editor", make<TClientEditorFrm>(), "HelpBtn1", "客户"},
        {"visit editor", make<TVisitEditorFrm>(), "HelpBtn1", "跟进"},
        {"deal editor", make<TDealEditorFrm>(), "HelpBtn1", "成交"},
        {"reminders", make<THintCenterFrm>(), "Button4", "事务提醒"},
        {"announcements", make<TPlacardListorFrm>(), "Button4", "公告"},
        {"comments", make<TCommentListorFrm>(), "Button4", "评价"},
    };
    return cases;
}

// F1 opens the topic of the window with the focus: the windows with a
// "帮助" and their topic, and windows without one.
QList<HelpCase> f1Cases()
{
    QList<HelpCase> cases = helpCases();
    cases << HelpCase{"notes editor", make<TNotesEditorFrm>(), nullptr, "备注"}
          << HelpCase{"watch editor", make<TAttentionEditorFrm>(), nullptr, "关注"}
          << HelpCase{"placard editor", make<TPlacardEditorFrm>(), nullptr, "公告编辑"};
    return cases;
}

// Presses F1 on a widget as the user does; the URLs the help viewer opened.
QList<QUrl> pressF1(QWidget* on)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QTest::keyClick(on, Qt::Key_F1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return catcher.urls;
}

QStringList events(const QString& item)
{
    QSqlQuery q = Database().Select("select LoginId, EventResult from events where EventItem=:Item order by AutoId",
                                    {{"Item", item}});
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + "|" + q.value(1).toString();
    return out;
}
}  // namespace

class TestDialogs : public QObject {
    Q_OBJECT
    QString m_conn;

private Q_SLOTS:
    void initTestCase()
    {
        m_conn = TestDb::CurrentConnectionString();
        // The first-start upgrade offer is not what these cases press.
        QVERIFY(TestDb::PrepareProgramStart(true));
    }
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        if (!Database().Connected())
            QVERIFY(Database().TryConnect(m_conn, nullptr));
        Session::Clear();
    }
    void cleanup()
    {
        // Whatever a case left behind, the next one starts on a reachable database.
        TestDb::SetReachable(true);
    }

    // The database goes away while a dialog is open: its OK tells the user
    // and the program goes on, down to the log-out entry.
    void okWithTheDatabaseUnreachable_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < okCases().size(); ++i)
            QTest::newRow(okCases()[i].name) << i;
    }
    void okWithTheDatabaseUnreachable()
    {
        QFETCH(int, row);
        const OkCase& c = okCases()[row];
        TAgencyApp app;
        ModalHook::push([](QDialog* d) {
            type(d, "edtLoginId1", QStringLiteral("sa"));
            d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(0);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(app.Start());  // dialogs nobody scripted (company, tip of the day) are cancelled
        TmainFrm* w = app.MainWindow();
        Database().ExecuteDirect("delete from events");

        QString reached;
        QStringList shownAfterOk;
        c.open(w, [&](QDialog* d) {
            reached = d->objectName();
            if (c.fill)
                c.fill(d);
            TestDb::SetReachable(false);
            Messages::clearShown();
            pressAsUser(d, "OkBtn1");
        });
        // What follows the failed OK (log entries, the reconnect) fails too, and is shown.
        for (const ShownMessage& m : Messages::shown())
            shownAfterOk << m.text;
        TestDb::SetReachable(true);
        QCOMPARE(reached, QString::fromLatin1(c.dialog));
        static const QRegularExpression lost(QStringLiteral("连接时?失败"));
        QVERIFY2(!shownAfterOk.filter(lost).isEmpty(), qPrintable(shownAfterOk.join(QStringLiteral(" | "))));

        // The program still works and ends as it should.
        QVERIFY2(CommandRunner::run([] { Database().SelectValue("select count(*) from shops"); }),
                 qPrintable(Messages::lastText()));
        w->close();
        QVERIFY(!Database().Connected());
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        const QStringList logout = events(QStringLiteral("登出系统"));
        QCOMPARE(logout.size(), 1);
        QVERIFY2(logout.first().startsWith(QStringLiteral("sa|成功! 登陆时间是")), qPrintable(logout.first()));
    }

    // Every "帮助" opens the help page of its window, at an anchor the page has.
    void helpButtonsOpenTheirTopic_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < helpCases().size(); ++i)
            QTest::newRow(helpCases()[i].name) << i;
    }
    void helpButtonsOpenTheirTopic()
    {
        QFETCH(int, row);
        const HelpCase& c = helpCases()[row];
        const QString topic = QString::fromUtf8(c.topic);
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        pressAsUser(window.get(), c.button);
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        QCOMPARE(catcher.urls, QList<QUrl>{HelpViewer::TopicUrl(topic)});
        const QUrl url = catcher.urls.first();
        QCOMPARE(url.fragment(), topic);
        QFile page(url.toLocalFile());
        QVERIFY(page.open(QIODevice::ReadOnly));
        QVERIFY2(QString::fromUtf8(page.readAll()).contains(QStringLiteral("id=\"%1\"").arg(topic)), c.topic);
    }

    void f1OpensTheTopicOfTheWindow_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < f1Cases().size(); ++i)
            QTest::newRow(f1Cases()[i].name) << i;
    }
    void f1OpensTheTopicOfTheWindow()
    {
        QFETCH(int, row);
        const HelpCase c = f1Cases()[row];
        HelpViewer::InstallF1(qobject_cast<QApplication*>(QCoreApplication::instance()));
        std::unique_ptr<QWidget> window = c.make();
        window->show();
        // The key reaches the control inside the window, as when the user types there.
        QWidget* focused = window.get();
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->isVisibleTo(window.get()) && (w->focusPolicy() & Qt::TabFocus)) {
                focused = w;
                break;
            }
        const QList<QUrl> urls = pressF1(focused);
        QVERIFY2(Messages::shown().isEmpty(), qPrintable(Messages::lastText()));
        QCOMPARE(urls, QList<QUrl>{HelpViewer::TopicUrl(QString::fromUtf8(c.topic))});
        // "帮助" and F1 lead to the same page.
        if (c.button) {
            UrlCatcher catcher;
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
            pressAsUser(window.get(), c.button);
            QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
            QCOMPARE(catcher.urls, urls);
        }
    }

    // The windows with tool bars of their own get their icons when shown,
    // and keep their captions beside them.
    void dialogToolBarsShowIconsAndCaptions_data()
    {
        QTest::addColumn<int>("row");
        for (const char* name : {"shops", "announcements", "comments"})
            for (int i = 0; i < helpCases().size(); ++i)
                if (QLatin1String(helpCases()[i].name) == QLatin1String(name))
                    QTest::newRow(name) << i;
    }
    void dialogToolBarsShowIconsAndCaptions()
    {
        QFETCH(int, row);
        TPubFrm::Install(qobject_cast<QApplication*>(QCoreApplication::instance()));
        std::unique_ptr<QWidget> window = helpCases()[row].make();
        window->show();
        QStringList bare;
        int buttons = 0;
        for (const QToolButton* b : window->findChildren<QToolButton*>()) {
            if (b->text().isEmpty() || !b->isVisibleTo(window.get()))
                continue;
            ++buttons;
            if (b->icon().isNull() || b->toolButtonStyle() == Qt::ToolButtonIconOnly ||
                b->toolButtonStyle() == Qt::ToolButtonTextOnly)
                bare << b->text();
        }
        QVERIFY(buttons >= 4);
        QVERIFY2(bare.isEmpty(), qPrintable(bare.join(QStringLiteral(", "))));
    }

    // In the main window F1 opens the help of the centre the focus is in,
    // else the main window's.
    void f1InTheMainWindow()
    {
        HelpViewer::InstallF1(qobject_cast<QApplication*>(QCoreApplication::instance()));
        TAgencyApp app;
        ModalHook::push([](QDialog* d) {
            type(d, "edtLoginId1", QStringLiteral("sa"));
            d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(0);
            QVERIFY(ModalHook::clickButton(d, "OkBtn1"));
        });
        QVERIFY(app.Start());
        TmainFrm* w = app.MainWindow();
        struct {
            const char* view;    // the menu item that brings it to the front
            const char* centre;  // empty: the tool bar
            const char* topic;
        } const cases[] = {{"miHouse1", "HouseCenterFra", "房源管理"},
                           {"miClient1", "ClientCenterFra", "客户管理"},
                           {"miHouse1", "", "主窗口"}};
        for (const auto& c : cases) {
            w->Trigger(QString::fromLatin1(c.view));
            QWidget* on = *c.centre
                              ? w->findChild<QWidget*>(QString::fromLatin1(c.centre))->findChild<QWidget*>("DBGrid1")
                              : w->findChild<QWidget*>("ToolBar1");
            QVERIFY2(on, c.topic);
            QCOMPARE(pressF1(on), QList<QUrl>{HelpViewer::TopicUrl(QString::fromUtf8(c.topic))});
        }
        w->close();
    }

    // Qt's standard buttons and file dialogs speak Chinese, and no program
    // name is appended to the window titles.
    void qtTextsAreChinese()
    {
        Startup::InitApplication();
        QMessageBox box(QMessageBox::Question, QStringLiteral("标题"), QStringLiteral("问题"),
                        QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QFileDialog files;
        files.setOption(QFileDialog::DontUseNativeDialog);
        auto* lookIn = files.findChild<QLabel*>(QStringLiteral("lookInLabel"));
        QVERIFY(lookIn);
        QCOMPARE(lookIn->text(), QStringLiteral("查找范围："));
        // A display name would be appended to every title: none is pinned.
        const QString name = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("probe"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
        QCoreApplication::setApplicationName(name);
    }
};

AGENCY_TEST_ON_ENGINES(TestDialogs, Delivered)
#include "tst_dialogs.moc"
