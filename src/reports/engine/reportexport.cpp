/*
 * Turns a finished TReportDocument into a PDF, page pictures, a workbook or rich text. Pdf and
 * Images replay each page through doc.Render at the wanted resolution, while Tables and Rtf read
 * the page ops themselves and find each op's template object through its style index. Xlsx only
 * writes what Tables gathers, and Pdf ends by reading its own file back and patching the text maps
 * in it. The exporters share no state. They dereference error on failure and on cancelling, so it
 * must not be null, whereas progress may be empty.
 */
#include "reports/engine/reportexport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <map>
#include <xlsxwriter.h>

#include "reports/engine/barcode.h"
#include "reports/engine/reportdocument.h"

namespace {
using Op = TReportDocument::Op;

// The reason a file cannot be written, found before a writer that gives none.
bool writable(const QString& file, QString* error)
{
    // Opening with Truncate creates the file or empties an existing one, so the old content is
    // lost even if the export fails later. The QFile closes on return, before the real writer
    // opens the same path.
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    return true;
}

// A bar code counts as text here because its op carries a string too, which lets Tables put that
// string in a cell.
bool isText(const Op& op)
{
    return op.kind == Op::Text || op.kind == Op::Barcode;
}

// An op knows only its style number; the style holds the band and object indexes into the
// template. The reference points into the document's template, so it must not outlive doc.
const TRptObject& objectOf(const TReportDocument& doc, int style)
{
    const TReportDocument::Style& s = doc.StyleAt(style);
    return doc.Template().bands[size_t(s.band)].objects[size_t(s.object)];
}

// Qt's PDF writer maps each glyph back to the lowest code point that shows
// it. CJK fonts share glyphs between characters: the Kangxi radicals and
// the common characters (⼀ and 一), traditional and simplified variants
// (戶 and 户), so text copied or searched in the PDF would read wrong. The
// ToUnicode maps are plain text of fixed-width hex codes: every code the
// document never printed is replaced, in place, by a printed character with
// the same glyph, which keeps every offset in the file valid.
void restoreCharacters(QByteArray& pdf, const TReportDocument& doc)
{
    // Collected over all pages first, because one font map in the PDF serves every page. A code in
    // this set is correct as it stands and is never replaced.
    QSet<char16_t> printed;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const Op& op : doc.PageAt(p).ops)
            for (QChar c : doc.PrintedText(op))
                printed.insert(c.unicode());
    QString all;
    for (char16_t c : printed)
        all += QChar(c);
    // For each font of the document: glyph -> a printed character drawn with it.
    struct FontMap {
        QRawFont font;
        QHash<quint32, char16_t> byGlyph;
    };
    // One entry per distinct font key, since several styles may share a font and each lookup table
    // costs a pass over all printed characters.
    std::vector<FontMap> fonts;
    QSet<QString> seen;
    for (int s = 0; s < doc.StyleCount(); ++s) {
        const QFont& f = doc.StyleAt(s).font;
        if (seen.contains(f.key()))
            continue;
        seen.insert(f.key());
        FontMap m{QRawFont::fromFont(f), {}};
        if (!m.font.isValid())
            continue;
        const QList<quint32> glyphs = m.font.glyphIndexesForString(all);
        // Glyph 0 is the font's mark for a missing character, so it would tie unrelated characters
        // together. When two printed characters share a glyph, the first one met is kept.
        for (qsizetype i = 0; i < glyphs.size() && i < all.size(); ++i)
            if (glyphs[i] != 0 && !m.byGlyph.contains(glyphs[i]))
                m.byGlyph.insert(glyphs[i], all[i].unicode());
        fonts.push_back(std::move(m));
    }
    auto fix = [&](qsizetype at) {  // at: the '<' of a destination code
        // Only a code of exactly four hex digits is handled: the '>' must stand five bytes after
        // the '<'. Longer destinations, such as ligatures or surrogate pairs, fail this test and
        // stay as they are.
        if (at + 5 >= pdf.size() || pdf[at + 5] != '>')
            return;
        bool ok = false;
        const uint uc = pdf.mid(at + 1, 4).toUInt(&ok, 16);
        if (!ok || printed.contains(char16_t(uc)) || QChar::isSurrogate(uc))
            return;
        // The PDF font is not matched to a QRawFont; the fonts are tried in turn until one draws
        // this code with a glyph that a printed character also has. If none does, the code is left
        // alone.
        for (const FontMap& m : fonts) {
            const QList<quint32> g = m.font.glyphIndexesForString(QString(QChar(char16_t(uc))));
            const auto it = g.isEmpty() || g[0] == 0 ? m.byGlyph.constEnd() : m.byGlyph.constFind(g[0]);
            if (it != m.byGlyph.constEnd()) {
                // The new code must fill exactly four digits. With 一 printed and ⼀ in the map,
                // 2F00 becomes 4E00; a value such as 41 is padded to 0041.
                pdf.replace(at + 1, 4, QByteArray::number(uint(it.value()), 16).rightJustified(4, '0').toUpper());
                return;
            }
        }
    };
    // The maps come as bfchar sections, one source code to one destination, and bfrange sections,
    // where a first and last source code precede the destination.
    for (const char* kind : {"bfchar", "bfrange"}) {
        const QByteArray begin = QByteArray("begin") + kind, end = QByteArray("end") + kind;
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from + 1)) {
            const qsizetype stop = pdf.indexOf(end, from);
            // A begin with no matching end closes the search for this kind, as nothing after it
            // can be bounded.
            if (stop < 0)
                break;
            // Starting at the line break after the keyword skips the rest of the keyword's own
            // line.
            qsizetype line = pdf.indexOf('\n', from);
            while (line >= 0 && line < stop) {
                const qsizetype next = pdf.indexOf('\n', line + 1);
                const qsizetype lineEnd = next < 0 ? stop : std::min(next, stop);
                // Codes on the line: source (and range end), then destinations.
                std::vector<qsizetype> codes;
                for (qsizetype i = line; i < lineEnd; ++i)
                    if (pdf[i] == '<')
                        codes.push_back(i);
                // Source codes are glyph numbers and must not be touched, so fixing starts at
                // index 1 for bfchar and at index 2 for bfrange.
                const size_t sources = qstrcmp(kind, "bfchar") == 0 ? 1 : 2;
                const bool array = pdf.mid(line, lineEnd - line).contains('[');
                // A range with one destination gives consecutive characters to consecutive glyphs,
                // so changing its start would shift them all. It is fixed only if it covers one
                // glyph, as in <0010> <0010> <2F00>, or lists its destinations in an array. The
                // six characters compared are the four digits with their angle brackets.
                const bool single = sources == 1 || array ||
                                    (codes.size() >= 2 && pdf.mid(codes[0], 6) == pdf.mid(codes[1], 6));
                if (single)
                    for (size_t c = sources; c < codes.size(); ++c)
                        fix(codes[c]);
                line = next;
            }
            from = stop;
        }
    }
}

