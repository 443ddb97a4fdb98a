/*
 * Produces encoded one-colour images in memory and opens the house rows a picture test works on.
 */
#include "testpictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

QByteArray TestPictures::Encoded(QSize size, const QColor& color, const char* format)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buf, format).write(img))
        qFatal("cannot encode a picture as %s", format);
    return bytes;
}

TestPictures::HousePictures::HousePictures(const QString& houseIds)
{
    // houseIds goes into the text as an SQL list, such as "1,3", and must not be empty.
    Houses.Query(QStringLiteral("select * from house where Id in (%1) order by Id").arg(houseIds));
}
