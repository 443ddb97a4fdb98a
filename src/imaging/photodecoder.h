#pragma once
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Turns a stored house picture (its bytes and its `Ext`) into an image.
// Every entry point is safe on any thread and on any input: damaged data
// gives a null image and an error text, never a crash or a program exit.
class PhotoDecoder {
public:
    // Largest picture ever held decoded; a larger JPEG is decoded at 1/2, 1/4
    // or 1/8 of its size, any other larger picture is refused.
    static constexpr qint64 MaxPixels = 40'000'000;
    // Working memory libjpeg may take (multi-scan pictures keep all their
    // coefficients); beyond it the picture is refused.
    static constexpr long MaxJpegMemory = 512L * 1024 * 1024;

    static const QString UnknownFormatText;  // "未知的图片格式!"
    static const QString NotShowableText;    // known format with no decoder here
    static const QString BadDataText;        // empty, damaged or truncated data
    static const QString TooLargeText;

    // What a decode did, for callers that want to know and for tests.
    struct Info {
        QSize sourceSize;    // the picture's own size, when the header was read
        int scaleDenom = 1;  // JPEG decoded at 1/scaleDenom (1, 2, 4 or 8)
        QSize decodedSize;   // pixels actually produced by the decoder
    };

    // The picture at full size, or reduced by DCT scaling to stay under MaxPixels.
    static QImage Decode(const QByteArray& bytes, const QString& ext, QString* error = nullptr, Info* info = nullptr);
    // The picture stretched to FitRect(picture size, tileSize).size(). JPEG is
    // decoded at the smallest scale that still covers that size.
    static QImage Thumbnail(const QByteArray& bytes, const QString& ext, QSize tileSize, QString* error = nullptr,
                            Info* info = nullptr);

    // Where a picture sits in a tile: the free area is the tile less 16 in each
    // direction; the rounded ratios decide whether it fills the free width or
    // height; it is centred, never closer than 2 pixels to the left or top.
    // All roundings are to the nearest integer with halves to even.
    static QRect FitRect(QSize pictureSize, QSize tileSize);
    // a / b rounded to the nearest integer, halves to even (b > 0).
    static qint64 RoundDiv(qint64 a, qint64 b);

    // The extensions Decode can show, and the open-file filter made of them.
    static QStringList ShowableExtensions();
    static bool IsShowable(const QString& ext);
    static QString OpenFileFilter();

    // The JPEG scale denominator (1, 2, 4 or 8) for a thumbnail: the largest
    // one whose output still covers target.
    static int ThumbnailScale(QSize source, QSize target);
};
