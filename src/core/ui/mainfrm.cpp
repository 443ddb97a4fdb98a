/*
 * Builds the main window and routes its menus, buttons and keys to commands that are plugged in by
 * name. A click on a menu item, or on a tool button tied to one, reaches runGuarded, which looks
 * up the command and guard under the item's objectName and runs both inside the command runner.
 * Menus must be built before the tool bars, since the buttons attach to the items already in
 * m_actions, and both before a command is set. m_view decides which centre is in front, which view
 * marks are set and which import the tool button starts. The window is also the runner's error
 * handler from construction to destruction.
 */
#include "core/ui/mainfrm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

#include "core/appidentity.h"
#include "core/commandrunner.h"
#include "core/dataset.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/ui/aboutfrm.h"
#include "core/ui/buggerfrm.h"
#include "core/ui/helpviewer.h"
#include "core/ui/pubfrm.h"
#include "core/ui/tipsfrm.h"

// One row of the menu tables in buildMenus. A null name makes the row a separator; else the name
// becomes the objectName and the key for the item's command and guard.
struct TmainFrm::Item {
    const char* caption;
    const char* name;
    Guard guard;
    QKeySequence shortcut;
};

namespace {
// The first program of a list that the machine has.
QString findProgram(const QStringList& candidates)
{
    // The order of the list is the order of preference: the first name found on the PATH is taken.
    for (const QString& c : candidates) {
        const QString p = QStandardPaths::findExecutable(c);
        if (!p.isEmpty())
            return p;
    }
    return {};
}

void startProgram(const QStringList& candidates, const QString& what)
{
    const QString program = findProgram(candidates);
    // Only the first program found is tried; if it does not start, the message appears and the
    // later candidates are not used. A detached program goes on running after this one ends.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        ShowInfo(QStringLiteral("本机没有找到%1程序.").arg(what));
}

void openProgramFile(const QString& name)
{
    // The program folder's copy first, else the delivered one.
    QString file = Paths::ProgramFolder() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(file))
        file = Paths::ShareFile(name);
    // Reached with either path, so this test also covers a file that is in neither folder; the
    // message then names the delivered path.
    if (!QFileInfo::exists(file) || !QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        ShowInfo(QStringLiteral("无法打开文件: %1").arg(file));
}
}  // namespace

