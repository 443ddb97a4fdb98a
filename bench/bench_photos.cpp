// Thumbnails of a house with 20 photos of 12 megapixels: our scaled JPEG
// decode against a full QImage decode plus scaling, in one process.
//   bench_photos [photos] [rounds]
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>

#include "core/localzone.h"
#include "imaging/photodecoder.h"
#include "imaging/thumbnailloader.h"

namespace {

const QSize Tile(120, 100);

// A photo-like picture: soft gradients, a few shapes and sensor noise, so the
// file is as large and as costly to decode as a real camera picture.
QImage MakePhoto(int index)
{
    QRandomGenerator rng(quint32(1000 + index));
    QImage img(4000, 3000, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient sky(0, 0, 0, 3000);
    sky.setColorAt(0, QColor::fromHsv(int(rng.bounded(360)), 80, 230));
    sky.setColorAt(1, QColor::fromHsv(int(rng.bounded(360)), 120, 90));
    p.fillRect(img.rect(), sky);
    for (int i = 0; i < 60; ++i) {
        p.setBrush(QColor::fromHsv(int(rng.bounded(360)), int(rng.bounded(256)), int(rng.bounded(256))));
        p.setPen(Qt::NoPen);
        p.drawRect(int(rng.bounded(4000)), int(rng.bounded(3000)), int(rng.bounded(900)), int(rng.bounded(700)));
    }
    p.end();
    for (int y = 0; y < img.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int n = int(rng.bounded(25)) - 12;
            const QRgb c = row[x];
            row[x] = qRgb(qBound(0, qRed(c) + n, 255), qBound(0, qGreen(c) + n, 255), qBound(0, qBlue(c) + n, 255));
        }
    }
    return img;
}

}  // namespace

int main(int argc, char** argv)
{
    LocalZone::Pin();
    QCoreApplication app(argc, argv);  // no display needed
    const QStringList args = app.arguments();
    const int photos = args.size() > 1 ? args.at(1).toInt() : 20;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;

    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    {
        // the generation is not measured; spread it over the cores
        QThreadPool pool;
        for (int i = 0; i < photos; ++i)
            pool.start([i, &dir] {
                QImageWriter w(dir.filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'))), "jpg");
                w.setQuality(90);
                w.write(MakePhoto(i));
            });
        pool.waitForDone();
    }
    QList<QByteArray> files;
    qint64 total = 0;
    for (const QString& name : QDir(dir.path()).entryList({"*.jpg"}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::ReadOnly);
        files.append(f.readAll());
        total += files.last().size();
    }
    std::printf("generated %lld photos of 4000 x 3000, %.1f MB in all, in %.1f s\n", qlonglong(files.size()),
                double(total) / 1e6, double(t.elapsed()) / 1000);

    const QSize target = PhotoDecoder::FitRect(QSize(4000, 3000), Tile).size();
    qint64 bestFull = -1, bestScaled = -1, bestStrip = -1, worstGap = 0;
    for (int r = 0; r < rounds; ++r) {
        // yardstick: decode each file in full and scale it to the tile
        t.restart();
        for (const QByteArray& b : files) {
            QImage img;
            img.loadFromData(b, "JPG");
            const QImage thumb = img.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            if (thumb.size() != target)
                qFatal("yardstick decode failed");
        }
        const qint64 full = t.nsecsElapsed();

        // the same work through the thumbnail path, one thread
        t.restart();
        for (const QByteArray& b : files) {
            QString err;
            if (PhotoDecoder::Thumbnail(b, QStringLiteral(".jpg"), Tile, &err).size() != target)
                qFatal("thumbnail failed: %s", qPrintable(err));
        }
        const qint64 scaled = t.nsecsElapsed();

        // the strip as shown: the loader on its workers, the event loop kept free
        ThumbnailLoader loader;
        QList<PhotoItem> items;
        for (int i = 0; i < files.size(); ++i)
            items.append({i + 1, files.at(i), QStringLiteral(".jpg")});
        QEventLoop loop;
        QObject::connect(&loader, &ThumbnailLoader::finished, &loop, &QEventLoop::quit);
        QElapsedTimer tick;
        qint64 gap = 0;
        QTimer beat;
        beat.setInterval(5);
        QObject::connect(&beat, &QTimer::timeout, [&] { gap = qMax(gap, tick.restart()); });
        t.restart();
        tick.start();
        beat.start();
        loader.Load(items, Tile);
        loop.exec();
        const qint64 strip = t.nsecsElapsed();
        beat.stop();

        auto keep = [](qint64& best, qint64 v) { best = best < 0 ? v : qMin(best, v); };
        keep(bestFull, full);
        keep(bestScaled, scaled);
        keep(bestStrip, strip);
        worstGap = qMax(worstGap, gap);
    }
    const double ms = 1e6;
    std::printf("full decode + scale (yardstick): %8.1f ms\n", double(bestFull) / ms);
    std::printf("thumbnail, one thread:           %8.1f ms   ratio %.3f\n", double(bestScaled) / ms,
                double(bestScaled) / double(bestFull));
    std::printf("strip through the loader (%d threads): %5.1f ms   ratio %.3f\n", QThread::idealThreadCount(),
                double(bestStrip) / ms, double(bestStrip) / double(bestFull));
    std::printf("longest pause of the event loop while the strip loads: %lld ms\n", qlonglong(worstGap));
    std::printf("goal: ratio at most 0.200\n");
    return 0;
}
