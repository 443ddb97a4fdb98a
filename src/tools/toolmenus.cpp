/*
 * Rebuilds the user's part of the tool and document menus from the stored rows. Both functions
 * drop the items after the fixed ones, open a fresh data set and add an item per row through
 * addItem. The actions keep only the row's Id, so a click loads the current row and not what the
 * menu was built from.
 */
#include "tools/toolmenus.h"

#include <QAction>
#include <QMenu>

#include "core/commandrunner.h"
#include "data/doc.h"
#include "data/docset.h"
#include "data/link.h"
#include "data/linkset.h"
#include "tools/toolactions.h"

namespace ToolMenus {

namespace {
void dropUserItems(QMenu* menu, int fixedItems)
{
    // This list is a copy, so removing actions does not shift the indexes: with 6 fixed items out
    // of 9, those at 6, 7 and 8 go.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = fixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // An action owned by something other than the menu is only taken out, as its owner may
        // still use it.
        if (actions[i]->parent() == menu)
            delete actions[i];
    }
}

// The user's items of a kind share one objectName, which names their icon.
void addItem(QMenu* menu, const char* name, const QString& title, const QString& note, int id,
             std::function<void(int)> click)
{
    QAction* a = menu->addAction(title);
    a->setObjectName(QString::fromLatin1(name));
    a->setStatusTip(note);
    a->setToolTip(note);
    a->setData(id);
    // The id is captured by value because the data set is gone when the click comes. The callbacks
    // hold the shell by reference, so it must outlive the menu's items.
    QObject::connect(a, &QAction::triggered, menu, [id, click] { CommandRunner::run([&] { click(id); }); });
}
}  // namespace

void RebuildToolMenu(QMenu* menu, TShell& shell, int fixedItems)
{
    dropUserItems(menu, fixedItems);
    TLinkSet links;
    links.OpenAll();
    for (int r = 0; r < links.DataSet()->RecordCount(); ++r)
        addItem(menu, "miToolLink1", links.TitleFld->DisplayTextAt(r), links.NoteFld->DisplayTextAt(r),
                links.IdFld->ValueAt(r).toInt(), [&shell](int id) {
                    TLink link;
                    if (link.Load(id))
                        ToolActions::RunLink(link, shell);
                });
}

void RebuildDocMenu(QMenu* menu, TShell& shell, int fixedItems)
{
    dropUserItems(menu, fixedItems);
    TDocSet docs;
    docs.OpenAll();
    for (int r = 0; r < docs.DataSet()->RecordCount(); ++r)
        addItem(menu, "miDocument1", docs.TitleFld->DisplayTextAt(r), docs.NoteFld->DisplayTextAt(r),
                docs.IdFld->ValueAt(r).toInt(), [&shell](int id) {
                    TDoc doc;
                    if (doc.Load(id))
                        ToolActions::OpenDoc(doc, shell);
                });
}

}  // namespace ToolMenus
