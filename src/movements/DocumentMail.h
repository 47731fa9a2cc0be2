#pragma once

#include "movements/DocumentMailSmtp.h"

#include <QStringList>

// The notification mail of a movement document (aBizLevel) and the PDF copy
// handed to the mail client (aElektro).

// The server and sender from the first row of table `mail`; throws SqlError.
// password is what the table still holds (an older store's), which
// MailPassword::prepare moves to the seat.
SmtpSettings ReadMailSettings(QString* sender);

// The mail's text, one entry per line: greeting, the document, a line per
// document line with the item name cut or padded to 33 characters and the
// item number to 15, and the closing lines. Throws SqlError.
QStringList DocumentNotificationBody(int mozgas);

// Sends the notification to the document's worker and says how it went:
// "Nincs E-mail cím megadva." without an address, the server's reason after
// "Hiba levélküldés közben:" on failure, "Levél elküldve: " and the address
// on success.
void SendDocumentNotification(int mozgas);

// Makes the document's PDF copy and hands it to the mail client with the
// subject and body "Bizonylat küldés", addressed to the document's worker.
// Returns the mail client's result, or -2 when no copy was made.
int SendDocumentPdfCopy(int mozgas);
