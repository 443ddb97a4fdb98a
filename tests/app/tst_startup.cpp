// The start-up sequence, the login step and the closing step of agency on
// both engines, driven offscreen.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "app/agencyapp.h"
#include "core/commandrunner.h"
#include "core/connectionstring.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/field.h"
#include "core/inifile.h"
#include "core/keyvalue.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/ui/pubfrm.h"
#include "core/utils.h"
#include "data/changejournal.h"
#include "operations/clientmgr.h"
#include "operations/housemgr.h"
#include "reports/previewfrm.h"
#include "reports/reporterfrm.h"
#include "reports/repset.h"
#include "testdb.h"
#include "users/operator.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/grids/qxdbgrids.h"
#include <QTreeWidget>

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

// sa's start: the login, then the company dialog and the tip of the day closed.
void pushStartAsSa()
{
    pushLogin("sa", 0);
    for (int i = 0; i < 2; ++i)
        ModalHook::push([](QDialog* d) { d->reject(); });
}

bool startAsSa(TAgencyApp& app)
{
    pushStartAsSa();
    return app.Start();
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
        // cfg.ini of the program folder points at this engine's test database,
        // and each engine's run starts as a fresh install: the upgrade was never offered.
        QVERIFY(TestDb::PrepareProgramStart(false));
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
        pushStartAsSa();
        QVERIFY(app.Start());
        TmainFrm* w = app.MainWindow();
        auto front = [w] { return qobject_cast<QStackedWidget*>(w->centralWidget())->currentWidget(); };
        QCOMPARE(front()->objectName(), QStringLiteral("HouseCenterFra"));
        QVERIFY(app.HouseMgr().DataSet()->RecordCount() > 0);
        // The status bar counts the list in front.
        QCOMPARE(w->Status(3), TmainFrm::RowCountText(app.HouseMgr().DataSet()->RecordCount()));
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
        QVERIFY(app.ClientMgr().DataSet()->RecordCount() != app.HouseMgr().DataSet()->RecordCount());
        QCOMPARE(w->Status(3), TmainFrm::RowCountText(app.ClientMgr().DataSet()->RecordCount()));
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

    // Every command of the main window and of both centres (each page's
    // details menu included) shows a picture that stays sharp at 200 %,
    // from the fallback theme or the agency's own drawings.
    void everyCommandShowsItsIcon()
    {
        TPubFrm::Install(qobject_cast<QApplication*>(QCoreApplication::instance()));
        // A desktop whose theme has none of them: the fallback theme shows them.
        QIcon::setThemeName(QStringLiteral("hicolor"));
        IniFile ini(Paths::CfgIniPath());  // the first-start upgrade offer is not looked at here
        ini.writeBool("upgrade", "upgraded", true);
        QVERIFY(ini.save(true));
        TAgencyApp app;
        QVERIFY(startAsSa(app));
        TmainFrm* w = app.MainWindow();
        // Checked as they are found: a page's actions go with the page.
        QSet<QString> checked;
        QSet<QString> missing;
        auto check = [&](const QAction* a) {
            // A menu's title and a bar's own show/hide item are no commands.
            const auto* bar = qobject_cast<const QToolBar*>(a->parent());
            if (a->isSeparator() || a->menu() || (bar && bar->toggleViewAction() == a))
                return;
            const QString what = QStringLiteral("%1 \"%2\" in %3")
                                     .arg(a->objectName(), a->text(),
                                          a->parent() ? QString::fromLatin1(a->parent()->metaObject()->className())
                                                      : QString());
            checked << what;
            if (a->icon().isNull())
                missing << what;
            else if (a->icon().pixmap(QSize(16, 16), 2.0).width() < 32)
                missing << what + QStringLiteral(" (blurred at 200 %)");
        };
        auto collect = [&] {
            w->RebuildOperateMenu();
            for (const QAction* a : w->findChildren<QAction*>())
                check(a);
            for (const QWidget* child : w->findChildren<QWidget*>())
                for (const QAction* a : child->actions())
                    check(a);
        };
        for (TfravListor* centre : std::initializer_list<TfravListor*>{app.HouseCentre(), app.ClientCentre()}) {
            w->Trigger(centre == app.HouseCentre() ? QStringLiteral("miHouse1") : QStringLiteral("miClient1"));
            for (int page = 0; page < centre->TreeView1->topLevelItemCount(); ++page) {
                centre->SelectPage(page);
                collect();
            }
        }
        QVERIFY2(checked.size() > 100, qPrintable(QString::number(checked.size())));
        QStringList problems(missing.begin(), missing.end());
        problems.sort();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
        // One name, two commands: "N2" registers a house in the main window
        // and edits the current row in a centre.
        auto picture = [](const QAction* a) { return a->icon().pixmap(QSize(24, 24)).toImage(); };
        const QAction* centreEdit = app.HouseCentre()->pmDBGrid1->findChild<QAction*>("N2");
        QVERIFY(centreEdit);
        QCOMPARE(picture(w->Action("N2")), picture(w->findChild<QAction*>("tbHouse1")));
        QCOMPARE(picture(centreEdit), picture(w->findChild<QAction*>("tbEdit1")));
        QVERIFY(picture(centreEdit) != picture(w->Action("N2")));
        w->close();
    }

    // "输出(&P)": its four items, then the templates of the list shown, the
    // same after every opening; they print that list, behind the print rights.
    void outputMenuFollowsTheVisibleList()
    {
        IniFile ini(Paths::CfgIniPath());
        ini.writeBool("upgrade", "upgraded", true);
        QVERIFY(ini.save(true));
        const QStringList fixed{"导出...", "-", "打印设计...", "-"};
        auto captions = [](QMenu* menu) {
            Q_EMIT menu->aboutToShow();
            QStringList out;
            for (QAction* a : menu->actions())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            return out;
        };
        {
            TAgencyApp beforeLogin;
            QVERIFY(beforeLogin.PrepareForLogin());
            QCOMPARE(captions(beforeLogin.MainWindow()->Menu("miOutput1")), fixed);  // no list is shown
        }
        TAgencyApp app;
        pushStartAsSa();
        QVERIFY(app.Start());
        TmainFrm* w = app.MainWindow();
        QMenu* output = w->Menu("miOutput1");
        struct View {
            const char* item;
            int group;
            const char* list;
            const TDataSet* rows;
        };
        const View views[] = {{"miClient1", ReportGroup::Clients, "客户列表", app.ClientMgr().DataSet()},
                              {"miHouse1", ReportGroup::Houses, "房源列表", app.HouseMgr().DataSet()}};
        for (const View& v : views) {
            w->Trigger(v.item);
            QStringList titles;
            for (const auto& [id, title] : TRepSet::Titles(v.group))
                titles << title;
            QVERIFY(titles.contains(v.list));
            captions(output);
            QCOMPARE(captions(output), fixed + titles);
            // The list template previews every row of the list shown.
            int printedRows = -1;
            ModalHook::push([&](QDialog* d) {
                auto* p = qobject_cast<TPreviewFrm*>(d);
                QVERIFY(p);
                p->FinishLayout();
                const auto tables = ReportExport::Tables(p->Document());
                printedRows = tables.isEmpty() ? 0 : int(tables.first().rows.size());
                d->reject();
            });
            output->actions().at(fixed.size() + titles.indexOf(v.list))->trigger();
            QCOMPARE(printedRows, v.rows->RecordCount());
            // "打印设计..." opens the print dialog of the same group.
            QStringList listed;
            ModalHook::push([&](QDialog* d) {
                QVERIFY(qobject_cast<TReporterFrm*>(d));
                auto* list = d->findChild<QListWidget*>("ListBox1");
                for (int i = 0; i < list->count(); ++i)
                    listed << list->item(i)->text();
                d->reject();
            });
            w->Trigger("N25");
            QCOMPARE(listed, titles);
        }

        // Without 10003 the dialog still previews, its four tool buttons off;
        // without 10002 nothing opens.
        const int unscripted = ModalHook::unscripted();
        TOperator op;  // sa holds every right: a broker from here on
        QVERIFY(op.Load("zhangwei"));
        op.Rights = ",10002,";
        SetCurrentOperator(op, Session::ShopId());
        bool previewed = false;
        ModalHook::push([&](QDialog* d) {
            for (const char* b : {"tbNew1", "tbDelete1", "tbRename1", "tbDesign1"})
                QVERIFY(!d->findChild<QToolButton*>(b)->isEnabled());
            ModalHook::push([&](QDialog* p) {
                previewed = qobject_cast<TPreviewFrm*>(p) != nullptr;
                p->reject();
            });
            QVERIFY(ModalHook::clickButton(d, "Button4"));
        });
        w->Trigger("N25");
        QVERIFY(previewed);
        op.Rights = ",";
        SetCurrentOperator(op, Session::ShopId());
        const QString refusal = QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(10002).\t");
        Messages::clearShown();
        w->Trigger("N25");
        QCOMPARE(Messages::lastText(), refusal);
        Messages::clearShown();
        output->actions().at(fixed.size())->trigger();
        QCOMPARE(Messages::lastText(), refusal);
        QCOMPARE(ModalHook::unscripted(), unscripted);
        w->close();
    }

    // The exchange entries: the tool button "导入" imports into the view in
    // front and the open list shows the new rows after it; the menu items
    // behind their rights.
    void importReadsTheOpenListAgain_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("houses") << 0
                                << QByteArray("物业名称,区域,方式\r\n导入花园,鼓楼区,出售\r\n导入小区,玄武区,出售\r\n")
                                << "HouseName" << QStringList{"导入花园", "导入小区"};
        QTest::newRow("clients") << 1 << QByteArray("客户姓名,联系电话,类型\r\n导入客户,13900000001,求购\r\n")
                                 << "Linkman" << QStringList{"导入客户"};
    }
    void importReadsTheOpenListAgain()
    {
        QFETCH(int, view);
        QFETCH(QByteArray, sheet);
        QFETCH(QString, column);
        QFETCH(QStringList, values);
        TAgencyApp app;
        QVERIFY(startAsSa(app));
        TmainFrm* w = app.MainWindow();
        w->Trigger(view == 0 ? "miHouse1" : "miClient1");
        TRegisterSet& list = view == 0 ? static_cast<TRegisterSet&>(app.HouseMgr()) : app.ClientMgr();
        const int listed = list.DataSet()->RecordCount();
        QVERIFY(listed > 0);
        QTemporaryDir dir;
        const QString path = dir.filePath("rows.csv");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(sheet) == sheet.size());
        f.close();
        QString wizard;
        ModalHook::push([&](QDialog* d) {
            wizard = QString::fromLatin1(d->metaObject()->className());
            d->findChild<QLineEdit*>("edtExcelFile1")->setText(path);
            for (int page = 0; page < 4; ++page)
                QVERIFY(ModalHook::clickButton(d, "NextBtn1"));
        });
        w->findChild<QAction*>("tbImport1")->trigger();
        QCOMPARE(wizard, view == 0 ? QStringLiteral("THouseImporterFrm") : QStringLiteral("TClientImporterFrm"));
        QCOMPARE(Messages::lastText(), QStringLiteral("导入非常成功,建议打开该资料表查证一下!\t\t"));
        QCOMPARE(list.DataSet()->RecordCount(), listed + values.size());
        QStringList shown;
        TField* field = list.DataSet()->FieldByName(column);
        for (int r = 0; r < list.DataSet()->RecordCount(); ++r)
            if (values.contains(field->ValueAt(r).toString()))
                shown << field->ValueAt(r).toString();
        shown.sort();
        values.sort();
        QCOMPARE(shown, values);
        w->close();
        TestDb::ReloadDelivered({"house", "client"});
    }

    // Import (23), statistics (29) and export (10) refuse an operator
    // without the right and open their windows for one who holds it; a
    // grid's "导出" opens the export dialog without a stored column choice.
    void exchangeEntriesKeepTheirRights()
    {
        TAgencyApp app;
        pushLogin("zhangwei", 0);  // holds none of 10, 23, 29
        ModalHook::push([](QDialog* d) { d->reject(); });
        QVERIFY(app.Start());
        TmainFrm* w = app.MainWindow();
        for (const auto& [item, right] :
             {std::pair{"miImpHouse1", 23}, std::pair{"miImpClient1", 23}, std::pair{"N15", 29}, std::pair{"N4", 10}}) {
            Messages::clearShown();
            w->Trigger(item);
            QCOMPARE(Messages::lastText(),
                     QStringLiteral("\r\n对不起,您没有该功能的操作权限,请与管理员联系(%1).\t").arg(right));
        }
        QCOMPARE(ModalHook::pending(), 0);

        pushLogin("wangfang", 0);  // holds 10, 23, 29 and 10004
        w->Trigger("N31");
        QCOMPARE(CurrentOperator().LoginId, QStringLiteral("wangfang"));
        QStringList opened;
        auto record = [&](QDialog* d) {
            opened << QString::fromLatin1(d->metaObject()->className());
            d->reject();
        };
        for (int i = 0; i < 2; ++i)
            ModalHook::push(record);
        w->Trigger("miImpHouse1");
        w->Trigger("miImpClient1");
        // The house list preset from key 6.
        TKeyValue::SetValue(Keys::HouseExportColumns.Id, QStringLiteral("物业名称\r\n区域"));
        QStringList preset;
        ModalHook::push([&](QDialog* d) {
            auto* l = d->findChild<QListWidget*>("ListBox2");
            for (int i = 0; i < l->count(); ++i)
                preset << l->item(i)->text();
            record(d);
        });
        w->Trigger("N4");
        QCOMPARE(preset, (QStringList{"物业名称", "区域"}));
        // The list grid's own "导出": nothing preset.
        ModalHook::push([&](QDialog* d) {
            QCOMPARE(d->findChild<QListWidget*>("ListBox2")->count(), 0);
            record(d);
        });
        app.HouseCentre()->DBGrid1->ActionExport->trigger();
        QCOMPARE(opened,
                 (QStringList{"THouseImporterFrm", "TClientImporterFrm", "TDataExporterFrm", "TDataExporterFrm"}));
        QCOMPARE(ModalHook::pending(), 0);

        w->Trigger("N15");
        QWidget* statistics = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (QString::fromLatin1(top->metaObject()->className()) == "TStatisticianFrm" && top->isVisible())
                statistics = top;
        QVERIFY(statistics);
        statistics->close();
        TKeyValue::SetValue(Keys::HouseExportColumns.Id, QString());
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

    // Changes of other workstations that come close together reach the open
    // list as one batch: every changed row leaves before the rows read again
    // come back; the status bar names the last change.
    void othersChangesReachTheOpenListTogether()
    {
        TAgencyApp app;
        QVERIFY(startAsSa(app));
        TmainFrm* w = app.MainWindow();
        w->Trigger("miHouse1");
        THouseMgr& list = app.HouseMgr();
        QVERIFY(list.DataSet()->RecordCount() >= 3);
        TDatabase other;
        QVERIFY(other.TryConnect(m_conn, nullptr));
        QStringList steps, names, codes;
        connect(list.DataSet(), &TDataSet::removed, this, [&] { steps << "removed"; });
        connect(list.DataSet(), &TDataSet::inserted, this, [&] { steps << "inserted"; });
        for (int i = 0; i < 3; ++i) {
            const int id = VarToInt(list.IdFld->ValueAt(i));
            names << QStringLiteral("同时改名%1").arg(i);
            codes << VarToStr(list.CodeFld->ValueAt(i));
            other.Execute("update house set HouseName=:HouseName where Id=:Id", {{"HouseName", names[i]}, {"Id", id}});
            ChangeJournal::Record(other, "house", id, ChangeJournal::TKind::Edit, codes[i]);
        }
        auto shownNames = [&] {
            int n = 0;
            for (int r = 0; r < list.DataSet()->RecordCount(); ++r)
                n += names.contains(list.HouseNameFld->ValueAt(r).toString());
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(), 3, 15000);
        QCOMPARE(steps, QStringList({"removed", "removed", "removed", "inserted", "inserted", "inserted"}));
        QCOMPARE(w->statusBar()->currentMessage(),
                 ChangeJournal::Describe("house", ChangeJournal::TKind::Edit, Session::LoginId(), codes[2]));
        w->close();
        TestDb::ReloadDelivered({"house"});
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
        pushStartAsSa();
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
