/*
 * Sends message boxes and one-line text questions to an installed presenter, to answers queued by
 * a test, or to a fallback that declines. The free functions at the end frame their text and go
 * through Messages::show, where the scripted switch decides whether a box appears or is only
 * recorded. TextQuestions::ask has no such switch: a queued answer comes first, then strict mode,
 * then the presenter. Each half keeps its state in one static object, so tests have to clear what
 * they leave behind.
 */
#include "core/messages.h"

#include <QTextStream>

#include "core/appidentity.h"
#include "core/modalhook.h"

namespace {
struct State {
    bool scripted = false;
    bool defaultAnswer = false;
    QList<bool> answers;
    QList<ShownMessage> shown;
    Messages::Presenter presenter = nullptr;
};
State& state()
{
    // Built at the first call, so it is ready even for code that runs during static
    // initialisation.
    static State s;
    return s;
}

bool isQuestion(MsgKind k)
{
    return k == MsgKind::ConfirmDelete || k == MsgKind::ConfirmAction || k == MsgKind::Confirm;
}

bool showBox(MsgKind kind, const QString& text, const QString& caption)
{
    const QString title = caption.isEmpty() ? AppIdentity::ProductName : caption;
    if (state().presenter)
        return state().presenter(kind, text, title);
    // No widgets (a console tool): print, and answer questions with no.
    QTextStream(stderr) << text.trimmed() << Qt::endl;
    // Without a user no confirmation may pass, so a deletion asked for in a console tool is
    // declined.
    return false;
}
}  // namespace

bool Messages::show(MsgKind kind, const QString& text, const QString& caption)
{
    State& s = state();
    if (!s.scripted)
        return showBox(kind, text, caption);
    s.shown.append({kind, text, caption});
    // Boxes that ask nothing take no answer from the queue. With one true queued, ShowInfo
    // followed by ConfirmDelete leaves that true for ConfirmDelete.
    if (!isQuestion(kind))
        return true;
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    return s.defaultAnswer;
}

void Messages::setPresenter(Presenter presenter)
{
    state().presenter = presenter;
}

void Messages::setScripted(bool on)
{
    state().scripted = on;
}

bool Messages::scripted()
{
    return state().scripted;
}

void Messages::queueAnswer(bool ok)
{
    state().answers.append(ok);
}

void Messages::setDefaultAnswer(bool ok)
{
    state().defaultAnswer = ok;
}

QList<ShownMessage> Messages::shown()
{
    return state().shown;
}

QString Messages::lastText()
{
    return state().shown.isEmpty() ? QString() : state().shown.last().text;
}

void Messages::clearShown()
{
    // Unused answers go too, so they cannot answer a later test's questions. The scripted switch,
    // the default answer and the presenter stay.
    state().shown.clear();
    state().answers.clear();
}

namespace {
struct Questions {
    QList<std::optional<QString>> answers;
    QStringList prefills;
    TextQuestions::Presenter presenter = nullptr;
};
Questions& questions()
{
    static Questions q;
    return q;
}
}  // namespace

bool TextQuestions::ask(const QString& title, const QString& label, QString* text)
{
    Questions& q = questions();
    // Recorded before an answer can overwrite *text, so text must not be null.
    q.prefills << *text;
    if (!q.answers.isEmpty()) {
        // A queued nullopt is a cancel: it is used up, and *text keeps its pre-filled value.
        const std::optional<QString> answer = q.answers.takeFirst();
        if (answer)
            *text = *answer;
        return answer.has_value();
    }
    // Checked after the queue, so strict mode refuses only questions without an answer, and before
    // the presenter, so none waits for a user.
    if (ModalHook::strict()) {
        ModalHook::countUnscripted();
        return false;
    }
    // A missing presenter counts as a cancel.
    return q.presenter && q.presenter(title, label, text);
}

void TextQuestions::setPresenter(Presenter presenter)
{
    questions().presenter = presenter;
}

void TextQuestions::queueAnswer(std::optional<QString> answer)
{
    questions().answers.append(std::move(answer));
}

int TextQuestions::pending()
{
    return int(questions().answers.size());
}

QStringList TextQuestions::prefills()
{
    return questions().prefills;
}

void TextQuestions::clear()
{
    questions().answers.clear();
    questions().prefills.clear();
}

void ShowInfo(const QString& text)
{
    Messages::show(MsgKind::Info, QStringLiteral("\r\n") + text + QStringLiteral("\t"));
}

bool ConfirmDelete(const QString& what)
{
    const QString w = what.isEmpty() ? QStringLiteral("当前记录") : what;
    return Messages::show(MsgKind::ConfirmDelete, QStringLiteral("\r您确定要删除 %1 吗?\t\t").arg(w));
}

bool ConfirmAction(const QString& text)
{
    return Messages::show(MsgKind::ConfirmAction, QStringLiteral("\r") + text);
}

bool Confirm(const QString& text)
{
    return Messages::show(MsgKind::Confirm, text);
}

void ShowMessage(const QString& text)
{
    Messages::show(MsgKind::Plain, text);
}

void ShowHint(const QString& text)
{
    Messages::show(MsgKind::Plain, text, QStringLiteral("提示"));
}

void ShowWarning(const QString& text)
{
    Messages::show(MsgKind::Warning, text);
}

void ShowError(const QString& text)
{
    Messages::show(MsgKind::Error, text);
}
