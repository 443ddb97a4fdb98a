/*
 * Converts a report template to its stored bytes and back. Read checks the header line, parses the
 * JSON after it and walks down from page to bands to objects through Reader, which checks types
 * and ranges; a failed check throws Bad, and Read turns that into false and a cleared template.
 * Write walks down the same way and omits many values equal to their defaults, so changing a
 * default in the template types changes what templates already stored mean. Both directions share
 * the name tables, and a key added to a write function needs its match in the read function.
 */
#include "reports/engine/reportformat.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>

namespace {
// Bounds that no real template comes near; past them the input is garbage.
constexpr double kMaxLength = 5000;  // mm
constexpr double kMaxFontSize = 500;
constexpr int kMaxBands = 1000;
// Applies to the objects of one band, not to the whole template.
constexpr int kMaxObjects = 100000;

// Carries no detail: whichever check failed, Read reports the same DamagedMessage.
struct Bad {};

struct NamedValue {
    int value;
    const char* name;
};
// The names in these tables are stored, so respelling one makes templates written with the old
// spelling unreadable. A new object kind needs a row here, or nameOf writes an empty name that
// valueOf refuses.
const NamedValue kObjectKinds[] = {{int(TObjectKind::Text), "text"},
                                   {int(TObjectKind::Picture), "picture"},
                                   {int(TObjectKind::Line), "line"},
                                   {int(TObjectKind::Rect), "rect"},
                                   {int(TObjectKind::Barcode), "barcode"}};
const NamedValue kPapers[] = {{int(TPaperKind::A4), "A4"},
                              {int(TPaperKind::A5), "A5"},
                              {int(TPaperKind::B5), "B5"},
                              {int(TPaperKind::Letter), "Letter"},
                              {int(TPaperKind::Custom), "Custom"}};
const NamedValue kBarcodes[] = {
    {int(TBarcodeKind::Code128), "code128"}, {int(TBarcodeKind::QrCode), "qr"}, {int(TBarcodeKind::Ean13), "ean13"}};
const NamedValue kFormats[] = {
    {int(TFormatKind::None), ""}, {int(TFormatKind::Number), "number"}, {int(TFormatKind::Date), "date"}};
// Each value is a single Qt flag bit, so alignText can test the rows one by one and readAlign can
// OR them together.
const NamedValue kAlign[] = {{Qt::AlignLeft, "left"},       {Qt::AlignHCenter, "center"}, {Qt::AlignRight, "right"},
                             {Qt::AlignJustify, "justify"}, {Qt::AlignTop, "top"},        {Qt::AlignVCenter, "vcenter"},
                             {Qt::AlignBottom, "bottom"}};

template <size_t N>
QString nameOf(const NamedValue (&table)[N], int value)
{
    for (const NamedValue& v : table)
        if (v.value == value)
            return QString::fromLatin1(v.name);
    return {};
}

// The comparison is case-sensitive: "A4" is found, "a4" throws. Where nameOf answers an unknown
// value with an empty string, an unknown name here ends the whole read.
template <size_t N>
int valueOf(const NamedValue (&table)[N], const QString& name)
{
    for (const NamedValue& v : table)
        if (name == QLatin1String(v.name))
            return v.value;
    throw Bad();
}

// Words come out in table order, horizontal before vertical: AlignHCenter | AlignTop gives "center
// top".
QString alignText(Qt::Alignment a)
{
    QStringList words;
    for (const NamedValue& v : kAlign)
        if (a & Qt::Alignment(v.value))
            words << QString::fromLatin1(v.name);
    return words.join(QLatin1Char(' '));
}

// An invalid colour becomes an empty string, which Reader turns back into an invalid QColor.
// Opaque red gives "#ff0000"; with alpha 128 it gives "#80ff0000", alpha first.
QString colorText(const QColor& c)
{
    if (!c.isValid())
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Reading: every accessor checks the type of what it finds; a missing key
// keeps the default.
class Reader {
public:
    explicit Reader(const QJsonObject& o) : m_o(o) {}

    // A key holding JSON null counts as present, so it fails the type checks instead of keeping
    // the default.
    bool has(const char* key) const { return m_o.contains(QLatin1String(key)); }
    QJsonValue at(const char* key) const { return m_o.value(QLatin1String(key)); }

    void get(const char* key, QString* out) const
    {
        if (!has(key))
            return;
        const QJsonValue v = at(key);
        // A lone surrogate would not survive being written again.
        if (!v.isString() || !v.toString().isValidUtf16())
            throw Bad();
        *out = v.toString();
    }
    void get(const char* key, bool* out) const
    {
        if (!has(key))
            return;
        const QJsonValue v = at(key);
        if (!v.isBool())
            throw Bad();
        *out = v.toBool();
    }
    void get(const char* key, double* out, double lo, double hi) const
    {
        if (!has(key))
            return;
        const QJsonValue v = at(key);
        if (!v.isDouble())
            throw Bad();
        const double d = v.toDouble();
        // NaN is neither below lo nor above hi, so it needs the separate isfinite test. Both
        // bounds are themselves allowed.
        if (!std::isfinite(d) || d < lo || d > hi)
            throw Bad();
        *out = d;
    }
    void get(const char* key, QColor* out) const
    {
        QString s;
        if (!has(key))
            return;
        get(key, &s);
        // Empty stands for no colour. Callers that need a real one, as for text and frame lines,
        // test isValid afterwards.
        if (s.isEmpty()) {
            *out = QColor();
            return;
        }
        // #rrggbb or #aarrggbb, eight bits a channel as written.
        QColor c(s);
        // QColor also parses names such as "red" and short forms such as "#f00"; the prefix and
        // length tests turn those away.
        if (!c.isValid() || !s.startsWith(QLatin1Char('#')) || (s.size() != 7 && s.size() != 9))
            throw Bad();
        *out = QColor::fromRgba(c.rgba());
    }
    // Unlike get, this throws for a missing key too, so callers ask has first when the key is
    // optional.
    QJsonObject object(const char* key) const
    {
        const QJsonValue v = at(key);
        if (!v.isObject())
            throw Bad();
        return v.toObject();
    }
    QJsonArray array(const char* key) const
    {
        const QJsonValue v = at(key);
        if (!v.isArray())
            throw Bad();
        return v.toArray();
    }

private:
    // Held by value because Readers are built from temporaries such as r.object("format"); a
    // reference would dangle.
    QJsonObject m_o;
};

// Starts from a default font and overwrites just the keys present, matching the partial object
// that writeObject stores.
TRptFont readFont(const QJsonObject& o)
{
    const Reader r(o);
    TRptFont f;
    r.get("family", &f.family);
    r.get("size", &f.size, 0.5, kMaxFontSize);
    r.get("bold", &f.bold);
    r.get("italic", &f.italic);
    r.get("underline", &f.underline);
    return f;
}

TRptFrame readFrame(const QJsonObject& o)
{
    const Reader r(o);
    TRptFrame f;
    QString sides;
    r.get("sides", &sides);
    // Order and repeats do not matter: "lt" and "tlt" both set left and top. Any other letter,
    // including a capital, is refused.
    for (QChar c : sides) {
        switch (c.unicode()) {
        case 'l':
            f.left = true;
            break;
        case 't':
            f.top = true;
            break;
        case 'r':
            f.right = true;
            break;
        case 'b':
            f.bottom = true;
            break;
        default:
            throw Bad();
        }
    }
    r.get("width", &f.width, 0, 20);
    r.get("color", &f.color);
    if (!f.color.isValid())
        throw Bad();
    return f;
}

// Fills in a missing direction, so the result has both a horizontal and a vertical part: "right"
// becomes right and vertically centred, "top" becomes left and top, and an empty text gives left
// and vertically centred.
Qt::Alignment readAlign(const QString& text)
{
    Qt::Alignment a;
    for (const QString& w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        a |= Qt::Alignment(valueOf(kAlign, w));
    if (!(a & Qt::AlignHorizontal_Mask))
        a |= Qt::AlignLeft;
    if (!(a & Qt::AlignVertical_Mask))
        a |= Qt::AlignVCenter;
    return a;
}

TRptObject readObject(const QJsonObject& o)
{
    const Reader r(o);
    TRptObject obj;
    QString kind;
    r.get("kind", &kind);
    // The kind has no default here: without the key the name stays empty, matches no row and
    // throws.
    obj.kind = TObjectKind(valueOf(kObjectKinds, kind));
    r.get("name", &obj.name);
    double x = 0, y = 0, w = 0, h = 0;
    // Positions may be negative, sizes may not.
    r.get("x", &x, -kMaxLength, kMaxLength);
    r.get("y", &y, -kMaxLength, kMaxLength);
    r.get("w", &w, 0, kMaxLength);
    r.get("h", &h, 0, kMaxLength);
    obj.rect = QRectF(x, y, w, h);
    r.get("text", &obj.text);
    if (r.has("font"))
        obj.font = readFont(r.object("font"));
    r.get("color", &obj.color);
    if (!obj.color.isValid())
        throw Bad();
    r.get("fill", &obj.fill);
    if (r.has("align")) {
        QString a;
        r.get("align", &a);
        obj.align = readAlign(a);
    }
    r.get("wordWrap", &obj.wordWrap);
    r.get("stretch", &obj.stretch);
    if (r.has("frame"))
        obj.frame = readFrame(r.object("frame"));
    if (r.has("format")) {
        const Reader f(r.object("format"));
        QString k;
        f.get("kind", &k);
        obj.formatKind = TFormatKind(valueOf(kFormats, k));
        f.get("pattern", &obj.format);
    }
    if (r.has("picture")) {
        QString b64;
        r.get("picture", &b64);
        // Characters beyond ASCII are refused before toLatin1 narrows each one to a single byte.
        for (QChar c : b64)
            if (c.unicode() > 127)
                throw Bad();
        // By default Qt skips illegal base64 characters and returns whatever is left; aborting
        // makes a damaged picture fail the read instead of loading altered bytes.
        const auto decoded = QByteArray::fromBase64Encoding(b64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw Bad();
        obj.picture = *decoded;
    }
    if (r.has("barcode")) {
        QString b;
        r.get("barcode", &b);
        obj.barcode = TBarcodeKind(valueOf(kBarcodes, b));
    }
    r.get("showText", &obj.showText);
    return obj;
}

TRptBand readBand(const QJsonObject& o)
{
    const Reader r(o);
    TRptBand band;
    QString kind;
    r.get("kind", &kind);
    if (!TReportTemplate::BandKindFromName(kind, &band.kind))
        throw Bad();
    r.get("name", &band.name);
    r.get("height", &band.height, 0, kMaxLength);
    r.get("dataSet", &band.dataSet);
    r.get("condition", &band.condition);
    r.get("currentOnly", &band.currentOnly);
    r.get("startNewPage", &band.startNewPage);
    r.get("repeatOnNewPage", &band.repeatOnNewPage);
    r.get("printOnFirstPage", &band.printOnFirstPage);
    r.get("allowSplit", &band.allowSplit);
    if (r.has("objects")) {
        const QJsonArray objects = r.array("objects");
        // Tested before the loop, so an oversized array is refused without building its objects.
        if (objects.size() > kMaxObjects)
            throw Bad();
        for (const QJsonValue& v : objects) {
            if (!v.isObject())
                throw Bad();
            band.objects.push_back(readObject(v.toObject()));
        }
    }
    return band;
}

TRptPage readPage(const QJsonObject& o)
{
    const Reader r(o);
    TRptPage page;
    QString paper = QStringLiteral("A4");
    r.get("paper", &paper);
    page.paper = TPaperKind(valueOf(kPapers, paper));
    if (page.paper != TPaperKind::Custom)
        page.size = TReportTemplate::PaperSize(page.paper);
    // Explicit sizes override those of the named paper: "A5" with a width of 100 ends up 100 wide
    // and keeps the A5 height. Custom paper keeps the default page size for a key left out.
    double w = page.size.width(), h = page.size.height();
    r.get("width", &w, 10, kMaxLength);
    r.get("height", &h, 10, kMaxLength);
    page.size = QSizeF(w, h);
    r.get("landscape", &page.landscape);
    if (r.has("margins")) {
        const QJsonArray m = r.array("margins");
        if (m.size() != 4)
            throw Bad();
        // Left, top, right, bottom, the order in which Write stores them. Changing it on one side
        // only would swap margins without an error.
        double* margin[] = {&page.marginLeft, &page.marginTop, &page.marginRight, &page.marginBottom};
        for (int i = 0; i < 4; ++i) {
            if (!m[i].isDouble() || !std::isfinite(m[i].toDouble()) || m[i].toDouble() < 0 ||
                m[i].toDouble() > kMaxLength)
                throw Bad();
            *margin[i] = m[i].toDouble();
        }
    }
    // Values that pass their own range checks can still leave no room together, so this runs once
    // size, orientation and margins are all set.
    const QRectF area = page.printableRect();
    if (area.width() < 5 || area.height() < 5)
        throw Bad();
    return page;
}

// Writing: only what differs from a default-constructed value.
template <class T>
void put(QJsonObject& o, const char* key, const T& value, const T& def)
{
    // T needs == and a conversion to QJsonValue; colours and alignments are therefore passed in as
    // text.
    if (!(value == def))
        o.insert(QLatin1String(key), value);
}

QJsonObject writeObject(const TRptObject& obj)
{
    // readObject starts from the same default object, which is why a key omitted here comes back
    // with the right value.
    const TRptObject d;
    QJsonObject o;
    o.insert(QLatin1String("kind"), nameOf(kObjectKinds, int(obj.kind)));
    put(o, "name", obj.name, d.name);
    o.insert(QLatin1String("x"), obj.rect.x());
    o.insert(QLatin1String("y"), obj.rect.y());
    o.insert(QLatin1String("w"), obj.rect.width());
    o.insert(QLatin1String("h"), obj.rect.height());
    put(o, "text", obj.text, d.text);
    if (!(obj.font == d.font)) {
        QJsonObject f;
        put(f, "family", obj.font.family, d.font.family);
        put(f, "size", obj.font.size, d.font.size);
        put(f, "bold", obj.font.bold, d.font.bold);
        put(f, "italic", obj.font.italic, d.font.italic);
        put(f, "underline", obj.font.underline, d.font.underline);
        o.insert(QLatin1String("font"), f);
    }
    put(o, "color", colorText(obj.color), colorText(d.color));
    put(o, "fill", colorText(obj.fill), colorText(d.fill));
    put(o, "align", alignText(obj.align), alignText(d.align));
    put(o, "wordWrap", obj.wordWrap, d.wordWrap);
    put(o, "stretch", obj.stretch, d.stretch);
    if (!(obj.frame == d.frame)) {
        QJsonObject f;
        QString sides;
        // These letters must match the cases in readFrame; left and bottom give "lb".
        if (obj.frame.left)
            sides += QLatin1Char('l');
        if (obj.frame.top)
            sides += QLatin1Char('t');
        if (obj.frame.right)
            sides += QLatin1Char('r');
        if (obj.frame.bottom)
            sides += QLatin1Char('b');
        put(f, "sides", sides, QString());
        put(f, "width", obj.frame.width, d.frame.width);
        put(f, "color", colorText(obj.frame.color), colorText(d.frame.color));
        o.insert(QLatin1String("frame"), f);
    }
    // A difference in either part writes both, so the stored kind and pattern stay together.
    if (obj.formatKind != d.formatKind || obj.format != d.format) {
        QJsonObject f;
        f.insert(QLatin1String("kind"), nameOf(kFormats, int(obj.formatKind)));
        f.insert(QLatin1String("pattern"), obj.format);
        o.insert(QLatin1String("format"), f);
    }
    // JSON strings cannot hold raw bytes, hence base64.
    if (!obj.picture.isEmpty())
        o.insert(QLatin1String("picture"), QString::fromLatin1(obj.picture.toBase64()));
    if (obj.barcode != d.barcode)
        o.insert(QLatin1String("barcode"), nameOf(kBarcodes, int(obj.barcode)));
    put(o, "showText", obj.showText, d.showText);
    return o;
}

QJsonObject writeBand(const TRptBand& band)
{
    const TRptBand d;
    QJsonObject o;
    o.insert(QLatin1String("kind"), TReportTemplate::BandKindName(band.kind));
    put(o, "name", band.name, d.name);
    o.insert(QLatin1String("height"), band.height);
    put(o, "dataSet", band.dataSet, d.dataSet);
    put(o, "condition", band.condition, d.condition);
    put(o, "currentOnly", band.currentOnly, d.currentOnly);
    put(o, "startNewPage", band.startNewPage, d.startNewPage);
    put(o, "repeatOnNewPage", band.repeatOnNewPage, d.repeatOnNewPage);
    put(o, "printOnFirstPage", band.printOnFirstPage, d.printOnFirstPage);
    put(o, "allowSplit", band.allowSplit, d.allowSplit);
    QJsonArray objects;
    for (const TRptObject& obj : band.objects)
        objects.append(writeObject(obj));
    // readBand adds no objects when the key is missing.
    if (!objects.isEmpty())
        o.insert(QLatin1String("objects"), objects);
    return o;
}
}  // namespace

bool ReportFormat::Read(const QByteArray& bytes, TReportTemplate* report, QString* error)
{
    report->Clear();
    if (error)
        error->clear();
    if (bytes.isEmpty())
        return true;
    try {
        // Only the first newline separates header from body; the indented JSON contains more of
        // them.
        const qsizetype eol = bytes.indexOf('\n');
        if (eol < 0)
            throw Bad();
        // Trimming drops the '\r' of a CRLF line end. Two spaces between the words yield three
        // parts and fail the size test.
        const QList<QByteArray> head = bytes.left(eol).trimmed().split(' ');
        bool ok = false;
        // The size is tested first because head[1] may not exist.
        if (head.size() != 2 || head[0] != Magic || head[1].toInt(&ok) != Version || !ok)
            throw Bad();
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes.mid(eol + 1), &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject())
            throw Bad();
        const Reader r(doc.object());
        // Filled separately and moved into the caller's template only at the end, so a failure
        // halfway never exposes a partly read one.
        TReportTemplate t;
        if (r.has("page"))
            t.page = readPage(r.object("page"));
        r.get("font", &t.fontFamily);
        if (t.fontFamily.isEmpty())
            throw Bad();
        if (r.has("bands")) {
            const QJsonArray bands = r.array("bands");
            if (bands.size() > kMaxBands)
                throw Bad();
            for (const QJsonValue& v : bands) {
                if (!v.isObject())
                    throw Bad();
                t.bands.push_back(readBand(v.toObject()));
            }
        }
        *report = std::move(t);
        return true;
    } catch (const Bad&) {
        report->Clear();
        if (error)
            *error = DamagedMessage;
        return false;
    }
}

QByteArray ReportFormat::Write(const TReportTemplate& report)
{
    const TReportTemplate d;
    QJsonObject root;
    QJsonObject page;
    // Width and height are stored even for a named paper, so a size that differs from the standard
    // one survives.
    page.insert(QLatin1String("paper"), nameOf(kPapers, int(report.page.paper)));
    page.insert(QLatin1String("width"), report.page.size.width());
    page.insert(QLatin1String("height"), report.page.size.height());
    put(page, "landscape", report.page.landscape, d.page.landscape);
    page.insert(QLatin1String("margins"), QJsonArray{report.page.marginLeft, report.page.marginTop,
                                                     report.page.marginRight, report.page.marginBottom});
    root.insert(QLatin1String("page"), page);
    put(root, "font", report.fontFamily, d.fontFamily);
    QJsonArray bands;
    for (const TRptBand& b : report.bands)
        bands.append(writeBand(b));
    root.insert(QLatin1String("bands"), bands);
    // The space and the newline are what Read splits on. QJsonObject keeps its keys sorted, so the
    // order of the inserts above does not affect the output.
    return Magic + ' ' + QByteArray::number(Version) + '\n' + QJsonDocument(root).toJson(QJsonDocument::Indented);
}
