/*
 * Dialog that deletes either the house or the client data after a choice and a confirmation. The
 * OK button runs accept through CommandRunner; accept clears the chosen scope, refreshes the
 * matching list and only then closes the dialog. The two record sets belong to the caller and may
 * be null.
 */
#include "maintenance/cleardatafrm.h"

#include "core/commandrunner.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/recordset.h"
#include "core/ui/helpviewer.h"
#include "maintenance/dataclearer.h"
#include "ui_cleardatafrm.h"

TClearDataFrm::TClearDataFrm(TDatabase& db, TRecordSet* houseList, TRecordSet* clientList, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TClearDataFrm>()),
      m_db(db),
      m_houseList(houseList),
      m_clientList(clientList)
{
    ui->setupUi(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, [this] { CommandRunner::run([this] { accept(); }); });
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->HelpBtn1, &QPushButton::clicked, this,
            [] { CommandRunner::run([] { HelpViewer::Open(QStringLiteral("清理数据")); }); });
}

TClearDataFrm::~TClearDataFrm() = default;

void TClearDataFrm::accept()
{
    if (!ui->RadioButton1->isChecked() && !ui->RadioButton2->isChecked()) {
        ShowInfo(QStringLiteral("必须选择要清除的数据范围!"));
        return;
    }
    if (!ConfirmDelete(QStringLiteral("所选中的数据")))
        return;
    const bool houses = ui->RadioButton1->isChecked();
    // On an error the dialog stays open with the choice intact, so the user can retry or cancel.
    try {
        TDataClearer::Clear(m_db, houses ? TDataClearer::Scope::Houses : TDataClearer::Scope::Clients);
    } catch (const AgencyError& e) {
        ShowInfo(e.message());
        return;
    }
    TRecordSet* list = houses ? m_houseList : m_clientList;
    // An open list would go on showing deleted rows; one that is not open is left closed.
    if (list && list->DataSet()->Active())
        list->Reopen();
    QDialog::accept();
}
