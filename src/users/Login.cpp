/*
 * Checks a name and password against the user table and carries the user's rights into the session
 * record. checkAndShow() calls check(), shows any failure, and only on success hands the rights to
 * applyRights(). Stored values that are not yet hashes are replaced by setPassword() during a
 * successful check. Hashing errors are turned into SqlError, so callers have a single exception
 * type to handle.
 */
#include "users/Login.h"

#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"
#include "users/PasswordHash.h"

#include <QDateTime>
#include <QSqlQuery>

#include <stdexcept>

namespace Login {

Result check(const QString& user, const QString& password, Rights* rights)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT jelszo, rendszergazda, iras, lehetb, lehets FROM felhasznalo "
                                        "WHERE felhasznalo = ?"),
                         {user});
    if (!q.next())
        return Result::UnknownUser;
    const QString stored = ValueToText(q.value(0));
    // An account without a password can never log in, not even with an empty entry.
    if (stored.isEmpty())
        return Result::UnknownUser;
    bool ok = false;
    try {
        ok = PasswordHash::matches(stored, password);
    } catch (const std::runtime_error& e) {
        throw SqlError(QString::fromUtf8(e.what()));
    }
    if (!ok)
        return Result::WrongPassword;
    if (rights) {
        rights->rendszergazda = IsFlagI(q.value(1));
        rights->iras = IsFlagI(q.value(2));
        rights->lehetb = IsFlagI(q.value(3));
        rights->lehets = IsFlagI(q.value(4));
    }
    // Ends the SELECT before setPassword() updates the same table, so no open read stands in the
    // way of the write.
    q.finish();
    if (!PasswordHash::isHash(stored))
        setPassword(user, password);
    return Result::Ok;
}

QString failureMessage(Result result)
{
    switch (result) {
    case Result::UnknownUser:
        return QStringLiteral("Érvénytelen felhasználó");
    case Result::WrongPassword:
        return QStringLiteral("Érvénytelen felhasználó, vagy jelszó");
    case Result::Ok:
        break;
    }
    return {};
}

bool checkAndShow(const QString& user, const QString& password, TBeall& b)
{
    Rights rights;
    Result result;
    try {
        result = check(user, password, &rights);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return false;
    }
    if (result != Result::Ok) {
        ShowError(failureMessage(result));
        return false;
    }
    // Reached only after a successful check; on every earlier return the session record keeps its
    // former contents.
    applyRights(b, user, rights);
    return true;
}

void logAttempt(const QString& user, bool success)
{
    // Date and time: the log shows when each attempt was made. The date
    // comes first, so comparing the text with a day still orders by day.
    const QString when = MomentText(QDateTime::currentDateTime());
    RunSql(QStringLiteral("INSERT INTO naplo (felhasznalo, datum, sikeres) VALUES (?, ?, ?)"),
           {user, when, success ? QStringLiteral("I") : QStringLiteral("N")});
}

void setPassword(const QString& user, const QString& newPassword)
{
    QString hash;
    try {
        hash = PasswordHash::make(newPassword);
    } catch (const std::runtime_error& e) {
        throw SqlError(QString::fromUtf8(e.what()));
    }
    // A name that matches no row changes nothing and raises no error here.
    RunSql(QStringLiteral("UPDATE felhasznalo SET jelszo = ? WHERE felhasznalo = ?"), {hash, user});
}

int delayBeforeAnswer(int earlierFailures)
{
    if (earlierFailures < 3)
        return 0;
    const int n = earlierFailures - 3;
    // Three earlier failures give 1 << 0 = 1 second, four give 2, seven give 16. From eight on the
    // result is 30, and testing n first also keeps the shift from overflowing for large counts.
    return n >= 5 ? 30 : qMin(30, 1 << n);
}

void applyRights(TBeall& b, const QString& user, const Rights& rights)
{
    b.rendszergazda = rights.rendszergazda;
    b.iras = rights.iras;
    b.lehetb = rights.lehetb;
    b.lehets = rights.lehets;
    b.felhasznalo = user;
}

}