TmainFrm::TmainFrm(Hooks hooks, QWidget* parent) : QMainWindow(parent), m_hooks(std::move(hooks))
{
    // The help looks windows up by objectName before class. Without this name F1 would find the
    // row of the class TmainFrm and open the topic "sqlwizard" instead of "主窗口".
    setObjectName(QStringLiteral("mainFrm"));
    setWindowTitle(
        QStringLiteral("%1 - %2 - %3")
            .arg(AppIdentity::ProductName, AppIdentity::EditionText, AppIdentity::instance().captionBuildText()));
    m_centres = new QStackedWidget(this);
    // Two empty pages hold the indexes 0 and 1, so SetView works and SetViewCentre has a page to
    // replace before the real centres exist.
    for (int v = 0; v < 2; ++v)
        m_centres->addWidget(new QWidget(m_centres));
    setCentralWidget(m_centres);
    buildMenus();
    buildToolBars();
    buildStatusBar();
    // Set once the bars exist. The destructor takes the pointer back, so the runner is not left
    // with a window that is gone.
    CommandRunner::setErrorHandler(this);

    // The commands the window can carry out by itself. Items not set here stay disabled until a
    // caller wires them with SetCommand, and a later call for the same name replaces the command.
    SetCommand(QStringLiteral("N44"), [this] { close(); });
    SetCommand(QStringLiteral("miHouse1"), [this] { SetView(0); });
    SetCommand(QStringLiteral("miClient1"), [this] { SetView(1); });
    SetCommand(QStringLiteral("miToolBar1"), [this] { m_toolBar->setVisible(!m_toolBar->isVisible()); });
    SetCommand(QStringLiteral("miStatusBar1"), [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    SetCommand(QStringLiteral("miNotepad1"), [] {
        startProgram({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("mousepad"),
                      QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("xed"), QStringLiteral("pluma")},
                     QStringLiteral("记事本"));
    });
    SetCommand(QStringLiteral("miCalc1"), [] {
        startProgram({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
                      QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")},
                     QStringLiteral("计算器"));
    });
    SetCommand(QStringLiteral("miReadme1"), [] { openProgramFile(QStringLiteral("readme.txt")); });
    SetCommand(QStringLiteral("miWhatsNew1"), [] { openProgramFile(QStringLiteral("whatsnew.txt")); });
    SetCommand(QStringLiteral("miWebSite1"), [] {
        const QUrl url(AppIdentity::instance().aboutUrl);
        // An empty address is not a valid QUrl, so it ends in the message as well.
        if (!url.isValid() || !QDesktopServices::openUrl(url))
            ShowInfo(QStringLiteral("无法打开网址: %1").arg(AppIdentity::instance().aboutUrl));
    });
    SetCommand(QStringLiteral("miMail1"), [] {
        // The variable counts as soon as it is set, even to an empty text; the default stands in
        // only when it is not set at all.
        QUrl url(QStringLiteral("mailto:%1")
                     .arg(qEnvironmentVariable("AGENCY_MAKER_MAIL", QStringLiteral("support@example.com"))));
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("subject"), QStringLiteral("%1 购买咨询").arg(AppIdentity::ProductName));
        url.setQuery(q);
        if (!QDesktopServices::openUrl(url))
            ShowInfo(QStringLiteral("没有找到邮件程序."));
    });
    SetCommand(QStringLiteral("miHelpFile1"), [] { HelpViewer::Open(); });
    SetCommand(QStringLiteral("miFaq1"), [] { HelpViewer::Open(QStringLiteral("faq")); });
    SetCommand(QStringLiteral("miTips1"), [this] { TTipsFrm::Execute(this); });
    SetCommand(QStringLiteral("miAbout1"), [this] { TAboutFrm::Execute(this); });
    if (QAction* help = findChild<QAction*>(QStringLiteral("tbHelp1"))) {
        // The tool button opens the help of the list in front.
        help->disconnect();
        help->setEnabled(true);
        connect(help, &QAction::triggered, this, [this] {
            CommandRunner::run(
                [this] { HelpViewer::Open(m_view == 1 ? QStringLiteral("客户管理") : QStringLiteral("房源管理")); });
        });
    }
    // m_view starts at -1, so this first call brings the stack, the marks and the import button
    // into agreement.
    SetView(0);
    TPubFrm::Apply(this);
}

TmainFrm::~TmainFrm()
{
    CommandRunner::setErrorHandler(nullptr);
}

QAction* TmainFrm::addItem(QMenu* menu, const Item& item)
{
    // The window owns the action, not the menu, so the tool bars can share it and its life does
    // not depend on the menu.
    auto* a = new QAction(QString::fromUtf8(item.caption), this);
    a->setObjectName(QString::fromLatin1(item.name));
    if (!item.shortcut.isEmpty())
        a->setShortcut(item.shortcut);
    a->setEnabled(false);  // until its command is wired
    // The lambda keeps the name rather than the command, so the command is looked up at the click
    // and may be set or replaced long after the item is built.
    const QString name = a->objectName();
    connect(a, &QAction::triggered, this, [this, name] { runGuarded(name); });
    m_actions.insert(name, a);
    m_guards.insert(name, item.guard);
    menu->addAction(a);
    return a;
}

void TmainFrm::buildMenus()
{
    // This local type hides the member function Menu in the rest of the method, which is why the
    // call further down is written this->Menu.
    struct Menu {
        const char* caption;
        const char* name;
        std::vector<Item> items;
    };
    // Its null name is what the loop below tests to add a separator instead of an item.
    const Item kSeparator{nullptr, nullptr, kNoGuard, {}};
    const std::vector<Menu> menus = {
        {"文件(&F)",
         "miFile1",
         {{"公司信息", "N42", needs(Right::EditCompany), {}},
          {"操作员与权限", "N21", needs(Right::Operators), {}},
          {"分店设置与权限", "N10", needs(Right::Shops), {}},
          {"选项", "miOptions1", needs(Right::Options), {}},
          {"清理数据...", "N43", needs(Right::ClearData), {}},
          {"自动备份与恢复", "N14", kSystemUser, {}},
          {"更改我的登陆密码", "N30", kNoGuard, {}},
          {"重新登陆", "N31", kNoGuard, {}},
          {"退出系统", "N44", kNoGuard, {}}}},
        {"登记(&B)",
         "miBill1",
         {{"登记房源", "N2", kNoGuard, {}},
          {"从 Excel 导入房源...", "miImpHouse1", needs(Right::Import), {}},
          {"登记客户", "N3", kNoGuard, {}},
          {"从 Excel 导入客户...", "miImpClient1", needs(Right::Import), {}}}},
        {"操作(&O)", "miOperate1", {}},
        {"视图(&S)",
         "miView1",
         {{"房源管理", "miHouse1", kNoGuard, QKeySequence(Qt::Key_F5)},
          {"客户管理", "miClient1", kNoGuard, QKeySequence(Qt::Key_F6)},
          {"回收站", "miRecycle1", needs(Right::RecycleBox), {}},
          {"事务提醒", "miHintCenter1", kNoGuard, {}},
          {"操作日志", "N16", kNoGuard, {}},
          {"房源及客户统计", "N15", needs(Right::Statistics), {}},
          {"工具栏", "miToolBar1", kNoGuard, {}},
          {"查找面板", "miFindPanel1", kNoGuard, {}},
          {"详情面板", "miDetailPanel1", kNoGuard, {}},
          {"状态栏", "miStatusBar1", kNoGuard, {}}}},
        {"输出(&P)",
         "miOutput1",
         {{"导出...", "N4", needs(Right::ExportMenu), {}}, {"打印设计...", "N25", kNoGuard, {}}}},
        // The fixed heads of the document and tool menus end in a separator;
        // the stored documents and links follow it.
        {"文档(&D)",
         "miDoc1",
         {{"文档管理...", "N22", needs(Right::Documents), QKeySequence(Qt::CTRL | Qt::Key_D)}, kSeparator}},
        {"工具(&T)",
         "miTools1",
         {{"记事本", "miNotepad1", kNoGuard, {}},
          {"计算器", "miCalc1", kNoGuard, {}},
          {"购房计算器", "miLoanCalc1", kNoGuard, QKeySequence(Qt::Key_F2)},
          kSeparator,
          {"设置...", "N12", needs(Right::ToolsMenu), {}},
          kSeparator}},
        {"帮助(&H)",
         "miHelp1",
         {{"帮助文件", "miHelpFile1", kNoGuard, QKeySequence(Qt::CTRL | Qt::Key_F1)},
          {"每日一贴", "miTips1", kNoGuard, {}},
          {"常见问题", "miFaq1", kNoGuard, {}},
          {"自述文件", "miReadme1", kNoGuard, {}},
          {"最新功能", "miWhatsNew1", kNoGuard, {}},
          {"浏览作者的网站", "miWebSite1", kNoGuard, {}},
          {"给作者发电子邮件", "miMail1", kNoGuard, {}},
          {"用户反馈表", "miFeedback1", kNoGuard, {}},
          {"关于...", "miAbout1", kNoGuard, {}}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.caption));
        menu->setObjectName(QString::fromLatin1(m.name));
        for (const Item& it : m.items) {
            if (it.name)
                addItem(menu, it);
            else
                menu->addSeparator();
        }
    }
    // "miOperate1" has no rows in the table: its entries are copied in just before it is shown.
    if (auto* operate = menuBar()->findChild<QMenu*>(QStringLiteral("miOperate1")))
        ConnectCommand(operate, &QMenu::aboutToShow, this, &TmainFrm::RebuildOperateMenu);
    QMenu* outputMenu = this->Menu(QStringLiteral("miOutput1"));
    // The table gave "N4" and "N25". A line before "N25" and one at the end make N4, line, N25,
    // line: the four entries that OutputFixedItems counts. A change here must change that constant
    // too.
    outputMenu->insertSeparator(m_actions.value(QStringLiteral("N25")));
    outputMenu->addSeparator();
    ConnectCommand(outputMenu, &QMenu::aboutToShow, this, &TmainFrm::RebuildOutputMenu);
    // The drop-down items of the tool button "输出".
    auto* output = new QMenu(this);
    // A child of the window and not of the menu bar, so Menu() does not find it; buildToolBars
    // fetches it by this name. Its two items still go into m_actions and are wired with SetCommand
    // like the others.
    output->setObjectName(QStringLiteral("pmOutput1"));
    addItem(output, {"Excel 文档", "miExcel1", kNoGuard, {}});
    addItem(output, {"Html 网页文件", "miHtml1", kNoGuard, {}});
    m_actions.value(QStringLiteral("miHouse1"))->setCheckable(true);
    m_actions.value(QStringLiteral("miClient1"))->setCheckable(true);
    // A click flips the mark of a checkable item by itself, whatever its command then does, so the
    // marks are set again from the real state when the menu opens.
    for (const char* name : {"miToolBar1", "miFindPanel1", "miDetailPanel1", "miStatusBar1"})
        m_actions.value(QString::fromLatin1(name))->setCheckable(true);
    // The marks follow the bars' visibility each time the menu opens.
    if (auto* view = menuBar()->findChild<QMenu*>(QStringLiteral("miView1")))
        connect(view, &QMenu::aboutToShow, this, [this] {
            m_actions.value(QStringLiteral("miToolBar1"))->setChecked(m_toolBar->isVisible());
            QWidget* centre = m_centres->currentWidget();
            for (const auto& [item, panel] :
                 {std::pair{"miFindPanel1", "TopPanel1"}, std::pair{"miDetailPanel1", "BtmPanel1"}}) {
                // The panels are looked up in the centre in front, so the marks change with the
                // view. A centre without such a panel, like the empty first page, leaves the mark
                // off.
                QWidget* w = centre ? centre->findChild<QWidget*>(QString::fromLatin1(panel)) : nullptr;
                // isHidden asks whether the panel itself was hidden, whereas isVisible would also
                // be false because of a hidden parent.
                m_actions.value(QString::fromLatin1(item))->setChecked(w && !w->isHidden());
            }
            m_actions.value(QStringLiteral("miStatusBar1"))->setChecked(statusBar()->isVisible());
        });
}

void TmainFrm::buildToolBars()
{
    m_toolBar = addToolBar(QStringLiteral("工具栏"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // Adds a button and, when item names a menu entry, ties the two together: the button copies
    // its enabled state and triggers it, so the entry's guard applies to the button as well. With
    // an empty item the button stays disabled until something else enables it.
    auto addButton = [this](QToolBar* bar, const char* caption, const char* name, const char* item) {
        QAction* a = bar->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromLatin1(name));
        const QString target = QString::fromLatin1(item);
        a->setEnabled(false);
        if (QAction* menuItem = m_actions.value(target)) {
            // QAction has one changed signal for its properties, enabled state included, so
            // SetCommand on the menu item reaches the button through it. The button is the
            // context, which ends the link if the button is deleted.
            connect(menuItem, &QAction::changed, a, [a, menuItem] { a->setEnabled(menuItem->isEnabled()); });
            connect(a, &QAction::triggered, menuItem, &QAction::trigger);
            a->setEnabled(menuItem->isEnabled());
        }
    };
    addButton(m_toolBar, "  帮助  ", "tbHelp1", "miHelpFile1");
    addButton(m_toolBar, "选项", "tbOptions1", "miOptions1");
    addButton(m_toolBar, "导入", "tbImport1", "");
    addButton(m_toolBar, "添加", "tbAdd1", "");
    addButton(m_toolBar, "修改", "tbEdit1", "");
    addButton(m_toolBar, "删除", "tbDelete1", "");
    addButton(m_toolBar, "查找", "tbFind1", "");
    addButton(m_toolBar, "输出", "tbOutput1", "N4");
    addButton(m_toolBar, "退出", "tbExit1", "N44");
    if (auto* output = findChild<QMenu*>(QStringLiteral("pmOutput1")))
        if (QAction* a = findChild<QAction*>(QStringLiteral("tbOutput1")))
            if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a))) {
                // In this popup mode a click on the button itself still runs "N4", while the arrow
                // beside it opens the Excel and Html menu.
                button->setMenu(output);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }

    addToolBarBreak(Qt::LeftToolBarArea);
    m_viewBar = new QToolBar(QStringLiteral("视图栏"), this);
    m_viewBar->setObjectName(QStringLiteral("ToolBar2"));
    addToolBar(Qt::LeftToolBarArea, m_viewBar);
    addButton(m_viewBar, "  房源管理  ", "tbHouse1", "miHouse1");
    addButton(m_viewBar, "客户管理", "tbClient1", "miClient1");
    addButton(m_viewBar, "回收站", "tbRecycle1", "miRecycle1");
    addButton(m_viewBar, "事务提醒", "tbHint1", "miHintCenter1");
    addButton(m_viewBar, "公告评价", "tbPlacard1", "");

    // The view buttons show which view is in front.
    auto* views = new QActionGroup(this);
    for (const char* name : {"tbHouse1", "tbClient1"}) {
        QAction* a = findChild<QAction*>(QString::fromLatin1(name));
        a->setCheckable(true);
        views->addAction(a);
    }
    // A click on the view already in front would uncheck its item. addItem connected runGuarded
    // earlier and Qt calls slots in the order they were connected, so markView runs after the
    // command and puts the marks right.
    for (const char* name : {"miHouse1", "miClient1"})
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::triggered, this, &TmainFrm::markView);

    // "导入" runs the import of the view in front.
    QAction* import = findChild<QAction*>(QStringLiteral("tbImport1"));
    // Goes through Trigger, so the import right of the menu item is checked here too. The view is
    // read at the click, not when the button is built.
    ConnectCommand(import, &QAction::triggered, this, [this] { Trigger(importItem()->objectName()); });
    // Wiring or disabling an import item must show on the shared button, and markView is where
    // that button takes over the state.
    for (const char* name : {"miImpHouse1", "miImpClient1"})
        connect(m_actions.value(QString::fromLatin1(name)), &QAction::changed, this, &TmainFrm::markView);
}

