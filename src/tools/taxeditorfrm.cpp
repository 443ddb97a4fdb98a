/*
 * Edits the values of one tax or fee in a modal dialog. Edit loads the caller's values into the
 * boxes, runs the dialog and reads the boxes back through Values only after OK. The rates travel
 * as plain text and are not checked here.
 */
#include "tools/taxeditorfrm.h"

#include "core/ui/modaldialog.h"
#include "ui_taxeditorfrm.h"

TTaxEditorFrm::TTaxEditorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TTaxEditorFrm>())
{
    ui->setupUi(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

TTaxEditorFrm::~TTaxEditorFrm() = default;

TTaxValues TTaxEditorFrm::Values() const
{
    TTaxValues v;
    v.TaxName = ui->edtTaxName1->text();
    v.LiveRate = ui->edtLiveRate1->text();
    // The picker's position is the unit id itself, so reordering its entries would change what
    // existing ids mean; with nothing selected it is -1.
    v.LiveUnitId = ui->cmbLiveUnit1->currentIndex();
    v.UnLiveRate = ui->edtUnLiveRate1->text();
    v.UnLiveUnitId = ui->cmbUnLiveUnit1->currentIndex();
    return v;
}

void TTaxEditorFrm::SetValues(const TTaxValues& v)
{
    ui->edtTaxName1->setText(v.TaxName);
    ui->edtLiveRate1->setText(v.LiveRate);
    ui->cmbLiveUnit1->setCurrentIndex(v.LiveUnitId);
    ui->edtUnLiveRate1->setText(v.UnLiveRate);
    ui->cmbUnLiveUnit1->setCurrentIndex(v.UnLiveUnitId);
}

bool TTaxEditorFrm::Edit(const QString& caption, TTaxValues& values)
{
    setWindowTitle(caption);
    SetValues(values);
    ui->edtTaxName1->setFocus();
    if (ExecModal(this) != QDialog::Accepted)
        return false;
    // Reached on OK only; after a cancel the caller's values are untouched.
    values = Values();
    return true;
}
