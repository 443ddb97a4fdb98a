/*
 * Puts a fields page and a no-permission notice in one stack and lets mayView pick which of them
 * shows.
 */
#include "workspace/centres/coveredpage.h"

#include <QLabel>
#include <QStackedWidget>

#include "workspace/centres/fieldspage.h"

QWidget* CoveredPage(TFieldsPage* fields, TRecordChangeSlot* slot, std::function<bool()> mayView, const QString& name,
                     QWidget* parent)
{
    auto* stack = new QStackedWidget(parent);
    stack->setObjectName(name);
    stack->addWidget(fields);
    auto* cover = new QLabel(QStringLiteral("对不起，您没有权限查看此信息！"), stack);
    cover->setObjectName(QStringLiteral("pnlNoRight1"));
    cover->setAlignment(Qt::AlignCenter);
    stack->addWidget(cover);
    // Link calls this once straight away, so the choice is made before the stack is returned, and
    // later after the boxes are refilled.
    fields->Link(slot, [stack, cover, mayView = std::move(mayView)] {
        if (mayView())
            stack->setCurrentIndex(0);
        else
            stack->setCurrentWidget(cover);
    });
    return stack;
}
