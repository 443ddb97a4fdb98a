#include "reports/engine/reportexport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSet>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QTextTable>
#include <QUrl>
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
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    return true;
}

bool isText(const Op& op)
{
    return op.kind == Op::Text || op.kind == Op::Barcode;
}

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
        for (qsizetype i = 0; i < glyphs.size() && i < all.size(); ++i)
            if (glyphs[i] != 0 && !m.byGlyph.contains(glyphs[i]))
                m.byGlyph.insert(glyphs[i], all[i].unicode());
        fonts.push_back(std::move(m));
    }
    auto fix = [&](qsizetype at) {  // at: the '<' of a destination code
        if (at + 5 >= pdf.size() || pdf[at + 5] != '>')
            return;
        bool ok = false;
        const uint uc = pdf.mid(at + 1, 4).toUInt(&ok, 16);
        if (!ok || printed.contains(char16_t(uc)) || QChar::isSurrogate(uc))
            return;
        for (const FontMap& m : fonts) {
            const QList<quint32> g = m.font.glyphIndexesForString(QString(QChar(char16_t(uc))));
            const auto it = g.isEmpty() || g[0] == 0 ? m.byGlyph.constEnd() : m.byGlyph.constFind(g[0]);
            if (it != m.byGlyph.constEnd()) {
                pdf.replace(at + 1, 4, QByteArray::number(uint(it.value()), 16).rightJustified(4, '0').toUpper());
                return;
            }
        }
    };
    for (const char* kind : {"bfchar", "bfrange"}) {
        const QByteArray begin = QByteArray("begin") + kind, end = QByteArray("end") + kind;
        for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from + 1)) {
            const qsizetype stop = pdf.indexOf(end, from);
            if (stop < 0)
                break;
            qsizetype line = pdf.indexOf('\n', from);
            while (line >= 0 && line < stop) {
                const qsizetype next = pdf.indexOf('\n', line + 1);
                const qsizetype lineEnd = next < 0 ? stop : std::min(next, stop);
                // Codes on the line: source (and range end), then destinations.
                std::vector<qsizetype> codes;
                for (qsizetype i = line; i < lineEnd; ++i)
                    if (pdf[i] == '<')
                        codes.push_back(i);
                const size_t sources = qstrcmp(kind, "bfchar") == 0 ? 1 : 2;
                const bool array = pdf.mid(line, lineEnd - line).contains('[');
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

QString sheetName(const QString& wanted, QStringList* used)
{
    QString name = wanted;
    for (QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, QLatin1Char('_'));
    name = name.left(28);
    if (name.isEmpty())
        name = QStringLiteral("Sheet");
    QString unique = name;
    for (int i = 2; used->contains(unique, Qt::CaseInsensitive); ++i)
        unique = name + QString::number(i);
    *used << unique;
    return unique;
}
}  // namespace

bool ReportExport::Pdf(const TReportDocument& doc, const QString& file, const QString& title, QString* error)
{
    if (!writable(file, error))
        return false;
    QPdfWriter writer(file);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("agency"));
    writer.setResolution(600);
    writer.setPageSize(QPageSize(doc.PageSizeMm(), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&writer)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n无法写入 PDF 文件.");
        return false;
    }
    const QRectF target(0, 0, doc.PageSizeMm().width() / 25.4 * writer.resolution(),
                        doc.PageSizeMm().height() / 25.4 * writer.resolution());
    for (int i = 0; i < doc.PageCount(); ++i) {
        if (i > 0)
            writer.newPage();
        doc.Render(painter, i, target);
    }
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
    if (bytes.size() != size || !f.seek(0) || f.write(bytes) != size) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + f.errorString();
        return false;
    }
    return true;
}

bool ReportExport::Images(const TReportDocument& doc, const QString& file, const char* format, int dpi,
                          QStringList* written, QString* error)
{
    const QFileInfo info(file);
    const QSize px(int(doc.PageSizeMm().width() / 25.4 * dpi), int(doc.PageSizeMm().height() / 25.4 * dpi));
    for (int i = 0; i < doc.PageCount(); ++i) {
        const QString name = doc.PageCount() == 1
                                 ? file
                                 : info.dir().filePath(QStringLiteral("%1_%2.%3").arg(info.completeBaseName()).arg(i + 1).arg(info.suffix()));
        QImage image(px, QImage::Format_RGB32);
        image.setDotsPerMeterX(int(dpi / 0.0254));
        image.setDotsPerMeterY(int(dpi / 0.0254));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            doc.Render(painter, i, QRectF(QPointF(0, 0), QSizeF(px)));
        }
        QImageWriter w(name, format);
        if (qstrcmp(format, "JPEG") == 0)
            w.setQuality(90);
        if (!w.write(image)) {
            *error = QDir::toNativeSeparators(name) + QStringLiteral("\r\n") + w.errorString();
            return false;
        }
        if (written)
            *written << name;
    }
    return true;
}

