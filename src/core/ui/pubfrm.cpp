/*
 * Gives icons to actions and tool buttons that have none, by looking up their object names in one
 * table. Install sets up the icon themes and puts an event filter on the application; when a
 * window is shown, the filter hands it to Apply. Apply collects the window's actions, asks IconFor
 * for each, then treats tool buttons and tool bars. Names are reused between windows, so the
 * lookup also depends on the chain of parents above a command.
 */
#include "core/ui/pubfrm.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QSet>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

namespace {
// The drawings of the agency's own commands.
constexpr const char* kHouse = ":/icons/commands/house.svg";
// The leading ":" marks a Qt resource path, and iconOf tells drawings from theme names by that
// first character alone.
constexpr const char* kClient = ":/icons/commands/client.svg";
constexpr const char* kVisit = ":/icons/commands/visit.svg";
constexpr const char* kDeal = ":/icons/commands/deal.svg";
constexpr const char* kRecycle = ":/icons/commands/recycle.svg";
constexpr const char* kReminder = ":/icons/commands/reminder.svg";
constexpr const char* kPlacard = ":/icons/commands/placard.svg";

// Commands that look alike wherever they are.
constexpr const char* kAdd = "list-add";
// These names carry no path, so they are looked up in the current icon theme and then in the
// fallback theme. Changing one here changes each command in the table that uses it.
constexpr const char* kEdit = "document-edit";
constexpr const char* kDelete = "edit-delete";
constexpr const char* kExport = "document-export";
constexpr const char* kImport = "document-import";
constexpr const char* kExcel = "x-office-spreadsheet";
constexpr const char* kHtml = "text-html";
constexpr const char* kSort = "view-sort-ascending";
constexpr const char* kColumns = "view-file-columns";
constexpr const char* kSaveLayout = "document-save";
constexpr const char* kWatch = "bookmark-new";
constexpr const char* kWatched = "bookmarks";
constexpr const char* kBroker = "user-properties";
constexpr const char* kLoanCalc = "office-chart-pie";
constexpr const char* kHelp = "help-contents";
constexpr const char* kOptions = "preferences-system";
constexpr const char* kFind = "edit-find";
constexpr const char* kExit = "application-exit";

// One row of the table below. The first row that fits wins, so a second row with the same scope
// and name would never be reached. An empty scope must be "" and not null, because its first
// character is read. A command whose name is in no row simply gets no icon from here, so renaming
// an action in a form means changing its row too.
struct TEntry {
    const char* scope;  // class (or objectName) of a holder of the action; empty: anywhere
    const char* name;   // the action's objectName
    const char* icon;   // a theme name, or one of our drawings (":/...")
};

// clang-format off
const TEntry kMap[] = {
    // The main window's menus.
    {"TmainFrm", "N42", "go-home"},
    {"TmainFrm", "N21", "system-users"},
    {"TmainFrm", "N10", "network-workgroup"},
    {"TmainFrm", "miOptions1", kOptions},
    {"TmainFrm", "N43", "edit-clear"},
    {"TmainFrm", "N14", "drive-harddisk"},
    {"TmainFrm", "N30", "dialog-password"},
    {"TmainFrm", "N31", "system-switch-user"},
    {"TmainFrm", "N44", kExit},
    {"TmainFrm", "N2", kHouse},
    {"TmainFrm", "miImpHouse1", kImport},
    {"TmainFrm", "N3", kClient},
    {"TmainFrm", "miImpClient1", kImport},
    {"TmainFrm", "miHouse1", kHouse},
    {"TmainFrm", "miClient1", kClient},
    {"TmainFrm", "miRecycle1", kRecycle},
    {"TmainFrm", "miHintCenter1", kReminder},
    {"TmainFrm", "N16", "view-history"},
    {"TmainFrm", "N15", "office-chart-bar"},
    {"TmainFrm", "miToolBar1", "configure-toolbars"},
    {"TmainFrm", "miFindPanel1", kFind},
    {"TmainFrm", "miDetailPanel1", "view-split-top-bottom"},
    {"TmainFrm", "miStatusBar1", "view-list-details"},
    {"TmainFrm", "N4", kExport},
    {"TmainFrm", "N25", "document-print-preview"},
    {"TmainFrm", "N22", "folder-documents"},
    {"TmainFrm", "miNotepad1", "accessories-text-editor"},
    {"TmainFrm", "miCalc1", "accessories-calculator"},
    {"TmainFrm", "miLoanCalc1", kLoanCalc},
    {"TmainFrm", "N12", "configure"},
    {"TmainFrm", "miHelpFile1", kHelp},
    {"TmainFrm", "miTips1", "help-hint"},
    {"TmainFrm", "miFaq1", "help-whatsthis"},
    {"TmainFrm", "miReadme1", "text-x-readme"},
    {"TmainFrm", "miWhatsNew1", "view-calendar-upcoming-events"},
    {"TmainFrm", "miWebSite1", "internet-web-browser"},
    {"TmainFrm", "miMail1", "mail-message-new"},
    {"TmainFrm", "miFeedback1", "help-feedback"},
    {"TmainFrm", "miAbout1", "help-about"},
    {"TmainFrm", "miExcel1", kExcel},
    {"TmainFrm", "miHtml1", kHtml},
    // The items the menus list from the database: print templates, tool
    // links and documents.
    {"TmainFrm", "miReportItem1", "document-print"},
    {"TmainFrm", "miToolLink1", "system-run"},
    {"TmainFrm", "miDocument1", "x-office-document"},
    // Its tool bar and view bar.
    {"TmainFrm", "tbHelp1", kHelp},
    {"TmainFrm", "tbOptions1", kOptions},
    {"TmainFrm", "tbImport1", kImport},
    {"TmainFrm", "tbAdd1", kAdd},
    {"TmainFrm", "tbEdit1", kEdit},
    {"TmainFrm", "tbDelete1", kDelete},
    {"TmainFrm", "tbFind1", kFind},
    {"TmainFrm", "tbOutput1", kExport},
    {"TmainFrm", "tbExit1", kExit},
    {"TmainFrm", "tbHouse1", kHouse},
    {"TmainFrm", "tbClient1", kClient},
    {"TmainFrm", "tbRecycle1", kRecycle},
    {"TmainFrm", "tbHint1", kReminder},
    {"TmainFrm", "tbPlacard1", kPlacard},
    // The house centre's list menu.
    {"THouseCenterFra", "N1", kAdd},
    {"THouseCenterFra", "N19", "edit-copy"},
    {"THouseCenterFra", "N2", kEdit},
    {"THouseCenterFra", "N3", kDelete},
    {"THouseCenterFra", "N12", kBroker},
    {"THouseCenterFra", "N15", "image-x-generic"},
    {"THouseCenterFra", "N10", kVisit},
    {"THouseCenterFra", "N11", kDeal},
    {"THouseCenterFra", "N18", kWatch},
    {"THouseCenterFra", "N17", kWatched},
    {"THouseCenterFra", "N4", kLoanCalc},
    {"THouseCenterFra", "N14", kSort},
    {"THouseCenterFra", "N5", kColumns},
    {"THouseCenterFra", "N6", kSaveLayout},
    {"THouseCenterFra", "ViewImage1", "zoom-in"},
    // The client centre's list menu.
    {"TClientCenterFra", "N1", kAdd},
    {"TClientCenterFra", "N2", kEdit},
    {"TClientCenterFra", "N3", kDelete},
    {"TClientCenterFra", "N12", kBroker},
    {"TClientCenterFra", "N4", kVisit},
    {"TClientCenterFra", "N11", kWatch},
    {"TClientCenterFra", "N13", kWatched},
    {"TClientCenterFra", "N9", kSort},
    {"TClientCenterFra", "N5", kColumns},
    {"TClientCenterFra", "N6", kSaveLayout},
    // The picture boxes (the house centre's picture page, the picture manager).
    {"TImageBox", "miOpen1", "document-open"},
    {"TImageBox", "miAdd1", kAdd},
    {"TImageBox", "miRename1", "edit-rename"},
    {"TImageBox", "miDelete1", kDelete},
    {"TImageBox", "miAdd2", kAdd},
    // The print preview and the report designer.
    {"TPreviewFrm", "actPrint1", "document-print"},
    {"TPreviewFrm", "actPageSetup1", "document-properties"},
    {"TPreviewFrm", "btnExport1", kExport},
    {"TPreviewFrm", "actExportPdf1", "application-pdf"},
    {"TPreviewFrm", "actExportXlsx1", kExcel},
    {"TPreviewFrm", "actExportRtf1", "x-office-document"},
    {"TPreviewFrm", "actExportPng1", "image-x-generic"},
    {"TPreviewFrm", "actExportJpeg1", "image-x-generic"},
    {"TPreviewFrm", "actFirst1", "go-first"},
    {"TPreviewFrm", "actPrior1", "go-previous"},
    {"TPreviewFrm", "actNext1", "go-next"},
    {"TPreviewFrm", "actLast1", "go-last"},
    {"TPreviewFrm", "actClose1", "window-close"},
    {"TDesignerFrm", "actOpen1", "document-open"},
    {"TDesignerFrm", "actSave1", "document-save"},
    {"TDesignerFrm", "actSaveAs1", "document-save-as"},
    {"TDesignerFrm", "actUndo1", "edit-undo"},
    {"TDesignerFrm", "actRedo1", "edit-redo"},
    {"TDesignerFrm", "actPageSetup1", "document-properties"},
    {"TDesignerFrm", "actPreview1", "document-print-preview"},
    {"TDesignerFrm", "actAddText1", "insert-text"},
    {"TDesignerFrm", "actAddPicture1", "insert-image"},
    {"TDesignerFrm", "actAddLine1", "draw-line"},
    {"TDesignerFrm", "actAddRect1", "draw-rectangle"},
    {"TDesignerFrm", "actAddBarcode1", "view-barcode"},
    {"TDesignerFrm", "btnAddBand1", "insert-table"},
    {"TDesignerFrm", "actDelete1", kDelete},
    {"TDesignerFrm", "actClose1", "window-close"},
    // The announcements, comments and report lists.
    {"TPlacardListorFrm", "ToolButton1", kAdd},
    {"TPlacardListorFrm", "ToolButton2", kEdit},
    {"TPlacardListorFrm", "ToolButton8", "document-preview"},
    {"TPlacardListorFrm", "tbDrop1", kDelete},
    {"TPlacardListorFrm", "ToolButton6", "view-refresh"},
    {"TCommentListorFrm", "ToolButton1", kAdd},
    {"TCommentListorFrm", "ToolButton2", kEdit},
    {"TCommentListorFrm", "tbDrop1", kDelete},
    {"TCommentListorFrm", "ToolButton6", "view-refresh"},
    {"TReporterFrm", "tbNew1", "document-new"},
    {"TReporterFrm", "tbDelete1", kDelete},
    {"TReporterFrm", "tbRename1", "edit-rename"},
    {"TReporterFrm", "tbDesign1", kEdit},
    // The shops window.
    {"TShopListorFrm", "ToolButton1", kAdd},
    {"TShopListorFrm", "ToolButton2", kEdit},
    {"TShopListorFrm", "tbDrop1", kDelete},
    {"TShopListorFrm", "ToolButton6", "view-refresh"},
    {"TShopListorFrm", "ToolButton8", "user-group-properties"},
    // Every grid's own commands, and the detail lists' menus.
    {"", "ActionExport", kExport},
    {"", "ActionExport2Excel", kExcel},
    {"", "ActionExport2Html", kHtml},
    {"", "ActionColVisible", kColumns},
    {"", "ActionTableStyleSave", kSaveLayout},
    {"", "ActionSort", kSort},
    {"DetailMenu", "DetailAdd1", kAdd},
    {"DetailMenu", "DetailEdit1", kEdit},
    {"DetailMenu", "DetailDelete1", kDelete},
    {"DetailMenu", "DetailNotes1", "view-pim-notes"},
    {"DetailMenu", "DetailExcel1", kExcel},
    {"DetailMenu", "DetailHtml1", kHtml},
};
// clang-format on

bool holds(const QObject* holder, const char* scope)
{
    // inherits() also accepts classes derived from the scope, and it goes by the meta-object, so a
    // class is found under its own name only if it has Q_OBJECT. The object name lets a row point
    // at one particular holder, whatever its class.
    return holder->inherits(scope) || holder->objectName() == QLatin1String(scope);
}

// An action, or a tool button that drops down a menu.
const TEntry* entryFor(const QObject* command)
{
    // Walks up from the command's parent, trying the whole table at each step. An "N2" inside a
    // THouseCenterFra gets kEdit, because the centre is met before the main window, where "N2" is
    // kHouse. A name the centre has no row for keeps climbing: an "N16" there would get the main
    // window's "view-history". A new command in a centre therefore needs its own row, or a name
    // that no outer holder uses.
    const QString name = command->objectName();
    if (name.isEmpty())
        return nullptr;
    // The nearest holder with an entry of that name decides: "N2" is another
    // command in the main window than in a centre.
    for (const QObject* holder = command->parent(); holder; holder = holder->parent())
        for (const TEntry& e : kMap)
            if (*e.scope && name == QLatin1String(e.name) && holds(holder, e.scope))
                return &e;
    // Reached only when no holder had a row of its own, so a row with a scope wins over one
    // without, wherever they stand in the table.
    for (const TEntry& e : kMap)
        if (!*e.scope && name == QLatin1String(e.name))
            return &e;
    return nullptr;
}

QIcon iconOf(const char* icon)
{
    // fromTheme gives a null icon when neither theme has the name; Apply tests for that before it
    // sets an action's icon.
    if (icon[0] == ':')
        return QIcon(QString::fromLatin1(icon));
    return QIcon::fromTheme(QString::fromLatin1(icon));
}

// Applies the map to each window as it is first shown.
class TShowWatcher : public QObject {
public:
    using QObject::QObject;
    // Being installed on the application, it sees the events of other objects before they do, so
    // the icons are in place before the window handles its own show event.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event type is tested first because this runs for a great many events. isWidgetType()
        // is what makes the static_cast below valid.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            // Child widgets get Show events too, but are covered through their window. A QMenu
            // popping up counts as a window, so items added to a menu at run time are reached when
            // it opens. A window hidden and shown again passes here again; Apply leaves icons
            // already set alone.
            if (w->isWindow())
                TPubFrm::Apply(w);
        }
        // False lets the event go on to its receiver; true would swallow it.
        return false;
    }
};
}  // namespace

