/*
 * Reads an .xlsx workbook, a zip of XML parts, from bytes held in memory. The constructor opens
 * the zip and follows the relationships to the workbook part, which gives the sheet names and the
 * date system, then loads the shared strings and styles. ReadSheet needs those, because a cell
 * holds only an index into them. A large sheet is first tried by scanInParts, which runs scanRows
 * on several threads; otherwise one scanRows goes through the whole text. Both place cells by row
 * and column number, and MakeTable shapes the result.
 */
#include "data/xlsxreader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <thread>
#include <vector>
#include <zip.h>

#include "core/errors.h"
#include "data/xmlscanner.h"

namespace {
const QByteArray kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

// The text of a string item (<si> or <is>): every <t> except those of
// phonetic runs. The scanner stands on the item's start element.
QString itemText(TXmlScanner& x)
{
    // The name is copied because the scanner moves on while it is still needed to recognise the
    // end of this item. A rich text has several <t> runs, which are joined without a separator.
    QString text;
    const std::string itemName(x.Name());
    while (x.Next() != TXmlScanner::EndDocument && x.Current() != TXmlScanner::Invalid) {
        if (x.IsEnd(itemName))
            break;
        if (x.IsStart("rPh"))
            x.SkipCurrentElement();
        else if (x.IsStart("t"))
            text += x.ReadElementText();
    }
    return text;
}

// A whole number written in the file; fallback when it is none.
int toInt(std::string_view s, int fallback)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    // Nine digits at most, so the sum below stays under 999999999 and cannot overflow an int. A
    // sign is no digit and gives the fallback, which lets callers use -1 for "missing or wrong".
    if (s.empty() || s.size() > 9)
        return fallback;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return fallback;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A number as the file writes it ("128.5", "1.2E-3"), read without a locale.
double toDouble(std::string_view s, bool* ok)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
        s.remove_suffix(1);
    *ok = false;
    if (s.empty())
        return 0;
    // from_chars takes no leading plus sign.
    if (s.front() == '+')
        s.remove_prefix(1);
    double v = 0;
    const char* end = s.data() + s.size();
    // The number must fill the whole text: "12abc" stops early and is refused. from_chars also
    // accepts "inf" and "nan", which isfinite rejects.
    const auto r = std::from_chars(s.data(), end, v);
    *ok = r.ec == std::errc() && r.ptr == end && std::isfinite(v);
    return v;
}

// "B12" -> column 1, row 12 (1-based); false when it is no cell reference.
bool parseRef(std::string_view ref, int* column, int* row)
{
    qint64 col = 0;
    size_t i = 0;
    for (; i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z')); ++i) {
        const char c = ref[i] >= 'a' ? char(ref[i] - 'a' + 'A') : ref[i];
        // Base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28, returned as column 27. The limit is
        // tested after each letter, so a long run of letters cannot overflow; "XFD", 16384, is the
        // last one accepted.
        col = col * 26 + (c - 'A' + 1);
        if (col > TWorkbookReader::MaxColumns)
            return false;
    }
    // Letters alone, digits alone and more than nine digits are refused here, the last so that the
    // row number stays small.
    if (i == 0 || i == ref.size() || ref.size() - i > 9)
        return false;
    qint64 r = 0;
    for (size_t k = i; k < ref.size(); ++k) {
        if (ref[k] < '0' || ref[k] > '9')
            return false;
        r = r * 10 + (ref[k] - '0');
    }
    if (r < 1 || r > TWorkbookReader::MaxRows)
        return false;
    *column = static_cast<int>(col - 1);
    *row = static_cast<int>(r);
    return true;
}

// The start of a raw text, for a message.
QString shown(std::string_view s, size_t most = 40)
{
    return QString::fromUtf8(s.data(), qsizetype(std::min(s.size(), most)));
}

// A part name relative to the folder of the part that refers to it.
QString resolve(const QString& fromPart, const QString& target)
{
    // Names inside the zip have no leading slash, so an absolute target only loses it. A relative
    // one is joined to the folder: "worksheets/sheet1.xml" named by "xl/workbook.xml" gives
    // "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = fromPart.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : fromPart.left(slash + 1);
    return QDir::cleanPath(folder + target);
}