// Makes a name Excel accepts: the characters it forbids become underscores, and names may not
// repeat even in another case. The caller keeps one list in used for the whole workbook.
QString sheetName(const QString& wanted, QStringList* used)
{
    QString name = wanted;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    // Excel allows 31 characters, so cutting at 28 leaves room for a number of up to three digits.
    name = name.left(28);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    QString unique = name;
    // Numbering starts at 2: three bands called Orders give Orders, Orders2 and Orders3. Each try
    // starts from name, so the digits do not pile up.
    for (int i = 2; used->contains(unique, Qt::CaseInsensitive); ++i)
        unique = name + QString::number(i);
    *used << unique;
    return unique;
}
}  // namespace

bool ReportExport::Pdf(const TReportDocument& doc, const QString& file, const QString& title, QString* error,
                       const Progress& progress)
{
    if (!writable(file, error))
        return false;
    QPdfWriter writer(file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("agency"));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(doc.PageSizeMm(), QPageSize::Millimeter));
    // Without margins the painter's origin is the corner of the paper, which is what target
    // assumes.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n无法写入 PDF 文件.");
        return false;
    }
    // The whole page in device dots: 210 mm / 25.4 * 600 is about 4960.6. It stays fractional, as
    // Render takes a QRectF.
    const QRectF target(0, 0, doc.PageSizeMm().width() / 25.4 * writer.resolution(),
                        doc.PageSizeMm().height() / 25.4 * writer.resolution());
    for (int i = 0; i < doc.PageCount(); ++i) {
        // Asked before the page is drawn, so i is the number of pages already done.
        if (progress && !progress(i, doc.PageCount())) {
            // The painter is ended first, so that the PDF output is finished before its path is
            // removed.
            painter.end();
            QFile::remove(file);
            *error = Cancelled;
            return false;
        }
        // Beginning the painter has already opened the first page; calling newPage for it would
        // leave a blank sheet in front.
        if (i > 0)
            writer.newPage();
        doc.Render(painter, i, target);
    }
    // The painter must end before the file is read back below, because the PDF's closing tables
    // are written only then. The size test also catches a writer that reports success but leaves
    // an empty file.
    if (!painter.end() || QFileInfo(file).size() == 0) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n无法写入 PDF 文件.");
        return false;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    QByteArray bytes = f.readAll();
    const qsizetype size = bytes.size();
    restoreCharacters(bytes, doc);
    // A PDF finds its objects by byte offset, so a changed length would break it. With the length
    // unchanged, the new bytes cover the old ones exactly and the file needs no truncating.
    if (bytes.size() != size || !f.seek(0) || f.write(bytes) != size) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    return true;
}