void TPubFrm::Install(QApplication* app)
{
    // Platforms without a desktop theme (offscreen, a bare X server) look in
    // the resources only: the installed themes are added.
    QStringList paths = QIcon::themeSearchPaths();
    // Finds each "icons" folder in the standard data locations. They go after the paths already
    // known, so those are searched first, and the contains() test keeps a second call from adding
    // them twice.
    for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                        QStandardPaths::LocateDirectory))
        if (!paths.contains(dir))
            paths << dir;
    QIcon::setThemeSearchPaths(paths);
    // Used for names the current theme lacks.
    QIcon::setFallbackThemeName(FallbackTheme());
    // Where the platform names no theme at all, the fallback is the theme.
    if (QIcon::themeName().isEmpty())
        QIcon::setThemeName(FallbackTheme());
    const QString watcher = QStringLiteral("PubFrmShowWatcher");
    // The object name marks the watcher as installed. Without this test a second call would add
    // another filter, and Apply would run twice for each window shown. With a null app only the
    // themes are set.
    if (app && !app->findChild<QObject*>(watcher, Qt::FindDirectChildrenOnly)) {
        // The application is the parent and deletes the watcher.
        auto* w = new TShowWatcher(app);
        w->setObjectName(watcher);
        app->installEventFilter(w);
    }
}

