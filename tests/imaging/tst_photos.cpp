// Picture decoding by format, the tile fit rule, scaled JPEG thumbnails and
// the background loader of a picture strip.
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>

extern "C" {
#include <jpeglib.h>
}

#include "core/messages.h"
#include "core/modalhook.h"
#include "imaging/photodecoder.h"
#include "imaging/thumbnailloader.h"

namespace {

// Gives a white picture with a red top left quarter and a blue bottom right one, so a test can
// tell a swapped colour channel or a flipped image from a correct decode. The second rectangle
// uses w - w / 2 so that it reaches the edge for odd sizes too.
QImage Pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(0, 0, w / 2, h / 2, Qt::red);
    p.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, Qt::blue);
    return img;
}

QByteArray Encode(const QImage& img, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, format);
    writer.setProgressiveScanWrite(progressive);
    // A failed write aborts the run, because an empty array returned here would look like bad
    // input to the decoder and blur what a test proves.
    if (!writer.write(img))
        qFatal("cannot encode test picture");
    return bytes;
}

// A JPEG of w x h written row by row, so the test never holds it decoded:
// a red ramp, or with cmyk set, Adobe-style CMYK of plain red.
QByteArray StreamedJpeg(int w, int h, bool cmyk = false)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress(), which may already report
    // through it. The standard one ends the process on a fatal error, so no return codes are
    // checked below.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    // With out null and outSize 0, libjpeg allocates the output buffer itself and enlarges it as
    // needed. The caller owns it afterwards.
    jpeg_mem_dest(&c, &out, &outSize);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = cmyk ? 4 : 3;
    c.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are derived from in_color_space, so that field must be set first. For CMYK
    // input they also turn on the Adobe marker.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 50, TRUE);
    jpeg_start_compress(&c, TRUE);
    // One zero-filled row serves the whole picture, since the rows are identical. In the CMYK case
    // the untouched magenta and yellow bytes stay 0, which is full ink when inverted, and together
    // they make red.
    QByteArray row(w * c.input_components, char(0));
    for (int x = 0; x < w; ++x) {
        if (cmyk) {  // inverted: 255 is no ink
            row[x * 4] = char(255);
            row[x * 4 + 3] = char(255);
        } else {
            // The ramp runs from 0 to just under 255: with w = 10000 the last pixel gets 9999 *
            // 255 / 10000 = 254.
            row[x * 3] = char(x * 255 / w);
        }
    }
    JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
    while (c.next_scanline < c.image_height)
        jpeg_write_scanlines(&c, &r, 1);
    // Finishing flushes the encoder and sets the final out and outSize, so the bytes can be copied
    // only after this call.
    jpeg_finish_compress(&c);
    const QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(outSize));
    jpeg_destroy_compress(&c);
    // Destroying the compressor does not release the memory destination's buffer, which came from
    // malloc.
    free(out);
    return bytes;
}

const QSize Tile(120, 100);

}  // namespace

