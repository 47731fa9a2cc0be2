#pragma once

#include <QString>

// Secrets this seat's operating system keeps for the signed-in user: the
// Windows Credential Manager, elsewhere the Secret Service (libsecret, with
// a keyring daemon such as gnome-keyring). Nothing of a secret reaches a
// file or table of ours, so the shared store and its archives hold none.
namespace CredentialStore {

enum class Result {
    Ok,
    NotFound,    // the store answered and holds nothing under the key
    Unavailable, // no store on this seat, or it refused; *error says why
};

// key names what the secret opens ("smtp:raktar@smtp.ceg.hu:587"); the
// store shows it beside the program's name.
Result read(const QString& key, QString* secret, QString* error = nullptr);
Result write(const QString& key, const QString& secret, QString* error = nullptr);
// NotFound when there was nothing to remove.
Result remove(const QString& key, QString* error = nullptr);

}