QIcon TPubFrm::IconFor(const QAction* action)
{
    // A null action and one without a row both end in a null icon.
    const TEntry* e = action ? entryFor(action) : nullptr;
    return e ? iconOf(e->icon) : QIcon();
}

void TPubFrm::Apply(QWidget* window)
{
    if (!window)
        return;
    // Actions the window owns, and those its menus and bars show from elsewhere.
    QSet<QAction*> actions;
    // A set, because the same action can turn up as a child of the window and again in several
    // menus and bars, and needs handling only once.
    for (QAction* a : window->findChildren<QAction*>())
        actions.insert(a);
    // Needed when the window is itself a menu: its items may be owned by another object and are
    // then not among its children.
    for (QAction* a : window->actions())
        actions.insert(a);
    // Being shown in a bar only brings an action into the set. The lookup still follows the
    // action's own parents, not those of the bar.
    for (QWidget* w : window->findChildren<QWidget*>())
        for (QAction* a : w->actions())
            actions.insert(a);
    for (QAction* a : std::as_const(actions)) {
        // Separators are actions too. An icon set elsewhere, in a form for instance, is kept.
        if (a->isSeparator() || !a->icon().isNull())
            continue;
        const QIcon icon = IconFor(a);
        // When the theme has no such picture the action stays as it is, and is tried again at the
        // next show.
        if (!icon.isNull())
            a->setIcon(icon);
    }
    // A button with a default action takes its icon from that action, which the loop above has
    // dealt with; only the others are looked up by their own name.
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (!b->defaultAction() && b->icon().isNull())
            if (const TEntry* e = entryFor(b)) {
                b->setIcon(iconOf(e->icon));
                // In icon-only style Qt shows the caption as long as there is no icon. Once the
                // icon is set the caption would vanish, so the style changes with it.
                if (b->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
    // A bar that showed captions only shows both now: staff know the
    // commands by their words as well.
    const Qt::ToolButtonStyle both = qobject_cast<QMainWindow*>(window) ? Qt::ToolButtonTextUnderIcon
                                                                        : Qt::ToolButtonTextBesideIcon;
    // Icon-only bars are changed as well, for the same reason as the buttons above. Bars with any
    // other style keep it, and since the new style is one of those, a later pass leaves the bar
    // alone.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->toolButtonStyle() == Qt::ToolButtonTextOnly || bar->toolButtonStyle() == Qt::ToolButtonIconOnly)
            bar->setToolButtonStyle(both);
}
