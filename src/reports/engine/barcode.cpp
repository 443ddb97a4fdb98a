/*
 * Turns a string into a zint symbol and paints the symbol's rectangles with QPainter. Check and
 * Draw both go through encode, so they accept the same data. Nothing is kept between calls: each
 * one encodes afresh and frees the symbol on return. Draw first sets a strip aside for the text,
 * then scales the symbol's own units to the space left.
 */
#include "reports/engine/barcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace {
// A symbol owns its vector and rectangles, which ZBarcode_Delete frees along with it; a plain
// delete would not.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using Symbol = std::unique_ptr<zint_symbol, SymbolDeleter>;

int symbology(TBarcodeKind kind)
{
    switch (kind) {
    case TBarcodeKind::Code128:
        return BARCODE_CODE128;
    case TBarcodeKind::QrCode:
        return BARCODE_QRCODE;
    case TBarcodeKind::Ean13:
        return BARCODE_EANX;
    }
    // Reached only by a value outside the enumerators. With no default case above, compilers can
    // warn when a new kind is left out.
    return BARCODE_CODE128;
}

// The encoded symbol, or null with the reason.
Symbol encode(TBarcodeKind kind, const QString& data, QString* error)
{
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("条码内容为空");
        return nullptr;
    }
    if (kind == TBarcodeKind::Ean13) {
        // Twelve digits and the check digit, or the twelve alone.
        const bool digits = std::all_of(data.begin(), data.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits || (data.size() != 12 && data.size() != 13)) {
            if (error)
                *error = QStringLiteral("EAN-13 条码需要 12 或 13 位数字: %1").arg(data);
            return nullptr;
        }
    }
    Symbol s(ZBarcode_Create());
    if (!s)
        return nullptr;
    s->symbology = symbology(kind);
    // The bytes passed below are UTF-8, which this mode tells zint to expect.
    s->input_mode = UNICODE_MODE;
    // Draw writes the text itself in the caller's font, so zint must not add its own.
    s->show_hrt = 0;
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(s.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings and the symbol is kept. Draw divides by the vector's
    // width and height, so both must be positive.
    if (rc >= ZINT_ERROR || !s->vector || s->vector->width <= 0 || s->vector->height <= 0) {
        if (error)
            *error = QStringLiteral("条码无法编码(%1): %2").arg(QString::fromLatin1(s->errtxt), data);
        return nullptr;
    }
    return s;
}
}  // namespace

bool Barcode::Check(TBarcodeKind kind, const QString& data, QString* error)
{
    return encode(kind, data, error) != nullptr;
}

void Barcode::Draw(QPainter& painter, const QRectF& rect, TBarcodeKind kind, const QString& data, bool showText,
                   const QFont& font, const QColor& color)
{
    const Symbol s = encode(kind, data, nullptr);
    if (!s)
        return;
    QRectF bars = rect;
    QRectF textRect;
    if (showText) {
        const qreal h = QFontMetricsF(font).height();
        // Text is dropped when it would take half the height or more: in a box 100 high, a 20 high
        // font leaves 80 for the bars, a 50 high one is not printed.
        if (h < rect.height() / 2) {
            textRect = QRectF(rect.left(), rect.bottom() - h, rect.width(), h);
            bars.setBottom(textRect.top());
        }
    }
    const zint_vector* v = s->vector;
    qreal sx = bars.width() / v->width;
    qreal sy = bars.height() / v->height;
    QPointF origin = bars.topLeft();
    // One scale for both axes keeps the modules square. A 50 by 50 symbol in a space 100 wide and
    // 200 high gets scale 2, starts 50 down, and the text moves up to 150, right under it.
    if (kind == TBarcodeKind::QrCode) {
        sx = sy = std::min(sx, sy);
        origin += QPointF((bars.width() - v->width * sx) / 2, (bars.height() - v->height * sy) / 2);
        if (textRect.isValid())
            textRect.moveTop(origin.y() + v->height * sy);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)  // coloured or white modules are background here
            continue;
        painter.drawRect(QRectF(origin.x() + r->x * sx, origin.y() + r->y * sy, r->width * sx, r->height * sy));
    }
    if (textRect.isValid()) {
        painter.setPen(color);
        painter.setFont(font);
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, data);
    }
    painter.restore();
}
