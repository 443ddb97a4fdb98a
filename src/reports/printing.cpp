/*
 * Prints through a picked template, through a known template Id, or through menu items built from
 * a group's titles. Both print routes check the right first, then fill a TProjRep on the stack
 * with variables and data sets before a preview or dialog uses it, so each job ends with its call.
 */
#include "reports/printing.h"

#include <QApplication>
#include <QMenu>

#include "core/commandrunner.h"
#include "core/ui/modaldialog.h"
#include "reports/projrep.h"
#include "reports/reporterfrm.h"
#include "reports/repset.h"
#include "users/operator.h"

namespace {
void addVariables(TRep& rep, const TReportSources& dataSets, const TReportVariables& variables)
{
    for (const auto& [name, value] : variables)
        rep.AddVariable(name, value);
    rep.AddDataSets(dataSets);
}
}  // namespace

void PrintWithChoice(const TReportSources& dataSets, int groupId, const TReportVariables& variables)
{
    CurrentOperator().CheckRight(Right::Print);
    TProjRep rep;
    // Declared after rep so that it is destroyed first: the dialog keeps a plain pointer to the
    // job.
    TReporterFrm dialog(QApplication::activeWindow());
    dialog.SetCanDesign(CurrentOperator().HasRight(Right::PrintDesign));
    addVariables(rep, dataSets, variables);
    dialog.SetGroupId(groupId);
    dialog.SetReper(&rep);
    ExecModal(&dialog);
}

void PrintById(const TReportSources& dataSets, int reportId, const TReportVariables& variables)
{
    CurrentOperator().CheckRight(Right::Print);
    TProjRep rep;
    addVariables(rep, dataSets, variables);
    rep.Preview(reportId);
}

void RebuildReportItems(QMenu* menu, int fixedItems, int groupId, const std::function<void(int reportId)>& print)
{
    // A copy of the list, so removing actions does not shift the indexes: with fixedItems 2 and
    // five actions, indexes 2, 3 and 4 go.
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = fixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // An action with another parent is only taken out of the menu, since its owner still holds
        // it.
        if (actions[i]->parent() == menu)
            delete actions[i];
    }
    if (groupId == ReportGroup::None)
        return;
    for (const auto& [id, title] : TRepSet::Titles(groupId)) {
        QAction* a = menu->addAction(title);
        a->setObjectName(QStringLiteral("miReportItem1"));  // one name for all: their icon
        a->setData(id);
        const int reportId = id;  // clang 14 cannot capture a structured binding
        // The callback is copied because the reference may end with this call.
        QObject::connect(a, &QAction::triggered, menu,
                         [print, reportId] { CommandRunner::run([&] { print(reportId); }); });
    }
}
