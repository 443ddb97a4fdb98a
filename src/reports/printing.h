#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <functional>

#include "reports/rep.h"

class QMenu;
class QWidget;

// The print dialog of a group over the given data sets ("d0", "d1", ... in
// order). Needs the print right; templates are created, renamed, deleted
// and designed only with the design right.
void PrintWithChoice(const TReportSources& dataSets, int groupId, const TReportVariables& variables = {});
// Previews one template over the data sets; needs the print right.
void PrintById(const TReportSources& dataSets, int reportId, const TReportVariables& variables = {});

// The output menu's template items: every action after the first
// fixedItems is removed, then one per template of the group (caption the
// title, in title order) calls print with the template's Id. ReportGroup::None
// adds none.
void RebuildReportItems(QMenu* menu, int fixedItems, int groupId, const std::function<void(int reportId)>& print);
