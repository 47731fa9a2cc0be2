/*
 * Reads, writes and removes one secret per key in the operating system's own store, with one set
 * of functions for Windows and another for libsecret. Both answer alike: a missing entry is
 * NotFound without an error text, any other failure is Unavailable with a Hungarian text. Windows
 * finds an entry by program name and key together, libsecret by the schema and the key, so
 * changing kProgram on Windows or the schema name elsewhere would leave stored secrets unfindable.
 */
#include "platform/CredentialStore.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#include <wincred.h>
#else
// glib names a struct member "signals", which Qt may have made a macro.
#undef signals
#include <libsecret/secret.h>
#endif

#include <QByteArray>

namespace CredentialStore {
namespace {

const QString kProgram = QStringLiteral("Kelvora");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

}

#if defined(Q_OS_WIN)

namespace {

std::wstring targetName(const QString& key)
{
    // The key "smtp:x" becomes the target "Kelvora:smtp:x".
    return (kProgram + QLatin1Char(':') + key).toStdWString();
}

QString lastErrorText(const char* what)
{
    // The error code is read only here, so no call that changes it may come between the failed one
    // and this function.
    return QStringLiteral("A Windows hitelesítőadat-kezelő nem érhető el (%1, hibakód %2).")
        .arg(QString::fromLatin1(what))
        .arg(qulonglong(GetLastError()));
}

}

Result read(const QString& key, QString* secret, QString* error)
{
    const std::wstring target = targetName(key);
    PCREDENTIALW cred = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &cred)) {
        if (GetLastError() == ERROR_NOT_FOUND)
            return Result::NotFound;
        setError(error, lastErrorText("CredRead"));
        return Result::Unavailable;
    }
    // The blob has no terminating zero, so its length has to be passed along; write stores it as
    // UTF-8.
    if (secret)
        *secret = QString::fromUtf8(reinterpret_cast<const char*>(cred->CredentialBlob), int(cred->CredentialBlobSize));
    // CredReadW allocated the entry; it is freed only after the secret has been copied out.
    CredFree(cred);
    return Result::Ok;
}

Result write(const QString& key, const QString& secret, QString* error)
{
    // CREDENTIALW takes pointers to writable text, so these are local copies that must live until
    // CredWriteW returns.
    std::wstring target = targetName(key);
    std::wstring user = kProgram.toStdWString();
    QByteArray blob = secret.toUtf8();
    CREDENTIALW cred{};
    cred.Type = CRED_TYPE_GENERIC;
    cred.TargetName = target.data();
    cred.UserName = user.data();
    cred.CredentialBlobSize = DWORD(blob.size());
    cred.CredentialBlob = reinterpret_cast<LPBYTE>(blob.data());
    // Kept for this user on this machine only: another seat asks itself.
    cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
    // An entry already stored under the same target is replaced.
    const bool ok = CredWriteW(&cred, 0);
    // Wipes the UTF-8 copy whether or not the write succeeded; the caller's own string is not
    // touched.
    SecureZeroMemory(blob.data(), size_t(blob.size()));
    if (!ok) {
        setError(error, lastErrorText("CredWrite"));
        return Result::Unavailable;
    }
    return Result::Ok;
}

Result remove(const QString& key, QString* error)
{
    const std::wstring target = targetName(key);
    if (!CredDeleteW(target.c_str(), CRED_TYPE_GENERIC, 0)) {
        if (GetLastError() == ERROR_NOT_FOUND)
            return Result::NotFound;
        setError(error, lastErrorText("CredDelete"));
        return Result::Unavailable;
    }
    return Result::Ok;
}

#else

namespace {

const SecretSchema* schema()
{
    // Static, because libsecret gets a pointer to it. The attribute name "kulcs" must be the same
    // in the calls below, and the null name ends the list.
    static const SecretSchema s = {"hu.kelvora.Kelvora.Secret",
                                   SECRET_SCHEMA_NONE,
                                   {{"kulcs", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

Result failed(GError* e, QString* error)
{
    // Takes over e and frees it, so the message is copied first. e may be null, when a store fails
    // without giving an error.
    setError(error, QStringLiteral("Ezen a gépen nem érhető el jelszótároló (Secret Service, például gnome-keyring): ")
                        + QString::fromUtf8(e ? e->message : "ismeretlen hiba"));
    if (e)
        g_error_free(e);
    return Result::Unavailable;
}

}

Result read(const QString& key, QString* secret, QString* error)
{
    GError* e = nullptr;
    const QByteArray k = key.toUtf8();
    // The attributes are name and value pairs closed by nullptr. Null comes back both for a
    // failure and for a missing entry, so e has to be tested first.
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &e, "kulcs", k.constData(), nullptr);
    if (e)
        return failed(e, error);
    if (!found)
        return Result::NotFound;
    if (secret)
        *secret = QString::fromUtf8(found);
    // Memory from libsecret needs its own free function, which also clears the password.
    secret_password_free(found);
    return Result::Ok;
}

Result write(const QString& key, const QString& secret, QString* error)
{
    GError* e = nullptr;
    const QByteArray k = key.toUtf8();
    QByteArray value = secret.toUtf8();
    const QByteArray label = (kProgram + QStringLiteral(": ") + key).toUtf8();
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), value.constData(),
                                                   nullptr, &e, "kulcs", k.constData(), nullptr);
    // Clears the UTF-8 copy before the result is looked at, so the failing path is covered too.
    value.fill('\0');
    if (!ok || e)
        return failed(e, error);
    return Result::Ok;
}

Result remove(const QString& key, QString* error)
{
    GError* e = nullptr;
    const QByteArray k = key.toUtf8();
    const gboolean removed = secret_password_clear_sync(schema(), nullptr, &e, "kulcs", k.constData(), nullptr);
    if (e)
        return failed(e, error);
    // False without an error means that no entry matched the key.
    return removed ? Result::Ok : Result::NotFound;
}

#endif

}
