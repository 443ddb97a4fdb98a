/*
 * Lets the user edit the company record and stores it. EditCompany fills the dialog from the
 * record, copies the fields back after OK and saves; when the save fails with an AgencyError it
 * shows the message and opens the same dialog again.
 */
#include "users/companyinfofrm.h"

#include "core/errors.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "core/ui/modaldialog.h"
#include "ui_companyinfofrm.h"
#include "users/company.h"

TCompanyInfoFrm::TCompanyInfoFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TCompanyInfoFrm>())
{
    ui->setupUi(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("公司信息"));
}

TCompanyInfoFrm::~TCompanyInfoFrm() = default;

void TCompanyInfoFrm::SetReadOnly(bool readOnly)
{
    ui->OkBtn1->setEnabled(!readOnly);
}

void TCompanyInfoFrm::SetValues(const TCompany& c)
{
    ui->EdtCompany1->setText(c.CompanyName);
    ui->EdtLawMan1->setText(c.Manager);
    ui->EdtTel1->setText(c.Tel);
    ui->EdtFax1->setText(c.Fax);
    ui->EdtAddress1->setText(c.Address);
    ui->edtZip1->setText(c.Zip);
    ui->MemIntrol1->setPlainText(c.Profile);
}

void TCompanyInfoFrm::GetValues(TCompany& c) const
{
    // Id and Updated have no field in the dialog and keep their values, so a later Save still
    // addresses the same Id.
    c.CompanyName = ui->EdtCompany1->text();
    c.Manager = ui->EdtLawMan1->text();
    c.Tel = ui->EdtTel1->text();
    c.Fax = ui->EdtFax1->text();
    c.Address = ui->EdtAddress1->text();
    c.Zip = ui->edtZip1->text();
    c.Profile = ui->MemIntrol1->toPlainText();
}

bool EditCompany(TCompany& company, bool readOnly)
{
    TCompanyInfoFrm dlg;
    dlg.SetReadOnly(readOnly);
    dlg.SetValues(company);
    for (;;) {
        // A read-only dialog never gets as far as saving, however it was closed.
        if (ExecModal(&dlg) != QDialog::Accepted || readOnly)
            return false;
        dlg.GetValues(company);
        try {
            company.Save();
            return true;
        } catch (const AgencyError& e) {
            ShowInfo(e.message());
            // The failed save left the typed values in the record. Loading brings back the stored
            // ones, so a Cancel afterwards does not leave the caller with unsaved data; the dialog
            // itself is not refilled and keeps what was typed.
            company.Load();
        }
    }
}
