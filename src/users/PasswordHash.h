#pragma once

#include <QString>

// Passwords are kept as salted slow hashes (Argon2id in libsodium's own
// string form, salt and cost inside), never in clear.
namespace PasswordHash {

// A fresh hash of the password; throws std::runtime_error when the library
// cannot start or runs out of memory.
QString make(const QString& password);

// True when the stored value has the form of one of our hashes.
bool isHash(const QString& stored);

// True when the typed password belongs to the stored value. A stored value
// that is not a hash (a folder from before hashing, or one edited by hand)
// is compared exactly, so the caller can replace it by its hash.
bool matches(const QString& stored, const QString& typed);

}
