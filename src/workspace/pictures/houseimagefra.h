#pragma once
#include <QWidget>

class QTimer;
class THouseImageSet;
class THouseSet;
class TImageBox;

// The "图片信息" page of the house centre: the current house's pictures,
// reloaded whenever the house list moves to another house or is reopened.
// Several moves within one pass of the event loop load only the last house.
class THouseImageFra : public QWidget {
    Q_OBJECT
public:
    THouseImageFra(THouseSet& houses, THouseImageSet& images, QWidget* parent = nullptr);

    TImageBox* ImageBox() const { return FBox; }
    // Reloads now (the page was just shown).
    void Reload();
    bool ReloadPending() const;

private:
    TImageBox* FBox;
    QTimer* FPending;
};
