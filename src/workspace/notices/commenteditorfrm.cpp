/*
 * Runs the comment editor as a modal dialog around one plain-text memo. The caller sets the
 * content, calls Execute and reads the content back.
 */
#include "workspace/notices/commenteditorfrm.h"

#include "core/ui/modaldialog.h"
#include "ui_commenteditorfrm.h"
#include "workspace/editors/veditor.h"

TCommentEditorFrm::TCommentEditorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TCommentEditorFrm>())
{
    ui->setupUi(this);
    EnterMovesOn(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TCommentEditorFrm::~TCommentEditorFrm() = default;

QString TCommentEditorFrm::Content() const
{
    return ui->memContent1->toPlainText();
}

void TCommentEditorFrm::SetContent(const QString& v)
{
    ui->memContent1->setPlainText(v);
}

bool TCommentEditorFrm::Execute()
{
    // Closing without OK gives false but leaves the edited text in the memo.
    return ExecModal(this) == QDialog::Accepted;
}
