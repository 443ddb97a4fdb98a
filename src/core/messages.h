#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Every message box of the program goes through this facade, so tests can
// answer questions in advance and read what was shown.
enum class MsgKind { Info, ConfirmDelete, ConfirmAction, Confirm, Plain, Warning, Error };

struct ShownMessage {
    MsgKind kind;
    QString text;          // the full text as the box shows it, framing included
    QString caption = {};  // empty: the product name
};

class Messages {
public:
    // Shows the box (or records it when scripted); true for OK / Yes.
    static bool show(MsgKind kind, const QString& text, const QString& caption = {});

    // Shows a box when nothing is scripted: the widget presenter that the
    // application installs (core/ui/presenters.h). Without one the text goes
    // to stderr and questions are answered no. title is never empty.
    using Presenter = bool (*)(MsgKind kind, const QString& text, const QString& title);
    static void setPresenter(Presenter presenter);

    // Scripted mode: nothing is shown; questions take the queued answers,
    // then the default answer.
    static void setScripted(bool on);
    static bool scripted();
    static void queueAnswer(bool ok);
    static void setDefaultAnswer(bool ok);
    static QList<ShownMessage> shown();
    static QString lastText();
    static void clearShown();
};

// A one-line text question: *text comes pre-filled and takes the answer;
// false when cancelled. Tests queue the answers; in strict mode
// (ModalHook::setStrict) a question nobody answered is refused and counted.
class TextQuestions {
public:
    static bool ask(const QString& title, const QString& label, QString* text);
    using Presenter = bool (*)(const QString& title, const QString& label, QString* text);
    static void setPresenter(Presenter presenter);

    static void queueAnswer(std::optional<QString> answer);  // nullopt: cancel
    static int pending();
    // The pre-filled texts of the questions asked so far.
    static QStringList prefills();
    static void clear();
};

// "\r\n" + text + "\t", one OK button.
void ShowInfo(const QString& text);
// "\r您确定要删除 %s 吗?\t\t" (what empty: "当前记录"); OK / Cancel.
bool ConfirmDelete(const QString& what = {});
// "\r" + text; OK / Cancel.
bool ConfirmAction(const QString& text);
// A Yes / No question with the text as given.
bool Confirm(const QString& text);
void ShowMessage(const QString& text);
// A plain box captioned "提示", the text as given.
void ShowHint(const QString& text);
void ShowWarning(const QString& text);
void ShowError(const QString& text);
