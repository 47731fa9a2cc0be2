#include "platform/CurlTrust.h"

#include "platform/FileErrorText.h"

#include <QDir>
#include <QFile>

#include <curl/curl.h>

namespace {

QString unusable(const QString& caFile, const QString& why)
{
    return QStringLiteral("A tanúsítványkiadó fájlja nem használható: %1\r\n%2").arg(QDir::toNativeSeparators(caFile), why);
}

}

QString SetCurlTrust(CURL* curl, const QString& caFile)
{
#ifdef Q_OS_WIN
    // The authorities the administrator has put into Windows' store.
    curl_easy_setopt(curl, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_NATIVE_CA));
#endif
    if (caFile.trimmed().isEmpty())
        return {};
    QFile file(caFile);
    if (!file.open(QIODevice::ReadOnly))
        return unusable(caFile, FileErrorText(file));
    const QByteArray company = file.readAll();
    if (!company.contains("-----BEGIN CERTIFICATE-----"))
        return unusable(caFile, QStringLiteral("Nincs benne PEM formátumú tanúsítvány."));
#ifdef Q_OS_WIN
    curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
#else
    // A CA file given to libcurl replaces the system's bundle: both go
    // together in memory, so the system's authorities still count.
    QByteArray bundle;
    char* systemBundle = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_CAINFO, &systemBundle) == CURLE_OK && systemBundle) {
        QFile system(QFile::decodeName(systemBundle));
        if (system.open(QIODevice::ReadOnly))
            bundle = system.readAll();
    }
    bundle += '\n' + company;
    curl_blob blob{bundle.data(), size_t(bundle.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &blob);
#endif
    return {};
}