// Tests the picture decoder from the outside, then the loader that produces thumbnails in the
// background. Test pictures are built in memory by Encode() and StreamedJpeg(), so no picture
// files are needed. The size rules are checked alone in table tests and again through real
// thumbnails, where Info reports the source size, the reduction used and the size decoded. The
// loader tests watch its signals with spies and depend on when the event loop runs.
class TestPhotos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Messages::setScripted(true);
        ModalHook::setStrict(true);
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QSize>("size");  // invalid: no picture
        QTest::addColumn<QString>("error");

        const QImage img = Pattern(40, 30);
        const QByteArray jpg = Encode(img, "jpg");
        const QByteArray bmp = Encode(img, "bmp");
        const QByteArray ico = Encode(Pattern(32, 32), "ico");
        const QString bad = PhotoDecoder::BadDataText;
        QTest::newRow("jpg") << jpg << ".jpg" << QSize(40, 30) << "";
        QTest::newRow("jpeg") << jpg << ".jpeg" << QSize(40, 30) << "";
        QTest::newRow("progressive jpg") << Encode(img, "jpg", true) << ".jpg" << QSize(40, 30) << "";
        QTest::newRow("grey jpg") << Encode(img.convertToFormat(QImage::Format_Grayscale8), "jpg") << ".jpg"
                                  << QSize(40, 30) << "";
        // The last two bytes of a JPEG are its end marker. The pixel data is complete without
        // them, so this must decode, while the file cut in half further down must not.
        QTest::newRow("jpg without end marker") << jpg.chopped(2) << ".jpg" << QSize(40, 30) << "";
        QTest::newRow("bmp") << bmp << ".bmp" << QSize(40, 30) << "";
        QTest::newRow("ico") << ico << ".ico" << QSize(32, 32) << "";
        // The bytes of this row and the next two are valid pictures. They are refused for the
        // extension alone, which has to be known and in lower case.
        QTest::newRow("png is unknown") << Encode(img, "png") << ".png" << QSize() << "未知的图片格式!";
        QTest::newRow("no ext") << jpg << "" << QSize() << "未知的图片格式!";
        QTest::newRow("upper case ext") << jpg << ".JPG" << QSize() << "未知的图片格式!";
        // The length is given because the literal contains zero bytes; without it the array would
        // stop after the first byte.
        QTest::newRow("emf") << QByteArray("\x01\0\0\0", 4) << ".emf" << QSize() << PhotoDecoder::NotShowableText;
        QTest::newRow("wmf") << QByteArray("\xd7\xcd\xc6\x9a", 4) << ".wmf" << QSize() << PhotoDecoder::NotShowableText;
        QTest::newRow("empty jpg") << QByteArray() << ".jpg" << QSize() << bad;
        QTest::newRow("empty bmp") << QByteArray() << ".bmp" << QSize() << bad;
        QTest::newRow("truncated jpg") << jpg.left(jpg.size() / 2) << ".jpg" << QSize() << bad;
        QTest::newRow("jpg header only") << jpg.left(200) << ".jpg" << QSize() << bad;
        // A bitmap starts with a 14-byte file header and an info header of at least 40 bytes in
        // this form, so 40 bytes end inside the second one.
        QTest::newRow("truncated bmp") << bmp.left(40) << ".bmp" << QSize() << bad;
        // An icon has a 6-byte header followed by 16-byte directory entries, so 10 bytes end
        // inside the first entry.
        QTest::newRow("truncated ico") << ico.left(10) << ".ico" << QSize() << bad;
        QTest::newRow("garbage jpg") << QByteArray(500, 'x') << ".jpg" << QSize() << bad;
        QTest::newRow("garbage bmp") << QByteArray(500, 'x') << ".bmp" << QSize() << bad;
        // The extension picks the decoder. Valid data of another format counts as bad data and is
        // not recognised by its content.
        QTest::newRow("bmp stored as jpg") << bmp << ".jpg" << QSize() << bad;
        QTest::newRow("jpg stored as bmp") << jpg << ".bmp" << QSize() << bad;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, ext);
        QFETCH(QSize, size);
        QFETCH(QString, error);
        // The marker text shows that a successful decode leaves the caller's error string alone.
        QString err = QStringLiteral("untouched");
        const QImage img = PhotoDecoder::Decode(bytes, ext, &err);
        if (size.isValid()) {
            QCOMPARE(img.size(), size);
            QCOMPARE(err, QStringLiteral("untouched"));
            // the colours survive: top left red, bottom right blue
            const QColor tl = img.pixelColor(2, 2), br = img.pixelColor(img.width() - 3, img.height() - 3);
            // The grey row has no colours to compare. For the others the limits leave room for
            // JPEG loss.
            if (!img.isGrayscale()) {
                QVERIFY2(tl.red() > 200 && tl.blue() < 60, qPrintable(tl.name()));
                QVERIFY2(br.blue() > 200 && br.red() < 60, qPrintable(br.name()));
            }
        } else {
            QVERIFY(img.isNull());
            // The Chinese text alone: no decoder's English reaches the user.
            QCOMPARE(err, error);
        }
        // the thumbnail path gives a tile exactly when the full decode does
        QString terr;
        const QImage thumb = PhotoDecoder::Thumbnail(bytes, ext, Tile, &terr);
        // Both paths must agree on what is showable. For the 40 x 30 rows the tile picture is
        // enlarged to 112 x 84.
        QCOMPARE(thumb.isNull(), img.isNull());
        if (!thumb.isNull())
            QCOMPARE(thumb.size(), PhotoDecoder::FitRect(size, Tile).size());
        else
            QCOMPARE(terr, error);
    }

    // Adobe-style CMYK stores ink inverted. Read without undoing that, these pixels would have
    // full black ink and come out dark, not red.
    void cmykJpeg()
    {
        QString err;
        const QImage img = PhotoDecoder::Decode(StreamedJpeg(32, 16, true), ".jpg", &err);
        QVERIFY2(!img.isNull(), qPrintable(err));
        QCOMPARE(img.size(), QSize(32, 16));
        const QColor c = img.pixelColor(5, 5);
        QVERIFY2(c.red() > 240 && c.green() < 15 && c.blue() < 15, qPrintable(c.name()));
    }

    // The expected values leave 8 pixels free on each side, so the default tile offers 104 x 84.
    // Width and height ratios are rounded before they are compared: the larger width ratio fits by
    // width, otherwise by height. The other side is then scaled and the result centred, with the
    // halved remainder cut down: a height of 21 gives a top of (100 - 21) / 2 = 39.
    void fitRect_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("tile");
        QTest::addColumn<QRect>("rect");
        // both rounded ratios are 4: fitted by height although 400/104 > 300/84
        QTest::newRow("400x300") << QSize(400, 300) << Tile << QRect(4, 8, 112, 84);
        QTest::newRow("wide") << QSize(1000, 200) << Tile << QRect(8, 39, 104, 21);
        QTest::newRow("tall") << QSize(200, 1000) << Tile << QRect(51, 8, 17, 84);
        // 38.46 rounds to 38, 35.71 to 36: by width
        QTest::newRow("4000x3000") << QSize(4000, 3000) << Tile << QRect(8, 11, 104, 78);
        // 52/104 = 0.5 rounds to 0 and 126/84 = 1.5 rounds to 2: by height
        QTest::newRow("ratio halves to even") << QSize(52, 126) << Tile << QRect(42, 8, 35, 84);
        // 156/104 = 1.5 rounds to 2, 42/84 = 0.5 rounds to 0: by width, 42*104/156 = 28
        QTest::newRow("ratio halves up") << QSize(156, 42) << Tile << QRect(8, 36, 104, 28);
        // width 85*84/102 = 70 exactly; 5*84/8 = 52.5 rounds to 52
        QTest::newRow("size half to even") << QSize(5, 8) << Tile << QRect(34, 8, 52, 84);
        // 7 * 84 / 8 = 73.5 goes to the even 74, where the row above goes down to 52.
        QTest::newRow("size half up") << QSize(7, 8) << Tile << QRect(23, 8, 74, 84);
        // equal ratios prefer the height; a small picture is enlarged
        QTest::newRow("tiny") << QSize(10, 10) << Tile << QRect(18, 8, 84, 84);
        // both ratios round to 1, so it is fitted by height and overflows the tile
        QTest::newRow("wider than tile stays 2 from left") << QSize(150, 60) << Tile << QRect(2, 8, 210, 84);
        // The usable area is 200 x 160 and both ratios round to 3, so the width is 640 * 160 / 480
        // = 213. Centring would give a left of 1, but the left edge is held at 2 or more.
        QTest::newRow("other tile") << QSize(640, 480) << QSize(216, 176) << QRect(2, 8, 213, 160);
        QTest::newRow("empty picture") << QSize(0, 10) << Tile << QRect();
        // After the 8 pixels on each side nothing is left of a 16 x 16 tile, so the answer is an
        // empty rectangle.
        QTest::newRow("tile too small") << QSize(10, 10) << QSize(16, 16) << QRect();
    }
    void fitRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, tile);
        QFETCH(QRect, rect);
        QCOMPARE(PhotoDecoder::FitRect(picture, tile), rect);
    }

    // Exact halves go to the even neighbour: 5/2 gives 2 and 7/2 gives 4. Plain rounding up would
    // give 3 for 5/2 and change which side fitRect picks.
    void roundDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("q");
        QTest::newRow("1/2") << 1 << 2 << 0;
        QTest::newRow("3/2") << 3 << 2 << 2;
        QTest::newRow("5/2") << 5 << 2 << 2;
        QTest::newRow("7/2") << 7 << 2 << 4;
        QTest::newRow("below half") << 4 << 9 << 0;
        QTest::newRow("above half") << 5 << 9 << 1;
        QTest::newRow("exact") << 12 << 4 << 3;
    }
    void roundDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, q);
        QCOMPARE(PhotoDecoder::RoundDiv(a, b), qint64(q));
    }

    void bigJpegThumbnailIsScaled()
    {
        const QByteArray bytes = Encode(Pattern(4000, 3000), "jpg");
        PhotoDecoder::Info info;
        QString err;
        const QImage thumb = PhotoDecoder::Thumbnail(bytes, ".jpg", Tile, &err, &info);
        QVERIFY2(!thumb.isNull(), qPrintable(err));
        QCOMPARE(thumb.size(), QSize(104, 78));
        QCOMPARE(info.sourceSize, QSize(4000, 3000));
        QCOMPARE(info.scaleDenom, 8);
        // 4000 / 8 = 500 and 3000 / 8 = 375 still cover the 104 x 78 result, so the coarsest
        // reduction is enough.
        QCOMPARE(info.decodedSize, QSize(500, 375));
        QVERIFY(thumb.pixelColor(10, 10).red() > 200);

        // a tile that needs more pixels than 1/8 gives picks a finer scale
        PhotoDecoder::Info big;
        // The usable area is 1200 x 1200. The ratios 3.33 and 2.5 round to 3 and 2, so it is
        // fitted by width to 1200 x 900. A quarter would give 1000 x 750, too small, so half is
        // used.
        const QImage large = PhotoDecoder::Thumbnail(bytes, ".jpg", QSize(1216, 1216), &err, &big);
        QCOMPARE(large.size(), QSize(1200, 900));
        QCOMPARE(big.scaleDenom, 2);
        QCOMPARE(big.decodedSize, QSize(2000, 1500));
    }

    // The expected denominator is the largest of 8, 4, 2 and 1 whose reduced picture still covers
    // the target on both sides, with reduced sizes rounded up. 889 / 8 becomes 112 and just fits,
    // while 888 / 8 is exactly 111 and falls back to 4. A source smaller than the target stays at
    // 1.
    void thumbnailScale_data()
    {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("target");
        QTest::addColumn<int>("denom");
        QTest::newRow("1/8") << QSize(4000, 3000) << QSize(112, 84) << 8;
        QTest::newRow("1/8 at the edge") << QSize(889, 665) << QSize(112, 84) << 8;
        QTest::newRow("just below 1/8") << QSize(888, 665) << QSize(112, 84) << 4;
        QTest::newRow("1/4") << QSize(800, 600) << QSize(112, 84) << 4;
        QTest::newRow("1/2") << QSize(300, 200) << QSize(112, 84) << 2;
        QTest::newRow("full") << QSize(150, 100) << QSize(112, 84) << 1;
        QTest::newRow("upscaled") << QSize(10, 10) << QSize(84, 84) << 1;
    }
    void thumbnailScale()
    {
        QFETCH(QSize, source);
        QFETCH(QSize, target);
        QFETCH(int, denom);
        QCOMPARE(PhotoDecoder::ThumbnailScale(source, target), denom);
    }

    // 100 megapixels are never held decoded: the full view is reduced by DCT
    // scaling under the cap, the thumbnail reads 1/8.
    void hundredMegapixelJpeg()
    {
        const QByteArray bytes = StreamedJpeg(10000, 10000);
        PhotoDecoder::Info info;
        QString err;
        const QImage full = PhotoDecoder::Decode(bytes, ".jpg", &err, &info);
        QVERIFY2(!full.isNull(), qPrintable(err));
        QCOMPARE(info.sourceSize, QSize(10000, 10000));
        // Full size would be 100 million pixels, over the cap; half on each side leaves 25
        // million, which passes.
        QCOMPARE(info.scaleDenom, 2);
        QCOMPARE(full.size(), QSize(5000, 5000));
        QVERIFY(qint64(full.width()) * full.height() <= PhotoDecoder::MaxPixels);

        const QImage thumb = PhotoDecoder::Thumbnail(bytes, ".jpg", Tile, &err, &info);
        QCOMPARE(thumb.size(), QSize(84, 84));
        QCOMPARE(info.scaleDenom, 8);
        QCOMPARE(info.decodedSize, QSize(1250, 1250));
    }

    // A header that claims a picture beyond the cap with only a few bytes of
    // data: refused (bitmap) or stopped at the missing data (JPEG), no crash.
    void hugeHeaders()
    {
        QByteArray bmp = Encode(Pattern(8, 8), "bmp");
        // Width and height are 32-bit little-endian values at offsets 18 and 22 of the file, after
        // the 14-byte file header and the 4-byte size of the info header.
        qToLittleEndian<qint32>(20000, bmp.data() + 18);
        qToLittleEndian<qint32>(20000, bmp.data() + 22);
        QString err;
        QVERIFY(PhotoDecoder::Decode(bmp, ".bmp", &err).isNull());
        QVERIFY(!err.isEmpty());
        // a complete bitmap over the cap (1 bit per pixel keeps the file small)
        QImage mono(7000, 6000, QImage::Format_Mono);
        mono.fill(1);
        QVERIFY(qint64(mono.width()) * mono.height() > PhotoDecoder::MaxPixels);
        const QByteArray bigBmp = Encode(mono, "bmp");
        QVERIFY(PhotoDecoder::Decode(bigBmp, ".bmp", &err).isNull());
        QCOMPARE(err, PhotoDecoder::TooLargeText);
        QVERIFY(PhotoDecoder::Thumbnail(bigBmp, ".bmp", Tile, &err).isNull());
        QCOMPARE(err, PhotoDecoder::TooLargeText);
        // just under the cap is shown
        QImage monoOk(6000, 6000, QImage::Format_Mono);
        monoOk.fill(1);
        QCOMPARE(PhotoDecoder::Thumbnail(Encode(monoOk, "bmp"), ".bmp", Tile, &err).size(), QSize(84, 84));

        // SOF of a baseline JPEG: FF C0, length, precision, height, width
        QByteArray jpg = Encode(Pattern(16, 16), "jpg");
        const qsizetype sof = jpg.indexOf("\xff\xc0");
        QVERIFY(sof > 0);
        // The marker takes 2 bytes, the length 2 and the precision 1, so the height starts at
        // offset 5 and the width at 7, both big-endian.
        qToBigEndian<quint16>(40000, jpg.data() + sof + 5);
        qToBigEndian<quint16>(40000, jpg.data() + sof + 7);
        PhotoDecoder::Info info;
        QVERIFY(PhotoDecoder::Decode(jpg, ".jpg", &err, &info).isNull());
        // The source size is reported even though decoding fails, because it is known from the
        // header before the pixel data runs out.
        QCOMPARE(info.sourceSize, QSize(40000, 40000));
        QCOMPARE(info.scaleDenom, 8);  // 5000 x 5000 is the most ever allocated
        QCOMPARE(err, PhotoDecoder::BadDataText);

        // progressive: all coefficients would be kept, so it is refused first
        QByteArray prog = Encode(Pattern(16, 16), "jpg", true);
        // A progressive JPEG uses the frame marker FF C2 with the same field layout.
        const qsizetype sof2 = prog.indexOf("\xff\xc2");
        QVERIFY(sof2 > 0);
        qToBigEndian<quint16>(20000, prog.data() + sof2 + 5);
        qToBigEndian<quint16>(20000, prog.data() + sof2 + 7);
        QVERIFY(PhotoDecoder::Thumbnail(prog, ".jpg", Tile, &err, &info).isNull());
        QCOMPARE(err, PhotoDecoder::TooLargeText);
        // An empty decoded size shows that the refusal came before any pixels were produced.
        QVERIFY(info.decodedSize.isEmpty());
    }

    void showable()
    {
        const QStringList exts = PhotoDecoder::ShowableExtensions();
        QCOMPARE(exts, QStringList({".jpg", ".jpeg", ".bmp", ".ico"}));
        const QString filter = PhotoDecoder::OpenFileFilter();
        for (const QString& e : exts) {
            QVERIFY(PhotoDecoder::IsShowable(e));
            QVERIFY(filter.contains("*" + e));
        }
        // Metafiles have their own message in Decode() but are not offered for opening, so they
        // belong with the unknown formats here.
        for (const char* e : {".emf", ".wmf", ".png", ".gif"}) {
            QVERIFY(!PhotoDecoder::IsShowable(e));
            QVERIFY(!filter.contains(e));
        }
    }

    void loaderDeliversEveryItem()
    {
        ThumbnailLoader loader;
        // The spies must be connected before Load(), or signals could be missed.
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
        QSignalSpy failed(&loader, &ThumbnailLoader::thumbnailFailed);
        QSignalSpy done(&loader, &ThumbnailLoader::finished);
        const QByteArray jpg = Encode(Pattern(400, 300), "jpg");
        const quint64 gen = loader.Load({{1, jpg, ".jpg"},
                                         {2, QByteArray("junk"), ".jpg"},
                                         {3, jpg, ".png"},
                                         {4, Encode(Pattern(40, 30), "bmp"), ".bmp"}},
                                        Tile);
        QCOMPARE(ready.count(), 0);  // results only come through the event loop
        // The checks below read the results without running the event loop again, so the loader
        // has to deliver each item's signal before finished.
        QVERIFY(done.wait(10000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toULongLong(), gen);
        // Results are collected by item id, since the order in which pictures complete is not part
        // of what is tested.
        QMap<int, QSize> sizes;
        for (const auto& args : ready) {
            QCOMPARE(args.at(0).toULongLong(), gen);
            sizes[args.at(1).toInt()] = args.at(2).value<QImage>().size();
        }
        QCOMPARE(sizes, (QMap<int, QSize>{{1, QSize(112, 84)}, {4, QSize(112, 84)}}));
        QMap<int, QString> errors;
        for (const auto& args : failed)
            errors[args.at(1).toInt()] = args.at(2).toString();
        // Item 2 fails for its data and item 3 for its extension, though its bytes are a valid
        // JPEG. One bad item must not stop the rest.
        QCOMPARE(errors.keys(), QList<int>({2, 3}));
        QCOMPARE(errors[3], QStringLiteral("未知的图片格式!"));

        QSignalSpy emptyDone(&loader, &ThumbnailLoader::finished);
        // An empty list still has to report finished under its own generation, and through the
        // event loop: a signal sent during Load() would already have passed when wait() starts.
        const quint64 none = loader.Load({}, Tile);
        QVERIFY(emptyDone.wait(5000));
        QCOMPARE(emptyDone.at(0).at(0).toULongLong(), none);
    }

    // Switching houses: only the house shown last reaches the strip.
    void loaderDropsOldGeneration()
    {
        ThumbnailLoader loader;
        QSignalSpy ready(&loader, &ThumbnailLoader::thumbnailReady);
        QSignalSpy done(&loader, &ThumbnailLoader::finished);
        const QByteArray big = Encode(Pattern(2000, 1500), "jpg");
        QList<PhotoItem> first;
        for (int i = 1; i <= 12; ++i)
            first.append({i, big, ".jpg"});
        const quint64 old = loader.Load(first, Tile);
        // No events are processed between the two calls, so results of the first batch may be
        // finished and queued but not delivered. Those must be dropped as well as the work still
        // running.
        const quint64 now = loader.Load({{100, big, ".jpg"}, {101, big, ".jpeg"}}, Tile);
        QVERIFY(now != old);
        QCOMPARE(loader.generation(), now);
        QVERIFY(done.wait(10000));
        // Waiting for the workers and then processing events brings out late signals of the old
        // batch. Without these two steps the counts below could pass before a stale result
        // arrived.
        loader.waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(done.count(), 1);
        QCOMPARE(done.at(0).at(0).toULongLong(), now);
        QSet<int> ids;
        for (const auto& args : ready) {
            QCOMPARE(args.at(0).toULongLong(), now);
            ids.insert(args.at(1).toInt());
        }
        QCOMPARE(ids, QSet<int>({100, 101}));

        // leaving the picture page cancels outright
        ready.clear();
        done.clear();
        loader.Load(first, Tile);
        loader.cancel();
        loader.waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(ready.count(), 0);
        // A cancelled batch sends no finished signal either, so code that waits for one after
        // cancel() would not be woken.
        QCOMPARE(done.count(), 0);
    }
};

QTEST_MAIN(TestPhotos)
#include "tst_photos.moc"
