/*
 * Puts a TImageBox into a dialog and wires the tool buttons to its commands; the dialog itself
 * holds no picture logic. ShowImageManager builds it on the stack, has the box reload, and then
 * runs it modally.
 */
#include "workspace/pictures/imgmgrfrm.h"

#include "core/ui/modaldialog.h"
#include "data/houseset.h"
#include "ui_imgmgrfrm.h"
#include "workspace/pictures/imagebox.h"

TImgMgrFrm::TImgMgrFrm(THouseSet& houses, THouseImageSet& images, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TImgMgrFrm>())
{
    ui->setupUi(this);
    FBox = new TImageBox(houses, images, ui->BoxPanel1);
    FBox->setObjectName(QStringLiteral("ImageBox1"));
    // The panel and its layout exist only after setupUi; the panel, as parent, owns the box.
    ui->boxLayout->addWidget(FBox);
    const std::pair<QToolButton*, void (TImageBox::*)()> commands[] = {
        {ui->btnAdd1, &TImageBox::AddClick},
        {ui->btnRename1, &TImageBox::RenameClick},
        {ui->btnDelete1, &TImageBox::DeleteClick},
        {ui->btnView1, &TImageBox::OpenClick},
    };
    // The init capture copies the member pointer, since C++17 lambdas cannot capture a structured
    // binding directly.
    for (const auto& [button, command] : commands)
        connect(button, &QToolButton::clicked, FBox, [box = FBox, command = command] { box->Run(command); });
    connect(ui->btnClose1, &QToolButton::clicked, this, &QDialog::accept);
}

TImgMgrFrm::~TImgMgrFrm() = default;

void ShowImageManager(THouseSet& houses, THouseImageSet& images, QWidget* parent)
{
    if (houses.DataSet()->IsEmpty())
        return;
    TImgMgrFrm form(houses, images, parent);
    form.ImageBox()->Reload();
    ExecModal(&form);
}
