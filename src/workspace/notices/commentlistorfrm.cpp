/*
 * Puts a detail grid into the dialog and forwards the tool buttons and the grid's double click to
 * callbacks the opener assigns after construction.
 */
#include "workspace/notices/commentlistorfrm.h"

#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "core/ui/helpviewer.h"
#include "ui_commentlistorfrm.h"
#include "workspace/grids/detailgrid.h"

TCommentListorFrm::TCommentListorFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TCommentListorFrm>())
{
    ui->setupUi(this);
    m_grid = new TDetailGrid(ui->Panel1);
    m_grid->setObjectName(QStringLiteral("DetailGrid1"));
    ui->Panel1->layout()->addWidget(m_grid);

    // Takes a pointer to the member and not its value, because the callbacks are still empty when
    // the connections are made. The member is looked up at each click, so a later assignment takes
    // effect and an unset one does nothing.
    const auto command = [this](std::function<void()> TCommentListorFrm::*fn) {
        return [this, fn] {
            if (this->*fn)
                CommandRunner::run(this->*fn);
        };
    };
    connect(ui->ToolButton1, &QToolButton::clicked, this, command(&TCommentListorFrm::OnAddClick));
    connect(ui->ToolButton2, &QToolButton::clicked, this, command(&TCommentListorFrm::OnEditClick));
    connect(m_grid, &TqxGridcx::DblClick, this, command(&TCommentListorFrm::OnEditClick));
    connect(ui->tbDrop1, &QToolButton::clicked, this, command(&TCommentListorFrm::OnDeleteClick));
    connect(ui->ToolButton6, &QToolButton::clicked, this, command(&TCommentListorFrm::OnRefreshClick));
    connect(ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
    HelpViewer::BindButton(ui->Button4, QStringLiteral("评价"));
}

TCommentListorFrm::~TCommentListorFrm() = default;
