/*
 * Puts the shared editor dialog around one memo: text is set as given and read back with CR LF
 * line breaks through MemoText.
 */
#include "workspace/editors/noteseditorfrm.h"

#include "ui_noteseditorfrm.h"

TNotesEditorFrm::TNotesEditorFrm(QWidget* parent) : TvEditorFrm(parent), ui(std::make_unique<Ui::TNotesEditorFrm>())
{
    ui->setupUi(this);
    bindButtons();
    setFocusControls(ui->Memo1, nullptr);
}

TNotesEditorFrm::~TNotesEditorFrm() = default;

QString TNotesEditorFrm::Notes() const
{
    return MemoText(ui->Memo1);
}
void TNotesEditorFrm::SetNotes(const QString& v)
{
    ui->Memo1->setPlainText(v);
}