QAction* TmainFrm::importItem() const
{
    // Anything but view 1 means houses, including the -1 from before the first SetView.
    return m_actions.value(m_view == 1 ? QStringLiteral("miImpClient1") : QStringLiteral("miImpHouse1"));
}

void TmainFrm::markView()
{
    // Also after a switch that failed: the marks follow the view in front.
    m_actions.value(QStringLiteral("miHouse1"))->setChecked(m_view == 0);
    m_actions.value(QStringLiteral("miClient1"))->setChecked(m_view == 1);
    for (const auto& [name, view] : {std::pair{"tbHouse1", 0}, std::pair{"tbClient1", 1}})
        if (QAction* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setChecked(m_view == view);
    // The button stands for a different item after a switch, so it must take that item's enabled
    // state: with only the house import wired it is enabled in view 0 and grey in view 1.
    if (QAction* import = findChild<QAction*>(QStringLiteral("tbImport1")))
        import->setEnabled(importItem()->isEnabled());
}

void TmainFrm::buildStatusBar()
{
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    // Creates panels 0 to 3. Callers address them by these numbers: 0 repeats the status bar's
    // messages and 3 holds the row count.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (i == 0)
            statusBar()->addWidget(l, 1);  // panel 0 takes the width the others leave
        else
            statusBar()->addPermanentWidget(l);
        m_panels << l;
    }
    // Qt sends an empty text when a temporary message ends, which clears panel 0 again.
    connect(statusBar(), &QStatusBar::messageChanged, this, [this](const QString& m) { SetStatus(0, m); });
    m_loadingLine = new QProgressBar(this);
    m_loadingLine->setObjectName(QStringLiteral("LoadingLine1"));
    // No cheap total: it only shows that rows are still arriving.
    m_loadingLine->setRange(0, 0);
    m_loadingLine->setTextVisible(false);
    m_loadingLine->setFixedSize(120, 6);
    m_loadingLine->hide();
    statusBar()->addPermanentWidget(m_loadingLine);
}

