#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <string_view>

#include "data/workbookreader.h"

struct zip;

// Excel 2007 and later workbooks (.xlsx): a zip archive (libzip) of XML
// parts (QXmlStreamReader for the small ones, TXmlScanner for the sheets
// and the shared strings). Shared and inline strings, numbers, dates by
// their number format (both date systems), booleans, formula results,
// errors as their text, empty cells; each sheet is read when asked for.
class TXlsxReader : public TWorkbookReader {
public:
    // name is the file the bytes came from, for the messages.
    static std::unique_ptr<TXlsxReader> FromBytes(const QByteArray& bytes, const QString& name);
    static std::unique_ptr<TXlsxReader> FromFile(const QString& path);
    ~TXlsxReader() override;
    TXlsxReader(const TXlsxReader&) = delete;
    TXlsxReader& operator=(const TXlsxReader&) = delete;

    QStringList SheetNames() const override { return m_sheetNames; }
    TSheetTable ReadSheet(int index) override;

    // Whether a number format shows a date, a time of day, or neither.
    enum class NumberKind { Plain, Date, Time };
    static NumberKind KindOfFormat(int numFmtId, const QString& formatCode);

    // The longest part that is unpacked; a larger one marks a damaged file.
    static constexpr qint64 MaxPartBytes = qint64(512) << 20;

private:
    TXlsxReader(const QByteArray& bytes, const QString& name);
    [[noreturn]] void fail(const QString& reason) const;
    bool hasPart(const QString& part) const;
    QByteArray part(const QString& part) const;
    QHash<QString, QString> relationships(const QString& ofPart, QHash<QString, QString>* types = nullptr) const;
    void readWorkbook();
    void readSharedStrings(const QString& part);
    void readStyles(const QString& part);
    QVariant numberValue(std::string_view text, int style) const;
    // The rows of a sheet's text, at the places their numbers give (row 1
    // first); unnumbered tells whether a row came without its number.
    void scanRows(const QByteArray& text, int index, QList<QVariantList>& rows, bool* unnumbered) const;
    // The same, a large sheet read in parts at once; false when the sheet
    // does not split cleanly.
    bool scanInParts(const QByteArray& text, int index, QList<QVariantList>& rows) const;

    QByteArray m_bytes;
    QString m_name;
    zip* m_zip = nullptr;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QStringList m_strings;
    QList<NumberKind> m_styleKinds;
    bool m_date1904 = false;
};
