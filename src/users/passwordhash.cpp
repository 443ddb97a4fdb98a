/*
 * Wraps libsodium for operator passwords: making Argon2id hash strings, recognising them by their
 * prefix and checking typed passwords against either a hash or a plain text. Callers choose
 * between VerifyHash and EqualsPlain by asking IsHash; an empty stored value is not a hash.
 */
#include "users/passwordhash.h"

#include <sodium.h>

#include "core/errors.h"

namespace {
const QString kPrefix = QStringLiteral("$argon2id$");

void ensureInit()
{
    // sodium_init returns 0 at first and 1 when already done, so both count as ready. The static
    // runs it once and keeps the result: after a failure every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw AgencyError(QStringLiteral("密码库初始化失败."));
}
}  // namespace

QString PasswordHash::ForStorage(const QString& password)
{
    // Hashing an empty password would give a non-empty string, and the mark for "no password"
    // would be lost.
    return password.isEmpty() ? QString() : Hash(password);
}

QString PasswordHash::Hash(const QString& password)
{
    ensureInit();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw AgencyError(QStringLiteral("内存不足,无法计算密码的散列值."));
    // The string is zero-terminated ASCII and contains the salt and the cost settings, so
    // verifying needs nothing else stored.
    return QString::fromLatin1(out);
}

bool PasswordHash::IsHash(const QString& stored)
{
    return stored.startsWith(kPrefix);
}

bool PasswordHash::VerifyHash(const QString& hash, const QString& password)
{
    ensureInit();
    const QByteArray h = hash.toLatin1();
    // STRBYTES counts the terminating zero, so a text of that length or more cannot be a hash
    // string from Hash.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

bool PasswordHash::EqualsPlain(const QString& stored, const QString& password)
{
    ensureInit();
    // Digests of equal length make the comparison independent of both lengths.
    auto digest = [](const QString& s) {
        const QByteArray b = s.toUtf8();
        QByteArray d(crypto_generichash_BYTES, Qt::Uninitialized);
        crypto_generichash(reinterpret_cast<unsigned char*>(d.data()), static_cast<size_t>(d.size()),
                           reinterpret_cast<const unsigned char*>(b.constData()),
                           static_cast<unsigned long long>(b.size()), nullptr, 0);
        return d;
    };
    const QByteArray a = digest(stored), b = digest(password);
    return sodium_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}