QString TmainFrm::RowCountText(int rows)
{
    return QStringLiteral("共 %1 条记录").arg(rows);
}

// Switches the row count and progress line to another list. A null list is allowed and clears
// both.
void TmainFrm::FollowList(TDataSet* list)
{
    // The old list may live on behind another view; if it stayed connected, its signals would keep
    // calling showListState for a list that is no longer followed.
    for (const auto& c : std::as_const(m_listConnections))
        disconnect(c);
    m_listConnections.clear();
    m_list = list;
    if (list) {
        // One slot serves all five signals because showListState reads the whole state afresh and
        // needs no detail of what changed.
        const auto show = [this] { showListState(); };
        m_listConnections << connect(list, &TDataSet::resetDone, this, show)
                          << connect(list, &TDataSet::appended, this, show)
                          << connect(list, &TDataSet::inserted, this, show)
                          << connect(list, &TDataSet::removed, this, show)
                          << connect(list, &TDataSet::loadingChanged, this, show);
    }
    showListState();
}

void TmainFrm::showListState()
{
    // m_list is a QPointer and turns null when the list is destroyed, so this test also covers a
    // list deleted while it was followed.
    const bool open = m_list && m_list->Active();
    // An open list of 25 rows gives "共 25 条记录". A closed list empties the panel, which differs
    // from an open list with 0 rows.
    SetStatus(3, open ? RowCountText(m_list->RecordCount()) : QString());
    m_loadingLine->setVisible(open && m_list->Loading());
}

