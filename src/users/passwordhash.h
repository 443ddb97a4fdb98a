#pragma once
#include <QString>

// Operator passwords are stored as Argon2id hash strings. An empty stored
// value means that no password is set.
namespace PasswordHash {
// The text to store for a password: its hash, or empty for an empty password.
QString ForStorage(const QString& password);
// The Argon2id hash string of a password (a fresh salt each time).
QString Hash(const QString& password);
// Whether a stored value is a hash rather than a plain password kept by an
// earlier version.
bool IsHash(const QString& stored);
// Checks a typed password against a hash string (false for a malformed one).
bool VerifyHash(const QString& hash, const QString& password);
// Exact comparison of a legacy plain password, in time independent of
// where the texts differ.
bool EqualsPlain(const QString& stored, const QString& password);
}  // namespace PasswordHash
