/*
 * Parses an INI file into an ordered list of sections and lines, answers typed reads from it and
 * writes it back. Each line is held either as a key with its raw value or as untouched text, so
 * comments and blank lines survive a load, edit and save. The typed readers go through readRaw and
 * the typed writers through writeRaw, which changes memory only; nothing reaches the disk until
 * save is called.
 */
#include "core/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool sameName(const QByteArray& a, const QByteArray& b)
{
    // QByteArray folds case for ASCII letters only, so other characters in a name must match byte
    // for byte.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
QByteArray trimmed(const QByteArray& s)
{
    return s.trimmed();
}
}  // namespace

IniFile::IniFile(const QString& path)
{
    load(path);
}

bool IniFile::load(const QString& path)
{
    // The path is kept even when opening fails, so the save overload without a path can create the
    // file there.
    m_path = path;
    m_sections.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    parse(f.readAll());
    return true;
}

void IniFile::parse(const QByteArray& bytes)
{
    m_sections.clear();
    // A section without a header always comes first and takes the lines ahead of the first
    // "[...]"; it also means last() below has something to return.
    m_sections.append(Section{});
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // "a=1\n" splits into "a=1" and an empty tail. Keeping the tail would add a blank line on
        // every load and save.
        if (i == lines.size() - 1 && line.isEmpty())
            break;  // text after the last newline
        // Carriage returns are dropped here and toBytes ends lines with a bare newline, so a CR LF
        // file is saved with LF.
        while (line.endsWith('\r'))
            line.chop(1);
        const QByteArray t = trimmed(line);
        if (t.startsWith('[') && t.indexOf(']') > 0) {
            Section s;
            s.name = trimmed(t.mid(1, t.indexOf(']') - 1));
            s.hasHeader = true;
            m_sections.append(s);
            continue;
        }
        Line l;
        const int eq = line.indexOf('=');
        // The first '=' splits the line: "a =b=c" gives key "a" and value "b=c". A line with only
        // blanks before '=' is kept as raw text.
        if (eq > 0 && !trimmed(line.left(eq)).isEmpty()) {
            l.isKey = true;
            l.key = trimmed(line.left(eq));
            l.value = line.mid(eq + 1);
        } else {
            l.raw = line;
        }
        m_sections.last().lines.append(l);
    }
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    const QByteArray n = name.toUtf8();
    // The first match wins, so when a section name is repeated, key reads and writes see only its
    // first block. The pointer returned is good only until m_sections changes.
    for (auto& s : m_sections)
        if (s.hasHeader && sameName(s.name, n))
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    // The other overload only searches, so casting const away here alters no entry.
    return const_cast<IniFile*>(this)->findSection(name);
}

const IniFile::Line* IniFile::findKey(const QString& section, const QString& key) const
{
    const Section* s = findSection(section);
    if (!s)
        return nullptr;
    const QByteArray k = key.toUtf8();
    for (const auto& l : s->lines)
        if (l.isKey && sameName(l.key, k))
            return &l;
    return nullptr;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) != nullptr;
}

bool IniFile::keyExists(const QString& section, const QString& key) const
{
    return findKey(section, key) != nullptr;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto& s : m_sections)
        if (s.hasHeader)
            out << QString::fromUtf8(s.name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    if (const Section* s = findSection(section))
        for (const auto& l : s->lines)
            if (l.isKey)
                out << QString::fromUtf8(l.key);
    return out;
}

QByteArray IniFile::readRaw(const QString& section, const QString& key, bool* found) const
{
    const Line* l = findKey(section, key);
    if (found)
        *found = l != nullptr;
    return l ? l->value : QByteArray();
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    bool found = false;
    const QByteArray v = readRaw(section, key, &found);
    // A key that is present but empty gives an empty string, not the default.
    return found ? QString::fromUtf8(v) : def;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    bool found = false;
    // Values keep their blanks, so " 80" has to be trimmed before conversion. Text such as "0x10"
    // or "80px" fails in base 10 and gives the default.
    const QByteArray v = readRaw(section, key, &found).trimmed();
    if (!found)
        return def;
    bool ok = false;
    const int n = v.toInt(&ok, 10);
    return ok ? n : def;
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    bool found = false;
    const QByteArray v = readRaw(section, key, &found).trimmed().toLower();
    if (!found)
        return def;
    if (v == "true")
        return true;
    if (v == "false")
        return false;
    bool ok = false;
    const int n = v.toInt(&ok, 10);
    // Any nonzero integer counts as true, so "2" reads as true, while "yes" gives the default.
    return ok ? n != 0 : def;
}

bool IniFile::writeRaw(const QString& section, const QString& key, const QByteArray& value)
{
    // Checked before anything is touched, so a refused write creates no section. A '=' in the key
    // would move the split point when the file is read back.
    if (value.contains('\n') || value.contains('\r') || key.isEmpty() || key.contains(QLatin1Char('=')))
        return false;
    Section* s = findSection(section);
    if (!s) {
        Section ns;
        ns.name = section.toUtf8();
        ns.hasHeader = true;
        m_sections.append(ns);
        // append may move the list's storage, so the pointer is taken from the list afterwards.
        s = &m_sections.last();
    }
    const QByteArray k = key.toUtf8();
    for (auto& l : s->lines) {
        if (l.isKey && sameName(l.key, k)) {
            // Only the value is replaced; the key keeps the spelling and position it had in the
            // file.
            l.value = value;
            return true;
        }
    }
    Line l;
    l.isKey = true;
    l.key = k;
    l.value = value;
    // Keep new keys ahead of trailing blank lines of the section.
    int pos = s->lines.size();
    // With the lines "a=1", "", "" pos goes from 3 to 1, so the new key lands right after "a=1". A
    // comment line stops the walk.
    while (pos > 0 && !s->lines[pos - 1].isKey && s->lines[pos - 1].raw.trimmed().isEmpty())
        --pos;
    s->lines.insert(pos, l);
    return true;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    return writeRaw(section, key, value.toUtf8());
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeRaw(section, key, QByteArray::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeRaw(section, key, value ? "1" : "0");
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    Section* s = findSection(section);
    if (!s)
        return;
    const QByteArray k = key.toUtf8();
    // Removes every repeat of the key in the section; dropping just the first would let the next
    // one show through.
    s->lines.removeIf([&](const Line& l) { return l.isKey && sameName(l.key, k); });
}

void IniFile::eraseSection(const QString& section)
{
    const QByteArray n = section.toUtf8();
    // Unlike the lookups, this takes out all blocks with the name. Lines ahead of the first header
    // cannot be erased this way.
    m_sections.removeIf([&](const Section& s) { return s.hasHeader && sameName(s.name, n); });
}

QByteArray IniFile::toBytes() const
{
    QByteArray out;
    for (const auto& s : m_sections) {
        if (s.hasHeader)
            out += '[' + s.name + "]\n";
        for (const auto& l : s.lines)
            out += (l.isKey ? l.key + '=' + l.value : l.raw) + '\n';
    }
    return out;
}

bool IniFile::save(const QString& path, bool ownerOnly, QString* error) const
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
    // the old file in place.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // Set before the content is written, so that the restriction does not come only after the
    // data.
    if (ownerOnly)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(toBytes());
    // A failed write makes commit fail as well, so this one check covers both.
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