void TmainFrm::SetCommand(const QString& objectName, std::function<void()> command)
{
    // Looked up first, so an unknown name throws before a command is stored under it.
    QAction* a = item(objectName);
    m_commands.insert(objectName, std::move(command));
    // Emits changed when the state really changes, which also enables a tool button tied to the
    // item.
    a->setEnabled(true);
}

void TmainFrm::SetToolCommand(const QString& toolName, std::function<void()> command)
{
    QAction* a = findChild<QAction*>(toolName);
    // findChild searches everything below the window and would find a menu item as well, so the
    // action must also sit on one of the two bars.
    if (!a || !(m_toolBar->actions().contains(a) || m_viewBar->actions().contains(a)))
        throw std::logic_error("no tool button " + toolName.toStdString());
    // Removes the connections from this button to the window, so a second call replaces the
    // earlier command instead of running both. Links to other receivers, such as a menu item,
    // stay.
    a->disconnect(this);
    a->setEnabled(true);
    connect(a, &QAction::triggered, this, [command = std::move(command)] { CommandRunner::run(command); });
}

void TmainFrm::RebuildOutputMenu()
{
    QMenu* output = Menu(QStringLiteral("miOutput1"));
    // The source gets the whole menu, so it is the source that must leave the first
    // OutputFixedItems entries in place. With no source set the fixed entries are all there is.
    if (m_outputSource)
        m_outputSource(output);
}

