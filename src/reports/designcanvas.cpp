/*
 * Draws a report template as a column of bands and lets the user select, move and resize what is
 * in it. The template is borrowed and edited in place, in millimetres; the Rect methods turn it
 * into widget pixels through m_scale, and painting and hit testing share them. A press picks the
 * selection and the kind of drag, moves edit the template from the values stored at the press, and
 * the release settles the band and reports the change. Edits by mouse and keys are bracketed by
 * aboutToChange and changed, so a listener can compare the states before and after.
 */
#include "reports/designcanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "reports/engine/barcode.h"
#include "reports/engine/reportdocument.h"
#include "reports/engine/reportexpr.h"

namespace {
constexpr double kLeft = 24;   // pixels left of the bands
constexpr double kGap = 6;     // pixels between bands
constexpr double kHandle = 6;  // handle size, pixels
}  // namespace

// The canvas keeps the pointer, so the template must outlive it and be refilled in place rather
// than replaced.
TDesignCanvas::TDesignCanvas(TReportTemplate* report, QWidget* parent) : QWidget(parent), m_report(report)
{
    setObjectName(QStringLiteral("DesignCanvas1"));
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is down, and the hover cursors in
    // mouseMoveEvent would not appear.
    setMouseTracking(true);
    Relayout();
}

void TDesignCanvas::Relayout()
{
    // Drops a selection the changed template no longer holds. No selectionChanged is sent here, so
    // a caller that shows the selection has to refresh itself.
    if (m_sel.band >= int(m_report->bands.size()))
        m_sel = {};
    if (m_sel.band >= 0 && m_sel.object >= int(m_report->bands[size_t(m_sel.band)].objects.size()))
        m_sel.object = -1;
    setMinimumSize(sizeHint());
    updateGeometry();
    update();
}

QSize TDesignCanvas::sizeHint() const
{
    // At 4 pixels per mm, a printable width of 190 mm gives 190 * 4 + 48 = 808 pixels. One 10 mm
    // band gives 6 + 18 + 40 + 6 = 70 pixels of height, which the minimum raises to 200.
    const double w = m_report->page.printableRect().width() * m_scale + 2 * kLeft;
    double h = kGap;
    for (const TRptBand& b : m_report->bands)
        h += CaptionHeight + b.height * m_scale + kGap;
    return QSize(int(w), int(std::max(h, 200.0)));
}

void TDesignCanvas::SetScale(double pixelsPerMm)
{
    m_scale = std::clamp(pixelsPerMm, 1.0, 20.0);
    Relayout();
}

double TDesignCanvas::Snapped(double mm) const
{
    // A grid of zero or less counts as no grid, which also keeps the division below from dividing
    // by zero.
    if (!m_snap || m_grid <= 0)
        return mm;
    // With a 2.5 mm grid, 7.4 becomes round(2.96) * 2.5 = 7.5.
    return std::round(mm / m_grid) * m_grid;
}

double TDesignCanvas::bandTop(int band) const
{
    // Sums what lies above the band. At 4 pixels per mm and with 10 mm bands, the first caption
    // starts at 6 and the second at 6 + 18 + 40 + 6 = 70.
    double y = kGap;
    for (int i = 0; i < band; ++i)
        y += CaptionHeight + m_report->bands[size_t(i)].height * m_scale + kGap;
    return y;
}

QRectF TDesignCanvas::BandRect(int band) const
{
    const TRptBand& b = m_report->bands[size_t(band)];
    return QRectF(kLeft, bandTop(band) + CaptionHeight, m_report->page.printableRect().width() * m_scale,
                  b.height * m_scale);
}

QRectF TDesignCanvas::ObjectRect(int band, int object) const
{
    const QRectF body = BandRect(band);
    const QRectF r = m_report->bands[size_t(band)].objects[size_t(object)].rect;
    // An object's rect is relative to the body of its band, so moving or growing a band above
    // carries the object along without touching its rect.
    return QRectF(body.left() + r.x() * m_scale, body.top() + r.y() * m_scale, r.width() * m_scale,
                  r.height() * m_scale);
}

