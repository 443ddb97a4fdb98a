#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>

#include "data/link.h"

namespace Ui {
class TToolEditorFrm;
}

// The problems an editor found, as the box shows them: the header, a tab
// and a carriage return, each problem after a carriage return, then ".".
QString EditorProblemsText(const QStringList& problems);

// "工具属性": one link, a web page ("网页链接") or a program or document
// ("文档或应用程序"). OK checks the boxes, then stores the link (insert
// when new, update by Id); a problem keeps the editor open.
class TToolEditorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TToolEditorFrm(QWidget* parent = nullptr);
    ~TToolEditorFrm() override;

    // A new link starts in web mode with the address "http://"; a stored one
    // in web mode exactly when it is a web link.
    void SetLink(const TLink& link);
    const TLink& Link() const { return m_link; }
    bool WebMode() const;
    void SetWebMode(bool web);
    // The problems of the boxes in the order they are checked.
    QStringList Problems() const;

    void accept() override;
    // Edits and stores the link; true when it was stored.
    static bool Execute(QWidget* parent, TLink& link);

private:
    void browse();
    std::unique_ptr<Ui::TToolEditorFrm> ui;
    TLink m_link;
};
