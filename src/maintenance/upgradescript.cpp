#include "maintenance/upgradescript.h"

#include <QDir>

namespace {
bool startsWithWord(const QString& statement, QLatin1String word)
{
    const QString s = statement.trimmed();
    if (!s.startsWith(word, Qt::CaseInsensitive))
        return false;
    return s.size() == word.size() || s.at(word.size()).isSpace();
}
}  // namespace

QString TUpgradeScript::ReplaceFolder(const QString& statement, const QString& folder)
{
    QString f = QDir::toNativeSeparators(QDir::cleanPath(folder));
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    f.replace(QLatin1Char('\''), QStringLiteral("''"));
    QString out = statement;
    out.replace(kFolderMark, f, Qt::CaseInsensitive);
    return out;
}

TUpgradeScript::Line TUpgradeScript::Classify(const QString& line, const QString& folder)
{
    if (line.trimmed().isEmpty())
        return {Kind::Blank, {}};
    if (line.startsWith(kQuestionMark))
        return {Kind::Question, line.mid(kQuestionMark.size())};
    return {Kind::Statement, ReplaceFolder(line, folder)};
}

bool TUpgradeScript::IsAttachment(const QString& statement)
{
    return startsWithWord(statement, QLatin1String("attach"));
}

bool TUpgradeScript::IsDetachment(const QString& statement)
{
    return startsWithWord(statement, QLatin1String("detach"));
}

QList<TUpgradeScript::Line> TUpgradeScript::Parse(const QByteArray& bytes, const QString& folder)
{
    QList<Line> out;
    if (bytes.isEmpty())
        return out;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end closes the last line; it does not open another.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        out << Classify(l, folder);
    }
    return out;
}