void TmainFrm::RebuildOperateMenu()
{
    auto* operate = menuBar()->findChild<QMenu*>(QStringLiteral("miOperate1"));
    if (!operate)
        return;
    // Cleared before the source is asked, so a missing source leaves an empty menu and not the
    // copies from the previous opening.
    operate->clear();
    QMenu* source = m_operateSource ? m_operateSource() : nullptr;
    if (!source)
        return;
    // A copy: the clicks go to the source's items, so their guards run too.
    for (QAction* src : source->actions()) {
        if (src->isSeparator()) {
            operate->addSeparator();
            continue;
        }
        QAction* a = operate->addAction(src->text());
        a->setObjectName(src->objectName());
        a->setShortcut(src->shortcut());
        a->setShortcutContext(Qt::WidgetShortcut);  // shown only; the source keeps the key
        a->setData(src->data());
        a->setIcon(src->icon());
        a->setCheckable(src->isCheckable());
        a->setChecked(src->isChecked());
        a->setEnabled(src->isEnabled());
        // The copies join no action group of their own; the property records that the original
        // belongs to one.
        if (src->actionGroup())
            a->setProperty("radio", true);
        // The source item is the context: if it is deleted while the copy still exists, the
        // connection goes with it and a click does nothing.
        connect(a, &QAction::triggered, src, [src] { src->trigger(); });
    }
}

void TmainFrm::runGuarded(const QString& objectName)
{
    // Taken as a copy, so a command that replaces itself through SetCommand does not destroy the
    // function that is running.
    const auto cmd = m_commands.value(objectName);
    if (!cmd)
        return;
    const Guard guard = m_guards.value(objectName, kNoGuard);
    // The guard runs inside the same call as the command. A refusing hook throws SilentAbort,
    // which leaves the lambda before cmd is reached. The check is made at every click, so a change
    // of rights counts without rebuilding the menus.
    CommandRunner::run([&] {
        if (guard.kind == Guard::NeedsRight && m_hooks.checkRight)
            m_hooks.checkRight(guard.right);
        else if (guard.kind == Guard::SystemUser && m_hooks.requireSystemUser)
            m_hooks.requireSystemUser();
        cmd();
    });
}

