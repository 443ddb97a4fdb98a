#include "core/messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QTextStream>

#include "core/appidentity.h"

namespace {
struct State {
    bool scripted = false;
    bool defaultAnswer = false;
    QList<bool> answers;
    QList<ShownMessage> shown;
};
State& state()
{
    static State s;
    return s;
}

bool isQuestion(MsgKind k)
{
    return k == MsgKind::ConfirmDelete || k == MsgKind::ConfirmAction || k == MsgKind::Confirm;
}

bool showBox(MsgKind kind, const QString& text, const QString& caption)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        // No widgets (a console tool): print, and answer questions with no.
        QTextStream(stderr) << text.trimmed() << Qt::endl;
        return false;
    }
    QWidget* parent = QApplication::activeWindow();
    const QString title = caption.isEmpty() ? AppIdentity::ProductName : caption;
    switch (kind) {
    case MsgKind::Info:
    case MsgKind::Plain:
        QMessageBox::information(parent, title, text);
        return true;
    case MsgKind::Warning:
        QMessageBox::warning(parent, title, text);
        return true;
    case MsgKind::Error:
        QMessageBox::critical(parent, title, text);
        return true;
    case MsgKind::ConfirmDelete:
        return QMessageBox::warning(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) ==
               QMessageBox::Ok;
    case MsgKind::ConfirmAction:
        return QMessageBox::question(parent, title, text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok) ==
               QMessageBox::Ok;
    case MsgKind::Confirm:
        return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
               QMessageBox::Yes;
    }
    return false;
}
}  // namespace

bool Messages::show(MsgKind kind, const QString& text, const QString& caption)
{
    State& s = state();
    if (!s.scripted)
        return showBox(kind, text, caption);
    s.shown.append({kind, text, caption});
    if (!isQuestion(kind))
        return true;
    if (!s.answers.isEmpty())
        return s.answers.takeFirst();
    return s.defaultAnswer;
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
    state().shown.clear();
    state().answers.clear();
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
