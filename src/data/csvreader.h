#pragma once
#include <QByteArray>

#include "data/workbookreader.h"

// Comma-separated values as one sheet named after the file. The text is
// UTF-8 (with or without a byte-order mark), UTF-16 with its mark, or else
// GBK; quoted values may hold separators, quotes and line breaks.
class TCsvReader : public TWorkbookReader {
public:
    static std::unique_ptr<TCsvReader> FromFile(const QString& path, QChar separator = QLatin1Char(','));
    static std::unique_ptr<TCsvReader> FromBytes(const QByteArray& bytes, const QString& sheetName,
                                                 QChar separator = QLatin1Char(','));

    QStringList SheetNames() const override { return {m_name}; }
    TSheetTable ReadSheet(int index) override;

    // The text of the bytes by the rule above; throws when GBK is unknown here.
    static QString Decode(const QByteArray& bytes);
    // The rows of the text, each a list of values.
    static QList<QVariantList> Split(const QString& text, QChar separator);

private:
    TCsvReader(QString text, QString name, QChar separator)
        : m_text(std::move(text)), m_name(std::move(name)), m_separator(separator)
    {
    }
    QString m_text;
    QString m_name;
    QChar m_separator;
};
