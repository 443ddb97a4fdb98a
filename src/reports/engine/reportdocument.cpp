#include "reports/engine/reportdocument.h"

#include <QFontMetricsF>
#include <QPainter>

#include "reports/engine/barcode.h"
#include "reports/engine/reportexpr.h"

QString TReportDocument::TextOf(const Op& op) const
{
    if (op.kind == Op::Image)
        return {};
    return m_text.mid(qsizetype(op.text), qsizetype(op.length));
}

QString TReportDocument::PrintedText(const Op& op) const
{
    QString s = TextOf(op);
    if (op.flags & Op::TotalPages)
        s.replace(QChar(ReportExpr::TCompiledText::Marker),
                  m_finished ? QString::number(PageCount()) : QStringLiteral("?"));
    return s;
}

void TReportDocument::Render(QPainter& painter, int page, const QRectF& target) const
{
    if (page < 0 || page >= PageCount() || m_pageSize.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / m_pageSize.width(), target.height() / m_pageSize.height());
    RenderUnits(painter, page);
    painter.restore();
}

void TReportDocument::drawText(QPainter& p, const Op& op, const Style& s) const
{
    const QRectF box = op.rect();
    if (s.fill.isValid())
        p.fillRect(box, s.fill);
    const QString text = PrintedText(op);
    if (!text.isEmpty()) {
        p.setFont(s.font);
        p.setPen(s.color);
        const QRectF inner = box.adjusted(TextPadding, TextPadding, -TextPadding, -TextPadding);
        const int h = int(s.align & Qt::AlignHorizontal_Mask);
        if (op.flags & Op::Lines) {
            // Broken into lines when laid out, so every device shows the same lines.
            const qreal lh = QFontMetricsF(s.font).lineSpacing();
            qreal y = inner.top();
            const int align = (h == Qt::AlignJustify ? Qt::AlignLeft : h) | Qt::AlignTop | Qt::TextDontClip;
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                p.drawText(QRectF(inner.left(), y, inner.width(), lh), align, line);
                y += lh;
            }
        } else {
            const int flags = int(s.align) | (s.wordWrap ? Qt::TextWordWrap : 0) | Qt::TextDontClip;
            p.save();
            p.setClipRect(box, Qt::IntersectClip);
            p.drawText(inner, flags, text);
            p.restore();
        }
    }
}

void TReportDocument::RenderUnits(QPainter& p, int page) const
{
    if (page < 0 || page >= PageCount())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    for (const Op& op : m_pages[size_t(page)].ops) {
        const Style& s = m_styles[size_t(op.style)];
        const QRectF box = op.rect();
        switch (op.kind) {
        case Op::Text:
            drawText(p, op, s);
            break;
        case Op::Rect:
            if (s.fill.isValid())
                p.fillRect(box, s.fill);
            break;
        case Op::Line: {
            p.setPen(QPen(s.frame.color, std::max<qreal>(s.frame.width, 1)));
            if (op.flags & Op::Backslash)
                p.drawLine(box.topRight(), box.bottomLeft());
            else
                p.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case Op::Image: {
            const QImage& img = m_images[op.text];
            QSizeF sz = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF r(box.center() - QPointF(sz.width() / 2, sz.height() / 2), sz);
            p.drawImage(r, img);
            break;
        }
        case Op::Barcode:
            Barcode::Draw(p, box, s.barcode, TextOf(op), s.showText, s.font, s.color);
            break;
        }
        if (s.frame.any() && op.kind != Op::Line) {
            p.setPen(QPen(s.frame.color, std::max<qreal>(s.frame.width, 1), Qt::SolidLine, Qt::FlatCap));
            if (s.frame.left)
                p.drawLine(box.topLeft(), box.bottomLeft());
            if (s.frame.top && !(op.flags & Op::Continued))
                p.drawLine(box.topLeft(), box.topRight());
            if (s.frame.right)
                p.drawLine(box.topRight(), box.bottomRight());
            if (s.frame.bottom)
                p.drawLine(box.bottomLeft(), box.bottomRight());
        }
    }
    p.restore();
}

size_t TReportDocument::MemoryUsage() const
{
    size_t bytes = sizeof(*this) + size_t(m_text.capacity()) * sizeof(QChar) + m_styles.capacity() * sizeof(Style);
    for (const Page& pg : m_pages)
        bytes += sizeof(Page) + pg.ops.capacity() * sizeof(Op) + pg.bands.capacity() * sizeof(PlacedBand);
    for (const QImage& img : m_images)
        bytes += size_t(img.sizeInBytes());
    return bytes;
}
