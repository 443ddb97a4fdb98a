#pragma once
#include <QList>
#include <QString>

// An upgrade script: a text file of lines, each skipped when blank, a
// question to the user when it starts with "showmessage" (exactly so, at the
// very start), else one statement. Every "%dir" of a statement, in any
// letter case, stands for the folder of the older database files.
class TUpgradeScript {
public:
    enum class Kind { Blank, Question, Statement };
    struct Line {
        Kind kind = Kind::Blank;
        QString text;  // the question, or the statement with the folder put in
    };

    static Line Classify(const QString& line, const QString& folder);
    // The folder stands inside a literal of the statement, so its quotes are
    // doubled; it is written with native separators and no trailing one.
    static QString ReplaceFolder(const QString& statement, const QString& folder);
    // Statements that SQLite refuses inside a transaction: they run around it.
    static bool IsAttachment(const QString& statement);
    static bool IsDetachment(const QString& statement);

    // The lines of a file's bytes (UTF-8, an optional byte-order mark, LF or
    // CR LF line ends); an empty file has no line, a single blank line has one.
    static QList<Line> Parse(const QByteArray& bytes, const QString& folder);

    static inline const QString kQuestionMark = QStringLiteral("showmessage");
    static inline const QString kFolderMark = QStringLiteral("%dir");
};
