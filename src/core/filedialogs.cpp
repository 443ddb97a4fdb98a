/*
 * Answers file and folder questions from a scripted queue first, then from the installed
 * presenter, with all state in one function-local static.
 */
#include "core/filedialogs.h"

#include <QFileInfo>

#include "core/modalhook.h"

namespace {
struct State {
    QList<QString> answers;
    QList<FileQuestion> asked;
    FileDialogs::Presenter presenter = nullptr;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

QString FileDialogs::ask(const FileQuestion& question)
{
    State& s = state();
    // Recorded before any answer is sought, so refused and cancelled questions are listed too.
    s.asked.append(question);
    QString name;
    if (!s.answers.isEmpty()) {
        name = s.answers.takeFirst();
    } else if (ModalHook::strict()) {
        ModalHook::countUnscripted();
        return {};
    } else if (s.presenter) {
        name = s.presenter(question);
    }
    // For a Save question with suffix "txt", "report" becomes "report.txt" while "report.csv"
    // stays; an empty name stays empty and so still means cancel.
    if (!name.isEmpty() && question.kind == FileKind::Save && !question.defaultSuffix.isEmpty() &&
        QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + question.defaultSuffix;
    return name;
}

void FileDialogs::setPresenter(Presenter presenter)
{
    state().presenter = presenter;
}

void FileDialogs::setNextFileName(const QString& name)
{
    state().answers.append(name);
}

int FileDialogs::pending()
{
    return int(state().answers.size());
}

QList<FileQuestion> FileDialogs::asked()
{
    return state().asked;
}

void FileDialogs::clear()
{
    // The presenter stays installed; only the script and the record are reset.
    state().answers.clear();
    state().asked.clear();
}
