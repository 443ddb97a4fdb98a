/*
 * Lists the shared shop set in a grid and runs the commands on its current row. Adding and editing
 * collect values in a TShopEditorFrm and write them through editUntilSaved, while the login rights
 * go to their own dialog. Since the set is shared, moving its current row or reopening it affects
 * other users of the set too. The commands that change shops or rights check the operator's right
 * first.
 */
#include "workspace/notices/shoplistorfrm.h"

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "core/utils.h"
#include "data/shopset.h"
#include "ui_shoplistorfrm.h"
#include "users/operator.h"
#include "workspace/grids/detailgrid.h"
#include "workspace/notices/shopeditorfrm.h"
#include "workspace/notices/shoprighteditorfrm.h"

TShopListorFrm::TShopListorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TShopListorFrm>())
{
    ui->setupUi(this);
    // Opened before the grid is bound to it.
    SharedShopSet().OpenAll();
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    ui->Panel1->layout()->addWidget(m_grid);
    m_grid->SetShops(&SharedShopSet());

    // Handlers run inside the event loop: nothing may escape them.
    ConnectCommand(ui->ToolButton1, &QAction::triggered, this, &TShopListorFrm::ToolButton1Click);
    ConnectCommand(ui->ToolButton2, &QAction::triggered, this, &TShopListorFrm::ToolButton2Click);
    ConnectCommand(ui->tbDrop1, &QAction::triggered, this, &TShopListorFrm::tbDrop1Click);
    ConnectCommand(ui->ToolButton6, &QAction::triggered, this, &TShopListorFrm::ToolButton6Click);
    ConnectCommand(ui->ToolButton8, &QAction::triggered, this, &TShopListorFrm::ToolButton8Click);
    // A double click on the grid edits, like the edit button.
    ConnectCommand(m_grid, &TqxGridcx::DblClick, this, &TShopListorFrm::ToolButton2Click);
    ConnectCommand(ui->Button4, &QPushButton::clicked, this, &TShopListorFrm::Button4Click);
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::accept);
}

TShopListorFrm::~TShopListorFrm() = default;

// Guards the commands that read the current row: a closed set or a record number below 0 means
// there is none.
bool TShopListorFrm::hasCurrentShop() const
{
    const TDataSet* ds = SharedShopSet().DataSet();
    return ds->Active() && ds->RecNo() >= 0;
}

// Each accepted round writes the editor's values into a row and tries to save it. A successful
// save returns; an AgencyError is shown and the same editor opens again with its input. Cancelling
// ends the loop without touching the set. Other exceptions pass to the caller.
void TShopListorFrm::editUntilSaved(TShopEditorFrm& editor, bool append)
{
    TShopSet& shops = SharedShopSet();
    TDataSet* ds = shops.DataSet();
    while (ExecModal(&editor) == QDialog::Accepted) {
        // The row is started anew in each round, because a failed save has cancelled the one
        // before. If a first save fails and the second succeeds, Append ran twice but one shop is
        // added.
        if (append) {
            if (!ds->Active())
                ds->Open();
            ds->Append();
        } else {
            ds->EditRecord();
        }
        shops.ShopNameFld->SetValue(editor.ShopName());
        shops.ManagerFld->SetValue(editor.Manager());
        shops.AddressFld->SetValue(editor.Address());
        shops.ZipFld->SetValue(editor.Zip());
        shops.TelFld->SetValue(editor.Tel());
        shops.FaxFld->SetValue(editor.Fax());
        shops.ProfileFld->SetValue(editor.Profile());
        try {
            shops.Save();
            return;
        } catch (const AgencyError& e) {
            // The save cancelled the local row; the editor keeps the input.
            ShowInfo(e.message());
        }
    }
}

void TShopListorFrm::ToolButton1Click()
{
    // The result is not tested, so a refusal has to throw to stop the command.
    CurrentOperator().CheckRight(Right::Shops);
    TShopEditorFrm editor(this);
    editUntilSaved(editor, true);
}

void TShopListorFrm::ToolButton2Click()
{
    CurrentOperator().CheckRight(Right::Shops);
    if (!hasCurrentShop())
        return;
    TShopSet& shops = SharedShopSet();
    TShopEditorFrm editor(this);
    // The editor works on copies; the row enters edit mode only after OK.
    editor.SetShopName(shops.ShopNameFld->AsString());
    editor.SetManager(shops.ManagerFld->AsString());
    editor.SetTel(shops.TelFld->AsString());
    editor.SetFax(shops.FaxFld->AsString());
    editor.SetAddress(shops.AddressFld->AsString());
    editor.SetZip(shops.ZipFld->AsString());
    editor.SetProfile(shops.ProfileFld->AsString());
    editUntilSaved(editor, false);
}

// The checks run from right to current row, own shop and last shop; the question comes only when
// all have passed, so the user is never asked about a shop that would be refused.
void TShopListorFrm::tbDrop1Click()
{
    CurrentOperator().CheckRight(Right::Shops);
    if (!hasCurrentShop())
        return;
    TShopSet& shops = SharedShopSet();
    // Nobody could log in again: the login needs a shop, and the operator's
    // own shop must outlive the session.
    if (shops.IdFld->AsInteger() == Session::ShopId()) {
        ShowInfo(LoginShopText);
        return;
    }
    // Counted in the database, not in the local rows, which may be older. A count of 2 lets the
    // delete go on, 1 refuses it.
    if (VarToInt(Database().SelectValue(QStringLiteral("select count(*) from shops"))) <= 1) {
        ShowInfo(LastShopText);
        return;
    }
    if (ConfirmDelete(shops.ShopNameFld->AsString()))
        shops.DeleteShop();
}

void TShopListorFrm::ToolButton6Click()
{
    // Loads the rows again; the grid stays bound to the same set.
    SharedShopSet().OpenAll();
}

void TShopListorFrm::ToolButton8Click()
{
    CurrentOperator().CheckRight(Right::Shops);
    if (!hasCurrentShop())
        return;
    TShopRightEditorFrm editor(this);
    // The rights must be loaded before the dialog opens, as SaveRights later replaces them by what
    // is checked.
    editor.SetShopId(SharedShopSet().IdFld->AsInteger());
    if (ExecModal(&editor) == QDialog::Accepted)
        editor.SaveRights();
}

void TShopListorFrm::Button4Click()
{
    HelpViewer::Open(QStringLiteral("分店设置"));
}

void ShowShops(QWidget* parent)
{
    // Checked before the window is built, because its constructor already opens the shop set.
    CurrentOperator().CheckRight(Right::Shops);
    TShopListorFrm frm(parent);
    ExecModal(&frm);
}