QString relsOf(const QString& part)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". Without a slash the index is -1, so
    // the folder is empty and the whole name follows "_rels/".
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// The format code without its literal parts: quoted text, escaped
// characters, colours and conditions in brackets, fill and padding marks.
QString formatTokens(const QString& code)
{
    // Literal parts must go because their letters would look like date letters: the "d" in
    // "[Red]0.00" would pass for a day. What remains there is "0.00". The rest is lower-cased, so
    // the caller tests one case only.
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"')) {
            while (++i < code.size() && code[i] != QLatin1Char('"')) {
            }
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            while (++i < code.size() && code[i] != QLatin1Char(']')) {
            }
        } else {
            out += c.toLower();
        }
    }
    return out;
}
}  // namespace

TXlsxReader::NumberKind TXlsxReader::KindOfFormat(int id, const QString& code)
{
    // The built-in formats (no code is stored for them), Chinese ones included.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 54) ||
        id == 57 || id == 58)
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47) || id == 55 || id == 56)
        return NumberKind::Time;
    // Custom formats start at 164. A lower number not listed above, or a number for which styles
    // gave no code, is an ordinary number.
    if (id < 164 || code.isEmpty())
        return NumberKind::Plain;
    const QString t = formatTokens(code);
    if (t.contains(QLatin1String("general")))
        return NumberKind::Plain;
    const bool date = t.contains(QLatin1Char('y')) || t.contains(QLatin1Char('d'));
    const bool time = t.contains(QLatin1Char('h')) || t.contains(QLatin1Char('s'));
    // "m" stands for months or minutes. It counts as a date only when no hour or second is
    // present: "m月" is a date, "mm:ss" a time. A code with both, such as "yyyy-m-d h:mm", is a
    // Date, and numberValue adds the time when there is one.
    if (date || (t.contains(QLatin1Char('m')) && !time))
        return NumberKind::Date;
    return time ? NumberKind::Time : NumberKind::Plain;
}

std::unique_ptr<TXlsxReader> TXlsxReader::FromFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AgencyError(QStringLiteral("无法读取 Excel 工作簿 %1: %2.").arg(path, f.errorString()));
    return FromBytes(f.readAll(), path);
}

std::unique_ptr<TXlsxReader> TXlsxReader::FromBytes(const QByteArray& bytes, const QString& name)
{
    return std::unique_ptr<TXlsxReader>(new TXlsxReader(bytes, name));
}

void TXlsxReader::fail(const QString& reason) const
{
    throw AgencyError(QStringLiteral("无法读取 Excel 工作簿 %1: %2.").arg(m_name, reason));
}

TXlsxReader::TXlsxReader(const QByteArray& bytes, const QString& name) : m_bytes(bytes), m_name(name)
{
    // Excel wraps a password-protected .xlsx in an OLE container, the same one that .xls uses, so
    // the signature cannot tell the two apart and the message names both.
    if (m_bytes.startsWith(kOleSignature))
        fail(QStringLiteral("工作簿设有密码保护,或者是 Excel 97-2003 格式的工作簿(其扩展名应为 .xls)"));
    zip_error_t err;
    zip_error_init(&err);
    // The 0 tells libzip not to free the buffer. It reads from m_bytes in place, so those bytes
    // must stay as they are while m_zip is open.
    zip_source_t* src = zip_source_buffer_create(m_bytes.constData(), static_cast<zip_uint64_t>(m_bytes.size()), 0,
                                                 &err);
    if (src)
        m_zip = zip_open_from_source(src, ZIP_RDONLY, &err);
    if (!m_zip) {
        const int code = zip_error_code_zip(&err);
        // Opening hands the source to the archive only on success; after a failure it still
        // belongs to this code.
        if (src)
            zip_source_free(src);
        zip_error_fini(&err);
        // A zip that starts right but does not end right was cut short.
        const bool zipStart = m_bytes.startsWith("PK\x03\x04");
        fail(code == ZIP_ER_NOZIP && !zipStart ? QStringLiteral("不是 Excel 2007 及以上版本的工作簿(.xlsx)")
                                               : QStringLiteral("文件已损坏或不完整"));
    }
    zip_error_fini(&err);
    // The destructor does not run for an object whose constructor throws, so the archive is
    // discarded here.
    try {
        readWorkbook();
    } catch (...) {
        zip_discard(m_zip);
        m_zip = nullptr;
        throw;
    }
}

