#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

#include "reports/engine/reporttemplate.h"

class QPainter;

// A laid-out report: its pages as compact draw lists (no pictures of pages),
// drawn again on any device at any size. Page coordinates are in Units per
// millimetre from the paper's top left corner.
class TReportDocument {
public:
    static constexpr double Units = 10;  // per mm
    // Inner distance between a text and its box.
    static constexpr float TextPadding = 5;

    // How an object draws; one per template object.
    struct Style {
        TObjectKind kind = TObjectKind::Text;
        QFont font;  // pixel size in units
        QColor color;
        QColor fill;
        Qt::Alignment align;
        bool wordWrap = false;
        TRptFrame frame;  // width in units
        TBarcodeKind barcode = TBarcodeKind::Code128;
        bool showText = true;
        int band = -1;    // the template band it belongs to
        int object = -1;  // its place in that band
    };

    struct Op {
        enum Kind : quint8 { Text, Line, Rect, Image, Barcode };
        enum Flag : quint8 {
            Lines = 1,       // text: pre-broken lines, one per '\n' part, drawn from the top
            TotalPages = 2,  // text: holds the page-count marker
            Continued = 4,   // text: a later piece of a text that began on an earlier page
            Fits = 8,        // text: one line that fits its box, drawn without clipping
        };
        Kind kind = Text;
        quint8 flags = 0;
        qint32 style = -1;
        float x = 0, y = 0, w = 0, h = 0;
        quint32 text = 0;  // offset into the text store; Image: the picture's index
        quint32 length = 0;
        QRectF rect() const { return QRectF(x, y, w, h); }
    };

    // One printed band on a page; the pieces of a band split across pages
    // share their serial number.
    struct PlacedBand {
        qint32 band = -1;
        qint32 serial = -1;
        float y = 0, h = 0;
        quint32 firstOp = 0;
        quint32 opCount = 0;
    };

    struct Page {
        std::vector<Op> ops;
        std::vector<PlacedBand> bands;
    };

    TReportDocument() = default;

    QSizeF PageSize() const { return m_pageSize; }  // units
    QSizeF PageSizeMm() const { return m_pageSize / Units; }
    int PageCount() const { return int(m_pages.size()); }
    const Page& PageAt(int page) const { return m_pages[size_t(page)]; }
    // True once every page is laid out; until then [TotalPages] prints "?".
    bool Finished() const { return m_finished; }
    const Style& StyleAt(int style) const { return m_styles[size_t(style)]; }
    int StyleCount() const { return int(m_styles.size()); }
    QString TextOf(const Op& op) const;
    // The text as it prints ([TotalPages] filled in).
    QString PrintedText(const Op& op) const;
    const QImage& ImageAt(int index) const { return m_images[size_t(index)]; }
    const TReportTemplate& Template() const { return m_template; }
    // Names the template uses that no data set or variable has, and other
    // problems met while laying out, each once.
    const QStringList& Problems() const { return m_problems; }

    // Draws one page so that the whole paper fills target (device coordinates).
    void Render(QPainter& painter, int page, const QRectF& target) const;
    // The same in page units, with the painter already mapping units.
    void RenderUnits(QPainter& painter, int page) const;

    // The frame lines of a box; pen width in the painter's units.
    static void DrawFrame(QPainter& painter, const QRectF& box, const TRptFrame& frame, qreal width, bool top = true);

    // Bytes held by the pages, their texts and pictures.
    size_t MemoryUsage() const;

private:
    friend class TReportLayout;
    void drawText(QPainter& p, const Op& op, const Style& s) const;

    TReportTemplate m_template;
    QSizeF m_pageSize;
    std::vector<Style> m_styles;
    std::vector<Page> m_pages;
    QString m_text;
    std::vector<QImage> m_images;
    QStringList m_problems;
    bool m_finished = false;
};