bool ReportExport::Images(const TReportDocument& doc, const QString& file, const char* format, int dpi,
                          QStringList* written, QString* error, const Progress& progress)
{
    const QFileInfo info(file);
    // Fractions of a pixel are cut off: 210 mm at 300 dpi is 2480.3, so the picture is 2480 wide.
    const QSize px(int(doc.PageSizeMm().width() / 25.4 * dpi), int(doc.PageSizeMm().height() / 25.4 * dpi));
    QStringList names;
    for (int i = 0; i < doc.PageCount(); ++i) {
        // With more than one page, out.png becomes out_1.png, out_2.png and so on in the same
        // folder, and file itself is not written. The complete base name keeps inner dots, so
        // a.b.png gives a.b_1.png.
        const QString name =
            doc.PageCount() == 1
                ? file
                : info.dir().filePath(
                      QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
        if (progress && !progress(i, doc.PageCount())) {
            // names holds only pages already saved, so cancelling deletes exactly what this call
            // wrote.
            for (const QString& done : std::as_const(names))
                QFile::remove(done);
            *error = Cancelled;
            return false;
        }
        QImage image(px, QImage::Format_RGB32);
        // Stored in dots per metre so that programs show the page at its paper size; 300 dpi gives
        // 11811.
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image is saved, since a QImage should
            // not be read out while still being painted on.
            QPainter painter(&image);
            doc.Render(painter, i, QRectF(QPointF(0, 0), QSizeF(px)));
        }
        QImageWriter w(name, format);
        // PNG is left at its default, because there the setting changes compression rather than
        // the look.
        if (qstrcmp(format, "JPEG") == 0)
            w.setQuality(90);
        if (!w.write(image)) {
            *error = QDir::toNativeSeparators(name) + QStringLiteral("\r\n") + w.errorString();
            return false;
        }
        names << name;
    }
    // The caller's list is added to, not replaced, and only once every page is saved.
    if (written)
        *written << names;
    return true;
}