TXlsxReader::~TXlsxReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool TXlsxReader::hasPart(const QString& name) const
{
    // Locates the name exactly as written, case included, and gives -1 when there is none.
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

QByteArray TXlsxReader::part(const QString& name) const
{
    const QByteArray utf8 = name.toUtf8();
    zip_file_t* f = zip_fopen(m_zip, utf8.constData(), 0);
    if (!f)
        fail(QStringLiteral("缺少 %1").arg(name));
    // Read straight into a buffer of the size the directory gives (a damaged
    // directory may say less or more: the buffer grows, the rest is cut),
    // taken on trust only up to a size any workbook part may have.
    constexpr zip_uint64_t kTrusted = zip_uint64_t(64) << 20;
    zip_stat_t st;
    zip_stat_init(&st);
    const bool sized = zip_stat(m_zip, utf8.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
    // The extra byte lets a part of the stated size end without growing the buffer: 1000 bytes go
    // into 1001, and the next read returns 0.
    QByteArray out(sized ? qsizetype(std::min(st.size, kTrusted)) + 1 : 65536, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == out.size()) {
            if (out.size() > MaxPartBytes) {
                zip_fclose(f);
                fail(QStringLiteral("%1 太大").arg(name));
            }
            // Growth stops one byte above MaxPartBytes. Data that reaches that byte proves the
            // part too large, while one of exactly the limit still passes.
            out.resize(std::min<qsizetype>(2 * out.size(), MaxPartBytes + 1));
        }
        const zip_int64_t n = zip_fread(f, out.data() + used, zip_uint64_t(out.size() - used));
        if (n < 0) {
            zip_fclose(f);
            fail(QStringLiteral("%1 已损坏").arg(name));
        }
        if (n == 0)
            break;
        used += qsizetype(n);
        if (used > MaxPartBytes) {
            // fail throws, so the open part is closed before each call of it.
            zip_fclose(f);
            fail(QStringLiteral("%1 太大").arg(name));
        }
    }
    out.truncate(used);
    // A wrong checksum shows only when the part is closed.
    if (zip_fclose(f) != 0)
        fail(QStringLiteral("%1 已损坏").arg(name));
    return out;
}

QHash<QString, QString> TXlsxReader::relationships(const QString& ofPart, QHash<QString, QString>* types) const
{
    QHash<QString, QString> out;
    // An empty name stands for the package itself, whose relationships lead to the workbook.
    const QString rels = ofPart.isEmpty() ? QStringLiteral("_rels/.rels") : relsOf(ofPart);
    // A part that refers to nothing has no such file, so this is an empty result and not damage.
    if (!hasPart(rels))
        return out;
    QXmlStreamReader x(part(rels));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement() || x.name() != QLatin1String("Relationship"))
            continue;
        const auto a = x.attributes();
        const QString id = a.value(QLatin1String("Id")).toString();
        // An external target, such as a web link, is no part of the zip and must not be resolved
        // as one. It is left out of both maps, which therefore hold the same ids.
        if (a.value(QLatin1String("TargetMode")) == QLatin1String("External"))
            continue;
        out.insert(id, resolve(ofPart, a.value(QLatin1String("Target")).toString()));
        if (types)
            types->insert(id, a.value(QLatin1String("Type")).toString());
    }
    if (x.hasError())
        fail(QStringLiteral("%1 已损坏(%2)").arg(rels, x.errorString()));
    return out;
}

