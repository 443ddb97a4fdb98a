#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "core/programinfo.h"

// The command line both programs take: --help and --version, answered
// without a display, and --home DIR, the command-line form of AGENCY_HOME.
class TCommandLine {
public:
    explicit TCommandLine(TProgramInfo program);
    const TProgramInfo& Program() const { return m_program; }

    // Before the application object exists: when --help or --version is
    // given, prints the answer and gives the exit code. Qt's own options are
    // still among the arguments here, so nothing else is judged yet.
    std::optional<int> AnswerInfo(int argc, char** argv) const;
    // The arguments once Qt took its own (QCoreApplication::arguments()): a
    // mistake prints one line on stderr and gives exit code 2; --home sets
    // AGENCY_HOME for this program and every program it starts.
    std::optional<int> Apply(const QStringList& arguments) const;

    // A job run without a display: "backup FILE", "restore FILE",
    // "export houses|clients FILE", "check".
    struct TJob {
        QString name;  // empty: no job, the program starts its windows
        QString list;  // export: "houses" or "clients"
        QString file;  // absolute
    };

    struct TParsed {
        bool help = false;
        bool version = false;
        bool homeGiven = false;
        QString home;  // absolute, as given (not yet checked)
        TJob job;
        QString user;      // --user: the operator a job logs in as
        bool yes = false;  // --yes: a restore asks nothing
        QString error;     // the mistake in one line; empty when none
    };
    // True when the arguments name a job (before the application object
    // exists: the program then starts without a display).
    bool WantsJob(int argc, char** argv) const;
    // strict: unknown options and stray arguments are mistakes.
    TParsed Parse(const QStringList& arguments, bool strict) const;
    // A usable program folder for --home (created when missing), else the
    // mistake in one line.
    static QString CheckHome(const QString& folder);

    QString HelpText(const QString& programFolder, const QString& shareFolder) const;
    QString VersionText() const;

private:
    TProgramInfo m_program;
};
