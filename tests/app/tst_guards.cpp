// Every command of the main window that a right guards, reached the ways a
// user reaches it (menu items, tool and view buttons, the pop-up menus of
// both lists and of their detail pages, shortcut keys, and the menus,
// buttons and list rows of the windows and dialogs these open), for
// operators without and with the right, on both engines. The guarded
// commands are found by running every command once as an operator without
// any right; the figures print as the test runs.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>
#include <optional>

#include "app/agencyapp.h"
#include "core/database.h"
#include "core/filedialogs.h"
#include "core/messages.h"
#include "core/modalhook.h"
#include "core/ui/mainfrm.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "testdb.h"
#include "testpictures.h"
#include "testui.h"
#include "tools/desktop.h"
#include "users/operator.h"
#include "users/rights.h"
#include "workspace/centres/clientcenterfra.h"
#include "workspace/centres/housecenterfra.h"
#include "workspace/grids/qxdbgrids.h"

namespace {
// Records what the commands would hand to the desktop.
class RecordingShell : public TShell {
public:
    int opened = 0;
    bool OpenUrl(const QUrl&) override
    {
        ++opened;
        return true;
    }
    bool StartProgram(const QString&, const QStringList&) override
    {
        ++opened;
        return true;
    }
};

// One way to a command: where it sits, and how the user fires it.
struct Path {
    QString label;               // "房源 菜单 文件/公司信息", "客户 快捷键 Ctrl+D 文档管理..."
    QString item;                // the main window's item name, empty for pop-up items
    std::function<bool()> fire;  // false: the way is shut (a disabled item)
    QString command;             // the same for every way to one item: its name and caption
    std::function<bool()> open;  // opens the window the item is in, when it is in one
};

// What firing a path did.
struct Outcome {
    bool reached = true;
    std::optional<int> refused;  // the right the refusal named
    int messages = 0;            // boxes shown
    int dialogs = 0;             // dialogs, file and text questions
    int windows = 0;             // other windows that stayed open
    int opened = 0;              // handed to the desktop
    bool wrote = false;
    bool didNothing() const { return dialogs == 0 && windows == 0 && opened == 0 && !wrote; }
    bool didSomething() const { return messages > 0 || !didNothing(); }
};

// Items that end the session or start another program are not fired; none
// of them has a guard (checked).
const QStringList kNotFired{"N44", "tbExit1", "N31", "miNotepad1", "miCalc1"};

// The rows this connection has written so far: SQLite counts them per
// connection; PostgreSQL's table statistics of the test database, which
// only this program writes, once the session has handed its counts over.
qint64 writes()
{
    if (TestDb::Current() == Engine::SQLite)
        return VarToInt(Database().SelectValue("select total_changes()"));
    Database().SelectValue("select pg_stat_force_next_flush()");
    QTest::qWait(1);
    return Database()
        .SelectValue("select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) from pg_stat_user_tables")
        .toLongLong();
}

// The items of a window's pop-up menus by their place (menu, item): a new
// window of the same kind has them at the same places.
QList<std::pair<int, int>> menuPlaces(const QWidget* window)
{
    QList<std::pair<int, int>> out;
    const QList<QMenu*> menus = window->findChildren<QMenu*>();
    for (int m = 0; m < menus.size(); ++m)
        for (int i = 0; i < menus[m]->actions().size(); ++i)
            if (!menus[m]->actions()[i]->isSeparator() && !menus[m]->actions()[i]->menu())
                out.append({m, i});
    return out;
}

// The item at that place, when the window has it and it is enabled.
QAction* menuItemAt(const QWidget* window, std::pair<int, int> place)
{
    const QList<QMenu*> menus = window ? window->findChildren<QMenu*>() : QList<QMenu*>();
    const auto [m, i] = place;
    if (m >= menus.size() || i >= menus[m]->actions().size() || !menus[m]->actions()[i]->isEnabled())
        return nullptr;
    return menus[m]->actions()[i];
}

const QRegularExpression kRefusal(QStringLiteral("对不起,您没有该功能的操作权限,请与管理员联系\\((\\d+)\\)."));
}  // namespace