void TXlsxReader::readWorkbook()
{
    QHash<QString, QString> rootTypes;
    const QHash<QString, QString> root = relationships(QString(), &rootTypes);
    QString workbook = QStringLiteral("xl/workbook.xml");
    // Only the end of the type is compared, because the transitional and strict variants of the
    // format use different prefixes. If no relationship fits, the customary path set above
    // remains.
    for (auto it = rootTypes.cbegin(); it != rootTypes.cend(); ++it)
        if (it.value().endsWith(QLatin1String("/officeDocument")))
            workbook = root.value(it.key());
    if (!hasPart(workbook))
        fail(QStringLiteral("不是 Excel 工作簿(缺少 %1)").arg(workbook));

    QHash<QString, QString> types;
    const QHash<QString, QString> rels = relationships(workbook, &types);
    QXmlStreamReader x(part(workbook));
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("workbookPr")) {
            const QStringView v = a.value(QLatin1String("date1904"));
            m_date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet")) {
            QString rid;
            // A sheet also carries a plain sheetId; the link to its part is the "id" with a
            // namespace prefix, whatever that prefix is called.
            for (const QXmlStreamAttribute& at : a)
                if (at.name() == QLatin1String("id") && !at.prefix().isEmpty())
                    rid = at.value().toString();
            const QString target = rels.value(rid);
            // A sheet without its part refuses the whole workbook rather than vanishing from the
            // list unnoticed.
            if (target.isEmpty() || !hasPart(target))
                fail(QStringLiteral("工作表 %1 不存在").arg(a.value(QLatin1String("name")).toString()));
            // Names and parts are added together, so one index serves both lists.
            m_sheetNames << a.value(QLatin1String("name")).toString();
            m_sheetParts << target;
        }
    }
    if (x.hasError())
        fail(QStringLiteral("%1 已损坏(%2)").arg(workbook, x.errorString()));

    // Both parts are optional: a workbook without text may have no shared strings, and without
    // styles numbers stay plain. The hash gives no fixed order, and neither part needs the other.
    for (auto it = types.cbegin(); it != types.cend(); ++it) {
        const QString target = rels.value(it.key());
        if (it.value().endsWith(QLatin1String("/sharedStrings")) && hasPart(target))
            readSharedStrings(target);
        else if (it.value().endsWith(QLatin1String("/styles")) && hasPart(target))
            readStyles(target);
    }
}

void TXlsxReader::readSharedStrings(const QString& name)
{
    TXmlScanner x(part(name));
    // An empty item is added as well, since cells refer to these strings by position.
    while (x.Next() != TXmlScanner::EndDocument && x.Current() != TXmlScanner::Invalid)
        if (x.IsStart("si"))
            m_strings << itemText(x);
    if (x.Current() == TXmlScanner::Invalid)
        fail(QStringLiteral("%1 已损坏(%2)").arg(name, x.ErrorString()));
}

void TXlsxReader::readStyles(const QString& name)
{
    QHash<int, QString> codes;
    QXmlStreamReader x(part(name));
    // Other lists in the part, such as cellStyleXfs, hold <xf> elements too. Only those in cellXfs
    // are counted by a cell's "s" attribute, so taking others in would shift the styles.
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        if (!x.isStartElement())
            continue;
        const auto a = x.attributes();
        if (x.name() == QLatin1String("numFmt"))
            codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (x.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (inCellXfs && x.name() == QLatin1String("xf")) {
            const int id = a.value(QLatin1String("numFmtId")).toInt();
            // The kind is settled at once, which relies on the format codes standing before
            // cellXfs, as the schema orders them.
            m_styleKinds << KindOfFormat(id, codes.value(id));
        }
    }
    if (x.hasError())
        fail(QStringLiteral("%1 已损坏(%2)").arg(name, x.errorString()));
}

