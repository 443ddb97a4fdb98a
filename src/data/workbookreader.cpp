/*
 * Picks the reader for a file and gives the sheets it reads their final shape. Open checks the
 * file and decides by extension, and for .xls also by the first bytes. The Excel readers collect
 * raw rows and pass them to MakeTable, which finds the header, drops empty columns and names the
 * rest. Consumers then read cells through TSheetTable::Value, which allows for short rows.
 */
#include "data/workbookreader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include "core/errors.h"
#include "core/utils.h"
#include "data/csvreader.h"
#include "data/xlsreader.h"
#include "data/xlsxreader.h"

QVariant TSheetTable::Value(int row, int column) const
{
    // The column is checked against this row's own length, because MakeTable cuts empty cells off
    // the end of a row.
    if (row < 0 || row >= RowCount() || column < 0)
        return {};
    const QVariantList& r = Rows[row];
    return column < r.size() ? r[column] : QVariant();
}

TWorkbookReader::~TWorkbookReader() = default;

QString TWorkbookReader::FileFilter()
{
    return QStringLiteral("Excel文件(*.xls *.xlsx);;CSV文件(*.csv);;所有文件(*)");
}

QString TWorkbookReader::ColumnLetters(int column)
{
    QString s;
    // Letters have no zero digit, hence the c - 1 in both places. Column 27 starts as c = 28: 27 %
    // 26 = 1 gives "B", then c = 1 gives "A", so the result is "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

bool TWorkbookReader::IsEmptyValue(const QVariant& v)
{
    return VarIsNull(v) || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

namespace {
QString headerText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        // Fifteen significant digits keep a numeric heading such as 2024 as "2024" and hide binary
        // rounding noise.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return FormatDate(v.toDate());
    case QMetaType::QDateTime:
        return FormatDateTime(v.toDateTime());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default:
        return v.toString().trimmed();
    }
}
}  // namespace

TSheetTable TWorkbookReader::MakeTable(QList<QVariantList> rows)
{
    auto emptyRow = [](const QVariantList& r) { return std::all_of(r.begin(), r.end(), IsEmptyValue); };
    while (!rows.isEmpty() && emptyRow(rows.last()))
        rows.removeLast();
    qsizetype first = 0;
    while (first < rows.size() && emptyRow(rows[first]))
        ++first;
    rows.remove(0, first);
    TSheetTable t;
    if (rows.isEmpty())
        return t;

    // Data rows may reach further right than the header, so the widest row sets the number of
    // columns looked at.
    qsizetype width = 0;
    for (const QVariantList& r : rows)
        width = std::max(width, r.size());
    const QVariantList& header = rows.first();
    QList<int> kept;
    for (int c = 0; c < width; ++c) {
        QString name = c < header.size() ? headerText(header[c]) : QString();
        bool hasValue = false;
        for (qsizetype r = 1; r < rows.size() && !hasValue; ++r)
            hasValue = c < rows[r].size() && !IsEmptyValue(rows[r][c]);
        if (name.isEmpty() && !hasValue)
            continue;
        if (name.isEmpty())
            name = ColumnLetters(c);
        else if (t.Columns.contains(name))
            name += QStringLiteral(" (%1)").arg(ColumnLetters(c));
        // Headings "Tel", empty, "Tel" with values under the second become "Tel", "B", "Tel (C)".
        t.Columns << name;
        kept << c;
    }
    // Every column kept: the rows move over as they are.
    const bool whole = kept.size() == width;
    t.Rows.reserve(rows.size() - 1);
    for (qsizetype r = 1; r < rows.size(); ++r) {
        QVariantList& src = rows[r];
        QVariantList out;
        if (whole) {
            out = std::move(src);
        } else {
            out.reserve(kept.size());
            for (int c : kept)
                out << (c < src.size() ? src[c] : QVariant());
        }
        while (!out.isEmpty() && IsEmptyValue(out.last()))
            out.removeLast();
        // An empty row between records stays as an empty record; only those at the two ends were
        // removed.
        t.Rows << out;
    }
    return t;
}

std::unique_ptr<TWorkbookReader> TWorkbookReader::Open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        throw AgencyError(QStringLiteral("源文件%1不存在,请检查.").arg(path));
    if (info.size() == 0)
        throw AgencyError(QStringLiteral("无法读取 %1: 文件是空的(0 字节),不是工作簿.").arg(path));
    const QString ext = info.suffix().toLower();
    if (ext == QLatin1String("xls")) {
        // The data export writes its Excel format as tab-separated text
        // under this name; such a file is read back as what it is.
        QFile f(path);
        // peek leaves the position at the start, so readAll still returns the whole file. If the
        // file does not open, TXlsReader below reports it.
        if (f.open(QIODevice::ReadOnly) && f.peek(3) == QByteArray("\xEF\xBB\xBF", 3))
            return TCsvReader::FromBytes(f.readAll(), info.completeBaseName(), QLatin1Char('\t'));
        return std::make_unique<TXlsReader>(path);
    }
    if (ext == QLatin1String("xlsx"))
        return TXlsxReader::FromFile(path);
    if (ext == QLatin1String("csv"))
        return TCsvReader::FromFile(path);
    throw AgencyError(QStringLiteral("无法读取 %1: 只能导入 Excel 工作簿(.xls, .xlsx)或 CSV 文件(.csv).").arg(path));
}
