#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/filedialogs.h"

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

// Answers the next file question with the path, as if the user chose it.
inline void AnswerFileDialog(const QString& path)
{
    FileDialogs::setNextFileName(path);
}
