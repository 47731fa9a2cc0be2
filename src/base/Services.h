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
};

Services& services();

// The names of the slots still empty.
QStringList MissingServices();
