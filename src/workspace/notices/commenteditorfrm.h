/*
 * Declares a dialog that also implements the TCommentEditor interface, so code that knows only the
 * interface can fill, run and read it.
 */
#pragma once
#include <QDialog>
#include <memory>

#include "operations/placardmgr.h"

namespace Ui {
class TCommentEditorFrm;
}

// The comment editor ("评价").
class TCommentEditorFrm : public QDialog, public TCommentEditor {
    Q_OBJECT
public:
    explicit TCommentEditorFrm(QWidget* parent = nullptr);
    ~TCommentEditorFrm() override;

    QString Content() const override;
    void SetContent(const QString& v) override;
    bool Execute() override;

private:
    std::unique_ptr<Ui::TCommentEditorFrm> ui;
};
