#include "app/agencyapp.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

#include "app/startup.h"
#include "core/commandrunner.h"
#include "core/database.h"
#include "core/errors.h"
#include "core/inifile.h"
#include "core/keyvalue.h"
#include "core/options.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/ui/aboutfrm.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/ui/tipsfrm.h"
#include "data/eventset.h"
#include "data/shopset.h"
#include "maintenance/dbupgradefrm.h"
#include "operations/clientmgr.h"
#include "operations/hintmgr.h"
#include "operations/housemgr.h"
#include "operations/placardmgr.h"
#include "operations/rate.h"
#include "operations/sn.h"
#include "operations/uiseam.h"
#include "users/company.h"
#include "users/companyinfofrm.h"
#include "users/loginfrm.h"
#include "users/operator.h"
#include "users/operatorsfrm.h"
#include "users/passwordchangerfrm.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/editors/editoradapter.h"
#include "workspace/grids/qxdbgrids.h"
#include "workspace/notices/commenteditorfrm.h"
#include "workspace/notices/noticewindows.h"
#include "workspace/notices/placardeditorfrm.h"
#include "workspace/notices/shoplistorfrm.h"
#include "workspace/pickers/palettefrm.h"
#include "workspace/pickers/recordpickerfrm.h"
#include "workspace/pictures/imgmgrfrm.h"
#include <QFrame>

TAgencyApp::TAgencyApp() = default;

TAgencyApp::~TAgencyApp()
{
    // The seam's openers point into this object and the window.
    UiSeam::Install({});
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
}

bool TAgencyApp::Start()
{
    if (!PrepareForLogin())
        return false;
    if (!LoginStep()) {
        m_main.reset();
        return false;
    }
    prepareMainWindow();
    m_main->showMaximized();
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

    offerUpgrade();
    if (hint)
        hint(QString());
    return true;
}

void TAgencyApp::installUiSeam()
{
    QWidget* main = m_main.get();
    TUiSeam seam;
    seam.editor = [](EditorKind kind) -> std::unique_ptr<IEditor> { return MakeWorkspaceEditor(kind); };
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
    seam.openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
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
    m_main->SetCommand(QStringLiteral("miExcel1"), [this] { FrontCentre()->CurrentGrid()->SaveToExcelClick(); });
    m_main->SetCommand(QStringLiteral("miHtml1"), [this] { FrontCentre()->CurrentGrid()->SaveToHtmlClick(); });
    m_main->SetCommand(QStringLiteral("miFindPanel1"),
                       [this] { FrontCentre()->TopPanel1->setVisible(!FrontCentre()->TopPanel1->isVisible()); });
    m_main->SetCommand(QStringLiteral("miDetailPanel1"),
                       [this] { FrontCentre()->BtmPanel1->setVisible(!FrontCentre()->BtmPanel1->isVisible()); });
    m_main->SetOperateSource([this] { return FrontCentre()->pmDBGrid1; });
    // "统一以左对齐方式显示数据": every column of both lists, numbers included.
    if (TKeyValue::GetBool(Keys::LeftAlignData)) {
        m_houseMgr->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_clientMgr->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    switchView(0);
}

THouseCenterFra* TAgencyApp::HouseCentre()
{
    if (!m_houseCentre) {
        m_houseCentre = new THouseCenterFra(*m_houseMgr, m_options.get());
        m_houseCentre->OnOpenClient = [this](int id) { ShowClient(id); };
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

void TAgencyApp::switchView(int view)
{
    if (view == 0)
        HouseCentre();
    else
        ClientCentre();
    m_main->SetView(view);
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
    TEventSet::Log(QStringLiteral("登出系统"), LogoutText());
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
    Company().Load();
    SharedShopSet().OpenAll();
}
