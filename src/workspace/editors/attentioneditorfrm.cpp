/*
 * Maps two radio buttons onto one bool: SetAttention checks the button that stands for the value,
 * and Attention reads the first button back.
 */
#include "workspace/editors/attentioneditorfrm.h"

#include "ui_attentioneditorfrm.h"

TAttentionEditorFrm::TAttentionEditorFrm(QWidget* parent)
    : TvEditorFrm(parent), ui(std::make_unique<Ui::TAttentionEditorFrm>())
{
    ui->setupUi(this);
    bindButtons();
}

TAttentionEditorFrm::~TAttentionEditorFrm() = default;

bool TAttentionEditorFrm::Attention() const
{
    return ui->RadioButton1->isChecked();
}

void TAttentionEditorFrm::SetAttention(bool v)
{
    if (v)
        ui->RadioButton1->setChecked(true);
    else
        ui->RadioButton2->setChecked(true);
}
