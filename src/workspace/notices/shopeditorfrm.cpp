/*
 * Holds a shop's values as text in its boxes and touches no data set itself. The caller fills it
 * through the setters, runs it modally and reads the getters after an accepted close. It can be
 * run again with its input intact, since closing it clears nothing.
 */
#include "workspace/notices/shopeditorfrm.h"

#include "core/commandrunner.h"
#include "core/messages.h"
#include "core/ui/helpviewer.h"
#include "ui_shopeditorfrm.h"
#include "workspace/editors/veditor.h"

TShopEditorFrm::TShopEditorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TShopEditorFrm>())
{
    ui->setupUi(this);
    EnterMovesOn(this);
    ConnectCommand(ui->OkBtn1, &QPushButton::clicked, this, &TShopEditorFrm::OkBtnClick);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("分店"));
}

// Defined here, where the Ui type that unique_ptr deletes is complete.
TShopEditorFrm::~TShopEditorFrm() = default;

// The sole handler of OK: an empty name shows the message, puts the cursor in the name box and
// leaves the dialog open; any other name closes it as accepted.
void TShopEditorFrm::OkBtnClick()
{
    if (ShopName().isEmpty()) {
        ShowInfo(NoNameText);
        ui->edtShopName1->setFocus();
        return;
    }
    accept();
}

QString TShopEditorFrm::ShopName() const
{
    return ui->edtShopName1->text();
}
void TShopEditorFrm::SetShopName(const QString& value)
{
    ui->edtShopName1->setText(value);
}
QString TShopEditorFrm::Manager() const
{
    return ui->edtManager1->text();
}
void TShopEditorFrm::SetManager(const QString& value)
{
    ui->edtManager1->setText(value);
}
QString TShopEditorFrm::Tel() const
{
    return ui->EdtTel1->text();
}
void TShopEditorFrm::SetTel(const QString& value)
{
    ui->EdtTel1->setText(value);
}
QString TShopEditorFrm::Fax() const
{
    return ui->EdtFax1->text();
}
void TShopEditorFrm::SetFax(const QString& value)
{
    ui->EdtFax1->setText(value);
}
QString TShopEditorFrm::Address() const
{
    return ui->EdtAddress1->text();
}
void TShopEditorFrm::SetAddress(const QString& value)
{
    ui->EdtAddress1->setText(value);
}
QString TShopEditorFrm::Zip() const
{
    return ui->edtZip1->text();
}
void TShopEditorFrm::SetZip(const QString& value)
{
    ui->edtZip1->setText(value);
}
QString TShopEditorFrm::Profile() const
{
    return ui->memProfile1->toPlainText();
}
// Set as plain text, so markup in a profile is shown as typed and Profile returns it with its line
// breaks.
void TShopEditorFrm::SetProfile(const QString& value)
{
    ui->memProfile1->setPlainText(value);
}
