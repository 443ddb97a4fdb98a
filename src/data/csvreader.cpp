/*
 * Turns the bytes of a CSV file into one table. The factories decode the bytes before the reader
 * exists, so an unreadable encoding throws there. Splitting waits for ReadSheet, which parses the
 * kept text anew on each call, checks the size limits and passes the rows to MakeTable.
 */
#include "data/csvreader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/errors.h"

std::unique_ptr<TCsvReader> TCsvReader::FromFile(const QString& path, QChar separator)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw AgencyError(QStringLiteral("无法读取 %1: %2.").arg(path, f.errorString()));
    return FromBytes(f.readAll(), QFileInfo(path).completeBaseName(), separator);
}

std::unique_ptr<TCsvReader> TCsvReader::FromBytes(const QByteArray& bytes, const QString& sheetName, QChar separator)
{
    return std::unique_ptr<TCsvReader>(new TCsvReader(Decode(bytes), sheetName, separator));
}

QString TCsvReader::Decode(const QByteArray& bytes)
{
    // A byte-order mark settles the encoding. Without one UTF-8 is tried first, because GBK text
    // seldom happens to be valid UTF-8, while the reverse test would tell little.
    if (const auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder d(*bom);
        return d(bytes);
    }
    // Stateless makes a character cut off at the end an error, instead of holding it back for a
    // further call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // GB18030 reads every GBK text the same and more besides.
    QStringDecoder gbk("GB18030");
    if (!gbk.isValid())
        throw AgencyError(QStringLiteral("无法读取 CSV 文件: 文件不是 UTF-8 编码,而本机不支持 GBK 编码."));
    return gbk(bytes);
}

// Walks the text once, with quoted set between quotes. The line a,"x,""y""" gives the two values a
// and x,"y".
QList<QVariantList> TCsvReader::Split(const QString& text, QChar sep)
{
    QList<QVariantList> rows;
    QVariantList row;
    QString value;
    bool quoted = false, any = false;
    auto endValue = [&] {
        row << (value.isEmpty() ? QVariant() : QVariant(value));
        value.clear();
        any = true;
    };
    auto endRow = [&] {
        // After a separator one more value is due, even an empty one: "a," has two values. A blank
        // line has none and becomes an empty row.
        if (any || !value.isEmpty())
            endValue();
        rows << row;
        row.clear();
        any = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    value += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                value += c;
            }
        } else if (c == QLatin1Char('"') && value.isEmpty()) {
            // Only a quote at the start of a value opens quoting; in 5"2 it is kept as a plain
            // character.
            quoted = true;
        } else if (c == sep) {
            endValue();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            value += c;
        }
    }
    // Stores a last line that has no line break; after a closing break nothing is pending, so no
    // extra row appears.
    if (any || !value.isEmpty())
        endRow();
    return rows;
}

TSheetTable TCsvReader::ReadSheet(int index)
{
    if (index != 0)
        return {};
    QList<QVariantList> rows = Split(m_text, m_separator);
    if (rows.size() > MaxRows + 1)
        throw AgencyError(QStringLiteral("无法读取 %1: 超过 %2 行.").arg(m_name).arg(MaxRows));
    for (const QVariantList& r : rows)
        if (r.size() > MaxColumns)
            throw AgencyError(QStringLiteral("无法读取 %1: 超过 %2 列.").arg(m_name).arg(MaxColumns));
    return MakeTable(std::move(rows));
}
