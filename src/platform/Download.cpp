/*
 * One blocking transfer runs through libcurl straight into a QSaveFile, which collects the bytes
 * in a temporary file and puts it under the final name at commit. Curl calls writeToFile for each
 * block received, with the QSaveFile as its user pointer. The commit is reached only when the open
 * and the whole transfer have succeeded.
 */
#include "platform/Download.h"

#include <QSaveFile>

#include <curl/curl.h>

#include <mutex>

namespace {

// Limits the connection phase only; a long download that keeps moving has no overall time limit.
constexpr long kConnectTimeoutSeconds = 20;
// A transfer that moves less than a byte a second for this long is dead.
constexpr long kStallSeconds = 60;
constexpr long kMaxRedirects = 10;

size_t writeToFile(char* data, size_t size, size_t count, void* user)
{
    auto* file = static_cast<QSaveFile*>(user);
    const qint64 n = qint64(size * count);
    // A return value that differs from the block's size makes curl abort the transfer, so a full
    // disk ends as a failed download.
    return file->write(data, n) == n ? size_t(n) : 0;
}

void initCurlOnce()
{
    // curl_global_init must run before the first handle is made, and once per process is enough.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

bool DownloadToFile(const QString& address, const QString& fileName)
{
    if (address.trimmed().isEmpty() || fileName.isEmpty())
        return false;
    initCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;

    QSaveFile file(fileName);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        const QByteArray url = address.trimmed().toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,ftp,ftps,file");
        // The first address may be a file, but a redirect may not lead to one; otherwise a web
        // address could end up reading a local file.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp,ftps");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        // Without this an HTTP status of 400 or above would count as success and the error page
        // would be saved as the file.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeToFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &file);
        ok = curl_easy_perform(curl) == CURLE_OK;
    }
    curl_easy_cleanup(curl);
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
