#pragma once
#include <QString>
#include <functional>

class QObject;
class QPushButton;
class QTabWidget;

// What the exchange windows share: wizard pages shown one tab at a time,
// and user commands run through the command runner.
namespace WizardPages {
// Shows the page with only its own tab visible; "上一步(&P)" is enabled past
// the first page and the next button reads lastCaption on the last page.
void Show(QTabWidget* pages, int page, QPushButton* prior, QPushButton* next, const QString& lastCaption);

// A slot for a signal that runs the command through the command runner.
std::function<void()> Command(std::function<void()> command);
template <class T>
std::function<void()> Command(T* receiver, void (T::*method)())
{
    return Command([receiver, method] { (receiver->*method)(); });
}
}  // namespace WizardPages