int TDesignCanvas::BandAt(const QPointF& pos) const
{
    for (int b = 0; b < int(m_report->bands.size()); ++b) {
        const QRectF body = BandRect(b);
        // Only y counts, so points beside a band belong to it too. The upper half of the gap below
        // goes with the band, which lets its lower edge be grabbed from either side; the other
        // half belongs to no band.
        if (pos.y() >= body.top() - CaptionHeight && pos.y() <= body.bottom() + kGap / 2)
            return b;
    }
    return -1;
}

void TDesignCanvas::Select(Selection sel)
{
    // Out-of-range input is corrected rather than refused: a bad band clears the selection, a bad
    // object falls back to its band.
    if (sel.band < 0 || sel.band >= int(m_report->bands.size()))
        sel = {};
    else if (sel.object >= int(m_report->bands[size_t(sel.band)].objects.size()))
        sel.object = -1;
    // Selecting the same thing again sends no signal, so a listener that selects in answer to
    // selectionChanged does not start a loop.
    if (sel == m_sel)
        return;
    m_sel = sel;
    update();
    Q_EMIT selectionChanged();
}

TRptObject* TDesignCanvas::SelectedObject()
{
    if (m_sel.band < 0 || m_sel.object < 0)
        return nullptr;
    // The pointer leads into the band's object list; adding or removing objects or bands can
    // invalidate it, so fetch it again afterwards.
    return &m_report->bands[size_t(m_sel.band)].objects[size_t(m_sel.object)];
}

TRptBand* TDesignCanvas::SelectedBand()
{
    return m_sel.band < 0 ? nullptr : &m_report->bands[size_t(m_sel.band)];
}

QRectF TDesignCanvas::handleRect(const QRectF& r, int handle) const
{
    // Clockwise from the top left, in the order of the Handle enum, whose values index this array.
    const QPointF points[] = {
        r.topLeft(),     QPointF(r.center().x(), r.top()),    r.topRight(),   QPointF(r.right(), r.center().y()),
        r.bottomRight(), QPointF(r.center().x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), r.center().y())};
    return QRectF(points[handle] - QPointF(kHandle / 2, kHandle / 2), QSizeF(kHandle, kHandle));
}

int TDesignCanvas::handleAt(const QPointF& pos) const
{
    if (m_sel.band < 0 || m_sel.object < 0)
        return None;
    const QRectF r = ObjectRect(m_sel.band, m_sel.object);
    // On a very small object the handles overlap, and the first in enum order wins. Each one is a
    // pixel larger to the mouse than on screen.
    for (int h = TopLeft; h <= Left; ++h)
        if (handleRect(r, h).adjusted(-1, -1, 1, 1).contains(pos))
            return h;
    return None;
}

QString TDesignCanvas::caption(const TRptBand& b) const
{
    QString s = TReportTemplate::BandKindCaption(b.kind);
    if (!b.name.isEmpty())
        s += QStringLiteral(" %1").arg(b.name);
    if (TReportTemplate::UsesDataSet(b.kind))
        s += QStringLiteral(": %1").arg(b.dataSet.isEmpty() ? QStringLiteral("(无数据集)") : b.dataSet);
    if (b.kind == TBandKind::GroupHeader)
        s += QStringLiteral(": %1").arg(b.condition);
    return s;
}

