#pragma once
#include <QList>
#include <QString>

// Every file and folder question of the program goes through this facade,
// beside the message facade: tests set the next file name in advance and
// read what was asked; in strict mode (ModalHook::setStrict) a question
// nobody answered is refused and counted like an unscripted dialog.
enum class FileKind { Open, Save, Folder };

struct FileQuestion {
    FileKind kind = FileKind::Open;
    QString caption;
    QString folder;                // where the dialog starts; ignored when it is no folder
    QString filter;                // Qt's form, ";;" between filters ("网页文件(*.htm *.html);;所有文件(*.*)")
    QString defaultSuffix;         // added to a saved name that has none
    QString suggested;             // the file selected at the start
    bool confirmOverwrite = true;  // false: the caller asks its own question
};

class FileDialogs {
public:
    // The chosen path, or empty when cancelled.
    static QString ask(const FileQuestion& question);

    // The widget presenter installed with the application
    // (core/ui/presenters.h); without one every question is cancelled.
    using Presenter = QString (*)(const FileQuestion& question);
    static void setPresenter(Presenter presenter);

    // Tests: the next question takes this name (empty: cancel) without a dialog.
    static void setNextFileName(const QString& name);
    static int pending();
    // The questions asked so far (scripted or not).
    static QList<FileQuestion> asked();
    static void clear();
};
