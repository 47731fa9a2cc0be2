#pragma once

#include <QString>
#include <QStringList>

// Hands a message to the system's mail client, which shows it to the user
// before anything is sent (simple MAPI on Windows, xdg-email elsewhere).
// Every part may be empty. Returns 0 when the client took the message, -1
// when no mail client can be reached, otherwise the client's error code.
int SendMapiMail(const QString& subject, const QString& body, const QString& attachment, const QString& toAddress,
                 const QString& toName, const QString& fromAddress, const QString& fromName);

// The xdg-email arguments for a message: the recipient goes as a mailto
// address, so nothing in it is taken for an option.
QStringList MailHandOffArguments(const QString& subject, const QString& body, const QString& attachment,
                                 const QString& toAddress);
