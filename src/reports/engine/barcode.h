#pragma once
#include <QFont>
#include <QRectF>
#include <QString>

#include "reports/engine/reporttemplate.h"

class QPainter;

// Bar codes through libzint, drawn as vector bars so they stay sharp on
// paper and in documents.
namespace Barcode {
// Whether the data can be encoded; the library's reason when not.
bool Check(TBarcodeKind kind, const QString& data, QString* error);
// Draws the symbol fitted into rect (square symbols keep their shape), with
// the data as a line of text below it when showText is set. Data that
// cannot be encoded draws nothing.
void Draw(QPainter& painter, const QRectF& rect, TBarcodeKind kind, const QString& data, bool showText,
          const QFont& font, const QColor& color);
}  // namespace Barcode
