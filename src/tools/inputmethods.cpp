/*
 * Finds the input methods set up on the desktop by trying the fcitx 5 profile, the fcitx profile
 * and the IBus settings in turn. Available fetches each source's text and hands it to the matching
 * reader, which collects the names through addUnique in their order and without repeats. A later
 * source is tried only when the earlier ones gave no name.
 */
#include "tools/inputmethods.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace InputMethods {

namespace {
// A missing or unreadable file gives an empty text, in which the readers find no names, so
// Available moves on.
QString readConfig(const QString& relative)
{
    QFile f(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(relative));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A name is one line of text; anything else in a settings file is no name.
void addUnique(QStringList& list, const QString& text)
{
    const QString name = text.trimmed();
    if (!name.isEmpty() && !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r')) &&
        !list.contains(name))
        list << name;
}
}  // namespace

QStringList FromFcitx5Profile(const QString& text)
{
    // [Groups/0/Items/0] sections, each with Name=<input method>.
    QStringList out;
    bool inItem = false;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        // Each section header sets the state anew: [Groups/0/Items/1] turns it on and [Groups/0]
        // turns it off, so a group's own Name= is not taken for an input method.
        if (line.startsWith(QLatin1Char('[')))
            inItem = line.contains(QStringLiteral("/Items/"));
        else if (inItem && line.startsWith(QStringLiteral("Name=")))
            addUnique(out, line.mid(5).trimmed());
    }
    return out;
}

QStringList FromFcitxProfile(const QString& text)
{
    // EnabledIMList=fcitx-keyboard-us:True,pinyin:True,shuangpin:False
    QStringList out;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (!line.startsWith(QStringLiteral("EnabledIMList=")))
            continue;
        // 14 is the length of "EnabledIMList=".
        for (const QString& entry : line.mid(14).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // Splitting at the last colon lets a name hold colons itself. "pinyin:True" has it at
            // 6 and gives "pinyin"; "shuangpin:False", an entry without a colon and one with
            // nothing before it are passed over.
            const int colon = entry.lastIndexOf(QLatin1Char(':'));
            if (colon > 0 && entry.mid(colon + 1).compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
                addUnique(out, entry.left(colon).trimmed());
        }
    }
    return out;
}

QStringList FromGsettingsList(const QString& text)
{
    // ['libpinyin', 'xkb:us::eng'], or @as [] when empty.
    QStringList out;
    // Each match takes both of its quotes, so the ", " between two entries is not read as a name.
    // "@as []" has no quotes and gives an empty list.
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'"));
    for (auto it = quoted.globalMatch(text); it.hasNext();)
        addUnique(out, it.next().captured(1));
    return out;
}

QStringList Available()
{
    QStringList out = FromFcitx5Profile(readConfig(QStringLiteral("fcitx5/profile")));
    if (out.isEmpty())
        out = FromFcitxProfile(readConfig(QStringLiteral("fcitx/profile")));
    if (out.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("ibus")).isEmpty()) {
        const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
        if (!gsettings.isEmpty()) {
            QProcess p;
            p.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.freedesktop.ibus.general"),
                                QStringLiteral("preload-engines")});
            // Blocks the caller for up to two seconds. A failed start, a timeout or a non-zero
            // exit code leaves the list empty, and kill ends a process still running.
            if (p.waitForFinished(2000) && p.exitCode() == 0)
                out = FromGsettingsList(QString::fromUtf8(p.readAllStandardOutput()));
            else
                p.kill();
        }
    }
    return out;
}

}  // namespace InputMethods
