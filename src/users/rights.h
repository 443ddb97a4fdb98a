#pragma once
#include <QList>
#include <QString>

#include "core/right.h"

// One right as the operator editor lists it.
struct TRightDef {
    Right No;
    QString Caption;
};

namespace Rights {
// Every right in the editor's order. The main window lists the first
// MainListCount; the operators window adds the rest behind them.
const QList<TRightDef>& Table();
inline constexpr int MainListCount = 25;
// The caption of a right, empty when it is not in the table.
QString CaptionOf(Right no);

// A rights text is one ",n," item per granted right (",0,,23,,1,"). A right
// is granted only by its own item: ",10," grants 10, never 1 or 0.
bool Grants(const QString& rightsText, int no);
// The numbers whose items occur in the text, in the text's order, once each.
QList<int> Parse(const QString& rightsText);
// The text of the granted numbers: table rights in table order, then any
// other number in the given order. Nothing granted gives an empty text.
QString Build(const QList<int>& granted);
}  // namespace Rights
