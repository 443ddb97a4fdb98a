#pragma once
#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

#include "data/houseimageset.h"
#include "data/houseset.h"

namespace TestPictures {
// A picture of one colour, encoded in the format ("jpg", "bmp", ...).
QByteArray Encoded(QSize size, const QColor& color, const char* format);

// The houses a picture box or page shows, listed by Id in that order with
// the first current, and the picture set the box fills.
struct HousePictures {
    explicit HousePictures(const QString& houseIds = QStringLiteral("1"));
    THouseSet Houses;
    THouseImageSet Images;
};
}  // namespace TestPictures
