#pragma once
#include <QWidget>

#include "reports/engine/reporttemplate.h"

// The design surface: the bands one under the other, each with its caption
// strip, and their objects at their places. Objects are selected, moved
// and resized with the mouse (eight handles) and the arrow keys (Shift
// resizes), snapped to the grid; a band's lower edge drags its height.
class TDesignCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TDesignCanvas(TReportTemplate* report, QWidget* parent = nullptr);

    struct Selection {
        int band = -1;
        int object = -1;  // -1: the band itself
        bool operator==(const Selection&) const = default;
    };
    Selection Selected() const { return m_sel; }
    void Select(Selection sel);
    TRptObject* SelectedObject();
    TRptBand* SelectedBand();

    double Scale() const { return m_scale; }  // pixels per mm
    void SetScale(double pixelsPerMm);
    double Grid() const { return m_grid; }  // mm
    void SetGrid(double mm) { m_grid = mm; }
    bool Snap() const { return m_snap; }
    void SetSnap(bool on) { m_snap = on; }
    double Snapped(double mm) const;

    // Where things are, in widget pixels.
    QRectF BandRect(int band) const;  // the band's body
    QRectF ObjectRect(int band, int object) const;
    // The band whose body or caption holds the point; -1 when none.
    int BandAt(const QPointF& pos) const;

    // Moves the selected object by dx, dy mm or resizes it (keys).
    void Nudge(double dx, double dy, bool resize);

    void Relayout();  // after the template changed from outside
    QSize sizeHint() const override;

    static constexpr int CaptionHeight = 18;

Q_SIGNALS:
    void selectionChanged();
    // A change is about to be made (undo takes its snapshot) and was made.
    void aboutToChange();
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum Handle { None = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Move, BandEdge };
    double bandTop(int band) const;  // pixels, the caption's top
    QRectF handleRect(const QRectF& r, int handle) const;
    int handleAt(const QPointF& pos) const;
    void drawObject(QPainter& p, const TRptObject& o, const QRectF& r) const;
    QString caption(const TRptBand& b) const;

    TReportTemplate* m_report;
    Selection m_sel;
    double m_scale = 96 / 25.4;
    double m_grid = 1;
    bool m_snap = true;
    // Dragging.
    int m_drag = None;
    QPointF m_pressPos;
    QRectF m_pressRect;  // mm
    double m_pressHeight = 0;
    bool m_dragChanged = false;
};
