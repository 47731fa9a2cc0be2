#pragma once

#include <QString>

struct TBeall;

// The login check of the start-up dialog and of "Új jelszó", the login log
// and the change of one's own password. Every value reaches SQL bound.
namespace Login {

enum class Result {
    Ok,
    UnknownUser,   // no such user, or one without a password
    WrongPassword,
};

struct Rights {
    bool rendszergazda = false;
    bool iras = false;
    bool lehetb = false;
    bool lehets = false;
};

// Checks the typed name and password against felhasznalo; on success fills
// the user's rights (a right is set only by exactly "I"). A password still
// stored in clear is accepted once by exact comparison and replaced by its
// hash. Throws SqlError.
Result check(const QString& user, const QString& password, Rights* rights = nullptr);

// The error box text of a failed check.
QString failureMessage(Result result);

// The check with its error box; on success the rights go into the record.
// A database failure is shown too and fails the check.
bool checkAndShow(const QString& user, const QString& password, TBeall& b);

// One row of the login log: the name as typed, the moment, the outcome.
// Throws SqlError.
void logAttempt(const QString& user, bool success);

// Replaces the user's password by the hash of the new one. Throws SqlError.
void setPassword(const QString& user, const QString& newPassword);

// The pause before the answer to a try, given the tries of the same dialog
// that failed before it: none for the first three tries, then 1, 2, 4 ...
// seconds, never more than 30.
int delayBeforeAnswer(int earlierFailures);

// Sets the session to a logged-in user with its rights.
void applyRights(TBeall& b, const QString& user, const Rights& rights);

}
