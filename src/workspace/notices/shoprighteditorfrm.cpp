/*
 * Edits which operators may log in to one shop, as a list of checkable login names. The
 * constructor fills the list, SetShopId loads a shop's grants and sets the checks, and SaveRights
 * writes the checked names back. SetShopId has to come before SaveRights, which takes the shop
 * from the name box's property. Nothing is stored until SaveRights is called; OK only closes the
 * dialog.
 */
#include "workspace/notices/shoprighteditorfrm.h"

#include <QListWidget>

#include "core/ui/helpviewer.h"
#include "data/shoprightset.h"
#include "data/shopset.h"
#include "ui_shoprighteditorfrm.h"
#include "users/operatorset.h"

namespace {
// The shop's Id travels with the shop name's box.
const char* const kShopIdTag = "tag";
}  // namespace

TShopRightEditorFrm::TShopRightEditorFrm(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TShopRightEditorFrm>()), m_rights(new TShopRightSet(this))
{
    ui->setupUi(this);
    connect(ui->OkBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->CancelBtn1, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->HelpBtn1, QStringLiteral("分店登陆权限"));
    // No shop is chosen yet, so ShopId gives 0 until SetShopId is called.
    ui->edtShopName1->setProperty(kShopIdTag, 0);

    // Needed only while the list is filled: the items keep the login names as their own text.
    TOperatorSet operators;
    TDataSet* ds = operators.DataSet();
    // A closed set leaves the list empty.
    for (int r = 0; ds->Active() && r < ds->RecordCount(); ++r) {
        auto* item = new QListWidgetItem(operators.LoginIdFld->ValueAt(r).toString(), ui->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

TShopRightEditorFrm::~TShopRightEditorFrm() = default;

int TShopRightEditorFrm::ShopId() const
{
    return ui->edtShopName1->property(kShopIdTag).toInt();
}

// Sets every check anew, so those of a previously shown shop do not linger. With logins a, b, c
// and a grant for b, only b ends up checked.
void TShopRightEditorFrm::SetShopId(int shopId)
{
    m_rights->OpenByShop(shopId);
    QStringList granted;
    TDataSet* ds = m_rights->DataSet();
    for (int r = 0; ds->Active() && r < ds->RecordCount(); ++r)
        granted << m_rights->LoginIdFld->ValueAt(r).toString();
    for (int i = 0; i < ui->CheckListBox1->count(); ++i) {
        QListWidgetItem* item = ui->CheckListBox1->item(i);
        // Exact text: a login renamed after the grant no longer matches.
        item->setCheckState(granted.contains(item->text(), Qt::CaseSensitive) ? Qt::Checked : Qt::Unchecked);
    }
    ui->edtShopName1->setProperty(kShopIdTag, shopId);
    ui->edtShopName1->setText(ShopNameOf(shopId));
}

QStringList TShopRightEditorFrm::Logins() const
{
    QStringList out;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        out << ui->CheckListBox1->item(i)->text();
    return out;
}

QStringList TShopRightEditorFrm::CheckedLogins() const
{
    QStringList out;
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        if (ui->CheckListBox1->item(i)->checkState() == Qt::Checked)
            out << ui->CheckListBox1->item(i)->text();
    return out;
}

// Compares the exact text; a login that is not listed changes nothing.
void TShopRightEditorFrm::SetChecked(const QString& loginId, bool checked)
{
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        if (ui->CheckListBox1->item(i)->text() == loginId)
            ui->CheckListBox1->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TShopRightEditorFrm::SaveRights()
{
    // Read first and kept, since it labels each new row and names the shop to save.
    const int shopId = ShopId();
    // The local rows start empty: no shop has the Id -1.
    m_rights->OpenByShop(-1);
    TDataSet* ds = m_rights->DataSet();
    if (!ds->Active())
        ds->Open();
    // Adds one row per checked login: shop 3 with a and c checked gives (3, a) and (3, c). With
    // none checked no row is added, and the shop is saved without rights.
    for (const QString& login : CheckedLogins()) {
        ds->Append();
        m_rights->ShopIdFld->SetValue(shopId);
        m_rights->LoginIdFld->SetValue(login);
        ds->Post();
    }
    m_rights->SaveForShop(shopId);
}