void TDesignCanvas::drawObject(QPainter& p, const TRptObject& o, const QRectF& r) const
{
    // A point is 25.4 / 72 mm. At 96 / 25.4 pixels per mm, 10 pt becomes 13.33 and is rounded to
    // 13 pixels, so text grows with the zoom.
    const double pxPerPt = 25.4 / 72 * m_scale;
    QFont font(o.font.family.isEmpty() ? m_report->fontFamily : o.font.family);
    font.setPixelSize(std::max(1, int(std::lround(o.font.size * pxPerPt))));
    font.setBold(o.font.bold);
    font.setItalic(o.font.italic);
    font.setUnderline(o.font.underline);
    p.save();
    switch (o.kind) {
    case TObjectKind::Text:
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        p.setClipRect(r.adjusted(-1, -1, 1, 1));
        p.setFont(font);
        p.setPen(o.color);
        p.drawText(r.adjusted(2, 1, -2, -1), int(o.align) | (o.wordWrap ? Qt::TextWordWrap : 0), o.text);
        break;
    case TObjectKind::Picture: {
        QImage img;
        if (!o.picture.isEmpty())
            img.loadFromData(o.picture);
        if (!img.isNull()) {
            // The picture keeps its proportions and is centred: 200 x 100 in a square of 80 pixels
            // is drawn 80 x 40, with 20 pixels free above and below.
            const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
        } else {
            p.fillRect(r, QColor(235, 235, 235));
            p.setPen(Qt::darkGray);
            p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("图片\n%1").arg(o.text));
        }
        break;
    }
    case TObjectKind::Line:
        p.setPen(QPen(o.frame.color, std::max(1.0, o.frame.width * m_scale)));
        // A line runs from the top left to the bottom right of its rect, and a height of zero
        // makes it horizontal. Its colour and width come from the frame settings.
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case TObjectKind::Rect:
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        break;
    case TObjectKind::Barcode: {
        // A sample symbol; the data comes from the expression when printed.
        const bool expression = !ReportExpr::Expressions(o.text).isEmpty();
        // Ean13 takes digits only, so it shows a fixed number whatever the text is. Other kinds
        // show their own text unless it contains an expression, which has no value yet.
        const QString sample = o.barcode == TBarcodeKind::Ean13 ? QStringLiteral("690123456789")
                               : expression                     ? QStringLiteral("FY00001")
                                                                : o.text;
        QFont small = font;
        small.setPixelSize(std::max(6, int(8 * pxPerPt)));
        Barcode::Draw(p, r, o.barcode, sample, o.showText, small, o.color);
        if (expression) {
            p.setFont(small);
            p.setPen(Qt::darkBlue);
            p.drawText(r, Qt::AlignRight | Qt::AlignBottom, o.text);
        }
        break;
    }
    }
    // Ends the text clip before the frame and outline are drawn. The band clip set in paintEvent
    // still holds.
    p.restore();
    // A line has used the frame's colour and width for itself, so it gets no frame around it.
    if (o.kind != TObjectKind::Line)
        TReportDocument::DrawFrame(p, r, o.frame, std::max(1.0, o.frame.width * m_scale));
    // The outline every object shows while designing.
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

void TDesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(160, 160, 160));
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int b = 0; b < int(m_report->bands.size()); ++b) {
        const TRptBand& band = m_report->bands[size_t(b)];
        const QRectF body = BandRect(b);
        const QRectF cap(body.left(), body.top() - CaptionHeight, body.width(), CaptionHeight);
        // The caption lights up only when the band itself is selected; a selected object shows its
        // handles instead.
        const bool selected = m_sel.band == b && m_sel.object < 0;
        p.fillRect(cap, selected ? QColor(80, 120, 200) : QColor(205, 215, 230));
        p.setPen(selected ? Qt::white : Qt::black);
        p.drawText(cap.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, caption(band));
        p.fillRect(body, Qt::white);
        // Grid lines closer than 4 pixels are left out, and below 8 pixels only every fifth is
        // drawn. A 1 mm grid at 96 / 25.4 pixels per mm (3.78) shows nothing; at twice that scale
        // (7.56) a line appears every 37.8 pixels.
        if (m_grid > 0 && m_grid * m_scale >= 4) {
            p.setPen(QColor(225, 225, 225));
            for (double x = 0; x <= body.width(); x += m_grid * m_scale * (m_grid * m_scale < 8 ? 5 : 1))
                p.drawLine(QPointF(body.left() + x, body.top()), QPointF(body.left() + x, body.bottom()));
        }
        p.save();
        // An object reaching beyond its band is cut off here, so it does not cover the
        // neighbouring captions.
        p.setClipRect(body.adjusted(-1, -1, 1, 1));
        for (int o = 0; o < int(band.objects.size()); ++o)
            drawObject(p, band.objects[size_t(o)], ObjectRect(b, o));
        p.restore();
        p.setPen(QColor(120, 120, 120));
        p.drawLine(body.bottomLeft(), body.bottomRight());
    }
    // Handles come after all the bands and outside their clips; otherwise the next band would
    // paint over those at a lower edge.
    if (m_sel.band >= 0 && m_sel.object >= 0) {
        const QRectF r = ObjectRect(m_sel.band, m_sel.object);
        p.setPen(QPen(QColor(0, 90, 220), 1));
        p.setBrush(QColor(0, 90, 220));
        for (int h = TopLeft; h <= Left; ++h)
            p.drawRect(handleRect(r, h));
    }
}