void TmainFrm::Trigger(const QString& objectName)
{
    // An unknown name throws in item(), while a disabled item is quietly passed over.
    if (QAction* a = item(objectName); a->isEnabled())
        a->trigger();
}

QMenu* TmainFrm::Menu(const QString& objectName) const
{
    // Direct children only: submenus and the tool button's "pmOutput1" are not menus of the bar
    // and end in the exception.
    auto* menu = menuBar()->findChild<QMenu*>(objectName, Qt::FindDirectChildrenOnly);
    if (!menu)
        throw std::logic_error("no menu " + objectName.toStdString());
    return menu;
}

QAction* TmainFrm::item(const QString& objectName) const
{
    QAction* a = m_actions.value(objectName);
    if (!a)
        throw std::logic_error("no menu item " + objectName.toStdString());
    return a;
}

void TmainFrm::SetView(int view)
{
    // An index outside 0 and 1 is ignored and the current view stays.
    if (view < 0 || view > 1)
        return;
    m_view = view;
    m_centres->setCurrentIndex(view);
    markView();
}

void TmainFrm::SetViewCentre(int view, QWidget* centre)
{
    if (view < 0 || view > 1 || !centre)
        return;
    // The old page must be fetched before the insertion, which moves it up by one. For view 0,
    // pages A, B become C, A, B and, once A is removed, C, B, so the other view keeps its index.
    QWidget* old = m_centres->widget(view);
    m_centres->insertWidget(view, centre);
    m_centres->removeWidget(old);
    // removeWidget takes the page out of the stack without deleting it. Deletion waits for the
    // event loop, as events for the old page may still be under way.
    old->deleteLater();
    // Inserting and removing can change which page is current, so the view in m_view is put in
    // front again.
    m_centres->setCurrentIndex(m_view);
    // The constructor's Apply ran before this centre was in the window, so the centre needs a call
    // of its own.
    TPubFrm::Apply(centre);
}

void TmainFrm::SetStatus(int panel, const QString& text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels[panel]->setText(text);
}

QString TmainFrm::Status(int panel) const
{
    // A panel number out of range reads as an empty text, matching SetStatus, which ignores such a
    // number.
    return panel >= 0 && panel < m_panels.size() ? m_panels[panel]->text() : QString();
}

QString TmainFrm::ErrorText(const QString& message)
{
    return QStringLiteral("\r\n对不起,系统遇到如下异常:\r\n\r\n") + message +
           QStringLiteral("\r\n\r\n请点击\"确定\"将此问题报告给我们!");
}

void TmainFrm::HandleError(const QString& message, const QString& errorClass)
{
    // The lost connection is recognised by its exact message text, so rewording "连接失败" where it is
    // raised would send it down the report path instead. Without a reconnect hook it is treated
    // like other errors.
    if (message == QStringLiteral("连接失败") && m_hooks.reconnect) {
        setCursor(Qt::WaitCursor);
        try {
            m_hooks.reconnect();
        } catch (const SilentAbort&) {
        } catch (const AgencyError& e) {
            // Shown here: handing it back could loop on another "连接失败".
            ShowError(ErrorText(e.message()));
        }
        unsetCursor();
        return;
    }
    // The window and the control where it happened, before the box takes the focus.
    const TBugReport report = TBugReport::Collect(errorClass, message,
                                                  m_hooks.companyName ? m_hooks.companyName() : QString());
    ShowError(ErrorText(message));
    // "确定" leads to the report window, which shows and saves what it would send.
    if (m_hooks.companyName)
        TBuggerFrm::Execute(report, this);
}

void TmainFrm::closeEvent(QCloseEvent* event)
{
    if (!m_closed && m_hooks.closing) {
        // Set before the hook runs, so a further close event, during the hook or after it, does
        // not start the closing work again.
        m_closed = true;
        CommandRunner::run(m_hooks.closing);
    }
    event->accept();
}
