#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;
class QTableView;
class QWidget;
class QueryModel;

// The services one layer offers another above it without the lower layer
// including the upper one's files. The program fills every slot once at
// start (InstallServices); a slot that belongs to a window (the main
// window's panel mode and data) is filled by that window when it is built
// and emptied when it goes. A slot left empty is reported after the main
// window exists, so a new service cannot be forgotten quietly. Tests set
// the slot they replace and put the old value back.
struct Services {
    // "Bizt.mentés" of the database list archives a listed folder with the
    // periphery's archive; true when an archive was written.
    std::function<bool(QWidget* parent, const QString& folder)> archiveListedDatabase;
    // The save dialog of an archive ("Adatbázis mentése"): the chosen file,
    // or empty text when cancelled.
    std::function<QString(QWidget* parent, const QString& proposedFile)> archiveFileChooser;
    // The main window's lists and connection closed around an archive, and
    // brought back after (the main window's).
    std::function<void()> closeMainData;
    std::function<void()> reopenMainData;

    // "Excelbe (CSV)" of a report: its dataset handed to the delimited
    // export dialog, suggestedFile the full path offered.
    std::function<void(QueryModel& dataset, const QString& suggestedFile)> reportCsvExporter;

    // A saved export opened with the program the system associates with it.
    std::function<void(const QString& fileName)> openFile;
    // A message handed to the system's mail client with one file attached.
    std::function<void(const QString& subject, const QString& body, const QString& attachment)> mailFile;

    // Whether the main window's workers panel shows groups, which presets
    // the kind question (the main window's).
    std::function<bool()> groupMode;

    // The demo store's movements, posted through the posting engine when a
    // first-start test database is made.
    std::function<bool(QSqlDatabase& db, QString* error)> demoMovements;

    // The master-data pickers the inquiry windows open. The item picker on
    // a preset item: the chosen item, empty on cancel.
    std::function<QString(const QString& preset)> selectItem;
    // "Dolgozó / Csoport": 0 workers, 1 groups, -1 cancelled.
    std::function<int()> selectHolderKind;
    // The workers (kind 0) or groups (1) titled caption, on current: the
    // chosen holder, -1 on cancel.
    std::function<int(int current, int kind, const QString& caption)> selectHolder;

    // The exports of a window's grid: delimited text offering the grid's
    // columns, and the HTML page.
    std::function<void(QueryModel& query, const QTableView* grid, QWidget* parent)> exportGridDelimited;
    std::function<void(const QTableView* grid, const QString& title, const QString& subtitle, QWidget* parent)>
        exportGridHtml;

    // An item's store stock changed outside a document (the inventory
    // correction): the store list shows it anew, on that item.
    std::function<void(const QString& cikkszam)> itemStockChanged;

    // Called again and again while another seat holds the database, with
    // the time waited so far: shows that the program waits and keeps the
    // windows painted; false when the user gives up ("Mégsem").
    std::function<bool(int waitedMs)> waitForOtherSeat;
    // The same, while the database server has not answered a statement
    // for a while; false when the user gives up ("Mégsem").
    std::function<bool(int waitedMs)> waitForServer;
};

Services& services();

// The names of the slots still empty.
QStringList MissingServices();
