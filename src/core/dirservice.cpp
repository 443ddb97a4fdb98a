/*
 * Sends one GET request and blocks its caller until the reply is in, has failed or has run out of
 * time, then splits the body into lines. The wait runs a local event loop, so other events of the
 * thread are still handled meanwhile. On failure only the error text is set and the caller's lines
 * stay untouched.
 */
#include "core/dirservice.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
int& timeoutMs()
{
    static int ms = 10000;
    return ms;
}
}  // namespace

void DirService::SetTimeout(int msecs)
{
    timeoutMs() = msecs;
}

int DirService::Timeout()
{
    return timeoutMs();
}

bool DirService::Fetch(const QString& url, const QString& user, QStringList* lines, QString* error)
{
    QUrl u(url);
    // Text without a scheme can still parse as a relative URL, so the scheme is checked
    // separately.
    if (!u.isValid() || u.scheme().isEmpty()) {
        *error = QStringLiteral("无效的地址: %1").arg(url);
        return false;
    }
    QUrlQuery query(u);
    // Encoded first because QUrlQuery leaves a plus sign as it is, and servers commonly read that
    // as a space: "a+b" goes out as "a%2Bb".
    query.addQueryItem(QStringLiteral("user"), QString::fromLatin1(QUrl::toPercentEncoding(user)));
    u.setQuery(query);

    QNetworkAccessManager nam;
    QNetworkRequest req(u);
    req.setTransferTimeout(timeoutMs());
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The transfer timeout restarts whenever data moves; this timer limits the whole wait, by
    // default to 11000 ms.
    guard.start(timeoutMs() + 1000);
    loop.exec();
    if (!reply->isFinished()) {
        reply->abort();
        *error = QStringLiteral("请求超时");
        reply->deleteLater();
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        *error = reply->errorString();
        reply->deleteLater();
        return false;
    }
    const QString body = QString::fromUtf8(reply->readAll());
    reply->deleteLater();
    // "a\r\n\r\nb\r\n" gives "a", "" and "b": inner blank lines keep their place. An empty body
    // gives an empty list and still counts as success.
    QStringList out = body.split(QLatin1Char('\n'));
    for (auto& l : out)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    // A final line break does not start another line.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    *lines = out;
    return true;
}
