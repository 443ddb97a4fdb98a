/*
 * Loads two stored statements into memos, lets a check box swap each for the statement passed in,
 * and writes back whatever text the memos hold on Apply.
 */
#include "core/ui/options/fradefaultsql.h"

#include "core/options.h"
#include "ui_fradefaultsql.h"
#include "workspace/editors/veditor.h"

TfraDefaultSql::TfraDefaultSql(TOptions& options, const QString& houseSql, const QString& clientSql, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TfraDefaultSql>())
{
    ui->setupUi(this);
    // Both texts are copied into the lambdas below, so unchecking brings back the text as loaded
    // and drops edits made in the memo since.
    const QString storedHouse = options.GetList(HouseList);
    const QString storedClient = options.GetList(ClientList);
    ui->Memo1->setPlainText(storedHouse);
    ui->memBuy1->setPlainText(storedClient);
    // Checked: the current statement; unchecked: the stored one again.
    connect(ui->cbHouseSql1, &QCheckBox::toggled, this,
            [this, houseSql, storedHouse](bool on) { ui->Memo1->setPlainText(on ? houseSql : storedHouse); });
    connect(ui->cbClientSql1, &QCheckBox::toggled, this,
            [this, clientSql, storedClient](bool on) { ui->memBuy1->setPlainText(on ? clientSql : storedClient); });
}

TfraDefaultSql::~TfraDefaultSql() = default;

void TfraDefaultSql::Apply(TOptions& options) const
{
    options.SetList(HouseList, TvEditorFrm::MemoText(ui->Memo1));
    options.SetList(ClientList, TvEditorFrm::MemoText(ui->memBuy1));
}