QList<ReportExport::Table> ReportExport::Tables(const TReportDocument& doc)
{
    const TReportTemplate& t = doc.Template();
    struct Work {
        Table table;
        std::vector<int> columns;  // styles in x order
        qint32 lastSerial = -1;
    };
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
        std::stable_sort(w.columns.begin(), w.columns.end(), [&doc](int a, int b) {
            return objectOf(doc, a).rect.x() < objectOf(doc, b).rect.x();
        });
        const TRptBand& b = t.bands[size_t(band)];
        w.table.name = b.name.isEmpty() ? TReportTemplate::BandKindCaption(b.kind) + QLatin1Char(' ') + b.dataSet : b.name;
        w.table.header = QStringList(qsizetype(w.columns.size()), QString());
    }
    // Titles: the first printed header of the band's data set (or a page
    // header for the master), each column taking the title over it.
    for (auto& [band, w] : work) {
        const TRptBand& b = t.bands[size_t(band)];
        bool found = false;
        for (int p = 0; p < doc.PageCount() && !found; ++p) {
            for (const TReportDocument::PlacedBand& pb : doc.PageAt(p).bands) {
                const TRptBand& hb = t.bands[size_t(pb.band)];
                const bool header = (hb.kind == TBandKind::DataHeader && hb.dataSet == b.dataSet) ||
                                    (hb.kind == TBandKind::PageHeader && b.kind == TBandKind::MasterData);
                if (!header || pb.opCount == 0)
                    continue;
                for (size_t c = 0; c < w.columns.size(); ++c) {
                    const QRectF col = objectOf(doc, w.columns[c]).rect;
                    double best = 0;
                    for (quint32 i = pb.firstOp; i < pb.firstOp + pb.opCount; ++i) {
                        const Op& op = doc.PageAt(p).ops[i];
                        if (op.kind != Op::Text)
                            continue;
                        const QRectF hr = objectOf(doc, op.style).rect;
                        const double overlap = std::min(col.right(), hr.right()) - std::max(col.left(), hr.left());
                        if (overlap > best) {
                            best = overlap;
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
            if (pb.serial != w.lastSerial) {
                w.table.rows << QStringList(qsizetype(w.columns.size()), QString());
                w.lastSerial = pb.serial;
            }
            QStringList& row = w.table.rows.last();
            for (quint32 i = pb.firstOp; i < pb.firstOp + pb.opCount; ++i) {
                const Op& op = page.ops[i];
                if (!isText(op))
                    continue;
                const auto c = std::find(w.columns.begin(), w.columns.end(), op.style);
                if (c == w.columns.end())
                    continue;
                QString& cell = row[qsizetype(c - w.columns.begin())];
                const QString text = doc.PrintedText(op);
                cell = cell.isEmpty() ? text : cell + QLatin1Char('\n') + text;
            }
        }
    }
    QList<Table> out;
    for (auto& [band, w] : work)
        out << w.table;
    return out;
}

bool ReportExport::Xlsx(const TReportDocument& doc, const QString& file, QString* error)
{
    if (!writable(file, error))
        return false;
    QList<Table> tables = Tables(doc);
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
    for (const Table& table : tables) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName(table.name, &used).toUtf8().constData());
        lxw_row_t r = 0;
        const bool hasHeader = std::any_of(table.header.begin(), table.header.end(), [](const QString& h) {
            return !h.isEmpty();
        });
        if (hasHeader) {
            for (qsizetype c = 0; c < table.header.size(); ++c)
                worksheet_write_string(ws, r, lxw_col_t(c), table.header[c].toUtf8().constData(), bold);
            ++r;
        }
        for (const QStringList& row : table.rows) {
            for (qsizetype c = 0; c < row.size(); ++c)
                if (!row[c].isEmpty())
                    worksheet_write_string(ws, r, lxw_col_t(c), row[c].toUtf8().constData(),
                                           row[c].contains(QLatin1Char('\n')) ? wrap : nullptr);
            ++r;
        }
        for (qsizetype c = 0; c < table.header.size(); ++c)
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 14, nullptr);
    }
    const lxw_error rc = workbook_close(wb);
    if (rc != LXW_NO_ERROR) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n") + QString::fromUtf8(lxw_strerror(rc));
        return false;
    }
    return true;
}

