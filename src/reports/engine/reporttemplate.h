#pragma once
#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <vector>

// A banded report template: the page and its bands, each holding objects.
// Every length is in millimetres; object rectangles are relative to their
// band's top left corner.

enum class TBandKind {
    ReportTitle,    // once, at the top of the first page
    PageHeader,     // at the top of every page
    GroupHeader,    // when its condition's value changes between master rows
    MasterData,     // once per row of its data set
    DataHeader,     // before the rows of its data set
    DetailData,     // every row of its data set, after each master row
    DataFooter,     // after the rows of its data set
    GroupFooter,    // closes the group header of the same position
    PageFooter,     // at the bottom of every page
    ReportSummary,  // once, after everything else
};

enum class TObjectKind { Text, Picture, Line, Rect, Barcode };
enum class TPaperKind { A4, A5, B5, Letter, Custom };
enum class TBarcodeKind { Code128, QrCode, Ean13 };
enum class TFormatKind { None, Number, Date };

struct TRptFont {
    QString family;    // empty: the report's default family
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TRptFont&) const = default;
};

struct TRptFrame {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;  // mm
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const TRptFrame&) const = default;
};

struct TRptObject {
    TObjectKind kind = TObjectKind::Text;
    QString name;
    QRectF rect;  // mm, relative to the band
    // Text: static text with expressions in square brackets. Barcode: the
    // encoded data, the same way. Picture: an expression giving the image
    // bytes (d1."Photo"); empty when the picture is stored in the template.
    QString text;
    TRptFont font;
    QColor color = Qt::black;
    QColor fill;  // invalid: transparent
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    bool stretch = false;  // grows downwards to hold all of its text
    TRptFrame frame;       // lines and rectangles draw with its width and colour
    TFormatKind formatKind = TFormatKind::None;
    QString format;      // ",0.00", "#.00", "yyyy-mm-dd" ...
    QByteArray picture;  // image file bytes stored in the template
    TBarcodeKind barcode = TBarcodeKind::Code128;
    bool showText = true;  // the bar code's human-readable line
    bool operator==(const TRptObject&) const = default;
};

struct TRptBand {
    TBandKind kind = TBandKind::MasterData;
    QString name;
    double height = 10;            // mm
    QString dataSet;               // data, data header and data footer bands: "d0", "d1", ...
    QString condition;             // group header: the expression whose value groups rows
    bool currentOnly = false;      // master data: only the data set's current row
    bool startNewPage = false;     // master data: every row after the first begins a page
    bool repeatOnNewPage = false;  // data and group headers: again at the top of a continued page
    bool printOnFirstPage = true;  // page header and footer
    bool allowSplit = false;       // a band taller than the space left continues on the next page
    std::vector<TRptObject> objects;
    bool operator==(const TRptBand&) const = default;
};

struct TRptPage {
    TPaperKind paper = TPaperKind::A4;
    QSizeF size{210, 297};  // portrait width and height, mm
    bool landscape = false;
    double marginLeft = 10;
    double marginTop = 10;
    double marginRight = 10;
    double marginBottom = 10;
    // The page as printed (orientation applied), mm.
    QSizeF printedSize() const { return landscape ? size.transposed() : size; }
    QRectF printableRect() const;
    bool operator==(const TRptPage&) const = default;
};

class TReportTemplate {
public:
    TRptPage page;
    QString fontFamily = DefaultFontFamily();
    std::vector<TRptBand> bands;

    bool IsEmpty() const { return bands.empty(); }
    void Clear() { *this = TReportTemplate(); }
    bool operator==(const TReportTemplate&) const = default;

    // Noto Sans CJK SC: a family with every Chinese character, shipped by
    // the platform's fonts package and embedded in exported documents.
    static QString DefaultFontFamily();
    // Portrait size of a standard paper, mm (Custom: an empty size).
    static QSizeF PaperSize(TPaperKind paper);
    // The names used in stored templates and in the designer.
    static QString BandKindName(TBandKind kind);
    static QString BandKindCaption(TBandKind kind);
    static bool BandKindFromName(const QString& name, TBandKind* kind);
    // Bands bound to a data set.
    static bool IsDataBand(TBandKind kind);
    static bool UsesDataSet(TBandKind kind);
};
