/*
 * Manages the user's links in a list dialog: new, properties and delete. LoadList fills the list
 * with titles and Ids from a short-lived data set, and the commands get the Id back through
 * TitleList. The editor stores its link itself, so the commands here only bring the list up to
 * date afterwards.
 */
#include "tools/toolsfrm.h"

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "data/link.h"
#include "data/linkset.h"
#include "tools/titlelist.h"
#include "tools/tooleditorfrm.h"
#include "ui_toolsfrm.h"

TToolsFrm::TToolsFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TToolsFrm>())
{
    ui->setupUi(this);
    TitleList::Bind(ui->Button1, this, &TToolsFrm::NewClick);
    TitleList::Bind(ui->Button2, this, &TToolsFrm::PropertiesClick);
    TitleList::Bind(ui->Button3, this, &TToolsFrm::DeleteClick);
    connect(ui->ListBox1, &QListWidget::itemDoubleClicked, this,
            [this] { CommandRunner::run([this] { PropertiesClick(); }); });
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("工具菜单设置")); }); });
    LoadList();
}

TToolsFrm::~TToolsFrm() = default;

void TToolsFrm::Execute(QWidget* parent)
{
    TToolsFrm frm(parent);
    ExecModal(&frm);
}

void TToolsFrm::LoadList()
{
    TLinkSet links;
    links.OpenAll();
    TitleList::Fill(ui->ListBox1, links.TitleFld, links.IdFld);
}

void TToolsFrm::tellToSelect()
{
    ShowHint(QStringLiteral("请先从列表中选中一个项目再操作."));
}

void TToolsFrm::NewClick()
{
    TLink link;
    // The whole list is read again, which puts the new entry at its place in the data set's order.
    if (TToolEditorFrm::Execute(this, link))
        LoadList();
}

void TToolsFrm::PropertiesClick()
{
    const int id = TitleList::SelectedId(ui->ListBox1, tellToSelect);
    // The hint has already been shown by SelectedId at this point.
    if (id < 0)
        return;
    TLink link;
    if (!link.Load(id)) {
        // Deleted from another workstation meanwhile.
        LoadList();
        return;
    }
    // Only the title can show in the list, so changing the entry's text is enough and keeps the
    // selection, which a reload would lose.
    if (TToolEditorFrm::Execute(this, link))
        ui->ListBox1->currentItem()->setText(link.Title);
}

void TToolsFrm::DeleteClick()
{
    // Runs only after the user has confirmed. The Id alone is set on the link, without loading the
    // row first.
    TitleList::DeleteSelected(ui->ListBox1, tellToSelect, [](int id) {
        TLink link;
        link.Id = id;
        link.Delete();
    });
}
