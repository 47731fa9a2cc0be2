#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The services one layer offers another above it without the lower layer
// including the upper one's files. The program fills every slot once at
// start (InstallServices); a slot left empty is reported there, so a new
// service cannot be forgotten quietly.
struct Services {
    // "Bizt.mentés" of the database list archives a listed folder with the
    // periphery's archive; true when an archive was written.
    std::function<bool(QWidget* parent, const QString& folder)> archiveListedDatabase;
    // Called again and again while another seat holds the database, with
    // the time waited so far: shows that the program waits and keeps the
    // windows painted; false when the user gives up ("Mégsem").
    std::function<bool(int waitedMs)> waitForOtherSeat;
};

Services& services();

// The names of the slots still empty.
QStringList MissingServices();
