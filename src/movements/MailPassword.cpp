/*
 * Supplies the mail password for a sending from the seat's credential store, moves one still held
 * in the mail table there, and asks the user when the store cannot give it. prepare leaves the
 * result in account.password, while the other two functions write and read the same entry
 * directly.
 */
#include "movements/MailPassword.h"

#include "base/Prompter.h"
#include "platform/CredentialStore.h"
#include "store/SqlHelpers.h"

namespace MailPassword {
namespace {

bool ask(const SmtpSettings& account, QString* password)
{
    // Typed into a local so that a cancelled prompt leaves the caller's password as it was.
    QString typed;
    if (!InputText(QStringLiteral("Levelezési jelszó"),
                   QStringLiteral("A(z) ") + account.host + QStringLiteral(" levelezőkiszolgáló jelszava (felhasználó: ")
                       + account.username + QStringLiteral("):"),
                   typed, QLatin1Char('*')))
        return false;
    *password = typed;
    return true;
}

}

QString key(const SmtpSettings& account)
{
    // Gives smtp:user@host:25. A change of user, host or port therefore leads to a different
    // entry, and the old password is not found under it.
    return QStringLiteral("smtp:") + account.username + QLatin1Char('@') + account.host + QLatin1Char(':')
        + QString::number(account.port);
}

bool prepare(SmtpSettings& account, const QString& tableText)
{
    const QString tablePassword = tableText; // may be account.password itself
    // Without the copy above, this would also empty tableText when both are the same string.
    account.password.clear();
    if (account.username.isEmpty())
        return true;
    QString why;
    if (!tablePassword.isEmpty()) {
        if (CredentialStore::write(key(account), tablePassword, &why) == CredentialStore::Result::Ok) {
            // The table is cleared only after the store has taken the password, so a failed write
            // loses nothing. The update has no condition and empties the password in all rows.
            RunSql(QStringLiteral("UPDATE mail SET pwd = ''"));
            account.password = tablePassword;
            return true;
        }
    } else {
        switch (CredentialStore::read(key(account), &account.password, &why)) {
        case CredentialStore::Result::Ok:
            return true;
        case CredentialStore::Result::NotFound: {
            if (!ask(account, &account.password))
                return false;
            QString notKept;
            // A failed write only brings a warning, because the typed password still serves for
            // this sending.
            if (CredentialStore::write(key(account), account.password, &notKept) != CredentialStore::Result::Ok)
                ShowWarning(NoStoreText(notKept));
            return true;
        }
        case CredentialStore::Result::Unavailable:
            break;
        }
    }
    // Reached when the store refused the table's password or could not be read. The password typed
    // now is not kept, so the next sending asks again.
    ShowWarning(NoStoreText(why));
    return ask(account, &account.password);
}

QString storeForThisSeat(const SmtpSettings& account, const QString& password)
{
    QString why;
    // An empty password means the entry is to be removed.
    const CredentialStore::Result r = password.isEmpty() ? CredentialStore::remove(key(account), &why)
                                                         : CredentialStore::write(key(account), password, &why);
    return r == CredentialStore::Result::Unavailable ? NoStoreText(why) : QString();
}

QString readForThisSeat(const SmtpSettings& account)
{
    QString password;
    // A missing entry and an unavailable store look the same to the caller: both give an empty
    // text.
    if (CredentialStore::read(key(account), &password) != CredentialStore::Result::Ok)
        return {};
    return password;
}

}
