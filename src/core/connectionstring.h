#pragma once
#include <QList>
#include <QPair>
#include <QString>

// "Key=Value;Key=Value" connection strings. Keys compare without case and
// are trimmed. A value holding ';', '=', quotes or outer spaces is written in
// double quotes (inner quotes doubled), so any password survives.
class ConnectionString {
public:
    ConnectionString() = default;
    explicit ConnectionString(const QString& text);

    QString value(const QString& key) const;
    bool contains(const QString& key) const;
    void set(const QString& key, const QString& value);
    QString toString() const;

    static QString quoteValue(const QString& value);

    static inline const QString LocalProvider = QStringLiteral("SQLite");
    static inline const QString ServerProvider = QStringLiteral("PostgreSQL");

private:
    QList<QPair<QString, QString>> m_items;
};
