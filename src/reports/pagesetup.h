#pragma once
#include <QPageLayout>

#include "reports/engine/reporttemplate.h"

class QWidget;

// The template's page as the print system knows it, and back.
namespace ReportPages {
QPageLayout ToPageLayout(const TRptPage& page);
TRptPage FromPageLayout(const QPageLayout& layout);
// The system's page set-up dialog; true when the page was changed. Margins
// that leave no room to print are refused with a message.
bool Ask(QWidget* parent, TRptPage* page);
}  // namespace ReportPages
