/*
 * Hosts a picture box and keeps it in step with the house data set: a move or a reset cancels the
 * thumbnail work under way and starts a single-shot timer whose timeout reloads the box, while a
 * direct Reload first stops that timer so the same house is not loaded twice.
 */
#include "workspace/pictures/houseimagefra.h"

#include <QTimer>
#include <QVBoxLayout>

#include "core/commandrunner.h"
#include "data/houseimageset.h"
#include "data/houseset.h"
#include "imaging/thumbnailloader.h"
#include "workspace/pictures/imagebox.h"

THouseImageFra::THouseImageFra(THouseSet& houses, THouseImageSet& images, QWidget* parent)
    : QWidget(parent), FBox(new TImageBox(houses, images, this)), FPending(new QTimer(this))
{
    FBox->setObjectName(QStringLiteral("ImageBox1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FBox);

    FPending->setSingleShot(true);
    FPending->setInterval(0);
    ConnectCommand(FPending, &QTimer::timeout, this, &THouseImageFra::Reload);
    TDataSet* ds = houses.DataSet();
    // The house left behind gets nothing more, even while the reload waits.
    auto schedule = [this] {
        FBox->Loader()->cancel();
        // Starting an active timer restarts it, so three moves in a row still end in one timeout.
        FPending->start();
    };
    connect(ds, &TDataSet::currentChanged, this, schedule);
    connect(ds, &TDataSet::resetDone, this, schedule);
    Reload();
}

void THouseImageFra::Reload()
{
    FPending->stop();
    FBox->Reload();
}

bool THouseImageFra::ReloadPending() const
{
    return FPending->isActive();
}
