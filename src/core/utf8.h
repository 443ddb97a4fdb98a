#pragma once
#include <QStringView>
#include <string>

// Cell texts written straight as UTF-8: the bytes that the same text made
// as a QString gives through toUtf8(), without making the QString.
namespace Utf8 {
// One UTF-16 unit that is not a surrogate; returns the end.
inline char* PutUnit(char16_t c, char* o)
{
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}
inline bool IsSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}
// False, with out as it was, for text holding a surrogate: a pair's halves
// in separate pieces join only in the QString, so such text is Qt's to make.
bool Append(std::string& out, QStringView s);
// As QString::number(v).
void AppendNumber(std::string& out, qint64 v);
// A float as QString::number(v, 'g', 15) writes it, where that is fixed
// notation of at most 15 digits; returns the length written into buf (room
// for 48), or 0 to leave the value to Qt.
int FormatReal(double v, char* buf);
bool AppendReal(std::string& out, double v);
}  // namespace Utf8
