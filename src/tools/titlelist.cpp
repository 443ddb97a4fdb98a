/*
 * Fills a list widget from a data set and finds or deletes its selected entry, using the row's Id
 * stored under Qt::UserRole.
 */
#include "tools/titlelist.h"

#include <QListWidget>

#include "core/dataset.h"
#include "core/messages.h"

namespace TitleList {

void Fill(QListWidget* list, TField* title, TField* id)
{
    list->clear();
    const TDataSet* ds = title->DataSet();
    for (int r = 0; r < ds->RecordCount(); ++r) {
        auto* item = new QListWidgetItem(title->DisplayTextAt(r), list);
        item->setData(Qt::UserRole, id->ValueAt(r));
    }
}

int SelectedId(const QListWidget* list, const std::function<void()>& tell)
{
    const QListWidgetItem* item = list->currentItem();
    // An item can be current without being selected, so both are tested.
    if (!item || !item->isSelected()) {
        tell();
        return -1;
    }
    return item->data(Qt::UserRole).toInt();
}

void DeleteSelected(QListWidget* list, const std::function<void()>& tell, const std::function<void(int id)>& drop)
{
    const int id = SelectedId(list, tell);
    if (id < 0)
        return;
    QListWidgetItem* item = list->currentItem();
    if (!ConfirmDelete(item->text()))
        return;
    // The row goes first: if drop leaves by an exception, the entry stays in the list.
    drop(id);
    delete item;
}

}  // namespace TitleList
