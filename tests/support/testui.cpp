/*
 * Finds a box by object name, focuses it and sets its text according to its class.
 */
#include "testui.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

void TestUi::type(QObject* window, const QString& name, const QString& text)
{
    auto* w = window->findChild<QWidget*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    // Focus takes effect only in the active window, so the window is activated first.
    QApplication::setActiveWindow(w->window());
    w->setFocus();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
        c->setEditText(text);
    else if (c)
        c->setCurrentText(text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
        m->setPlainText(text);
}

QString TestUi::info(const QString& text)
{
    // The frame must match the shown text exactly.
    return QStringLiteral("\r\n") + text + QStringLiteral("\t");
}
