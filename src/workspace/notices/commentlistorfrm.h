#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class TDetailGrid;

namespace Ui {
class TCommentListorFrm;
}

// The comments of one announcement ("评价"). The list knows no manager: the
// opener binds the grid and the four buttons.
class TCommentListorFrm : public QDialog {
    Q_OBJECT
public:
    explicit TCommentListorFrm(QWidget* parent = nullptr);
    ~TCommentListorFrm() override;

    std::function<void()> OnAddClick;
    std::function<void()> OnEditClick;  // also the grid's double click
    std::function<void()> OnDeleteClick;
    std::function<void()> OnRefreshClick;

    TDetailGrid* DetailGrid() const { return m_grid; }

private:
    std::unique_ptr<Ui::TCommentListorFrm> ui;
    TDetailGrid* m_grid;
};
