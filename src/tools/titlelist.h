#pragma once
#include <QAbstractButton>
#include <functional>

#include "core/commandrunner.h"

class QListWidget;
class TField;

// The lists of the link and document dialogs: one entry per row, its title
// carrying the row's Id.
namespace TitleList {
// One entry per row of the title field's data set.
void Fill(QListWidget* list, TField* title, TField* id);
// The Id of the selected entry; without one, tell() shows why and -1 comes back.
int SelectedId(const QListWidget* list, const std::function<void()>& tell);
// Asks "您确定要删除 %s 吗?" with the entry's title; on OK deletes the row by
// its Id, then the entry.
void DeleteSelected(QListWidget* list, const std::function<void()>& tell, const std::function<void(int id)>& drop);

// A button running a command of the dialog through the command runner.
template <class T>
void Bind(QAbstractButton* button, T* target, void (T::*command)())
{
    QObject::connect(button, &QAbstractButton::clicked, target,
                     [target, command] { CommandRunner::run([target, command] { (target->*command)(); }); });
}
}  // namespace TitleList