class TestGuards : public QObject {
    Q_OBJECT
    RecordingShell m_shell;
    TestUi::UrlCatcher m_urls;
    std::unique_ptr<TAgencyApp> m_app;
    // The guarded commands (path label, right) and how many were fired to find them.
    QList<QPair<QString, int>> m_guarded;
    int m_fired = 0;
    bool m_found = false;

    // Every command fired once as an operator without any right: the ones
    // refused are the guarded commands. Each refusal does nothing else, and
    // every item with a declared right refuses on every way to it.
    void findGuarded()
    {
        m_guarded.clear();
        m_fired = 0;
        Database().Execute("update operator set Rights='' where LoginId='zhangwei'");
        TmainFrm* w = start(QStringLiteral("zhangwei"));
        QVERIFY2(w, qPrintable(Messages::lastText()));
        int shutKeys = 0;
        for (int view : {0, 1}) {
            QList<Path> all = paths(view);
            QSet<QString> windowsSeen;
            // Items of a menu that does not open: no other way may run them.
            QSet<QString> shut;
            // Every way to one item refuses alike (the list's pop-up item, its
            // copy in the operations menu, its key).
            QHash<QString, std::optional<int>> refusedBy;
            for (qsizetype at = 0; at < all.size(); ++at) {
                const Path p = all[at];
                QStringList windows, dialogs;
                // An item inside a window or dialog opens it itself.
                const bool inside = p.label.contains(QStringLiteral(" > "));
                const Outcome o = fire(p, view, &windows, inside ? nullptr : &dialogs);
                // A window left open or a dialog: its items are ways too (each once).
                for (const QString& name : windows)
                    if (!windowsSeen.contains(name) && !inside) {
                        windowsSeen.insert(name);
                        all << windowPaths(p, name);
                    }
                for (const QString& name : dialogs)
                    if (!windowsSeen.contains(name) && !inside) {
                        windowsSeen.insert(name);
                        all << dialogPaths(p, name);
                    }
                if (!o.reached) {
                    shut.insert(p.item);
                    continue;
                }
                if (const auto seen = refusedBy.constFind(p.command); seen != refusedBy.cend())
                    QVERIFY2(*seen == o.refused, qPrintable(p.label));
                refusedBy.insert(p.command, o.refused);
                if (!p.item.isEmpty() && shut.contains(p.item)) {
                    QVERIFY2(o.refused || (o.didNothing() && o.messages == 0), qPrintable(p.label));
                    ++shutKeys;
                }
                ++m_fired;
                if (o.refused) {
                    m_guarded.append({p.label, *o.refused});
                    QVERIFY2(o.didNothing() && o.messages == 1, qPrintable(p.label));
                }
                const TMenuGuard g = w->GuardOf(p.item);
                if (g.kind == TMenuGuard::NeedsRight)
                    QVERIFY2(o.refused == int(g.right), qPrintable(p.label));
            }
        }
        for (const QString& name : kNotFired)
            if (w->Action(name))
                QCOMPARE(int(w->GuardOf(name).kind), int(TMenuGuard::None));
        qInfo().noquote() << QStringLiteral("%1: %2 shortcut keys of items in menus that do not open: none ran")
                                 .arg(TestDb::EngineName(TestDb::Current()))
                                 .arg(shutKeys);
        stop();
        m_found = true;
    }

    TmainFrm* start(const QString& login)
    {
        m_app = std::make_unique<TAgencyApp>();
        m_app->SetShell(m_shell);
        ModalHook::push([=](QDialog* d) {
            d->findChild<QComboBox*>("edtLoginId1")->setCurrentText(login);
            d->findChild<QLineEdit*>("edtPassword1")->setText(QString());
            auto* shop = d->findChild<QComboBox*>("cmbShop1");
            shop->setCurrentIndex(shop->findText(QStringLiteral("总店")));
            ModalHook::clickButton(d, "OkBtn1");
        });
        // The company dialog and the tip of the day, when they come.
        for (int i = 0; i < 2; ++i)
            ModalHook::push([](QDialog* d) { d->reject(); });
        if (!m_app->Start())
            return nullptr;
        ModalHook::clear();
        TmainFrm* w = m_app->MainWindow();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        return w;
    }

    void stop()
    {
        if (m_app && m_app->MainWindow())
            m_app->MainWindow()->close();
        m_app.reset();
    }

