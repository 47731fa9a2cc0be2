/*
 * Reads, stores and deletes the rows of felhasznalo for the user list and its editor. store and
 * remove ask the table and write to it inside one WriteTransaction and commit last, so an
 * exception on the way means the commit is not reached. Where an administrator may be lost,
 * refuseLosingLastAdministrator runs before the row changes and refuses with RuleRefusal; the
 * other refusals here are SqlError. A typed password goes through hashOf before it reaches the
 * table, and read tells whether one is stored, not what it is.
 */
#include "users/Users.h"

#include "base/RuleRefusal.h"
#include "base/TBeall.h"
#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"
#include "users/PasswordHash.h"

#include <QSqlQuery>

#include <stdexcept>

namespace Users {
namespace {

// The written form of a flag; IsFlagI turns it back into a bool in read.
QString flag(bool on) { return on ? QStringLiteral("I") : QStringLiteral("N"); }

// Turns the hash library's runtime_error into SqlError, so callers of store meet a failed hash as
// the error type they already catch.
QString hashOf(const QString& password)
{
    try {
        return PasswordHash::make(password);
    } catch (const std::runtime_error& e) {
        throw SqlError(QString::fromUtf8(e.what()));
    }
}

// The first row of beallit by az decides.
bool loginsRequired()
{
    return IsFlagI(QueryValue(QStringLiteral("SELECT vanbelep FROM beallit ORDER BY az")));
}

// While logins are on, somebody must stay able to administer the store:
// the user losing the right (deleted or demoted) may not be the last
// administrator with a password. Asked inside the write, so two seats
// cannot each take away one of the last two.
void refuseLosingLastAdministrator(const QString& name, const QString& what)
{
    // With logins off nobody can be locked out, so deleting or demoting is free.
    if (!loginsRequired())
        return;
    // A user who is no administrator now takes nothing away by going.
    if (!IsFlagI(QueryValue(QStringLiteral("SELECT rendszergazda FROM felhasznalo WHERE felhasznalo = ?"), {name})))
        return;
    // The user himself is left out of the search. With A and B both administrators with passwords,
    // deleting A finds B and passes; deleting B afterwards finds nobody and is refused.
    if (QueryValue(QStringLiteral("SELECT 1 FROM felhasznalo WHERE felhasznalo <> ? AND rendszergazda = 'I' "
                                  "AND jelszo IS NOT NULL AND jelszo <> ''"),
                   {name})
            .isValid())
        return;
    throw RuleRefusal(QStringLiteral("„") + name + QStringLiteral("” az utolsó rendszergazda, aki be tud lépni. Amíg a program "
                                                                   "belépéskor jelszót kér, ")
                      + what + QStringLiteral(": előbb adj rendszergazdai jogot egy másik, jelszóval rendelkező felhasználónak."));
}

}

User read(const QString& name)
{
    User u;
    QSqlQuery q = RunSql(QStringLiteral("SELECT felhasznalo, rendszergazda, iras, lehetb, lehets, jelszo FROM felhasznalo "
                                        "WHERE felhasznalo = ?"),
                         {name});
    // No such row: the default User goes back, and its empty name tells the caller so.
    if (!q.next())
        return u;
    u.felhasznalo = ValueToText(q.value(0));
    u.rendszergazda = IsFlagI(q.value(1));
    u.iras = IsFlagI(q.value(2));
    u.lehetb = IsFlagI(q.value(3));
    u.lehets = IsFlagI(q.value(4));
    // The hash stays here; a NULL or empty jelszo both count as no password.
    u.hasPassword = !ValueToText(q.value(5)).isEmpty();
    return u;
}

QString editorError(bool isNew, const QString& password, const QString& again)
{
    // Asked first, so a new user with both fields empty gets this message, although the two fields
    // agree.
    if (isNew && password.isEmpty())
        return QStringLiteral("Hiányos adat megadás");
    if (password != again)
        return QStringLiteral("Hibás jelszó megadás");
    return {};
}

void store(const QString& original, const User& user, const QString& password)
{
    // The trimmed name is used from here on, so " Anna " and "Anna" are one user to the duplicate
    // checks.
    const QString name = user.felhasznalo.trimmed();
    if (name.isEmpty())
        throw SqlError(QStringLiteral("A felhasználó neve üres."));
    // The order must match the column order in both the INSERT and the UPDATE below, where the
    // list is spliced in as it stands.
    const QVariantList flags{flag(user.rendszergazda), flag(user.iras), flag(user.lehetb), flag(user.lehets)};
    // Hashing takes a moment: done before other seats are kept waiting.
    const QString hash = password.isEmpty() ? QString() : hashOf(password);
    WriteTransaction t;
    if (original.isEmpty()) {
        if (password.isEmpty())
            throw SqlError(QStringLiteral("A jelszó üres."));
        // The key is text, so the table would not refuse a name twice by
        // itself in every store; ask first.
        if (QueryValue(QStringLiteral("SELECT 1 FROM felhasznalo WHERE felhasznalo = ?"), {name}).isValid())
            throw SqlError(QStringLiteral("Ilyen nevű felhasználó már van."));
        RunSql(QStringLiteral("INSERT INTO felhasznalo (felhasznalo, jelszo, rendszergazda, iras, lehetb, lehets, olvasas) "
                              "VALUES (?, ?, ?, ?, ?, ?, 'N')"),
               QVariantList{name, hash} + flags);
    } else {
        // Only a row stored without the right can cost the store an administrator; one that keeps
        // or gains it skips both checks.
        if (!user.rendszergazda) {
            // Who logged in as an administrator keeps the right for this
            // session anyway; taking it from oneself only locks one out.
            const TBeall& session = Beall();
            // Compared with original, not with the new name, so renaming oneself in the same step
            // does not get round it. The table is asked as well: a user whose row already lacks
            // the right loses nothing.
            if (session.vanbelep && session.felhasznalo == original
                && IsFlagI(QueryValue(QStringLiteral("SELECT rendszergazda FROM felhasznalo WHERE felhasznalo = ?"), {original})))
                throw RuleRefusal(QStringLiteral("A saját rendszergazdai jogodat nem veheted el; ezt egy másik rendszergazda teheti meg."));
            refuseLosingLastAdministrator(original, QStringLiteral("a rendszergazdai joga nem vehető el"));
        }
        // Asked only for a changed name; otherwise the row would find itself and count as a
        // duplicate.
        if (name != original
            && QueryValue(QStringLiteral("SELECT 1 FROM felhasznalo WHERE felhasznalo = ?"), {name}).isValid())
            throw SqlError(QStringLiteral("Ilyen nevű felhasználó már van."));
        RunSql(QStringLiteral("UPDATE felhasznalo SET felhasznalo = ?, rendszergazda = ?, iras = ?, lehetb = ?, lehets = ? "
                              "WHERE felhasznalo = ?"),
               QVariantList{name} + flags + QVariantList{original});
        // The row already carries its new name after the UPDATE above, hence name and not original
        // in the condition.
        if (!password.isEmpty())
            RunSql(QStringLiteral("UPDATE felhasznalo SET jelszo = ? WHERE felhasznalo = ?"), {hash, name});
    }
    t.commit();
}

void remove(const QString& name)
{
    WriteTransaction t;
    // Must come before the DELETE: the check reads the user's own flag from the row.
    refuseLosingLastAdministrator(name, QStringLiteral("nem törölhető"));
    RunSql(QStringLiteral("DELETE FROM felhasznalo WHERE felhasznalo = ?"), {name});
    t.commit();
}

bool administratorWithPasswordExists()
{
    return QueryValue(QStringLiteral("SELECT 1 FROM felhasznalo WHERE rendszergazda = 'I' "
                                     "AND jelszo IS NOT NULL AND jelszo <> ''"))
        .isValid();
}

}