// Works in three passes: the styles of each data band become its columns, a printed header gives
// the titles, then the placed bands fill the rows. A band without text or bar code objects gets no
// table.
QList<ReportExport::Table> ReportExport::Tables(const TReportDocument& doc)
{
    const TReportTemplate& t = doc.Template();
    struct Work {
        Table table;
        std::vector<int> columns;  // styles in x order
        qint32 lastSerial = -1;
    };
    // The ordered map keeps the tables in the order of the template's bands, whatever the order of
    // the styles.
    std::map<int, Work> work;  // by band, in template order
    for (int s = 0; s < doc.StyleCount(); ++s) {
        const TReportDocument::Style& st = doc.StyleAt(s);
        const TRptBand& band = t.bands[size_t(st.band)];
        if (!TReportTemplate::IsDataBand(band.kind))
            continue;
        if (st.kind != TObjectKind::Text && st.kind != TObjectKind::Barcode)
            continue;
        work[st.band].columns.push_back(s);
    }
    for (auto& [band, w] : work) {
        // Columns follow the objects' left edges in the template. The stable sort leaves objects
        // with the same left edge in style order.
        std::stable_sort(w.columns.begin(), w.columns.end(),
                         [&doc](int a, int b) { return objectOf(doc, a).rect.x() < objectOf(doc, b).rect.x(); });
        const TRptBand& b = t.bands[size_t(band)];
        w.table.name = b.name.isEmpty() ? TReportTemplate::BandKindCaption(b.kind) + QLatin1Char(' ') + b.dataSet
                                        : b.name;
        // Every column gets an empty title now, so the header is always as long as the rows, even
        // when no title is found.
        w.table.header = QStringList(qsizetype(w.columns.size()), QString());
    }
    // Titles: the first printed header of the band's data set (or a page
    // header for the master), each column taking the title over it.
    for (auto& [band, w] : work) {
        const TRptBand& b = t.bands[size_t(band)];
        bool found = false;
        // The search stops at the first matching header that printed something, in page order, so
        // headers repeated on later pages are not read.
        for (int p = 0; p < doc.PageCount() && !found; ++p) {
            for (const TReportDocument::PlacedBand& pb : doc.PageAt(p).bands) {
                const TRptBand& hb = t.bands[size_t(pb.band)];
                const bool header = (hb.kind == TBandKind::DataHeader && hb.dataSet == b.dataSet) ||
                                    (hb.kind == TBandKind::PageHeader && b.kind == TBandKind::MasterData);
                if (!header || pb.opCount == 0)
                    continue;
                for (size_t c = 0; c < w.columns.size(); ++c) {
                    const QRectF col = objectOf(doc, w.columns[c]).rect;
                    // The title sharing most width with the column wins. For a column from 100 to
                    // 200, a title from 80 to 130 shares 30 and one from 130 to 220 shares 70, so
                    // the second is taken. Titles that do not overlap give zero or less and never
                    // beat the starting 0, and on a tie the earlier one stays.
                    double best = 0;
                    for (quint32 i = pb.firstOp; i < pb.firstOp + pb.opCount; ++i) {
                        const Op& op = doc.PageAt(p).ops[i];
                        if (op.kind != Op::Text)
                            continue;
                        const QRectF hr = objectOf(doc, op.style).rect;
                        const double overlap = std::min(col.right(), hr.right()) - std::max(col.left(), hr.left());
                        if (overlap > best) {
                            best = overlap;
                            // simplified() turns the line breaks of a wrapped title into single
                            // spaces.
                            w.table.header[qsizetype(c)] = doc.PrintedText(op).simplified();
                        }
                    }
                }
                found = true;
                break;
            }
        }
    }
    for (int p = 0; p < doc.PageCount(); ++p) {
        const TReportDocument::Page& page = doc.PageAt(p);
        for (const TReportDocument::PlacedBand& pb : page.bands) {
            const auto it = work.find(pb.band);
            if (it == work.end())
                continue;
            Work& w = it->second;
            // Neighbouring placed bands with the same serial are parts of one printed row, so a
            // band continued on the next page goes on filling its row. The first serial must
            // differ from the starting -1, because rows.last() needs a row.
            if (pb.serial != w.lastSerial) {
                w.table.rows << QStringList(qsizetype(w.columns.size()), QString());
                w.lastSerial = pb.serial;
            }
            QStringList& row = w.table.rows.last();
            for (quint32 i = pb.firstOp; i < pb.firstOp + pb.opCount; ++i) {
                const Op& op = page.ops[i];
                if (!isText(op))
                    continue;
                // The position of the style among the sorted columns is the cell's index. Ops of
                // other styles have no column and are passed over.
                const auto c = std::find(w.columns.begin(), w.columns.end(), op.style);
                if (c == w.columns.end())
                    continue;
                QString& cell = row[qsizetype(c - w.columns.begin())];
                const QString text = doc.PrintedText(op);
                // A second piece of text for the same cell goes on a new line, which Xlsx later
                // recognises and wraps.
                cell = cell.isEmpty() ? text : cell + QLatin1Char('\n') + text;
            }
        }
    }
    QList<Table> out;
    for (auto& [band, w] : work)
        out << w.table;
    return out;
}