bool ReportExport::Odt(const TReportDocument& doc, const QString& file, QString* error)
{
    if (!writable(file, error))
        return false;
    const TReportTemplate& t = doc.Template();
    const double printable = t.page.printableRect().width();
    QTextDocument text;
    text.setDocumentMargin(0);
    QTextCursor cursor(&text);
    int images = 0;

    auto charFormat = [&](const TRptObject& obj) {
        QTextCharFormat f;
        f.setFontFamilies({obj.font.family.isEmpty() ? t.fontFamily : obj.font.family});
        f.setFontPointSize(obj.font.size);
        f.setFontWeight(obj.font.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(obj.font.italic);
        f.setFontUnderline(obj.font.underline);
        f.setForeground(obj.color);
        return f;
    };
    auto insertOp = [&](QTextCursor& c, const Op& op) {
        const TRptObject& obj = objectOf(doc, op.style);
        if (op.kind == Op::Image || op.kind == Op::Barcode) {
            QImage img;
            if (op.kind == Op::Image) {
                img = doc.ImageAt(int(op.text));
            } else {
                img = QImage(QSize(int(op.w / 10 / 25.4 * 300), int(op.h / 10 / 25.4 * 300)), QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter p(&img);
                Barcode::Draw(p, QRectF(QPointF(0, 0), QSizeF(img.size())), obj.barcode, doc.TextOf(op), obj.showText,
                              QFont(t.fontFamily, 9), Qt::black);
            }
            if (img.isNull())
                return;
            const QString name = QStringLiteral("image%1.png").arg(++images);
            text.addResource(QTextDocument::ImageResource, QUrl(name), img);
            QTextImageFormat f;
            f.setName(name);
            const QSizeF fit = QSizeF(img.size()).scaled(QSizeF(op.w, op.h) / 10, Qt::KeepAspectRatio);
            f.setWidth(fit.width() * 72 / 25.4);  // points
            f.setHeight(fit.height() * 72 / 25.4);
            c.insertImage(f);
            return;
        }
        if (op.kind != Op::Text)
            return;
        QTextBlockFormat bf = c.blockFormat();
        bf.setAlignment(obj.align & (Qt::AlignHorizontal_Mask));
        c.setBlockFormat(bf);
        const QStringList lines = doc.PrintedText(op).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0)
                c.insertText(QString(QChar::LineSeparator), charFormat(obj));
            c.insertText(lines[i], charFormat(obj));
        }
    };

    bool firstBlock = true;
    for (int p = 0; p < doc.PageCount(); ++p) {
        const TReportDocument::Page& page = doc.PageAt(p);
        bool pageStart = p > 0;
        QTextTable* table = nullptr;
        int tableBand = -1;
        for (const TReportDocument::PlacedBand& pb : page.bands) {
            std::vector<const Op*> ops;
            for (quint32 i = pb.firstOp; i < pb.firstOp + pb.opCount; ++i)
                if (page.ops[i].kind != Op::Line && page.ops[i].kind != Op::Rect)
                    ops.push_back(&page.ops[i]);
            if (ops.empty())
                continue;
            std::stable_sort(ops.begin(), ops.end(), [](const Op* a, const Op* b) {
                return std::abs(a->y - b->y) > 20 ? a->y < b->y : a->x < b->x;
            });
            if (!firstBlock)
                cursor.movePosition(QTextCursor::End);
            if (ops.size() == 1) {
                table = nullptr;
                if (!firstBlock)
                    cursor.insertBlock();
                QTextBlockFormat bf;
                if (pageStart)
                    bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.setBlockFormat(bf);
                insertOp(cursor, *ops.front());
            } else {
                if (table && tableBand == pb.band && table->columns() == int(ops.size()) && !pageStart) {
                    table->appendRows(1);
                } else {
                    QTextTableFormat tf;
                    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
                    tf.setCellPadding(2);
                    tf.setCellSpacing(0);
                    tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
                    QList<QTextLength> widths;
                    for (const Op* op : ops)
                        widths << QTextLength(QTextLength::PercentageLength, 100.0 * op->w / 10 / printable);
                    tf.setColumnWidthConstraints(widths);
                    if (pageStart)
                        tf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                    table = cursor.insertTable(1, int(ops.size()), tf);
                    tableBand = pb.band;
                }
                const int row = table->rows() - 1;
                for (size_t c = 0; c < ops.size(); ++c) {
                    QTextCursor cc = table->cellAt(row, int(c)).firstCursorPosition();
                    insertOp(cc, *ops[c]);
                }
            }
            firstBlock = false;
            pageStart = false;
        }
    }
    QTextDocumentWriter writer(file, "odf");
    if (!writer.write(&text)) {
        *error = QDir::toNativeSeparators(file) + QStringLiteral("\r\n无法写入文档.");
        return false;
    }
    return true;
}