QVariant TXlsxReader::numberValue(std::string_view text, int style) const
{
    bool ok = false;
    const double v = toDouble(text, &ok);
    if (!ok)
        fail(QStringLiteral("数值 \"%1\" 无法识别").arg(shown(text)));
    // A style number outside the list is treated as plain, so the value still comes through.
    const NumberKind kind = style >= 0 && style < m_styleKinds.size() ? m_styleKinds[style] : NumberKind::Plain;
    // Serial days up to 9999-12-31; anything else stays a number.
    if (kind == NumberKind::Plain || v < 0 || v > 2958465.0)
        return v;
    // The whole part counts days, the fraction the time: 45292.75 gives 45292 days and 0.75 *
    // 86400 = 64800 seconds, 2024-01-01 18:00. Rounding may reach 86400 seconds, which the
    // division below carries into the next day.
    const double days = std::floor(v);
    const qint64 seconds = std::llround((v - days) * 86400.0);
    if (kind == NumberKind::Time && days == 0)
        return QTime(0, 0).addSecs(static_cast<int>(seconds % 86400));
    // In the 1900 system the days before March 1900 count a 29 February that never was.
    QDate base = m_date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Serial 59 gives 1899-12-31 plus 59 days, 1900-02-28; serial 61 gives 1899-12-30 plus 61
    // days, 1900-03-01.
    if (!m_date1904 && days < 61)
        base = base.addDays(1);
    // One date-time built once: each local one costs a time-zone lookup.
    const QDate day = base.addDays(static_cast<qint64>(days) + seconds / 86400);
    if (seconds == 0 && kind == NumberKind::Date)
        return day;
    return QDateTime(day, QTime::fromMSecsSinceStartOfDay(static_cast<int>(seconds % 86400) * 1000));
}

