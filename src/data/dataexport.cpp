#include "data/dataexport.h"

#include <QFile>
#include <QSaveFile>

#include "core/dataset.h"
#include "core/errors.h"

QString TDataExport::CsvValue(const QString& value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')) &&
        !value.contains(QLatin1Char('\r')))
        return value;
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

QString TDataExport::TextValue(const QString& value)
{
    QString v = value;
    for (QChar& c : v)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return v;
}

int TDataExport::Write(const QString& path, Format format, TDataSet* ds, const QList<TField*>& fields,
                       const QStringList& labels, const TExportProgress& progress)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw AgencyError(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
    const int rows = ds ? ds->RecordCount() : 0;
    QString chunk;
    auto flush = [&](bool force) {
        if (force || chunk.size() > (1 << 20)) {
            f.write(chunk.toUtf8());
            chunk.clear();
        }
    };
    auto tell = [&](int done) {
        if (progress && !progress(done, rows)) {
            f.cancelWriting();
            throw SilentAbort();
        }
    };
    const QString crlf = QStringLiteral("\r\n");
    // Spreadsheet programs read the text formats as UTF-8 only with the mark.
    if (format == Text || format == Excel)
        f.write("\xEF\xBB\xBF");
    if (format == Html) {
        auto cell = [](const QString& s) {
            return QStringLiteral("<td nowrap>") + s.toHtmlEscaped() + QStringLiteral("&nbsp;</td>\r\n");
        };
        chunk += QStringLiteral(
            "<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title></title>\r\n</head>\r\n<body>\r\n"
            "<table>\r\n<tr>\r\n");
        for (const QString& l : labels)
            chunk += cell(l);
        chunk += QStringLiteral("</tr>\r\n");
        for (int r = 0; r < rows; ++r) {
            if (r % ProgressStep == 0)
                tell(r);
            chunk += QStringLiteral("<tr>\r\n");
            for (TField* fld : fields)
                chunk += cell(fld->DisplayTextAt(r));
            chunk += QStringLiteral("</tr>\r\n");
            flush(false);
        }
        chunk += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
    } else {
        const bool csv = format == Csv;
        const QChar sep = csv ? QLatin1Char(',') : QLatin1Char('\t');
        auto value = [csv](const QString& s) { return csv ? CsvValue(s) : TextValue(s); };
        for (const QString& l : labels)
            chunk += value(l) + sep;
        chunk += crlf;
        for (int r = 0; r < rows; ++r) {
            if (r % ProgressStep == 0)
                tell(r);
            for (TField* fld : fields)
                chunk += value(fld->DisplayTextAt(r)) + sep;
            chunk += crlf;
            flush(false);
        }
    }
    flush(true);
    tell(rows);
    if (!f.commit())
        throw AgencyError(QStringLiteral("无法写入文件 %1: %2").arg(path, f.errorString()));
    return rows;
}
