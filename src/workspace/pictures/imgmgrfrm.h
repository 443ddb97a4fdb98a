#pragma once
#include <QDialog>
#include <memory>

class THouseImageSet;
class THouseSet;
class TImageBox;

namespace Ui {
class TImgMgrFrm;
}

// The picture manager ("图片管理"): the current house's pictures with the
// box's add, rename, delete and open operations on a tool bar.
class TImgMgrFrm : public QDialog {
    Q_OBJECT
public:
    TImgMgrFrm(THouseSet& houses, THouseImageSet& images, QWidget* parent = nullptr);
    ~TImgMgrFrm() override;

    TImageBox* ImageBox() const { return FBox; }

private:
    std::unique_ptr<Ui::TImgMgrFrm> ui;
    TImageBox* FBox;
};

// Shows the picture manager for the current house of the list; nothing when
// the list is empty. The house manager's picture command calls this.
void ShowImageManager(THouseSet& houses, THouseImageSet& images, QWidget* parent = nullptr);