// Places each cell at its own row and column, so rows[n - 1] is sheet row n even when the text is
// only a slice from the middle. The method is const and writes only through its arguments, which
// lets scanInParts run it on several threads with separate lists. Damage is thrown through fail.
void TXlsxReader::scanRows(const QByteArray& text, int index, QList<QVariantList>& rows, bool* unnumbered) const
{
    TXmlScanner x(text);
    qsizetype width = 0;
    int rowNo = 0;
    auto damaged = [&](const QString& what) {
        fail(QStringLiteral("工作表 %1 已损坏(%2)").arg(m_sheetNames[index], what));
    };
    // A value's text: most are one run without entities, read in place.
    std::string_view raw;
    QByteArray joined;
    // Leaves the text in raw, which points into the scanned text or into joined, so it holds only
    // until the next call. Copying starts when a second piece follows or a piece is not plain, for
    // example one with an entity.
    auto readValue = [&] {
        raw = {};
        bool copied = false;
        while (x.Next() != TXmlScanner::EndDocument && x.Current() != TXmlScanner::Invalid) {
            // Child elements are skipped whole, so the first end met is that of the value itself.
            if (x.Current() == TXmlScanner::EndElement)
                break;
            if (x.Current() == TXmlScanner::StartElement) {
                x.SkipCurrentElement();
                continue;
            }
            std::string_view piece;
            if (!copied && raw.empty() && x.PlainText(&piece)) {
                raw = piece;
                continue;
            }
            if (!copied) {
                joined = QByteArray(raw.data(), qsizetype(raw.size()));
                copied = true;
            }
            QString t;
            x.AppendText(t);
            joined += t.toUtf8();
        }
        if (copied)
            raw = std::string_view(joined.constData(), size_t(joined.size()));
    };
    while (x.Next() != TXmlScanner::EndDocument) {
        if (x.Current() == TXmlScanner::Invalid)
            damaged(x.ErrorString());
        if (x.Current() != TXmlScanner::StartElement)
            continue;
        if (x.Name() == "row") {
            const int r = toInt(x.RawAttribute("r"), -1);
            if (r < 0 && unnumbered)
                *unnumbered = true;
            // A row without a number follows the one before: after row 3 it is row 4. An explicit
            // 0 is kept and refused below.
            rowNo = r >= 0 ? r : rowNo + 1;
            if (rowNo < 1 || rowNo > MaxRows)
                damaged(QStringLiteral("行号 %1").arg(rowNo));
            continue;
        }
        if (x.Name() != "c")
            continue;
        // A cell's own reference decides its row as well as its column; the row element counts
        // only when the reference is missing.
        int col = -1, r = rowNo;
        const std::string_view ref = x.RawAttribute("r");
        if (!ref.empty() && !parseRef(ref, &col, &r))
            damaged(QStringLiteral("单元格 %1").arg(shown(ref, 20)));
        // This happens only for a cell without a reference before any row element; it starts row
        // 1.
        if (r < 1)
            r = rowNo = 1;
        if (rows.size() < r) {
            // Doubling the reserve keeps a sheet read row by row from moving the list at each new
            // row.
            if (rows.capacity() < r)
                rows.reserve(std::max<qsizetype>(r, 2 * rows.capacity()));
            rows.resize(r);
        }
        // The reference stays good until the cell is stored below, because rows is not resized
        // before the next cell.
        QVariantList& row = rows[r - 1];
        // A cell without a reference goes after the last one stored: with B filled the row has
        // size 2, so it lands in C.
        if (col < 0)
            col = static_cast<int>(row.size());
        if (col >= MaxColumns)
            damaged(QStringLiteral("列数"));
        const std::string type(x.RawAttribute("t"));
        // A missing style means style 0, the first entry of cellXfs.
        const int style = toInt(x.RawAttribute("s"), 0);
        const bool inlineText = type == "inlineStr";
        bool hasV = false;
        QVariant cell;
        while (x.Next() != TXmlScanner::EndDocument && x.Current() != TXmlScanner::Invalid) {
            if (x.IsEnd("c"))
                break;
            if (x.Current() != TXmlScanner::StartElement)
                continue;
            if (x.Name() == "v") {
                readValue();
                hasV = true;
            } else if (x.Name() == "is") {
                cell = itemText(x);
            } else {
                // Formulas are skipped; the result stored beside them in <v> is what gets
                // imported.
                x.SkipCurrentElement();
            }
        }
        if (x.Current() == TXmlScanner::Invalid)
            damaged(x.ErrorString());
        if (inlineText) {
            // the text was read from <is>
        } else if (!hasV) {
            // A cell without <v> may carry only formatting and counts as empty.
            cell = QVariant();
        } else if (type == "s") {
            const int i = toInt(raw, -1);
            if (i < 0 || i >= m_strings.size())
                damaged(QStringLiteral("共享字符串 %1").arg(shown(raw, 20)));
            cell = m_strings[i];
        } else if (type == "b") {
            const int b = toInt(raw, -1);
            // toInt gives -1 for the word, so "true" is compared separately; other contents count
            // as false.
            cell = b == 1 || raw == "true";
        } else if (type == "str" || type == "e") {
            // Error cells such as "#N/A" arrive as their text.
            cell = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
        } else if (type == "d") {
            const QString text = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
            const QDateTime dt = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            cell = dt.isValid() ? QVariant(dt) : QVariant(text);
        } else {
            cell = numberValue(raw, style);
        }
        if (row.size() <= col) {
            // A new row is as wide as the widest so far: one allocation, not one per doubling.
            if (row.capacity() <= col)
                row.reserve(std::max({qsizetype(col) + 1, 2 * row.capacity(), width}));
            // Skipped columns are filled with Null: a lone cell in D makes a row of four. A column
            // given twice keeps the later value.
            row.resize(col + 1);
            width = std::max(width, row.size());
        }
        row[col] = std::move(cell);
    }
}

TSheetTable TXlsxReader::ReadSheet(int index)
{
    if (index < 0 || index >= m_sheetParts.size())
        return {};
    const QByteArray text = part(m_sheetParts[index]);
    QList<QVariantList> rows;
    if (!scanInParts(text, index, rows)) {
        // scanInParts may have put some rows in before it gave up, and the full reading must start
        // from none.
        rows.clear();
        scanRows(text, index, rows, nullptr);
    }
    return MakeTable(std::move(rows));
}

