#pragma once

#include <QString>

// The one-row tables the settings window edits: the shared switches of
// beallit, the mail server of mail and the owner company of tulajdonos.
namespace SettingsRows {

struct Switches {
    bool teljeskep = false;
    bool vanbelep = false;
    bool megjmodosit = false;
    bool bevizsgTilt = false; // an overdue device is refused, not only warned of
    int bevizsgNap = 14;      // days ahead a coming inspection is announced
};

struct MailServer {
    QString host;
    QString pwd; // an older store's password; now kept by each seat (MailPassword)
    int port = 25;
    QString username;
    QString emil;
};

struct Owner {
    QString tulajdonos;
    QString telefon;
    QString mobil;
    QString fax;
    QString irsz;
    QString varos;
    QString cim;
    QString adoszam;
    QString bankszamlaszam;
};

struct Rows {
    Switches switches;
    MailServer mail;
    Owner owner;
};

// The first row of each table; an empty table gives the defaults. Throws
// SqlError.
Rows read();

// What "OK" refuses before anything is stored, or empty: logins cannot be
// required while no administrator has a password. Throws SqlError.
QString refusal(const Rows& rows);

// Stores the three rows together (an empty table gets its row); nothing is
// stored when one fails. Throws SqlError.
void write(const Rows& rows);

}
