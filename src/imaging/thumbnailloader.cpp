/*
 * Decodes pictures on a private thread pool and hands the results back on the loader's own thread.
 * Load starts a new generation and queues one task per item; each task posts its image or error to
 * Deliver, which emits the matching signal and counts down to finished. FRemaining has no lock, so
 * Load, cancel and Deliver must all run on the loader's thread, while workers read only the atomic
 * generation.
 */
#include "imaging/thumbnailloader.h"

#include <QThreadPool>

#include "imaging/photodecoder.h"

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent), FPool(new QThreadPool(this))
{
    FPool->setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader()
{
    cancel();
    FPool->waitForDone();
}

quint64 ThumbnailLoader::Load(const QList<PhotoItem>& items, QSize tileSize)
{
    cancel();
    const quint64 gen = FGeneration.loadAcquire();
    FRemaining = int(items.size());
    if (items.isEmpty()) {
        // Queued so that the caller already holds the returned generation when finished arrives; a
        // Load or cancel in between suppresses it.
        QMetaObject::invokeMethod(
            this,
            [this, gen] {
                if (gen == generation())
                    Q_EMIT finished(gen);
            },
            Qt::QueuedConnection);
        return gen;
    }
    for (const PhotoItem& item : items) {
        FPool->start([this, gen, item, tileSize] {
            if (gen != generation())
                return;  // the user has moved on
            QString error;
            const QImage image = PhotoDecoder::Thumbnail(item.Bytes, item.Ext, tileSize, &error);
            // Queued to this object: dropped if it is gone, checked again on arrival.
            QMetaObject::invokeMethod(
                this, [this, gen, id = item.Id, image, error] { Deliver(gen, id, image, error); },
                Qt::QueuedConnection);
        });
    }
    return gen;
}

void ThumbnailLoader::cancel()
{
    // Raised before the queue is cleared, so a task that starts in between sees itself outdated
    // and quits.
    FGeneration.fetchAndAddOrdered(1);
    FPool->clear();  // tasks not yet started are removed outright
    FRemaining = 0;
}

void ThumbnailLoader::waitForDone()
{
    FPool->waitForDone();
}

void ThumbnailLoader::Deliver(quint64 gen, int id, const QImage& image, const QString& error)
{
    if (gen != generation())
        return;
    if (image.isNull())
        Q_EMIT thumbnailFailed(gen, id, error);
    else
        Q_EMIT thumbnailReady(gen, id, image);
    if (--FRemaining == 0)
        Q_EMIT finished(gen);
}
