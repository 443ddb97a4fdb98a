#pragma once
#include <QByteArray>
#include <QtGlobal>

// Inline, so that programs which link nothing of core's library (the
// report engine's and the photos' benchmarks) name the zone the same way.
namespace LocalZone {
// Names the system's zone file in TZ when TZ is not set, before the first
// local time: glibc otherwise reads /etc/localtime again on every
// conversion. The zone, and so every local time, stays the same; a TZ the
// user set is left alone.
inline void Pin()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    // The leading colon names a file; this is the one glibc reads without TZ.
    qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
}
}  // namespace LocalZone
