/*
 * Paints a laid-out page by walking its ops in order, and answers for their text and memory use.
 * Render maps the page onto the target and hands over to RenderUnits, which looks up each op's
 * style, passes text to drawText and bar codes to Barcode::Draw, and paints the other kinds
 * itself. Ops hold only offsets and indexes into the shared text, style and picture stores, so
 * those stores must stay in step with the ops.
 */
#include "reports/engine/reportdocument.h"

#include <QFontMetricsF>
#include <QPainter>

#include "reports/engine/barcode.h"
#include "reports/engine/reportexpr.h"

QString TReportDocument::TextOf(const Op& op) const
{
    // For a picture, op.text is an index into m_images, so slicing the text store with it would
    // return unrelated characters.
    if (op.kind == Op::Image)
        return {};
    return m_text.mid(qsizetype(op.text), qsizetype(op.length));
}

QString TReportDocument::PrintedText(const Op& op) const
{
    QString s = TextOf(op);
    // The marker stays in the store and is replaced on each call, so the same op shows the real
    // count once layout has finished.
    if (op.flags & Op::TotalPages)
        s.replace(QChar(ReportExpr::TCompiledText::Marker),
                  m_finished ? QString::number(PageCount()) : QStringLiteral("?"));
    return s;
}

void TReportDocument::Render(QPainter& painter, int page, const QRectF& target) const
{
    // The page size is a divisor below, so an empty one has to stop here.
    if (page < 0 || page >= PageCount() || m_pageSize.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    // A page 2100 units wide on a target 1050 wide gets a scale of 0.5.
    painter.scale(target.width() / m_pageSize.width(), target.height() / m_pageSize.height());
    RenderUnits(painter, page);
    painter.restore();
}

void TReportDocument::drawText(QPainter& p, const Op& op, const Style& s) const
{
    const QRectF box = op.rect();
    // Filled before the empty check, so a box without text still shows its background.
    if (s.fill.isValid())
        p.fillRect(box, s.fill);
    const QString text = PrintedText(op);
    if (text.isEmpty())
        return;
    // Clipping costs a save and restore per op, which text already known to fit can skip.
    const bool clip = !(op.flags & Op::Fits);
    if (clip) {
        p.save();
        p.setClipRect(box, Qt::IntersectClip);
    }
    p.setFont(s.font);
    p.setPen(s.color);
    const QRectF inner = box.adjusted(TextPadding, TextPadding, -TextPadding, -TextPadding);
    if (op.flags & Op::Lines) {
        // Broken into lines when laid out, so every device shows the same lines.
        const int h = int(s.align & Qt::AlignHorizontal_Mask);
        // Each line is placed by y, so vertical alignment plays no part, and justified text is set
        // flush left.
        const int align = (h == Qt::AlignJustify ? Qt::AlignLeft : h) | Qt::AlignTop | Qt::TextDontClip;
        const qreal lh = QFontMetricsF(s.font).lineSpacing();
        qreal y = inner.top();
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            p.drawText(QRectF(inner.left(), y, inner.width(), lh), align, line);
            y += lh;
        }
    } else {
        p.drawText(inner, int(s.align) | (s.wordWrap ? Qt::TextWordWrap : 0) | Qt::TextDontClip, text);
    }
    if (clip)
        p.restore();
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
        // The index is not checked, so layout must have replaced the default of -1.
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
            // At least one unit, because Qt draws a zero-width pen as a one-pixel hairline at any
            // scale.
            p.setPen(QPen(s.frame.color, std::max<qreal>(s.frame.width, 1)));
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        }
        case Op::Image: {
            const QImage& img = m_images[op.text];
            // The picture keeps its proportions and is centred: 400 by 200 in a 100 by 100 box
            // becomes 100 by 50, with 25 free above and below.
            QSizeF sz = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
            const QRectF r(box.center() - QPointF(sz.width() / 2, sz.height() / 2), sz);
            p.drawImage(r, img);
            break;
        }
        case Op::Barcode:
            Barcode::Draw(p, box, s.barcode, TextOf(op), s.showText, s.font, s.color);
            break;
        }
        // A line has already used the frame's pen for its own stroke. A continued piece omits its
        // top edge, so a text split across pages does not look closed off where it resumes.
        if (op.kind != Op::Line)
            DrawFrame(p, box, s.frame, std::max<qreal>(s.frame.width, 1), !(op.flags & Op::Continued));
    }
    p.restore();
}

void TReportDocument::DrawFrame(QPainter& p, const QRectF& box, const TRptFrame& frame, qreal width, bool top)
{
    if (!frame.any())
        return;
    p.setPen(QPen(frame.color, width, Qt::SolidLine, Qt::FlatCap));
    // A full frame goes out as one rectangle so that its corners join; separate flat-capped lines
    // would leave notches there. The pen and brush stay changed afterwards, so the caller saves
    // the painter.
    if (frame.left && frame.right && frame.bottom && frame.top && top) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        return;
    }
    if (frame.left)
        p.drawLine(box.topLeft(), box.bottomLeft());
    if (frame.top && top)
        p.drawLine(box.topLeft(), box.topRight());
    if (frame.right)
        p.drawLine(box.topRight(), box.bottomRight());
    if (frame.bottom)
        p.drawLine(box.bottomLeft(), box.bottomRight());
}

size_t TReportDocument::MemoryUsage() const
{
    // Counts reserved capacity, not used length. The template and problem list enter only through
    // sizeof, without their heap data.
    size_t bytes = sizeof(*this) + size_t(m_text.capacity()) * sizeof(QChar) + m_styles.capacity() * sizeof(Style);
    for (const Page& pg : m_pages)
        bytes += sizeof(Page) + pg.ops.capacity() * sizeof(Op) + pg.bands.capacity() * sizeof(PlacedBand);
    for (const QImage& img : m_images)
        bytes += size_t(img.sizeInBytes());
    return bytes;
}
