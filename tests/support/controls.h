#pragma once
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/modalhook.h"

// A form's control by its name, for GUI tests; a missing one ends the test
// program, since every later check would be meaningless.
template <class T = QLineEdit>
T* Control(QWidget* form, const char* name)
{
    T* c = form->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// Clicks the named button as the user would.
inline void Press(QWidget* form, const char* name)
{
    Control<QPushButton>(form, name)->click();
}

// Answers the next file dialog with the path, as if the user chose it.
inline void AnswerFileDialog(const QString& path)
{
    ModalHook::push([path](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        if (!fd)
            qFatal("a file dialog was expected");
        fd->selectFile(path);
        d->done(QDialog::Accepted);
    });
}
