#include "users/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace PasswordHash {
namespace {

void startLibrary()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
}

}

QString make(const QString& password)
{
    startLibrary();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // The interactive cost: a login answers within a fraction of a second on
    // a store's desk, while guessing from a copied table stays slow.
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("password hashing ran out of memory");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool matches(const QString& stored, const QString& typed)
{
    if (!isHash(stored))
        return !stored.isEmpty() && stored == typed;
    startLibrary();
    const QByteArray hash = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
}

}