bool ReportExport::Xlsx(const TReportDocument& doc, const QString& file, QString* error, const Progress& progress)
{
    if (!writable(file, error))
        return false;
    QList<Table> tables = Tables(doc);
    // A report without data columns still yields a workbook with one named, empty sheet.
    if (tables.isEmpty())
        tables << Table{QStringLiteral("报表"), {}, {}};
    lxw_workbook* wb = workbook_new(QFile::encodeName(file).constData());
    if (!wb) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n无法创建工作簿.");
        return false;
    }
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* wrap = workbook_add_format(wb);
    format_set_text_wrap(wrap);
    QStringList used;
    // Rows are counted over all sheets, so progress runs once from start to end and does not
    // restart with each sheet.
    int total = 0, done = 0;
    for (const Table& table : tables)
        total += int(table.rows.size());
    for (const Table& table : tables) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(table.name, &used).toUtf8().constData());
        lxw_row_t r = 0;
        // With no titles at all the header row is left out and the data starts in the first row.
        const bool hasHeader = std::any_of(table.header.begin(), table.header.end(),
                                           [](const QString& h) { return !h.isEmpty(); });
        if (hasHeader) {
            for (qsizetype c = 0; c < table.header.size(); ++c)
                worksheet_write_string(ws, r, lxw_col_t(c), table.header[c].toUtf8().constData(), bold);
            ++r;
        }
        for (const QStringList& row : table.rows) {
            // Asked at every 500th row, since a call per row would cost more than writing it: 1200
            // rows ask at 0, 500 and 1000.
            if (progress && done % 500 == 0 && !progress(done, total)) {
                // Closing is the call that frees the workbook, and it also writes the file, so the
                // removal has to come after it.
                workbook_close(wb);
                QFile::remove(file);
                *error = Cancelled;
                return false;
            }
            ++done;
            // Values are written as strings, so numbers and dates appear as the report printed
            // them and long codes keep their leading zeros. Empty cells are skipped.
            for (qsizetype c = 0; c < row.size(); ++c)
                if (!row[c].isEmpty())
                    worksheet_write_string(ws, r, lxw_col_t(c), row[c].toUtf8().constData(),
                                           row[c].contains(QLatin1Char('\n')) ? wrap : nullptr);
            ++r;
        }
        for (qsizetype c = 0; c < table.header.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    // The library gathers the sheets and writes the file here, so this result is where a full disk
    // or a similar failure shows.
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

namespace {
// RTF lengths are twips (1/1440 inch); page units are tenths of a millimetre.
int twips(double units)
{
    // For example, 254 units are 25.4 mm, one inch, and give 1440.
    return int(std::lround(units / TReportDocument::Units / 25.4 * 1440));
}

// Yields pure ASCII, whatever the text. Backslash and braces are RTF syntax and get a backslash in
// front; control characters other than the line feed are dropped.
QByteArray rtfText(const QString& text)
{
    QByteArray out;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u >= 0x80) {
            // RTF takes the code as a signed 16-bit number: 一 (4E00) gives 19968, but 页 (9875)
            // gives 39029 - 65536 = -26507. The question mark is what a reader without Unicode
            // support shows instead.
            out += "\\u" + QByteArray::number(int(qint16(u))) + '?';
        }
    }
    return out;
}

QByteArray rtfPicture(const QImage& image, double w, double h)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    // Keeps the picture's proportions inside the box: 400 by 200 pixels in a box of 100 by 100
    // units become 100 by 50 units, or 567 by 283 twips.
    const QSizeF fit = QSizeF(image.size()).scaled(QSizeF(w, h), Qt::KeepAspectRatio);
    return "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
           QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(fit.width())) + "\\pichgoal" +
           QByteArray::number(twips(fit.height())) + ' ' + png.toHex() + '}';
}
}  // namespace

