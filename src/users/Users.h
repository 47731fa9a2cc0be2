#pragma once

#include <QString>

// The users of table felhasznalo as the user list and its editor keep them.
namespace Users {

struct User {
    QString felhasznalo;
    bool rendszergazda = false;
    bool iras = false;
    bool lehetb = false;
    bool lehets = false;
    bool hasPassword = false; // a password is stored (it is never read back)
};

// The user, or an empty name when there is none. Throws SqlError.
User read(const QString& name);

// What the editor's "OK" refuses before storing: "Hiányos adat megadás"
// for a new user without a password, "Hibás jelszó megadás" when the two
// password fields differ. Empty when the row may be stored. For an existing
// user two empty fields keep the stored password.
QString editorError(bool isNew, const QString& password, const QString& again);

// Stores the user: a new row when original is empty, else the row named
// original (which may be renamed). An empty password keeps the stored one;
// any other is stored as its hash. A new user gets olvasas "N". Throws
// SqlError (a name already used among them), or RuleRefusal when the row
// would take the administrator right from the last administrator with a
// password while logins are on, or from the logged-in user himself.
void store(const QString& original, const User& user, const QString& password);

// Throws SqlError, or RuleRefusal for the last administrator with a
// password while logins are on.
void remove(const QString& name);

// True when some administrator has a password, so that logins can be
// required without locking everybody out. Throws SqlError.
bool administratorWithPasswordExists();

}
