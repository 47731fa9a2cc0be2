#pragma once

#include "movements/DocumentMailSmtp.h"

// The SMTP password lives in each sending seat's credential store
// (platform/CredentialStore), never in table `mail`: that table is shared by
// every user and goes into every archive.
namespace MailPassword {

// What the seat keeps the account's password under: user, server, port.
QString key(const SmtpSettings& account);

// Puts the password into account for a send. Without a user name no login
// is made and nothing is asked. A password still in `mail.pwd` (an older
// store) is moved to this seat's store and the field blanked. Else the
// seat's store gives it; the first send of a seat asks for it once and
// keeps it. Where no store can be used this is said and the password is
// asked for this send only. False when the question was cancelled.
// Throws SqlError.
bool prepare(SmtpSettings& account, const QString& tablePassword);

// The settings window's word on the password: stores it for this seat (an
// empty text removes it). Empty on success, else why it is not kept (it is
// then asked at sending).
QString storeForThisSeat(const SmtpSettings& account, const QString& password);
// The password this seat keeps, or empty.
QString readForThisSeat(const SmtpSettings& account);

inline QString NoStoreText(const QString& why)
{
    return QStringLiteral("A levelezési jelszót ezen a gépen nem lehet megőrizni, ezért minden küldéskor meg kell adni.\r\n")
        + why;
}

}
