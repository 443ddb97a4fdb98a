/*
 * Finds the HTML help page that belongs to a window and hands it to the desktop to open. A request
 * starts with an F1 press caught by an application-wide event filter, or with a bound button.
 * TopicOf then climbs from the widget through its parents to a row of the window table, TopicUrl
 * turns the topic into a file URL, and Open shows the page or a message. The folder is worked out
 * again for each request, so a new override counts at once. F1 works after InstallF1 has been
 * given the application object.
 */
#include "core/ui/helpviewer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMetaObject>
#include <QWidget>

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/paths.h"

namespace {
const QString kIndex = QStringLiteral("index.html");

// The help topic of each window, by objectName where one class serves two
// windows (the main windows of both programs), else by class.
struct TWindowTopic {
    // Compared exactly, case included, with an objectName or a class name, so renaming a window
    // class means changing its row too.
    const char* window;
    // UTF-8 text, which is why it is read with fromUtf8, while the window names are plain Latin-1.
    const char* topic;
};
// clang-format off
const TWindowTopic kWindowTopics[] = {
    {"mainFrm", "主窗口"},
    {"TmainFrm", "sqlwizard"},
    {"THouseCenterFra", "房源管理"},
    {"TClientCenterFra", "客户管理"},
    {"TDBConfigFrm", "数据库连接"},
    {"TDBUpgradeFrm", "升级"},
    {"TLoginFrm", "登录"},
    {"TPasswordChangerFrm", "更改密码"},
    {"THouseEditorFrm", "房源"},
    {"THouseFinderwFrm", "房源查找"},
    {"TImgMgrFrm", "图片管理"},
    {"TImageDlgFrm", "图像"},
    {"TVisitEditorFrm", "跟进"},
    {"TDealEditorFrm", "成交"},
    {"TClientEditorFrm", "客户"},
    {"TSortFrm", "排序"},
    {"TxVisibleFrm", "列选择"},
    {"TAddDlgFrm", "新建"},
    {"TEdtPickerFrm", "修改与删除"},
    {"TBrokerPickerFrm", "选择经纪人"},
    {"TMultiPickerFrm", "多项选择"},
    {"TContactFrm", "联系信息"},
    {"TNotesEditorFrm", "备注"},
    {"TAttentionEditorFrm", "关注"},
    {"THintCenterFrm", "事务提醒"},
    {"TPlacardListorFrm", "公告"},
    {"TPlacardEditorFrm", "公告编辑"},
    {"TCommentListorFrm", "评价"},
    {"TCommentEditorFrm", "评价编辑"},
    {"TEventReportFrm", "操作日志"},
    {"TReporterFrm", "打印"},
    {"TPreviewFrm", "预览"},
    {"TDesignerFrm", "报表设计"},
    {"TDataExporterFrm", "export"},
    {"TDataImporterFrm", "import"},
    {"TStatisticianFrm", "统计"},
    {"TCalculatorFrm", "购房计算器"},
    {"TScheduleFrm", "还款明细"},
    {"TToolsFrm", "工具菜单设置"},
    {"TToolEditorFrm", "工具属性"},
    {"TDocsFrm", "文档管理器"},
    {"TDocEditorFrm", "文档属性"},
    {"TCompanyInfoFrm", "公司信息"},
    {"TOperatorsFrm", "操作员及权限"},
    {"TOperatorEditorFrm", "操作员属性"},
    {"TShopListorFrm", "分店设置"},
    {"TShopEditorFrm", "分店"},
    {"TShopRightEditorFrm", "分店登陆权限"},
    {"TOptionsFrm", "选项"},
    {"TfraSNOptions", "编号规则"},
    {"TfraPickList", "下拉选项"},
    {"TfraRateCfgor", "利率设置"},
    {"TfraTaxCfgor", "税费设定"},
    {"TfraDgColorOptions", "其它杂项"},
    {"TTaxEditorFrm", "税费编辑"},
    {"TFrmBackup", "备份"},
    {"TClearDataFrm", "清理数据"},
    {"TRecycleboxFrm", "回收站"},
    {"TAboutFrm", "关于"},
    {"TTipsFrm", "每日一贴"},
    {"TBuggerFrm", "错误报告"},
};
// clang-format on

const char* topicNamed(const QString& window)
{
    // The first matching row wins, so a second row for the same window would have no effect.
    for (const TWindowTopic& t : kWindowTopics)
        if (window == QLatin1String(t.window))
            return t.topic;
    return nullptr;
}

// F1 anywhere: the topic of the widget that has the focus.
class TF1Watcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the events of every object in the application's main thread. The type
        // test must come before the cast to QKeyEvent, and the widget test before the cast to
        // QWidget, as Qt also delivers key presses to window objects that are no widgets.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly none, which leaves Ctrl+F1 to the main window's own help
        // item.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        const QString topic = HelpViewer::TopicOf(static_cast<QWidget*>(watched));
        CommandRunner::run([&] { HelpViewer::Open(topic); });
        // Ends the key press here, so neither the widget nor its parents handle the same F1 again.
        return true;
    }
};