    // Every way to a command in the view: the menus (the operations menu
    // and the output menu rebuilt as they are when opened), the tool and
    // view buttons, the list's pop-up menu, each detail page's pop-up menu
    // (its page selected), and the shortcut keys of all of these.
    QList<Path> paths(int view)
    {
        TmainFrm* w = m_app->MainWindow();
        const QString where = view == 0 ? QStringLiteral("房源") : QStringLiteral("客户");
        QList<Path> out;
        // An item is found again when fired: a command may rebuild a menu,
        // and a detail page's menus go with the page.
        using Resolve = std::function<std::pair<QMenu*, QAction*>()>;
        auto add = [&](const QString& label, QAction* a, const Resolve& resolve, std::function<QWidget*()> focus) {
            const QString item = w->Action(a->objectName()) == a ? a->objectName() : QString();
            const QString command = a->objectName() + QLatin1Char('|') + a->text();
            // A user clicks an item only in a menu that opens.
            out.append({where + QLatin1Char(' ') + label,
                        item,
                        [resolve] {
                            const auto [menu, action] = resolve();
                            if (!action || !action->isEnabled() || (menu && !menu->menuAction()->isEnabled()))
                                return false;
                            action->trigger();
                            return true;
                        },
                        command,
                        {}});
            // A key only shown beside a copy belongs to the item copied.
            if (a->shortcut().isEmpty() || a->shortcutContext() == Qt::WidgetShortcut)
                return;
            const QKeySequence key = a->shortcut();
            out.append({where + QStringLiteral(" 快捷键 ") + key.toString() + QLatin1Char(' ') + label,
                        item,
                        [key, resolve, focus] {
                            if (!resolve().second)
                                return false;
                            QWidget* target = focus();
                            // Keys go to the active window only.
                            QApplication::setActiveWindow(target->window());
                            target->window()->activateWindow();
                            if (!QTest::qWaitForWindowActive(target->window()))
                                return false;
                            target->setFocus();
                            QTest::keySequence(target, key);
                            return true;
                        },
                        command,
                        {}});
        };
        // The items of a menu that stays, submenus included.
        auto addMenu = [&](auto&& self, QMenu* menu, const QString& prefix, std::function<QWidget*()> focus) -> void {
            for (QAction* a : menu->actions()) {
                if (a->isSeparator() || kNotFired.contains(a->objectName()))
                    continue;
                const QString label = prefix + QLatin1Char('/') + a->text();
                if (a->menu()) {
                    self(self, a->menu(), label, focus);
                    continue;
                }
                const QPointer<QMenu> m(menu);
                const QPointer<QAction> p(a);
                add(
                    label, a, [m, p] { return std::pair<QMenu*, QAction*>(m.data(), p.data()); }, focus);
            }
        };
        w->SetView(view);
        TfravListor* centre = view == 0 ? static_cast<TfravListor*>(m_app->HouseCentre())
                                        : static_cast<TfravListor*>(m_app->ClientCentre());
        w->SetView(view);
        w->RebuildOperateMenu();
        w->RebuildOutputMenu();
        auto mainFocus = [w] { return static_cast<QWidget*>(w); };
        for (QAction* m : w->menuBar()->actions())
            if (m->menu())
                addMenu(addMenu, m->menu(), QStringLiteral("菜单 ") + m->text(), mainFocus);
        for (const char* bar : {"ToolBar1", "ToolBar2"})
            for (QAction* a : w->findChild<QToolBar*>(QString::fromLatin1(bar))->actions())
                if (!a->isSeparator() && !kNotFired.contains(a->objectName())) {
                    const QPointer<QAction> p(a);
                    add(
                        QStringLiteral("按钮 ") + a->text().trimmed(), a,
                        [p] { return std::pair<QMenu*, QAction*>(nullptr, p.data()); }, mainFocus);
                }
        if (auto* output = w->findChild<QMenu*>("pmOutput1"))
            addMenu(addMenu, output, QStringLiteral("按钮 输出"), mainFocus);
        addMenu(addMenu, centre->pmDBGrid1, QStringLiteral("列表右键"),
                [centre] { return static_cast<QWidget*>(centre->DBGrid1); });
        for (int page = 0; page < centre->TreeView1->topLevelItemCount(); ++page) {
            centre->SelectPage(page);
            if (!centre->CurrentPage())
                continue;
            const QString name = centre->TreeView1->topLevelItem(page)->text(0);
            const QList<QMenu*> menus = centre->CurrentPage()->findChildren<QMenu*>("DetailMenu");
            for (int m = 0; m < menus.size(); ++m) {
                const QList<QAction*> actions = menus[m]->actions();
                for (int i = 0; i < actions.size(); ++i) {
                    if (actions[i]->isSeparator())
                        continue;
                    // The page selected again, its menu's item at the same place.
                    const Resolve resolve = [centre, page, m, i]() -> std::pair<QMenu*, QAction*> {
                        if (centre->PageIndex() != page)
                            centre->SelectPage(page);
                        const QList<QMenu*> now = centre->CurrentPage()
                                                      ? centre->CurrentPage()->findChildren<QMenu*>("DetailMenu")
                                                      : QList<QMenu*>();
                        if (m >= now.size() || i >= now[m]->actions().size())
                            return {};
                        return {nullptr, now[m]->actions()[i]};
                    };
                    add(QStringLiteral("%1 右键%2/%3").arg(name).arg(m + 1).arg(actions[i]->text()), actions[i],
                        resolve, [centre] { return static_cast<QWidget*>(centre->CurrentPage()); });
                }
            }
        }
        centre->SelectPage(0);
        QHash<QString, int> seen;
        for (Path& p : out)
            if (const int n = seen[p.label]++; n > 0)
                p.label += QStringLiteral(" #%1").arg(n + 1);
        return out;
    }

