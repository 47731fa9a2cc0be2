#pragma once

#include <QByteArray>
#include <QString>

// Hands bytes to a printer unchanged, the way label printers take their
// own command language: one job named "Varnelt" of the data type RAW (the
// spooler on Windows, a CUPS job of format application/vnd.cups-raw
// elsewhere). True when the system accepted the whole job; callers that
// must stay silent on failure may ignore it.
bool SendRawToPrinter(const QString& printerName, const QByteArray& data);
