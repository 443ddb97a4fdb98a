#include "app/agencyapp.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QMenu>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "app/startup.h"
#include "core/commandrunner.h"
#include "core/database.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/field.h"
#include "core/inifile.h"
#include "core/keyvalue.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/aboutfrm.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/ui/options/optionsfrm.h"
#include "core/ui/tipsfrm.h"
#include "data/changejournal.h"
#include "data/eventset.h"
#include "data/initialscolumns.h"
#include "data/liverows.h"
#include "data/shopset.h"
#include "maintenance/backup.h"
#include "maintenance/cleardatafrm.h"
#include "maintenance/dbupgradefrm.h"
#include "maintenance/frmbackup.h"
#include "maintenance/recycleboxfrm.h"
#include "operations/clientmgr.h"
#include "operations/hintmgr.h"
#include "operations/housemgr.h"
#include "operations/placardmgr.h"
#include "operations/rate.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "reports/printing.h"
#include "tools/calculatorfrm.h"
#include "tools/desktop.h"
#include "tools/docsfrm.h"
#include "tools/toolmenus.h"
#include "tools/toolsfrm.h"
#include "users/company.h"
#include "users/companyinfofrm.h"
#include "users/loginfrm.h"
#include "users/operator.h"
#include "users/operatorsfrm.h"
#include "users/passwordchangerfrm.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/editors/editoradapter.h"
#include "workspace/exchange/dataexporterfrm.h"
#include "workspace/exchange/dataimporterfrm.h"
#include "workspace/exchange/statisticianfrm.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/noticewindows.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/notices/shoplistorfrm.h"
#include "workspace/pickers/palettefrm.h"
#include "workspace/pickers/recordpickerfrm.h"
#include "workspace/pictures/imgmgrfrm.h"

TAgencyApp::TAgencyApp() : m_shell(&TShell::Desktop()) {}

TAgencyApp::~TAgencyApp()
{
    // The seam's openers point into this object and the window.
    UiSeam::Install({});
    m_listener.reset();
    // The centres point into the managers: the window goes first.
    m_main.reset();
}

void TAgencyApp::createGlobals()
{
    m_sn = std::make_unique<TSN>();
    m_rate = std::make_unique<TRate>();
    m_options = std::make_unique<TOptions>();
    // The managers read nothing until a centre asks.
    m_houseMgr = std::make_unique<THouseMgr>();
    m_clientMgr = std::make_unique<TClientMgr>();
    // The lists people work in show their first screen at once.
    m_houseMgr->SetLoadsInSlices(true);
    m_clientMgr->SetLoadsInSlices(true);
}