    // The items of a window that a command leaves open (its menus, buttons
    // and list rows), each fired in the window opened again by that command.
    QList<Path> windowPaths(const Path& opener, const QString& name)
    {
        auto find = [name]() -> QWidget* {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == name && t->isVisible())
                    return t;
            return nullptr;
        };
        auto open = [opener, find] { return (!opener.open || opener.open()) && opener.fire() && find(); };
        QList<Path> out;
        if (!open())
            return out;
        QWidget* window = find();
        const QString prefix = opener.label + QStringLiteral(" > ") + name + QLatin1Char('/');
        // Found again by their place: the window is a new one each time.
        for (const auto& place : menuPlaces(window)) {
            QAction* a = menuItemAt(window, place);
            out.append({prefix + (a ? a->text() : QString()), QString(),
                        [find, place] {
                            QAction* now = menuItemAt(find(), place);
                            if (now)
                                now->trigger();
                            return now != nullptr;
                        },
                        name + QStringLiteral("%1,%2").arg(place.first).arg(place.second), open});
        }
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->isVisible() && !b->objectName().isEmpty())
                out.append({prefix + b->text(), QString(),
                            [find, button = b->objectName()] {
                                QWidget* t = find();
                                auto* now = t ? t->findChild<QPushButton*>(button) : nullptr;
                                if (!now || !now->isEnabled())
                                    return false;
                                now->click();
                                return true;
                            },
                            name + b->objectName(), open});
        const QList<QListWidget*> lists = window->findChildren<QListWidget*>();
        for (int l = 0; l < lists.size(); ++l)
            for (int row = 0; row < lists[l]->count(); ++row)
                out.append({prefix + lists[l]->item(row)->text(), QString(),
                            [find, l, row] {
                                QWidget* t = find();
                                const QList<QListWidget*> now = t ? t->findChildren<QListWidget*>()
                                                                  : QList<QListWidget*>();
                                if (l >= now.size() || row >= now[l]->count())
                                    return false;
                                // A double click on the row.
                                emit now[l]->itemDoubleClicked(now[l]->item(row));
                                return true;
                            },
                            name + QString::number(l) + lists[l]->item(row)->text(), open});
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t != m_app->MainWindow() && !qobject_cast<QMenu*>(t))
                t->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return out;
    }

    // The pop-up menu items of a dialog that a command opens, each fired in
    // the dialog opened again by that command (the dialog then cancelled).
    QList<Path> dialogPaths(const Path& opener, const QString& name)
    {
        QList<Path> out;
        const QString prefix = opener.label + QStringLiteral(" > ") + name + QLatin1Char('/');
        ModalHook::push([&](QDialog* d) {
            if (d->objectName() == name) {
                for (const auto& place : menuPlaces(d)) {
                    QAction* a = menuItemAt(d, place);
                    out.append({prefix + (a ? a->text() : QString()),
                                QString(),
                                [opener, name, place] {
                                    bool reached = false;
                                    ModalHook::push([&](QDialog* now) {
                                        if (QAction* item = now->objectName() == name ? menuItemAt(now, place)
                                                                                      : nullptr) {
                                            reached = true;
                                            item->trigger();
                                        }
                                        now->reject();
                                    });
                                    opener.fire();
                                    ModalHook::clear();
                                    return reached;
                                },
                                name + QStringLiteral("%1,%2").arg(place.first).arg(place.second),
                                {}});
                }
            }
            d->reject();
        });
        opener.fire();
        ModalHook::clear();
        return out;
    }

    // windows: the names of the windows it left open (closed again here).
    // dialogs: the names of the dialogs it opened.
    Outcome fire(const Path& p, int view, QStringList* windows = nullptr, QStringList* dialogs = nullptr)
    {
        TmainFrm* w = m_app->MainWindow();
        const QWidgetList already = QApplication::topLevelWidgets();
        Outcome o;
        if (p.open && !p.open()) {
            o.reached = false;
            return o;
        }
        QCoreApplication::processEvents();
        const QWidgetList before = QApplication::topLevelWidgets();
        Messages::clearShown();
        FileDialogs::clear();
        TextQuestions::clear();
        const int unscripted = ModalHook::unscripted();
        const int opened = m_shell.opened + int(m_urls.urls.size());
        const qint64 written = writes();
        int recorded = 0;
        if (dialogs)
            ModalHook::push([&](QDialog* d) {
                ++recorded;
                *dialogs << d->objectName();
                d->reject();
            });
        o.reached = p.fire();
        ModalHook::clear();
        QCoreApplication::processEvents();
        for (const ShownMessage& m : Messages::shown()) {
            ++o.messages;
            if (const auto match = kRefusal.match(m.text); match.hasMatch())
                o.refused = match.captured(1).toInt();
        }
        o.dialogs = recorded + ModalHook::unscripted() - unscripted + int(FileDialogs::asked().size()) +
                    int(TextQuestions::prefills().size());
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!before.contains(t) && t->isVisible() && !qobject_cast<QMenu*>(t)) {
                ++o.windows;
                if (windows)
                    *windows << t->objectName();
            }
        o.opened = m_shell.opened + int(m_urls.urls.size()) - opened;
        o.wrote = writes() != written;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (!already.contains(t) && t->isVisible() && !qobject_cast<QMenu*>(t))
                t->close();
        // A window freed when closed goes now, as the event loop would let it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The view and page the next path starts from.
        if (w->View() != view)
            w->SetView(view);
        return o;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_found = false;  // found again on each engine
        TestDb::GrantDemoShopRights();
        QVERIFY(TestDb::PrepareProgramStart(true));
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_urls, "open");
        Messages::setDefaultAnswer(false);
        // Every record another operator's, so the guards that depend on
        // whose record it is apply to everyone.
        Database().Execute("update house set Broker='sa', Addor='sa'");
        Database().Execute("update client set Broker='sa', Addor='sa'");
        Database().Execute("update housevisits set Billman='sa'");
        Database().Execute("update clientvisits set Billman='sa'");
        Database().Execute("update deals set Billman='sa'");
        // A picture for every house, so that the picture commands have one to act on.
        Database().Execute(
            "insert into houseimages(Id, HouseId, TypeId, Ext, Subject, Photo) select Id, Id, 0, "
            "'.jpg', '外景', :Photo from house",
            {{"Photo", TestPictures::Encoded(QSize(16, 16), Qt::darkGreen, "jpg")}});
        // The write count sees a write.
        const qint64 before = writes();
        Database().Execute("update shops set ShopName=ShopName where Id=1");
        QVERIFY(writes() > before);
    }
    void cleanup() { stop(); }
    void cleanupTestCase()
    {
        for (const char* scheme : {"file", "http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    void guardedCommandsRefusedWithoutTheRight_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QList<int>>("without");  // rights taken from all
        QList<int> all;
        for (const TRightDef& r : Rights::Table())
            all << int(r.No);
        QTest::newRow("an operator without rights") << "zhangwei" << all;
        // The delivered broker's rights, from the operator table.
        QList<int> broker = all;
        for (int r : Rights::Parse(VarToStr(Database().SelectValue("select Rights from operator where LoginId=:L",
                                                                   {{"L", QStringLiteral("lina")}}))))
            broker.removeAll(r);
        QTest::newRow("a broker") << "lina" << broker;
        QTest::newRow("an administrator without the options right") << "wangfang" << QList<int>{int(Right::Options)};
        QTest::newRow("an administrator without the super business right")
            << "wangfang" << QList<int>{int(Right::SuperModify)};
    }
    void guardedCommandsRefusedWithoutTheRight()
    {
        QFETCH(QString, login);
        QFETCH(QList<int>, without);
        QList<int> granted;
        for (const TRightDef& r : Rights::Table())
            if (!without.contains(int(r.No)))
                granted << int(r.No);
        Database().Execute("update operator set Rights=:R where LoginId=:L",
                           {{"R", Rights::Build(granted)}, {"L", login}});
        if (!m_found)
            findGuarded();
        if (!m_found)
            QFAIL("the guarded commands were not found");
        QVERIFY(!m_guarded.isEmpty());
        Database().Execute("update operator set Rights=:R where LoginId=:L",
                           {{"R", Rights::Build(granted)}, {"L", login}});
        TmainFrm* w = start(login);
        QVERIFY2(w, qPrintable(Messages::lastText()));
        int refused = 0, opened = 0, idle = 0;
        QList<Path> mine;
        int built = -1;
        for (const auto& guarded : m_guarded) {
            const QString label = guarded.first;  // named here: lambdas take no structured binding
            const int right = guarded.second;
            const int view = label.startsWith(QStringLiteral("房源")) ? 0 : 1;
            // The same way in this operator's window (m_guarded is in view order).
            if (built != view)
                mine = paths(built = view);
            auto it = std::find_if(mine.begin(), mine.end(), [&](const Path& m) { return m.label == label; });
            if (const qsizetype inWindow = label.indexOf(QStringLiteral(" > ")); it == mine.end() && inWindow > 0) {
                // An item of a window: the window's ways, from the way that opens it.
                const QString opener = label.left(inWindow);
                const QString name = label.mid(inWindow + 3).section(QLatin1Char('/'), 0, 0);
                const auto o = std::find_if(mine.begin(), mine.end(), [&](const Path& m) { return m.label == opener; });
                QVERIFY2(o != mine.end(), qPrintable(opener));
                const Path way = *o;  // mine grows
                mine << windowPaths(way, name) << dialogPaths(way, name);
                it = std::find_if(mine.begin(), mine.end(), [&](const Path& m) { return m.label == label; });
            }
            QVERIFY2(it != mine.end(), qPrintable(label));
            const Path& p = *it;
            const Outcome o = fire(p, view);
            if (without.contains(right)) {
                QVERIFY2(o.refused == right, qPrintable(p.label));
                QVERIFY2(o.didNothing() && o.messages == 1, qPrintable(p.label));
                ++refused;
            } else {
                QVERIFY2(o.reached && o.refused != right, qPrintable(p.label));
                // Every command of the main window, its lists and their pages
                // shows something; one inside a window may find nothing
                // chosen to act on there (a picture to delete, say).
                if (o.didSomething())
                    ++opened;
                else if (p.label.contains(QStringLiteral(" > ")))
                    ++idle;
                else
                    QFAIL(qPrintable(p.label + QStringLiteral(": nothing happened")));
            }
        }
        qInfo().noquote() << QStringLiteral(
                                 "%1, %2: %3 commands fired, %4 guarded commands, %5 refused, %6 opened, %7 with "
                                 "nothing chosen to act on")
                                 .arg(TestDb::EngineName(TestDb::Current()), login)
                                 .arg(m_fired)
                                 .arg(m_guarded.size())
                                 .arg(refused)
                                 .arg(opened)
                                 .arg(idle);
        QCOMPARE(refused + opened + idle, int(m_guarded.size()));
    }
};

AGENCY_TEST_ON_ENGINES(TestGuards, Delivered)
#include "tst_guards.moc"
