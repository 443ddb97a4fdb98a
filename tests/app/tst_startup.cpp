// The start-up sequence, the login step and the closing step of agency on
// both engines, driven offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

#include "app/agencyapp.h"
#include "core/commandrunner.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/field.h"
#include "core/inifile.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "testdb.h"
#include "users/operator.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/grids/qxdbgrids.h"

namespace {
void pushLogin(const QString& login, int shopRow, bool ok = true)
{
    ModalHook::push([=](QDialog* d) {
        QCOMPARE(d->objectName(), QStringLiteral("TLoginFrm"));
        if (!ok) {
            d->reject();
            return;
        }
        d->findChild<QComboBox*>("edtLoginId1")->setCurrentText(login);
        d->findChild<QLineEdit*>("edtPassword1")->setText(QString());
        d->findChild<QComboBox*>("cmbShop1")->setCurrentIndex(shopRow);
        ModalHook::clickButton(d, "OkBtn1");
    });
}

QStringList events()
{
    QSqlQuery q = Database().Select("select LoginId, EventItem, EventResult from events order by AutoId");
    QStringList out;
    while (q.next())
        out << q.value(0).toString() + "|" + q.value(1).toString() + "|" + q.value(2).toString();
    return out;
}
}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
    QString m_conn;

private Q_SLOTS:
    void initTestCase()
    {
        m_conn = TestDb::CurrentConnectionString();
        TestDb::GrantDemoShopRights();
        // cfg.ini of the program folder points at this engine's test database.
        QVERIFY(TestDb::PointConfigAtCurrent());
        // Each engine's run starts as a fresh install: the upgrade was never offered.
        IniFile ini(Paths::CfgIniPath());
        ini.deleteKey("upgrade", "upgraded");
        QVERIFY(ini.save(true));
    }
    void init()
    {
        Messages::clearShown();
        ModalHook::clear();
        if (!Database().Connected())
            QVERIFY(Database().TryConnect(m_conn, nullptr));
        Database().ExecuteDirect("delete from events");
        Session::Clear();
    }

    void startLogsInAndShowsTheMainWindow()
    {
        TAgencyApp app;
        QStringList hints;
        app.hint = [&](const QString& h) { hints << h; };
        // A fresh install offers the upgrade before the login, and remembers it was offered.
        QVERIFY(!IniFile(Paths::CfgIniPath()).readBool("upgrade", "upgraded", false));
        QString offered;
        ModalHook::push([&](QDialog* d) {
            offered = d->objectName();
            QVERIFY(!IniFile(Paths::CfgIniPath()).readBool("upgrade", "upgraded", false));
            ModalHook::clickButton(d, "OkBtn1");
        });
        pushLogin("sa", 0);
        QStringList shown;
        for (int i = 0; i < 2; ++i)
            ModalHook::push([&](QDialog* d) {
                shown << d->objectName();
                d->reject();
            });
        QVERIFY(app.Start());
        // sa holds right 7 and the company name is empty; then the tip of the day (key 1 on).
        QCOMPARE(offered, QStringLiteral("TDBUpgradeFrm"));
        QCOMPARE(shown, QStringList({"TCompanyInfoFrm", "TTipsFrm"}));
        QCOMPARE(hints.mid(0, 3),
                 QStringList({"正在连接数据库,请稍候...", "连接成功,正在创建公共对象...", "正在创建程序,请稍候..."}));
        QCOMPARE(Database().IsSqlServer(), TestDb::Current() == Engine::PostgreSQL);
        TmainFrm* w = app.MainWindow();
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->Status(1), QStringLiteral("sa"));
        QCOMPARE(w->Status(2), QStringLiteral("总店"));
        QVERIFY(w->findChild<QMenu*>("miHelp1")->menuAction()->isEnabled());
        QCOMPARE(events(), QStringList{"sa|登陆系统|成功"});
        QVERIFY(IniFile(Paths::CfgIniPath()).readBool("upgrade", "upgraded", false));

        // The file menu's operator windows are wired behind their guards.
        QStringList opened;
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->Trigger("N21");
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->Trigger("N30");
        QCOMPARE(opened, QStringList({"TOperatorsFrm", "TPasswordChangerFrm"}));
        // The view menu's reminder centre and operation log, and the view bar's announcements.
        Database().Execute(
            "insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, "
            "HintDays, Billman) values (901, 1, :T, '电话', 'sa', '回访', :H, 3, 'sa')",
            {{"T", Database().ServerNow()}, {"H", Database().ServerNow().addDays(1)}});
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->Trigger("miHintCenter1");
        Database().Execute("delete from housevisits where Id=901");
        QVERIFY2(opened.contains("THintCenterFrm"), qPrintable(Messages::lastText()));
        ModalHook::clear();
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->findChild<QAction*>("tbPlacard1")->trigger();
        QVERIFY(opened.contains("TPlacardListorFrm"));
        w->Trigger("N16");
        QWidget* log = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "TEventReportFrm" && top->isVisible())
                log = top;
        QVERIFY(log);
        log->close();

        // Re-login cancelled keeps sa; then switching to another operator.
        pushLogin(QString(), 0, false);
        w->Trigger("N31");
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("sa"));
        pushLogin("zhangwei", 0);
        w->Trigger("N31");
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("zhangwei"));
        QCOMPARE(w->Status(1), QStringLiteral("zhangwei"));
        QCOMPARE(events(), QStringList({"sa|登陆系统|成功", "sa|登陆切换|失败, 切换被取消.",
                                        "zhangwei|登陆切换|成功! 切换前登陆名是sa."}));

        // The guards now use the logged-in operator.
        w->Trigger("N42");
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(7).\t"));
        w->Trigger("N21");
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(8).\t"));

        w->close();
        QVERIFY(!Database().Connected());
        QVERIFY(Database().TryConnect(m_conn, nullptr));
        const QStringList all = events();
        QCOMPARE(all.size(), 4);
        QVERIFY2(all.last().startsWith("zhangwei|登出系统|成功! 登陆时间是"), qPrintable(all.last()));
        QVERIFY(all.last().endsWith(" , 停留0分钟."));
    }

    void centresAreWiredIntoTheMainWindow()
    {
        TAgencyApp app;
        pushLogin("sa", 0);
        for (int i = 0; i < 2; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        TmainFrm* w = app.MainWindow();
        auto front = [w] { return qobject_cast<QStackedWidget*>(w->centralWidget())->currentWidget(); };
        QCOMPARE(front()->objectName(), QStringLiteral("HouseCenterFra"));
        QVERIFY(app.HouseMgr().DataSet()->RecordCount() > 0);
        QCOMPARE(w->Action("miHouse1")->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(w->Action("miClient1")->shortcut(), QKeySequence(Qt::Key_F6));

        // "操作(&O)" copies the popup of the centre in front, and its items run the originals.
        auto operate = [w] {
            w->RebuildOperateMenu();
            QStringList names;
            for (QAction* a : w->findChild<QMenu*>("miOperate1")->actions())
                names << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return names;
        };
        auto popup = [](TfravListor* c) {
            QStringList names;
            for (QAction* a : c->pmDBGrid1->actions())
                names << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return names;
        };
        QCOMPARE(operate(), popup(app.HouseCentre()));
        w->Trigger("miClient1");
        QCOMPARE(w->View(), 1);
        QCOMPARE(front()->objectName(), QStringLiteral("ClientCenterFra"));
        QCOMPARE(operate(), popup(app.ClientCentre()));
        QVERIFY(operate().contains(QStringLiteral("显示我关注的客户")));

        // The tool buttons act on the centre in front.
        QStringList opened;
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->findChild<QAction*>("tbEdit1")->trigger();
        w->Trigger("miHouse1");
        ModalHook::push([&](QDialog* d) {
            opened << d->objectName();
            d->reject();
        });
        w->findChild<QAction*>("tbFind1")->trigger();
        QCOMPARE(opened.size(), 2);
        QVERIFY2(opened[0] != opened[1], qPrintable(opened.join(',')));
        QCOMPARE(opened[0], QStringLiteral("TEdtPickerFrm"));  // "修改" opens the edit picker

        // "添加" opens the quick-add palette of the centre in front, modeless.
        w->findChild<QAction*>("tbAdd1")->trigger();
        QWidget* palette = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (QString::fromLatin1(top->metaObject()->className()) == "THouseAddDlgFrm" && top->isVisible())
                palette = top;
        QVERIFY(palette);
        palette->close();

        // The find and details panels of the centre in front toggle.
        w->Trigger("miFindPanel1");
        QVERIFY(app.HouseCentre()->TopPanel1->isHidden());
        w->Trigger("miFindPanel1");
        QVERIFY(!app.HouseCentre()->TopPanel1->isHidden());

        // Open-by-Id brings the other centre to the front with that record.
        app.ShowClient(4);
        QCOMPARE(w->View(), 1);
        QCOMPARE(app.ClientMgr().IdFld->AsInteger(), 4);
        app.ShowHouse(5);
        QCOMPARE(w->View(), 0);
        QCOMPARE(app.HouseMgr().IdFld->AsInteger(), 5);
        // "导出..." keeps its guard for an operator without right 10.
        pushLogin("liuyang", 1);  // liuyang may log in to 武侯分店 only
        w->Trigger("N31");
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("liuyang"));
        QVERIFY(!CurrentOperator().HasRight(Right::ExportMenu));
        Messages::clearShown();
        w->Trigger("N4");
        QCOMPARE(Messages::lastText(), QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10).\t"));
        w->close();
    }

    void cancelledLoginEndsWithoutMainWindow()
    {
        TAgencyApp app;
        pushLogin(QString(), 0, false);
        QVERIFY(!app.Start());
        QVERIFY(!app.MainWindow());
        QCOMPARE(events(), QStringList{"|登陆系统|失败, 登陆被取消."});
        QCOMPARE(ModalHook::pending(), 0);
    }

    void operatorWithoutRightSevenIsNotAskedForTheCompany()
    {
        TAgencyApp app;
        // Something to announce and a reminder due now.
        Database().Execute(
            "insert into placard(Id, Types, Subject, Receiver, Details, Publisher, PubTime) "
            "values (900, '通知', '年终盘点', '', '请各店整理房源', 'sa', :T)",
            {{"T", Database().ServerNow()}});
        Database().Execute(
            "insert into housevisits(Id, HouseId, VizDate, VizType, Handman, Details, HintDate, "
            "HintDays, Billman) values (900, 1, :T, '电话', 'zhangwei', '回访', :H, 3, 'zhangwei')",
            {{"T", Database().ServerNow()}, {"H", Database().ServerNow().addDays(1)}});
        // Without right 30 the help menu is off.
        Database().Execute("update operator set Rights=replace(Rights, ',30,', '') where LoginId='zhangwei'");
        pushLogin("zhangwei", 0);
        QStringList shown;
        for (int i = 0; i < 3; ++i)
            ModalHook::push([&](QDialog* d) {
                shown << d->objectName();
                d->reject();
            });
        const int unscripted = ModalHook::unscripted();
        QVERIFY(app.Start());
        // The tip of the day, no company dialog, then the announcements and the reminders.
        QCOMPARE(shown, QStringList({"TTipsFrm", "TPlacardListorFrm", "THintCenterFrm"}));
        QCOMPARE(ModalHook::unscripted(), unscripted);
        Database().Execute("delete from placard where Id=900");
        Database().Execute("delete from housevisits where Id=900");
        QVERIFY(!CurrentOperator().HasRight(Right::HelpMenu));
        QVERIFY(!app.MainWindow()->findChild<QMenu*>("miHelp1")->menuAction()->isEnabled());
        Database().Execute("update operator set Rights=Rights || ',30,' where LoginId='zhangwei'");
        app.MainWindow()->close();
        QVERIFY(Database().TryConnect(m_conn, nullptr));
    }

    void logoutTextWithoutLoginTime()
    {
        TAgencyApp app;
        QCOMPARE(app.LogoutText(), QStringLiteral("成功! 但登陆时间未知."));
        app.SetLoginTime(QDateTime::currentDateTime().addSecs(-125));
        QVERIFY(app.LogoutText().endsWith(" , 停留2分钟."));
    }

    void lostDatabaseIsReconnectedFromTheErrorHandler()
    {
        TAgencyApp app;
        pushLogin("sa", 0);
        ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        // A closed connection is opened again by the next statement.
        Database().Close();
        QVERIFY(CommandRunner::run([] { Database().SelectValue("select count(*) from house"); }));
        QVERIFY(Database().Connected());
        QVERIFY(Messages::shown().isEmpty());
        QVERIFY(VarToInt(Database().SelectValue("select count(*) from house")) > 0);
        // Unreachable: "连接失败" makes the window reconnect, which shows the reason.
        const QString keep = Database().ConnectionString();
        Database().TryConnect("Provider=SQLite;Data Source=/nonexistent/x.db", nullptr);
        QVERIFY(!CommandRunner::run([] { Database().SelectValue("select 1"); }));
        QCOMPARE(Messages::shown().size(), 1);
        QVERIFY(Messages::lastText().startsWith("\r\n对不起,系统遇到如下异常:\r\n\r\n连接时失败,提示如下:"));
        QVERIFY(Database().TryConnect(keep, nullptr));
        app.MainWindow()->close();
        QVERIFY(Database().TryConnect(keep, nullptr));
    }

    // "统一以左对齐方式显示数据" (key 5) aligns every column of both lists
    // when the main window is prepared; off, numbers keep to the right.
    void keyFiveLeftAlignsBothLists_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void keyFiveLeftAlignsBothLists()
    {
        QFETCH(bool, on);
        Database().Execute("update keyvalue set [Value]=:V, Vbool=:V where KeyId=5", {{"V", on ? 1 : 0}});
        TAgencyApp app;
        pushLogin("sa", 0);
        for (int i = 0; i < 2; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        const Qt::Alignment number = on ? Qt::AlignLeft : Qt::AlignRight;
        for (TRegisterSet* set :
             {static_cast<TRegisterSet*>(&app.HouseMgr()), static_cast<TRegisterSet*>(&app.ClientMgr())})
            for (int i = 0; i < set->DataSet()->FieldCount(); ++i) {
                const TField* f = set->DataSet()->Field(i);
                const bool numeric = f->Kind() == TFieldKind::Integer || f->Kind() == TFieldKind::Float;
                QCOMPARE(f->Alignment() & Qt::AlignHorizontal_Mask, numeric ? number : Qt::AlignLeft);
            }
        // What the list grid draws.
        TqxDBGrid* grid = app.HouseCentre()->DBGrid1;
        const QVariant drawn = grid->model()->index(0, app.HouseMgr().FundFld->Index()).data(Qt::TextAlignmentRole);
        QCOMPARE(drawn.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask, number);
        app.MainWindow()->close();
        Database().Execute("update keyvalue set [Value]='1', Vbool=1 where KeyId=5");
        QVERIFY(Database().TryConnect(m_conn, nullptr));
    }

    void closingWhileTheServerIsDownStillDisconnects()
    {
        TAgencyApp app;
        pushLogin("sa", 0);
        ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        Database().Close();
        // The log entry cannot be written to a closed file / dropped server
        // connection when the settings no longer reach it.
        const QString keep = Database().ConnectionString();
        Database().TryConnect("Provider=SQLite;Data Source=/nonexistent/x.db", nullptr);
        app.MainWindow()->close();
        QVERIFY(!Database().Connected());
        QVERIFY(!Messages::shown().isEmpty());  // the failure was shown, nothing hung
        QVERIFY(Database().TryConnect(keep, nullptr));
    }

    // A database that cannot be written starts for reading: the login's log
    // entry shows the read-only sentence instead of ending the start, and
    // nothing is written.
    void readOnlyDatabaseStartsForReading()
    {
        const bool pg = TestDb::Current() == Engine::PostgreSQL;
        const QString file = ConnectionString(m_conn).value("Data Source");
        const QString db = ConnectionString(m_conn).value("Initial Catalog");
        Database().Close();
        if (pg) {
            TDatabase admin;
            QVERIFY(admin.TryConnect(m_conn, nullptr));
            admin.ExecuteDirect("alter database " + db + " set default_transaction_read_only = on");
        } else {
            QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner));
        }
        auto restore = qScopeGuard([&] {
            Database().Close();
            if (pg) {
                TDatabase admin;
                QVERIFY(admin.TryConnect(m_conn, nullptr));
                admin.ExecuteDirect("set default_transaction_read_only = off");
                admin.ExecuteDirect("alter database " + db + " reset default_transaction_read_only");
            } else {
                QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            }
        });
        TAgencyApp app;
        pushLogin("sa", 0);
        for (int i = 0; i < 2; ++i)  // the company and the tip of the day
            ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        QVERIFY(app.MainWindow() && app.MainWindow()->isVisible());
        QStringList texts;
        for (const auto& m : Messages::shown())
            texts << m.text;
        QVERIFY2(texts.join("|").contains(QStringLiteral("\r\n数据库为只读,无法保存.")), qPrintable(texts.join("|")));
        QCOMPARE(events(), QStringList());
        ModalHook::clear();
    }
};

AGENCY_TEST_ON_ENGINES(TestStartup, Delivered)
#include "tst_startup.moc"
