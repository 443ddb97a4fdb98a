/*
 * Edits a document's title and note in a modal dialog and stores them. Execute opens the dialog
 * over the caller's document, the constructor fills the boxes from it, and OK checks the title,
 * writes to the database and only then copies both texts back.
 */
#include "tools/doceditorfrm.h"

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/modaldialog.h"
#include "tools/tooleditorfrm.h"
#include "ui_doceditorfrm.h"

TDocEditorFrm::TDocEditorFrm(TDoc& doc, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDocEditorFrm>()), m_doc(doc)
{
    ui->setupUi(this);
    ui->edtTitle->setText(doc.Title);
    ui->edtNote->setText(doc.Note);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &TDocEditorFrm::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TDocEditorFrm::~TDocEditorFrm() = default;

void TDocEditorFrm::accept()
{
    if (ui->edtTitle->text().trimmed().isEmpty()) {
        ShowHint(EditorProblemsText({QStringLiteral("\"标题\" 不能为空")}));
        return;
    }
    CommandRunner::run([this] {
        // Work on a copy: when Insert or Update throws, the caller's document keeps its texts and
        // the dialog is not accepted.
        TDoc doc = m_doc;
        doc.Title = ui->edtTitle->text().trimmed();
        doc.Note = ui->edtNote->text();
        // A negative Id marks a document not stored yet.
        if (doc.Id < 0)
            doc.Insert();
        else
            doc.Update();
        m_doc.Title = doc.Title;
        m_doc.Note = doc.Note;
        QDialog::accept();
    });
}

bool TDocEditorFrm::Execute(QWidget* parent, TDoc& doc)
{
    TDocEditorFrm editor(doc, parent);
    return ExecModal(&editor) == QDialog::Accepted;
}
