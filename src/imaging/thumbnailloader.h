#pragma once
#include <QAtomicInteger>
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

class QThreadPool;

// One stored picture to show as a tile.
struct PhotoItem {
    int Id = 0;
    QByteArray Bytes;
    QString Ext;
};

// Builds the thumbnails of a strip on worker threads, so a house with many
// large photos never blocks the window. Each Load starts a new generation;
// work and results of an older one (a house the user has left) are dropped.
// Results are delivered on the loader's thread, in any order.
class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // Starts decoding items for tiles of tileSize; returns the new generation.
    quint64 Load(const QList<PhotoItem>& items, QSize tileSize);
    // Drops every pending result; nothing more is emitted for earlier loads.
    void cancel();
    quint64 generation() const { return FGeneration.loadAcquire(); }
    // Blocks until no decoding runs (for shutdown and tests).
    void waitForDone();

Q_SIGNALS:
    void thumbnailReady(quint64 generation, int id, const QImage& image);
    // A picture that gets no tile, with the reason.
    void thumbnailFailed(quint64 generation, int id, const QString& error);
    // Every item of the generation has been reported.
    void finished(quint64 generation);

private:
    void Deliver(quint64 generation, int id, const QImage& image, const QString& error);

    QAtomicInteger<quint64> FGeneration{0};
    QThreadPool* FPool;
    int FRemaining = 0;  // items of the current generation not yet reported
};