namespace {
void paintNow(QWidget* window)
{
    // A window system shows a new window a moment after it is asked to.
    QElapsedTimer bound;
    bound.start();
    while (window->windowHandle() && !window->windowHandle()->isExposed() && bound.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    window->repaint();
}
}  // namespace

bool TAgencyApp::Start()
{
    if (!PrepareForLogin())
        return false;
    if (!LoginStep()) {
        m_main.reset();
        return false;
    }
    prepareMainWindow();
    listenForChanges();
    m_main->showMaximized();
    // The window and the first screen of its list paint before the dialogs
    // and reminders of the start, which read on their own.
    paintNow(m_main.get());
    if (CurrentOperator().HasRight(Right::EditCompany) && !Company().IsSet())
        m_main->Trigger(QStringLiteral("N42"));
    bool tips = false;
    CommandRunner::run([&] { tips = TTipsFrm::ShowAtStart(); });
    if (tips)
        m_main->Trigger(QStringLiteral("miTips1"));
    // Once the main window shows: recent announcements, then due reminders.
    CommandRunner::run([] { ShowStartupNotices(); });
    return true;
}

bool TAgencyApp::PrepareForLogin()
{
    Startup::LoadIdentity();
    if (!Startup::ConnectDatabase(hint))
        return false;
    Company().Load();
    SharedShopSet().OpenAll();
    createGlobals();
    if (hint)
        hint(QStringLiteral("正在创建程序,请稍候..."));

    TmainFrm::Hooks hooks;
    hooks.checkRight = [](Right right) { CurrentOperator().CheckRight(right); };
    hooks.requireSystemUser = [] { CurrentOperator().RequireSystemUser(); };
    hooks.reconnect = [this] { Reconnect(); };
    hooks.closing = [this] { Closing(); };
    hooks.companyName = [] { return Company().CompanyName; };
    m_main = std::make_unique<TmainFrm>(hooks);
    installUiSeam();
    m_main->SetCommand(QStringLiteral("miAbout1"),
                       [this] { TAboutFrm::Execute(m_main.get(), [] { EditCompany(Company(), true); }); });
    m_main->SetCommand(QStringLiteral("N31"), [this] { LoginStep(); });
    m_main->SetCommand(QStringLiteral("N42"), [] { EditCompany(Company(), false); });
    m_main->SetCommand(QStringLiteral("N21"), [this] { ShowOperators(m_main.get()); });
    m_main->SetCommand(QStringLiteral("N10"), [this] { ShowShops(m_main.get()); });
    m_main->SetCommand(QStringLiteral("miHintCenter1"), [] { THintMgr::HintCenterClick(); });
    m_main->SetCommand(QStringLiteral("N16"), [this] { ShowEventReport(m_main.get()); });
    m_main->SetToolCommand(QStringLiteral("tbPlacard1"), [] { TPlacardMgr::PlacardCenterClick(); });
    m_main->SetCommand(QStringLiteral("N30"), [this] { ChangePassword(CurrentOperator(), m_main.get()); });
    m_main->SetCommand(QStringLiteral("miOptions1"), [this] { OptionsClick(); });
    m_main->SetCommand(QStringLiteral("miLoanCalc1"), [this] { TCalculatorFrm::Execute(m_main.get()); });
    m_main->SetCommand(QStringLiteral("N12"), [this] {
        TToolsFrm::Execute(m_main.get());
        ToolMenus::RebuildToolMenu(m_main->Menu(QStringLiteral("miTools1")), *m_shell);
    });
    m_main->SetCommand(QStringLiteral("N22"), [this] {
        TDocsFrm::Execute(m_main.get(), *m_shell);
        ToolMenus::RebuildDocMenu(m_main->Menu(QStringLiteral("miDoc1")), *m_shell);
    });
    wireMaintenance();

    offerUpgrade();
    if (hint)
        hint(QString());
    return true;
}

void TAgencyApp::installUiSeam()
{
    QWidget* main = m_main.get();
    TUiSeam seam;
    // The editors fill their boxes from the shared option lists, read again
    // as each one opens so that another workstation's changes show too.
    seam.editor = [this](EditorKind kind) -> std::unique_ptr<IEditor> {
        if (kind == EditorKind::House || kind == EditorKind::Client || kind == EditorKind::HouseFinder)
            m_options->Reopen();
        return MakeWorkspaceEditor(kind, m_options.get());
    };
    seam.placardEditor = [] { return std::make_unique<TPlacardEditorFrm>(); };
    seam.commentEditor = [] { return std::make_unique<TCommentEditorFrm>(); };
    // Before the login the centres do not exist yet: nothing to show then.
    seam.showHouse = [this](int id) {
        if (m_loggedIn)
            ShowHouse(id);
    };
    seam.showClient = [this](int id) {
        if (m_loggedIn)
            ShowClient(id);
    };
    seam.hintCentre = [main](THintMgr& hints) { ShowHintCentre(hints, main); };
    seam.placardCentre = [main](TPlacardMgr& placards) { ShowPlacardCentre(placards, main); };
    seam.commentList = [main](TPlacardMgr& placards) { ShowCommentList(placards, main); };
    seam.pictureManager = [](THouseMgr& houses) { ShowImageManager(houses, *houses.Images); };
    // Grids and the recycle box keep no column choice of their own.
    seam.exportDialog = [](TDataSet* dataSet, QWidget* parent) { TDataExporterFrm::Execute(dataSet, parent); };
    seam.openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    seam.printWithChoice = [](const TReportSources& sets, int groupId, const TReportVariables& variables) {
        PrintWithChoice(sets, groupId, variables);
    };
    seam.printById = [](const TReportSources& sets, int reportId, const TReportVariables& variables) {
        PrintById(sets, reportId, variables);
    };
    UiSeam::Install(std::move(seam));
}

void TAgencyApp::offerUpgrade()
{
    // Offered until it has been shown once, whatever the user did in it.
    const QString section = QStringLiteral("upgrade"), key = QStringLiteral("upgraded");
    if (IniFile(Paths::CfgIniPath()).readBool(section, key, false))
        return;
    {
        TDBUpgradeFrm dlg(Database());
        ExecModal(&dlg);
    }
    IniFile ini(Paths::CfgIniPath());
    ini.writeBool(section, key, true);
    ini.save(true);
}

void TAgencyApp::wireMaintenance()
{
    // The rights are the menu items' guards: 5 for clearing, the system user
    // for backups, 20 for the recycle box (also its view-bar button).
    m_main->SetCommand(QStringLiteral("N43"), [this] {
        TClearDataFrm dlg(Database(), m_houseMgr.get(), m_clientMgr.get(), m_main.get());
        ExecModal(&dlg);
    });
    m_main->SetCommand(QStringLiteral("N14"),
                       [this] { TFrmBackup::EditBackupSettings(Database(), m_main.get(), [this] { RereadAll(); }); });
    m_main->SetCommand(QStringLiteral("miRecycle1"), [this] {
        bool restored = false;
        {
            TRecycleboxFrm box(m_main.get());
            ExecModal(&box);
            restored = box.Restored();
        }
        // A restored row belongs to a list again; the lists show it now.
        if (restored)
            rereadLists();
    });
}

void TAgencyApp::rereadLists()
{
    m_houseMgr->Reopen();
    m_clientMgr->Reopen();
}

void TAgencyApp::RereadAll()
{
    Company().Load();
    SharedShopSet().OpenAll();
    m_options->Reopen();
    // The rights the restored data gives the operator; one it no longer
    // knows keeps working with what it had until the next login.
    TOperator op;
    if (m_loggedIn && op.Load(CurrentOperator().LoginId))
        SetCurrentOperator(op, Session::ShopId());
    rereadLists();
    if (m_main)
        m_main->SetStatus(2, ShopNameOf(Session::ShopId()));
}

void TAgencyApp::prepareMainWindow()
{
    m_main->SetCommand(QStringLiteral("miHouse1"), [this] { switchView(0); });
    m_main->SetCommand(QStringLiteral("miClient1"), [this] { switchView(1); });
    m_main->SetCommand(QStringLiteral("N2"), [this] { m_houseMgr->AddClick(); });
    m_main->SetCommand(QStringLiteral("N3"), [this] { m_clientMgr->AddClick(); });
    m_main->SetToolCommand(QStringLiteral("tbAdd1"), [this] { FrontCentre()->DoAdd(); });
    m_main->SetToolCommand(QStringLiteral("tbEdit1"), [this] { FrontCentre()->DoEdit(); });
    m_main->SetToolCommand(QStringLiteral("tbDelete1"), [this] { FrontCentre()->DoDrop(); });
    m_main->SetToolCommand(QStringLiteral("tbFind1"), [this] { FrontCentre()->DoFind(); });
    m_main->SetCommand(QStringLiteral("N4"), [this] { FrontCentre()->DoExport(); });
    m_main->SetCommand(QStringLiteral("miImpHouse1"), [this] { importRows(0); });
    m_main->SetCommand(QStringLiteral("miImpClient1"), [this] { importRows(1); });
    m_main->SetCommand(QStringLiteral("N15"), [this] { TStatisticianFrm::Open(m_main.get()); });
    m_main->SetCommand(QStringLiteral("miExcel1"), [this] { FrontCentre()->CurrentGrid()->SaveToExcelClick(); });
    m_main->SetCommand(QStringLiteral("miHtml1"), [this] { FrontCentre()->CurrentGrid()->SaveToHtmlClick(); });
    m_main->SetCommand(QStringLiteral("miFindPanel1"),
                       [this] { FrontCentre()->TopPanel1->setVisible(!FrontCentre()->TopPanel1->isVisible()); });
    m_main->SetCommand(QStringLiteral("miDetailPanel1"),
                       [this] { FrontCentre()->BtmPanel1->setVisible(!FrontCentre()->BtmPanel1->isVisible()); });
    m_main->SetOperateSource([this] { return FrontCentre()->pmDBGrid1; });
    m_main->SetCommand(QStringLiteral("N25"), [this] {
        if (VisibleList() == ReportGroup::Clients)
            m_clientMgr->PrintDesign();
        else if (VisibleList() == ReportGroup::Houses)
            m_houseMgr->PrintDesign();
    });
    m_main->SetOutputSource([this](QMenu* output) {
        const int group = VisibleList();
        RebuildReportItems(output, TmainFrm::OutputFixedItems, group, [this, group](int reportId) {
            if (group == ReportGroup::Clients)
                m_clientMgr->Print(reportId);
            else
                m_houseMgr->Print(reportId);
        });
    });
    RebuildUserMenus();
    applyListAlignment();
    switchView(0);
}

void TAgencyApp::RebuildUserMenus()
{
    ToolMenus::RebuildToolMenu(m_main->Menu(QStringLiteral("miTools1")), *m_shell);
    ToolMenus::RebuildDocMenu(m_main->Menu(QStringLiteral("miDoc1")), *m_shell);
}

void TAgencyApp::applyListAlignment()
{
    // "统一以左对齐方式显示数据": every column of both lists, numbers included.
    // Switched off, each column gets back the alignment it had before.
    const bool left = TKeyValue::GetBool(Keys::LeftAlignData);
    for (TDataSet* list : {m_houseMgr->DataSet(), m_clientMgr->DataSet()})
        for (int i = 0; i < list->FieldCount(); ++i) {
            TField* f = list->Field(i);
            auto own = m_ownAlignment.find(f);
            if (own == m_ownAlignment.end())
                own = m_ownAlignment.insert(f, f->Alignment());
            f->SetAlignment(left ? Qt::AlignLeft | Qt::AlignVCenter : *own);
        }
    for (TfravListor* centre : {static_cast<TfravListor*>(m_houseCentre), static_cast<TfravListor*>(m_clientCentre)})
        if (centre)
            centre->DBGrid1->viewport()->update();
}

void TAgencyApp::OptionsClick()
{
    // Another workstation may have changed the lists since they were read:
    // the dialog starts from what is stored, so OK overwrites nothing newer.
    m_options->Reopen();
    TOptionsContext context = TOptionsContext::FromDesktop();
    context.HouseSql = m_houseMgr->SqlText();
    context.ClientSql = m_clientMgr->SqlText();
    if (!TOptionsFrm::Execute(m_main.get(), *m_options, context))
        return;
    // The shared lists hold the new choices already; the boxes filled from
    // them at creation and the list alignment follow now.
    if (m_houseCentre)
        m_houseCentre->ReloadOptions(*m_options);
    if (m_clientCentre)
        m_clientCentre->ReloadOptions(*m_options);
    applyListAlignment();
}

THouseCenterFra* TAgencyApp::HouseCentre()
{
    if (!m_houseCentre) {
        m_houseCentre = new THouseCenterFra(*m_houseMgr, m_options.get());
        m_houseCentre->OnOpenClient = [this](int id) { ShowClient(id); };
        m_houseCentre->SetCalculator(
            [this](double area, double price) { TCalculatorFrm::ExecuteForHouse(m_main.get(), area, price); });
        // The tool buttons "添加", "修改" and "删除" open the palettes and pickers.
        THouseCenterFra* c = m_houseCentre;
        c->SetToolOpeners({[this, c] { ShowHouseAddPalette(*m_houseMgr, c); },
                           [this, c] { RunHouseEditPicker(*m_houseMgr, c); },
                           [this, c] { RunHouseDropPicker(*m_houseMgr, c); }});
        m_main->SetViewCentre(0, m_houseCentre);
        // The list is there when the centre first shows.
        CommandRunner::run([this] { m_houseCentre->Button1Click(); });
    }
    return m_houseCentre;
}

TClientCenterFra* TAgencyApp::ClientCentre()
{
    if (!m_clientCentre) {
        m_clientCentre = new TClientCenterFra(*m_clientMgr, m_options.get());
        m_clientCentre->OnOpenHouse = [this](int id) { ShowHouse(id); };
        TClientCenterFra* c = m_clientCentre;
        c->SetToolOpeners({[this, c] { ShowClientAddPalette(*m_clientMgr, c); },
                           [this, c] { RunClientEditPicker(*m_clientMgr, c); },
                           [this, c] { RunClientDropPicker(*m_clientMgr, c); }});
        m_main->SetViewCentre(1, m_clientCentre);
        CommandRunner::run([this] { m_clientCentre->ListBox1Click(); });
    }
    return m_clientCentre;
}

TfravListor* TAgencyApp::FrontCentre()
{
    if (m_main->View() == 1)
        return ClientCentre();
    return HouseCentre();
}

int TAgencyApp::VisibleList() const
{
    // A centre is created when its view is first chosen.
    if (m_main && m_main->View() == 0 && m_houseCentre)
        return ReportGroup::Houses;
    if (m_main && m_main->View() == 1 && m_clientCentre)
        return ReportGroup::Clients;
    return ReportGroup::None;
}

void TAgencyApp::switchView(int view)
{
    if (view == 0)
        HouseCentre();
    else
        ClientCentre();
    m_main->SetView(view);
    m_main->FollowList(view == 0 ? m_houseMgr->DataSet() : m_clientMgr->DataSet());
}

void TAgencyApp::importRows(int view)
{
    const bool imported = view == 0 ? THouseImporterFrm::Execute(m_main.get())
                                    : TClientImporterFrm::Execute(m_main.get());
    if (!imported)
        return;
    // The open list reads its rows again, so the imported ones show.
    TRecordSet& list = view == 0 ? static_cast<TRecordSet&>(*m_houseMgr) : static_cast<TRecordSet&>(*m_clientMgr);
    list.Reopen();
}

void TAgencyApp::ShowHouse(int id)
{
    switchView(0);
    m_houseCentre->OpenHouse(id);
}

void TAgencyApp::ShowClient(int id)
{
    switchView(1);
    m_clientCentre->OpenClient(id);
}

bool TAgencyApp::LoginStep()
{
    const QString before = m_loggedIn ? CurrentOperator().LoginId : QString();
    const bool first = !m_loggedIn;
    const bool ok = RunLogin();
    if (ok) {
        m_loggedIn = true;
        m_loginTime = QDateTime::currentDateTime();
    }
    if (m_main) {
        m_main->SetStatus(1, CurrentOperator().LoginId);
        m_main->SetStatus(2, ShopNameOf(Session::ShopId()));
        m_main->Menu(QStringLiteral("miHelp1"))->menuAction()->setEnabled(CurrentOperator().HasRight(Right::HelpMenu));
    }
    // A log entry that cannot be written (a read-only or locked database)
    // shows its error; the login stands.
    CommandRunner::run([&] {
        if (first)
            TEventSet::Log(QStringLiteral("登陆系统"),
                           ok ? QStringLiteral("成功") : QStringLiteral("失败, 登陆被取消."));
        else
            TEventSet::Log(QStringLiteral("登陆切换"), ok ? QStringLiteral("成功! 切换前登陆名是%1.").arg(before)
                                                          : QStringLiteral("失败, 切换被取消."));
    });
    return ok;
}

QString TAgencyApp::LogoutText() const
{
    if (!m_loginTime.isValid())
        return QStringLiteral("成功! 但登陆时间未知.");
    return QStringLiteral("成功! 登陆时间是%1 , 停留%2分钟.")
        .arg(m_loginTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        .arg(m_loginTime.secsTo(QDateTime::currentDateTime()) / 60);
}

void TAgencyApp::Closing()
{
    // The disconnect happens even when the log entry cannot be written.
    struct Disconnect {
        ~Disconnect() { Database().SetConnected(false); }
    } disconnect;
    // Lists still reading stop before their connection goes.
    for (TRecordSet* list : {static_cast<TRecordSet*>(m_houseMgr.get()), static_cast<TRecordSet*>(m_clientMgr.get())})
        if (list->DataSet()->Loading())
            list->DataSet()->Close();
    // The scheduled backup follows the log entry, also when that entry could
    // not be written; it shows its own failure and the closing goes on.
    std::exception_ptr logFailure;
    try {
        TEventSet::Log(QStringLiteral("登出系统"), LogoutText());
    } catch (...) {
        logFailure = std::current_exception();
    }
    if (Database().Connected())
        TBackup(Database()).AutoBackup(today ? today() : QDate::currentDate());
    if (logFailure)
        std::rethrow_exception(logFailure);
}

void TAgencyApp::Reconnect()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    Database().SetConnected(false);
    QString error;
    if (!Database().TryConnect(Database().ConnectionString(), &error))
        throw AgencyError(QStringLiteral("连接时失败,提示如下:\r\n%1").arg(error));
    InitialsColumns::Ensure(Database());
    Company().Load();
    SharedShopSet().OpenAll();
    // A new connection: the old one's subscription went with it.
    if (m_listener)
        m_listener->Start();
}

void TAgencyApp::listenForChanges()
{
    m_listener = std::make_unique<TChangeListener>(Database());
    ConnectCommand(m_listener.get(), &TChangeListener::changed, this, &TAgencyApp::applyChange);
    m_listener->Start();
}

void TAgencyApp::applyChange(const TRowChange& change)
{
    m_main->statusBar()->showMessage(ChangeJournal::Describe(change.Table, change.Kind, change.Changer, change.Code),
                                     10000);
    m_pendingChanges << change;
    // Changes of many workstations come in bursts: taken in together, each
    // list reads them again with one statement.
    if (!m_applyPending) {
        m_applyPending = true;
        QTimer::singleShot(kGatherChangesMs, this, [this] {
            m_applyPending = false;
            CommandRunner::run([this] { applyPendingChanges(); });
        });
    }
}

void TAgencyApp::applyPendingChanges()
{
    // A list still loading takes the changes once it is complete.
    if (QApplication::activeModalWidget() || m_houseMgr->DataSet()->Loading() || m_clientMgr->DataSet()->Loading()) {
        if (!m_retryPending) {
            m_retryPending = true;
            QTimer::singleShot(1000, this, [this] {
                m_retryPending = false;
                CommandRunner::run([this] { applyPendingChanges(); });
            });
        }
        return;
    }
    const QList<TRowChange> changes = std::exchange(m_pendingChanges, {});
    QHash<QString, QList<TRowChange>> byTable;
    for (const TRowChange& change : changes)
        byTable[change.Table] << change;
    for (TRegisterSet* owner :
         {static_cast<TRegisterSet*>(m_houseMgr.get()), static_cast<TRegisterSet*>(m_clientMgr.get())}) {
        const QList<TRowChange> mine = byTable.value(owner->TableName());
        const int current = owner->DataSet()->IsEmpty() ? 0 : owner->IdFld->AsInteger();
        // The detail page follows when the row it shows was rewritten.
        if (ApplyRowChanges(*owner, mine) &&
            std::any_of(mine.begin(), mine.end(), [current](const TRowChange& c) { return c.Id == current; }))
            Q_EMIT owner->AfterScroll(owner);
    }
    // The detail lists of the current house or client.
    const QHash<QString, TRecordSet*> details{{QStringLiteral("housevisits"), m_houseMgr->Visits},
                                              {QStringLiteral("deals"), m_houseMgr->Deals},
                                              {QStringLiteral("clientvisits"), m_clientMgr->Visits}};
    for (auto it = details.cbegin(); it != details.cend(); ++it)
        ApplyRowChanges(*it.value(), byTable.value(it.key()));
}
