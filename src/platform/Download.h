#pragma once

#include <QString>

// Fetches the resource at the address (http, https, ftp or file) into the
// file, following redirects. True on success; every failure (no connection,
// an error status, a timeout, a file that cannot be written) gives false
// without a message, and leaves no partial file behind: an existing file of
// that name is replaced only by a complete download.
bool DownloadToFile(const QString& address, const QString& fileName);
