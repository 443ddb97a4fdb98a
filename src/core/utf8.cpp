/*
 * Appends UTF-16 text and numbers to a UTF-8 byte string without a QString in between. Append()
 * and AppendReal() return false and add nothing where the caller has to fall back on Qt.
 */
#include "core/utf8.h"

#include <charconv>
#include <cmath>

namespace Utf8 {
bool Append(std::string& out, QStringView s)
{
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i)
        if (IsSurrogate(p[i]))
            return false;
    const size_t at = out.size();
    // PutUnit() checks no bounds, so three bytes per unit, its longest form, are reserved first
    // and the unused rest is cut off below.
    out.resize(at + static_cast<size_t>(n) * 3);
    char* const start = out.data() + at;
    char* o = start;
    for (qsizetype i = 0; i < n; ++i)
        o = PutUnit(p[i], o);
    out.resize(at + static_cast<size_t>(o - start));
    return true;
}

void AppendNumber(std::string& out, qint64 v)
{
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

int FormatReal(double v, char* buf)
{
    if (v == 0) {
        if (std::signbit(v))
            return 0;
        buf[0] = '0';
        return 1;
    }
    const double a = std::fabs(v);
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    if (!(a >= 1e-4 && a < 1e15))
        return 0;
    const auto r = std::to_chars(buf, buf + 48, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return 0;
    // Counts significant digits: 0.0012 has 2, while 0.1 + 0.2 comes out as 0.30000000000000004
    // with 17 and is refused.
    int digits = 0;
    bool leading = true;
    for (const char* q = buf; q < r.ptr; ++q) {
        if (*q < '0' || *q > '9')
            continue;
        if (leading && *q == '0')
            continue;
        leading = false;
        ++digits;
    }
    return digits > 15 ? 0 : static_cast<int>(r.ptr - buf);
}

bool AppendReal(std::string& out, double v)
{
    char buf[48];
    const int n = FormatReal(v, buf);
    out.append(buf, static_cast<size_t>(n));
    return n > 0;
}
}  // namespace Utf8
