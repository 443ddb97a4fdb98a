/*
 * Lists the stored documents by title and runs the add, change, delete, open and save actions on
 * them. The handlers get the chosen document's id from the list and fill a local TDoc by it, so no
 * document is held between clicks.
 */
#include "tools/docsfrm.h"

#include "core/filedialogs.h"

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/doc.h"
#include "data/docset.h"
#include "tools/doceditorfrm.h"
#include "tools/titlelist.h"
#include "tools/toolactions.h"
#include "ui_docsfrm.h"

TDocsFrm::TDocsFrm(TShell& shell, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TDocsFrm>()), m_shell(shell)
{
    ui->setupUi(this);
    TitleList::Bind(ui->Button1, this, &TDocsFrm::AddClick);
    TitleList::Bind(ui->Button2, this, &TDocsFrm::ChangeClick);
    TitleList::Bind(ui->Button3, this, &TDocsFrm::DeleteClick);
    TitleList::Bind(ui->Button4, this, &TDocsFrm::OpenClick);
    TitleList::Bind(ui->Button5, this, &TDocsFrm::SaveAsClick);
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("文档管理器")); }); });
    LoadList();
}

TDocsFrm::~TDocsFrm() = default;

void TDocsFrm::Execute(QWidget* parent, TShell& shell)
{
    TDocsFrm frm(shell, parent);
    ExecModal(&frm);
}

void TDocsFrm::LoadList()
{
    TDocSet docs;
    docs.OpenAll();
    TitleList::Fill(ui->ListBox1, docs.TitleFld, docs.IdFld);
}

// The handlers take a negative result as no selection and stop; tellToSelect goes along as the
// message for that case.
int TDocsFrm::selectedId() const
{
    return TitleList::SelectedId(ui->ListBox1, tellToSelect);
}

void TDocsFrm::tellToSelect()
{
    ShowMessage(QStringLiteral("请先从列表中选中一项."));
}

void TDocsFrm::AddClick()
{
    const QString file = FileDialogs::ask(
        {FileKind::Open, QStringLiteral("添加文档"), {}, QStringLiteral("所有文件(*)")});
    if (file.isEmpty())
        return;
    TDoc doc;
    // The source is set before the editor opens, because the editor itself stores the document on
    // OK.
    doc.SetSource(file);
    if (TDocEditorFrm::Execute(this, doc))
        LoadList();
}

void TDocsFrm::ChangeClick()
{
    const int id = selectedId();
    TDoc doc;
    if (id < 0 || !doc.Load(id, false))
        return;
    // The entry is retitled in place, so the list need not be reloaded. doc.Title holds the
    // trimmed text by now, copied back by the editor.
    if (TDocEditorFrm::Execute(this, doc))
        ui->ListBox1->currentItem()->setText(doc.Title);
}

void TDocsFrm::DeleteClick()
{
    // Deleting goes by the id alone, so the document is not loaded first.
    TitleList::DeleteSelected(ui->ListBox1, tellToSelect, [](int id) {
        TDoc doc;
        doc.Id = id;
        doc.Delete();
    });
}

void TDocsFrm::OpenClick()
{
    const int id = selectedId();
    TDoc doc;
    if (id >= 0 && doc.Load(id))
        ToolActions::OpenDoc(doc, m_shell);
}

void TDocsFrm::SaveAsClick()
{
    const int id = selectedId();
    TDoc doc;
    if (id < 0 || !doc.Load(id))
        return;
    // The document is loaded before the dialog opens because its file name is the suggested one.
    // An empty path writes nothing.
    const QString path = FileDialogs::ask(
        {FileKind::Save, QStringLiteral("另存为"), {}, QStringLiteral("所有文件(*)"), {}, doc.FileName()});
    if (!path.isEmpty())
        doc.SaveAs(path);
}
