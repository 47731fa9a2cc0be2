#pragma once

#include <QString>

typedef void CURL;

// Whom a TLS connection of libcurl trusts: the system's certificate
// authorities (Windows' own store there, the system bundle elsewhere) and,
// when caFile is given, that authority besides them (a PEM file, as a
// company that signs its own servers' certificates hands it out). Returns
// the reason in Hungarian when the file cannot be used, else empty.
QString SetCurlTrust(CURL* curl, const QString& caFile);