bool TXlsxReader::scanInParts(const QByteArray& text, int index, QList<QVariantList>& rows) const
{
    // Below this a thread costs more than it saves.
    constexpr qsizetype kLeast = 2 * 1024 * 1024;
    constexpr int kMostParts = 4;
    // With one processor, or an unknown number of them, fewer than two parts remain and the sheet
    // is read in one go.
    const int parts = std::min(QThread::idealThreadCount(), kMostParts);
    if (parts < 2 || text.size() < kLeast)
        return false;
    // Only the common shape is split: one run of <row> elements in
    // <sheetData>, no comment or CDATA that could hide a tag, and around it
    // well-formed text without rows or cells. Anything else, and any part
    // that does not read, goes to the reading from the start, which also
    // gives a damaged file's message.
    const std::string_view all(text.constData(), size_t(text.size()));
    if (all.find("<!--") != all.npos || all.find("<![CDATA[") != all.npos)
        return false;
    const size_t open = all.find("<sheetData");
    const size_t begin = open == all.npos ? all.npos : all.find('>', open);
    const size_t end = all.rfind("</sheetData>");
    // The slash marks an empty <sheetData/>, which has no rows to share out.
    if (begin == all.npos || end == all.npos || all[begin - 1] == '/' || end <= begin)
        return false;
    // Joins everything up to the opening tag with everything from the closing one, giving a
    // document with an empty sheetData. The threads see only the rows, so faults around them must
    // be found here.
    TXmlScanner outside(text.left(qsizetype(begin + 1)) + text.mid(qsizetype(end)));
    while (outside.Next() == TXmlScanner::StartElement || outside.Current() == TXmlScanner::EndElement ||
           outside.Current() == TXmlScanner::Characters)
        if (outside.IsStart("row") || outside.IsStart("c"))
            return false;
    if (outside.Current() != TXmlScanner::EndDocument)
        return false;
    // Cut before a <row> near each share of the text.
    auto rowAt = [&](size_t from) {
        for (size_t p = all.find("<row", from); p < end; p = all.find("<row", p + 4)) {
            // The name has to end here, since "<rowBreaks" begins with the same letters. A failed
            // search gives npos, which is beyond end and stops the loop.
            const char next = all[p + 4];
            if (next == ' ' || next == '>' || next == '/' || next == '\t' || next == '\n' || next == '\r')
                return p;
        }
        return end;
    };
    std::vector<size_t> cuts{begin + 1};
    for (int k = 1; k < parts; ++k) {
        // With rows from 1000 to 9001000 and four parts, the searches start at 2251000, 4501000
        // and 6751000, and each cut moves forward to the next row.
        const size_t at = rowAt(begin + 1 + (end - begin - 1) * size_t(k) / size_t(parts));
        // One huge row can span several shares, and their searches then find the same place; it is
        // cut once and fewer parts result.
        if (at > cuts.back() && at < end)
            cuts.push_back(at);
    }
    cuts.push_back(end);
    const size_t n = cuts.size() - 1;
    std::vector<QList<QVariantList>> read(n);
    // char and not bool: std::vector<bool> packs its flags into shared bytes, and threads writing
    // neighbouring flags would disturb each other.
    std::vector<char> ok(n, 0);
    {
        std::vector<std::thread> workers;
        for (size_t i = 0; i < n; ++i)
            workers.emplace_back([&, i] {
                // An exception leaving a thread would end the program, so each one becomes a part
                // that did not read.
                try {
                    bool unnumbered = false;
                    // The slice is not copied; it points into text, which outlives the threads
                    // because they are joined below.
                    scanRows(QByteArray::fromRawData(text.constData() + cuts[i], qsizetype(cuts[i + 1] - cuts[i])),
                             index, read[i], &unnumbered);
                    // A row without its number counts on from the one before, which a later part does not know.
                    ok[i] = i == 0 || !unnumbered;
                } catch (...) {
                    ok[i] = 0;
                }
            });
        for (std::thread& w : workers)
            w.join();
    }
    if (std::find(ok.begin(), ok.end(), 0) != ok.end())
        return false;
    rows = std::move(read[0]);
    for (size_t i = 1; i < n; ++i)
        for (qsizetype r = 0; r < read[i].size(); ++r) {
            QVariantList& row = read[i][r];
            // Later parts begin with padding: one whose first row is 5001 has 5000 empty rows
            // before it, which must not hide those of earlier parts.
            if (row.isEmpty())
                continue;
            // A row given in two parts: its cells would be placed apart.
            if (r < rows.size() && !rows[r].isEmpty())
                return false;
            if (rows.size() <= r)
                rows.resize(r + 1);
            rows[r] = std::move(row);
        }
    return true;
}