// Builds the body first and the head last, because the font and colour tables in the head fill up
// while the body is made. Positions come from the ops, so the result follows the laid-out pages
// rather than the template.
bool ReportExport::Rtf(const TReportDocument& doc, const QString& file, QString* error, const Progress& progress)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so an existing
    // file survives a failure or a cancel. That is why the truncating check used for the other
    // formats is absent here.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + out.errorString();
        return false;
    }
    const TReportTemplate& t = doc.Template();
    const QSizeF paper = t.page.printedSize();
    // Fonts and colours in tables of their own.
    QStringList fonts{t.fontFamily};
    QList<QColor> colors{Qt::black};
    // Adds a font on first use and returns its place in the table. The template's font is entry 0,
    // the one \deff0 names.
    auto fontIndex = [&](const TRptObject& o) {
        const QString f = o.font.family.isEmpty() ? t.fontFamily : o.font.family;
        if (!fonts.contains(f))
            fonts << f;
        return int(fonts.indexOf(f));
    };
    auto colorIndex = [&](const QColor& c) {
        // The colour table has no transparency, so alpha is dropped before comparing; otherwise
        // equal colours could be listed twice.
        const QColor rgb = QColor(c.rgb());
        if (!colors.contains(rgb))
            colors << rgb;
        // Entry 0 is the automatic colour, written as the lone semicolon at the start of the
        // table, so black, the first in the list, is number 1.
        return int(colors.indexOf(rgb)) + 1;
    };
    auto runOf = [&](const Op& op) {
        const TRptObject& o = objectOf(doc, op.style);
        // The font for Latin and for Chinese characters alike.
        const QByteArray f = QByteArray::number(fontIndex(o));
        // \plain clears the formatting of the run before. Sizes are in half points, so 10.5 points
        // become \fs21.
        QByteArray r = "\\plain\\f" + f + "\\hich\\af" + f + "\\dbch\\af" + f + "\\loch\\f" + f + "\\fs" +
                       QByteArray::number(qRound(o.font.size * 2)) + "\\cf" + QByteArray::number(colorIndex(o.color));
        if (o.font.bold)
            r += "\\b";
        if (o.font.italic)
            r += "\\i";
        if (o.font.underline)
            r += "\\ul";
        // The space ends the last control word; without it, digits or letters of the text would be
        // read as part of that word.
        return r + ' ';
    };
    auto contentOf = [&](const Op& op) -> QByteArray {
        const TRptObject& o = objectOf(doc, op.style);
        // For an image op the text member holds the number of the picture in the document, not a
        // string.
        if (op.kind == Op::Image)
            return rtfPicture(doc.ImageAt(int(op.text)), op.w, op.h);
        if (op.kind == Op::Barcode) {
            // Drawn at 300 dpi: 508 units are 50.8 mm and give 600 pixels. The lower bound of one
            // pixel keeps a very thin op from making a null image that cannot be painted on.
            QImage img(QSize(int(op.w / 10 / 25.4 * 300), int(op.h / 10 / 25.4 * 300)).expandedTo(QSize(1, 1)),
                       QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            Barcode::Draw(p, QRectF(QPointF(0, 0), QSizeF(img.size())), o.barcode, doc.TextOf(op), o.showText,
                          QFont(t.fontFamily, 24), Qt::black);
            p.end();
            return rtfPicture(img, op.w, op.h);
        }
        const int h = int(o.align & Qt::AlignHorizontal_Mask);
        const char* align = h == Qt::AlignHCenter   ? "\\qc"
                            : h == Qt::AlignRight   ? "\\qr"
                            : h == Qt::AlignJustify ? "\\qj"
                                                    : "\\ql";
        return QByteArray(align) + ' ' + runOf(op) + rtfText(doc.PrintedText(op));
    };

    QByteArray body;
    const double left = t.page.marginLeft * TReportDocument::Units;
    for (int p = 0; p < doc.PageCount(); ++p) {
        if (progress && !progress(p, doc.PageCount())) {
            out.cancelWriting();
            *error = Cancelled;
            return false;
        }
        if (p > 0)
            body += "\\page\n";
        // Lines: the objects of a page whose tops meet, left to right.
        std::vector<const Op*> ops;
        // Free lines and rectangles have no place in a table row and are left out. An empty text
        // is kept only if its frame has a side to draw.
        for (const Op& op : doc.PageAt(p).ops)
            if (op.kind != Op::Line && op.kind != Op::Rect &&
                !(op.kind == Op::Text && doc.TextOf(op).isEmpty() && !doc.StyleAt(op.style).frame.any()))
                ops.push_back(&op);
        std::stable_sort(ops.begin(), ops.end(), [](const Op* a, const Op* b) {
            return std::abs(a->y - b->y) > 5 ? a->y < b->y : a->x < b->x;
        });
        double bottom = t.page.marginTop * TReportDocument::Units;
        for (size_t i = 0; i < ops.size();) {
            size_t j = i + 1;
            // Tops are compared with the first op of the line, not with the neighbour, so a line
            // cannot creep downwards: of tops 100, 103 and 107 the first two share a row and 107
            // starts the next.
            while (j < ops.size() && std::abs(ops[j]->y - ops[i]->y) <= 5)
                ++j;
            double lineBottom = 0;
            for (size_t k = i; k < j; ++k)
                lineBottom = std::max<double>(lineBottom, ops[k]->y + ops[k]->h);
            // The gap to the line above becomes space before the paragraph: from 200 to 254 is 54
            // units, or 306 twips. Where lines overlap the gap is negative and counts as 0.
            const QByteArray before = "\\sb" + QByteArray::number(std::max(0, twips(ops[i]->y - bottom)));
            // A row of cells, each from its left edge, with its frame and fill.
            body += "\\trowd\\trgaph28\\trleft" + QByteArray::number(twips(ops[i]->x - left)) + "\\trrh" +
                    QByteArray::number(twips(lineBottom - ops[i]->y));
            // RTF wants all the cell definitions of a row before any cell's content, so
            // definitions go straight to body and the contents wait here. Both must get the same
            // number of cells in the same order.
            QByteArray cells;
            double edge = ops[i]->x;
            for (size_t k = i; k < j; ++k) {
                const Op& op = *ops[k];
                // A cell starts where the one before ends, so without a filler an object would be
                // stretched leftwards over the gap. With the edge at 300 and the next object at
                // 350, the filler ends at 350. Gaps of up to 10 units, one millimetre, go to the
                // next cell.
                if (op.x > edge + 10) {  // a gap: an empty cell
                    body += "\\cellx" + QByteArray::number(twips(op.x - left));
                    cells += "\\pard\\intbl\\cell";
                }
                const TReportDocument::Style& st = doc.StyleAt(op.style);
                // At least one twip, as a hairline frame would otherwise round to no width.
                // Borders, fill and vertical alignment apply to the next \cellx, so they have to
                // be written before it.
                const QByteArray pen = "\\brdrs\\brdrw" + QByteArray::number(std::max(1, twips(st.frame.width))) +
                                       "\\brdrcf" + QByteArray::number(colorIndex(st.frame.color));
                if (st.frame.top)
                    body += "\\clbrdrt" + pen;
                if (st.frame.left)
                    body += "\\clbrdrl" + pen;
                if (st.frame.bottom)
                    body += "\\clbrdrb" + pen;
                if (st.frame.right)
                    body += "\\clbrdrr" + pen;
                if (st.fill.isValid())
                    body += "\\clcbpat" + QByteArray::number(colorIndex(st.fill));
                if (st.align & Qt::AlignVCenter)
                    body += "\\clvertalc";
                else if (st.align & Qt::AlignBottom)
                    body += "\\clvertalb";
                edge = std::max<double>(edge, op.x + op.w);
                body += "\\cellx" + QByteArray::number(twips(op.x + op.w - left));
                cells += "\\pard\\intbl" + (k == i ? before : QByteArray()) + contentOf(op) + "\\cell";
            }
            body += '\n' + cells + "\\row\n";
            bottom = lineBottom;
            i = j;
        }
    }
    QByteArray head = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl";
    for (qsizetype f = 0; f < fonts.size(); ++f)
        head += "{\\f" + QByteArray::number(f) + "\\fnil\\fcharset134 " + rtfText(fonts[f]) + ";}";
    head += "}\n{\\colortbl;";
    for (const QColor& c : colors)
        head += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                QByteArray::number(c.blue()) + ';';
    head += "}\n\\paperw" + QByteArray::number(twips(paper.width() * TReportDocument::Units)) + "\\paperh" +
            QByteArray::number(twips(paper.height() * TReportDocument::Units));
    if (t.page.landscape)
        head += "\\landscape";
    head += "\\margl" + QByteArray::number(twips(t.page.marginLeft * TReportDocument::Units)) + "\\margr" +
            QByteArray::number(twips(t.page.marginRight * TReportDocument::Units)) + "\\margt" +
            QByteArray::number(twips(t.page.marginTop * TReportDocument::Units)) + "\\margb" +
            QByteArray::number(twips(t.page.marginBottom * TReportDocument::Units)) + "\n";
    // A failed write or commit leaves whatever stood at the path before.
    if (out.write(head + body + "}\n") < 0 || !out.commit()) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + out.errorString();
        return false;
    }
    return true;
}
