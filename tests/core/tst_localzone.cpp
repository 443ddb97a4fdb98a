// The zone named at start-up: local times stay what they were without TZ,
// and a TZ the user set is kept.
#include <QtTest>

#include "core/localzone.h"

namespace {
// Each instant as a local wall time with its offset and abbreviation, and a
// local wall time taken back to an instant.
QStringList LocalTimes()
{
    QStringList out;
    for (const qint64 secs : {0LL, 646790400LL, 662688000LL, 1593561600LL, 1609459200LL, 2145916800LL}) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(secs).toLocalTime();
        out << local.toString(Qt::ISODate) + QLatin1Char(' ') + QString::number(local.offsetFromUtc()) +
                   QLatin1Char(' ') + local.timeZoneAbbreviation();
    }
    for (const QDate day : {QDate(1991, 1, 15), QDate(1991, 7, 15), QDate(2021, 1, 15), QDate(2037, 7, 15)})
        out << QString::number(QDateTime(day, QTime(12, 30)).toSecsSinceEpoch());
    return out;
}
}  // namespace

class TestLocalZone : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsLocalTimes()
    {
        qunsetenv("TZ");
        const QStringList before = LocalTimes();
        LocalZone::Pin();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(LocalTimes(), before);
    }
    void keepsTheUsersZone()
    {
        qputenv("TZ", QByteArrayLiteral("CST-8"));
        LocalZone::Pin();
        QCOMPARE(qgetenv("TZ"), QByteArray("CST-8"));
        QCOMPARE(QDateTime::fromSecsSinceEpoch(0).toLocalTime().offsetFromUtc(), 8 * 3600);
    }
};

QTEST_GUILESS_MAIN(TestLocalZone)
#include "tst_localzone.moc"