void TDesignCanvas::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF pos = event->position();
    m_pressPos = pos;
    m_dragChanged = false;
    // Handles are tested first because they stick out of the object and may lie over a neighbour
    // or another band.
    m_drag = handleAt(pos);
    if (m_drag != None) {
        m_pressRect = SelectedObject()->rect;
        return;
    }
    const int band = BandAt(pos);
    if (band < 0) {
        Select({});
        return;
    }
    // The lower edge goes before the objects, so within 3 pixels of it a press drags the band
    // height even where an object lies.
    if (std::abs(pos.y() - BandRect(band).bottom()) <= 3) {
        Select({band, -1});
        m_drag = BandEdge;
        m_pressHeight = m_report->bands[size_t(band)].height;
        return;
    }
    const TRptBand& b = m_report->bands[size_t(band)];
    // Goes backwards because later objects are painted over earlier ones: the topmost under the
    // mouse is taken.
    for (int o = int(b.objects.size()) - 1; o >= 0; --o) {
        // The 2 extra pixels make a line of zero height possible to hit.
        if (ObjectRect(band, o).adjusted(-2, -2, 2, 2).contains(pos)) {
            Select({band, o});
            m_drag = Move;
            m_pressRect = b.objects[size_t(o)].rect;
            return;
        }
    }
    Select({band, -1});
}

void TDesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF pos = event->position();
    // No drag is running, so the move only picks a cursor. The shapes follow the Handle enum from
    // TopLeft to Left.
    if (!(event->buttons() & Qt::LeftButton) || m_drag == None) {
        const int h = handleAt(pos);
        static const Qt::CursorShape shapes[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,   Qt::SizeBDiagCursor,
                                                 Qt::SizeHorCursor,   Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                 Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        const int band = BandAt(pos);
        if (h != None)
            setCursor(shapes[h]);
        else if (band >= 0 && std::abs(pos.y() - BandRect(band).bottom()) <= 3)
            setCursor(Qt::SplitVCursor);
        else
            unsetCursor();
        return;
    }
    // The distance is measured from the press, in mm, and applied to the stored start values.
    // Adding up single moves would lose those that snapping rounds away.
    const QPointF d = (pos - m_pressPos) / m_scale;
    if (!m_dragChanged) {
        // A press that moves less than 3 pixels stays a click. Past that, aboutToChange goes out
        // once per drag, before the first edit, while the template is still unchanged.
        if ((pos - m_pressPos).manhattanLength() < 3)
            return;
        Q_EMIT aboutToChange();
        m_dragChanged = true;
    }
    if (m_drag == BandEdge) {
        m_report->bands[size_t(m_sel.band)].height = std::max(0.0, Snapped(m_pressHeight + d.y()));
        // The bands below shift and the widget's height changes, so a plain repaint is not enough
        // here.
        Relayout();
        return;
    }
    TRptObject* o = SelectedObject();
    if (!o)
        return;
    double l = m_pressRect.left(), t = m_pressRect.top(), r = m_pressRect.right(), b = m_pressRect.bottom();
    switch (m_drag) {
    case Move: {
        // Only the top left corner snaps, and the size is kept. On a 1 mm grid, left 10.3 moved by
        // 2.4 gives 12.7 and lands on 13.
        const double x = Snapped(l + d.x()), y = Snapped(t + d.y());
        r = x + m_pressRect.width();
        b = y + m_pressRect.height();
        l = x;
        t = y;
        break;
    }
    case TopLeft:
    case Left:
    case BottomLeft:
        // The dragged edge stops at the opposite one, so the width can reach zero but not turn
        // negative. The three other edges below follow the same rule, and a corner handle passes
        // through two of them.
        l = std::min(Snapped(l + d.x()), r);
        break;
    default:
        break;
    }
    if (m_drag == TopRight || m_drag == Right || m_drag == BottomRight)
        r = std::max(Snapped(r + d.x()), l);
    if (m_drag == TopLeft || m_drag == Top || m_drag == TopRight)
        t = std::min(Snapped(t + d.y()), b);
    if (m_drag == BottomLeft || m_drag == Bottom || m_drag == BottomRight)
        b = std::max(Snapped(b + d.y()), t);
    o->rect = QRectF(QPointF(l, t), QPointF(r, b));
    update();
}

void TDesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int drag = m_drag;
    m_drag = None;
    // No aboutToChange went out, so no changed may follow.
    if (!m_dragChanged)
        return;
    m_dragChanged = false;
    if (drag == Move) {
        // Dropped over another band: the object moves into it.
        const QRectF r = ObjectRect(m_sel.band, m_sel.object);
        // The object's centre decides the band. Dropped where no band is, it stays in its old one
        // with the position it was dragged to.
        const int target = BandAt(r.center());
        if (target >= 0 && target != m_sel.band) {
            TRptBand& from = m_report->bands[size_t(m_sel.band)];
            // Copied before the erase, which destroys the original.
            TRptObject o = from.objects[size_t(m_sel.object)];
            from.objects.erase(from.objects.begin() + m_sel.object);
            // Converts the widget position into mm of the new band: top 100 over a body starting
            // at 88, at 4 pixels per mm, gives 3 mm. A drop over the caption would be negative and
            // becomes 0. The left stays, since all bands start at the same x.
            o.rect.moveTop(std::max(0.0, Snapped((r.top() - BandRect(target).top()) / m_scale)));
            TRptBand& to = m_report->bands[size_t(target)];
            to.objects.push_back(o);
            // The object went to the end of the list, so it is now drawn on top in its new band.
            m_sel = {target, int(to.objects.size()) - 1};
            Q_EMIT selectionChanged();
        }
    }
    Relayout();
    Q_EMIT changed();
}

void TDesignCanvas::Nudge(double dx, double dy, bool resize)
{
    TRptObject* o = SelectedObject();
    if (!o)
        return;
    // Each key press is a complete change of its own, with both signals.
    Q_EMIT aboutToChange();
    if (resize) {
        // Neither size nor position is snapped here: an object off the grid keeps its offset while
        // it moves in grid steps.
        o->rect.setWidth(std::max(0.0, o->rect.width() + dx));
        o->rect.setHeight(std::max(0.0, o->rect.height() + dy));
    } else {
        o->rect.translate(dx, dy);
    }
    update();
    Q_EMIT changed();
}

void TDesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // One grid step per key, or 0.1 mm with Ctrl or without a grid. Whether snapping is on makes
    // no difference.
    const double step = (event->modifiers() & Qt::ControlModifier) || m_grid <= 0 ? 0.1 : m_grid;
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        Nudge(-step, 0, resize);
        return;
    case Qt::Key_Right:
        Nudge(step, 0, resize);
        return;
    case Qt::Key_Up:
        Nudge(0, -step, resize);
        return;
    case Qt::Key_Down:
        Nudge(0, step, resize);
        return;
    default:
        // Other keys must reach the base class, or the dialog around the canvas would not see
        // them.
        QWidget::keyPressEvent(event);
    }
}
