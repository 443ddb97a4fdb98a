/*
 * Turns a tab widget into a wizard by hiding the tabs of the other pages, and wraps commands so
 * that they run through CommandRunner.
 */
#include "workspace/exchange/wizardpages.h"

#include <QPushButton>
#include <QTabWidget>

#include "core/commandrunner.h"

namespace WizardPages {

void Show(QTabWidget* pages, int page, QPushButton* prior, QPushButton* next, const QString& lastCaption)
{
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabVisible(i, i == page);
    pages->setCurrentIndex(page);
    prior->setEnabled(page > 0);
    // Pages count from 0, so with three of them page 2 is the last.
    next->setText(page == pages->count() - 1 ? lastCaption : QStringLiteral("下一步(&N)"));
}

std::function<void()> Command(std::function<void()> command)
{
    return [command = std::move(command)] { CommandRunner::run(command); };
}
}  // namespace WizardPages
