#pragma once
#include "data/workbookreader.h"

// Excel 97-2003 workbooks (.xls) through FreeXL. The whole file is parsed
// when it is opened, after a strict check of its structure (BiffCheck); a
// damaged, password-protected or older workbook is refused.
class TXlsReader : public TWorkbookReader {
public:
    explicit TXlsReader(const QString& path);
    ~TXlsReader() override;
    TXlsReader(const TXlsReader&) = delete;
    TXlsReader& operator=(const TXlsReader&) = delete;

    QStringList SheetNames() const override { return m_sheets; }
    TSheetTable ReadSheet(int index) override;

    // The reason FreeXL gives for a failure code, in words for the user.
    static QString Reason(int code);

private:
    [[noreturn]] void fail(int code) const;
    void checkBeforeReading(const QByteArray& bytes) const;
    QString m_path;
    const void* m_handle = nullptr;
    QStringList m_sheets;
};
