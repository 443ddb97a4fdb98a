/*
 * Runs the window that lists login names and turns its buttons into changes of the operator set.
 * Adding and editing share one editor dialog and one retry loop, editUntilStored. Editing and
 * deleting first go through locateSelected, which moves the dataset to the selected row, so that
 * the field values read next belong to it. The editor's rights list is filled in two stages, by
 * AddMainRights before the window opens and by showEvent when it does.
 */
#include "users/operatorsfrm.h"

#include <QListWidget>

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "ui_operatorsfrm.h"
#include "users/operatoreditorfrm.h"
#include "users/operatorset.h"
#include "users/rights.h"

TOperatorsFrm::TOperatorsFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TOperatorsFrm>())
{
    ui->setupUi(this);
    m_editor = new TOperatorEditorFrm(this);
    m_operators = new TOperatorSet(this);
    const QString logins = m_operators->JoinValues(m_operators->LoginIdFld, QStringLiteral("\n"));
    // Splitting an empty text gives one empty piece, which would appear as a blank row, so an
    // empty set adds nothing.
    if (!logins.isEmpty())
        ui->ListView1->addItems(logins.split(QLatin1Char('\n')));

    // Button handlers run inside the event loop: nothing may escape them.
    ConnectCommand(ui->Button2, &QPushButton::clicked, this, &TOperatorsFrm::AddClick);
    ConnectCommand(ui->btnProp1, &QPushButton::clicked, this, &TOperatorsFrm::PropClick);
    ConnectCommand(ui->btnDelete1, &QPushButton::clicked, this, &TOperatorsFrm::DeleteClick);
    ConnectCommand(ui->ListView1, &QListWidget::itemDoubleClicked, this, &TOperatorsFrm::PropClick);
    connect(ui->CloseBtn1, &QPushButton::clicked, this, &QDialog::accept);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("操作员及权限"));
    connect(ui->ListView1, &QListWidget::itemSelectionChanged, this, &TOperatorsFrm::selectionChanged);
    // No selection signal has come yet, so the buttons get their first state from this direct
    // call.
    selectionChanged();
}

TOperatorsFrm::~TOperatorsFrm() = default;

void TOperatorsFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, and the flag keeps the rows from being appended again.
    // With 34 rights in the table and MainListCount at 25, the loop adds indexes 25 to 33, behind
    // the 25 rows from AddMainRights.
    if (m_rightsCompleted)
        return;
    m_rightsCompleted = true;
    const QList<TRightDef>& table = Rights::Table();
    for (qsizetype i = Rights::MainListCount; i < table.size(); ++i)
        m_editor->AddRight(int(table[i].No), table[i].Caption);
}

void TOperatorsFrm::selectionChanged()
{
    const bool selected = !ui->ListView1->selectedItems().isEmpty();
    ui->btnProp1->setEnabled(selected);
    ui->btnDelete1->setEnabled(selected);
}

QListWidgetItem* TOperatorsFrm::locateSelected()
{
    const QList<QListWidgetItem*> items = ui->ListView1->selectedItems();
    if (items.isEmpty())
        return nullptr;
    TDataSet* ds = m_operators->DataSet();
    return ds->Active() && ds->Locate(QStringLiteral("LoginId"), items.first()->text()) ? items.first() : nullptr;
}

// Only an AgencyError brings the editor back for another try; any other exception leaves the loop
// and reaches the caller. False means that the user cancelled.
bool TOperatorsFrm::editUntilStored(const std::function<void()>& store)
{
    while (ExecModal(m_editor) == QDialog::Accepted) {
        try {
            store();
            return true;
        } catch (const AgencyError& e) {
            ShowInfo(e.message());
        }
    }
    return false;
}

void TOperatorsFrm::AddClick()
{
    m_editor->Clear();
    TOperatorEditorFrm* e = m_editor;
    if (editUntilStored([this, e] {
            m_operators->Add(e->LoginId(), e->Password(), e->Rights(), e->Note(), e->Contact(), e->Name());
        }))
        ui->ListView1->addItem(e->LoginId());
}

void TOperatorsFrm::PropClick()
{
    if (!locateSelected())
        return;
    TOperatorSet* s = m_operators;
    m_editor->SetOperator(s->LoginIdFld->AsString(), s->NameFld->AsString(), s->ContactFld->AsString(),
                          s->NoteFld->AsString(), s->RightsFld->AsString());
    // The list shows login names only, and the editor cannot change those, so no list row needs
    // updating after the store.
    TOperatorEditorFrm* e = m_editor;
    editUntilStored(
        [s, e] { s->Update(e->LoginId(), e->Password(), e->Rights(), e->Note(), e->Contact(), e->Name()); });
}

void TOperatorsFrm::DeleteClick()
{
    QListWidgetItem* item = locateSelected();
    if (!item)
        return;
    // Copied now, because the dataset row it is read from is gone after the delete.
    const QString loginId = m_operators->LoginIdFld->AsString();
    if (!ConfirmDelete(loginId))
        return;
    try {
        m_operators->Delete(loginId);
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return;
    }
    // Destroying a QListWidgetItem also takes it out of its list. After a failed delete the return
    // above keeps the row.
    delete item;
}

void AddMainRights(TOperatorsFrm& frm)
{
    const QList<TRightDef>& table = Rights::Table();
    for (int i = 0; i < Rights::MainListCount; ++i)
        frm.Editor()->AddRight(int(table[i].No), table[i].Caption);
}

void ShowOperators(QWidget* parent)
{
    TOperatorsFrm frm(parent);
    AddMainRights(frm);
    ExecModal(&frm);
}