// Returns a reference to one static text, created on first use: SetFolderOverride writes through
// it and candidates reads it.
QString& overrideFolder()
{
    static QString folder;
    return folder;
}

bool holdsPages(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + kIndex);
}

// The places to look, at most one. An override replaces the shared folder instead of preceding it,
// so a wrong override gives no pages rather than the shipped ones.
QStringList candidates()
{
    if (!overrideFolder().isEmpty())
        return {overrideFolder()};
    const QString shared = Paths::ShareFile(QStringLiteral("help"));
    return shared.isEmpty() ? QStringList() : QStringList{shared};
}
}  // namespace

void HelpViewer::SetFolderOverride(const QString& folder)
{
    overrideFolder() = folder;
}

QString HelpViewer::Folder()
{
    for (const QString& c : candidates())
        if (holdsPages(c))
            return QDir::cleanPath(QDir(c).absolutePath());
    return {};
}

QUrl HelpViewer::TopicUrl(const QString& topic)
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    // A topic names a page of this folder only, never a path.
    const bool plainName = !topic.isEmpty() && !topic.contains(QLatin1Char('/')) &&
                           !topic.contains(QLatin1Char('\\')) && topic != QLatin1String("..");
    // With a page for it, topic "faq" gives <folder>/faq.html; without one it gives
    // index.html#faq. A topic such as "a/b" is not a plain name, so it can only become a fragment
    // of the index.
    const QString page = folder + QLatin1Char('/') + topic + QStringLiteral(".html");
    if (plainName && QFileInfo::exists(page))
        return QUrl::fromLocalFile(page);
    QUrl url = QUrl::fromLocalFile(folder + QLatin1Char('/') + kIndex);
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

bool HelpViewer::Open(const QString& topic)
{
    const QUrl url = TopicUrl(topic);
    if (url.isEmpty()) {
        // The same list that Folder searched, so the message names the place that was really
        // tried.
        const QStringList looked = candidates();
        ShowInfo(QStringLiteral("没有找到帮助文件, 请检查程序是否完整安装.\r\n查找位置:\r\n%1")
                     .arg(QDir::toNativeSeparators(looked.join(QStringLiteral("\r\n")))));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        ShowInfo(QStringLiteral("无法打开帮助文件: %1").arg(QDir::toNativeSeparators(url.toLocalFile())));
        return false;
    }
    return true;
}

void HelpViewer::BindButton(QAbstractButton* button, const QString& topic)
{
    // The topic is worked out at the click, not here, so a button may be bound before it is placed
    // in its window. A null button is ignored.
    if (button)
        ConnectCommand(button, &QAbstractButton::clicked, button,
                       [button, topic] { Open(topic.isEmpty() ? TopicOf(button) : topic); });
}

QString HelpViewer::TopicOf(const QWidget* widget)
{
    // At each widget the objectName is tried before the class and its base classes. The main
    // window named "mainFrm" therefore gets "主窗口", although its class TmainFrm has a row of its
    // own. The climb also passes from a dialog to its parent window, whose topic serves a dialog
    // that has none.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const char* topic = topicNamed(w->objectName()))
            return QString::fromUtf8(topic);
        for (const QMetaObject* m = w->metaObject(); m; m = m->superClass())
            if (const char* topic = topicNamed(QString::fromLatin1(m->className())))
                return QString::fromUtf8(topic);
    }
    return {};
}

QStringList HelpViewer::WindowTopics()
{
    QStringList topics;
    for (const TWindowTopic& t : kWindowTopics)
        topics << QString::fromUtf8(t.topic);
    return topics;
}

void HelpViewer::InstallF1(QApplication* app)
{
    const QString watcher = QStringLiteral("HelpF1Watcher");
    // The named direct child marks the filter as installed, so a second call adds nothing. The
    // application owns the watcher, which thus lives as long as the events it filters.
    if (app && !app->findChild<QObject*>(watcher, Qt::FindDirectChildrenOnly)) {
        auto* w = new TF1Watcher(app);
        w->setObjectName(watcher);
        app->installEventFilter(w);
    }
}
