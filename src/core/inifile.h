#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// INI file with Windows semantics: section and key names compare without case,
// values are kept byte-exact (no trimming, no quote stripping, no escaping).
// Lines that are neither sections nor keys are kept as they were.
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(const QString& path);

    // Reads the file; a missing or unreadable file gives an empty INI (returns false).
    bool load(const QString& path);
    void parse(const QByteArray& bytes);
    QString path() const { return m_path; }

    bool sectionExists(const QString& section) const;
    bool keyExists(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    QByteArray readRaw(const QString& section, const QString& key, bool* found = nullptr) const;
    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    // Strict decimal integer; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int def) const;
    // "1"/"0" and "true"/"false" (any case); anything else gives the default.
    bool readBool(const QString& section, const QString& key, bool def) const;

    // A value may not contain a line break: it could not be read back.
    bool writeRaw(const QString& section, const QString& key, const QByteArray& value);
    bool writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void deleteKey(const QString& section, const QString& key);
    void eraseSection(const QString& section);

    QByteArray toBytes() const;
    // Atomic write; ownerOnly makes the file readable by its owner only.
    bool save(const QString& path, bool ownerOnly, QString* error = nullptr) const;
    bool save(bool ownerOnly, QString* error = nullptr) const { return save(m_path, ownerOnly, error); }

private:
    struct Line {
        bool isKey = false;
        QByteArray key;    // as written
        QByteArray value;  // raw bytes after the first '='
        QByteArray raw;    // the whole line for non-key lines
    };
    struct Section {
        QByteArray name;  // empty for lines before the first section
        bool hasHeader = false;
        QList<Line> lines;
    };
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    const Line* findKey(const QString& section, const QString& key) const;

    QString m_path;
    QList<Section> m_sections;
};
