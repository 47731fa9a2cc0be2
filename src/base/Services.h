#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QTableView;
class QWidget;
class QueryModel;

// The services one layer offers another above it without the lower layer
// including the upper one's files. The program fills every slot once at
// start (InstallServices); a slot left empty is reported there, so a new
// service cannot be forgotten quietly.
struct Services {
    // "Bizt.mentés" of the database list archives a listed folder with the
    // periphery's archive; true when an archive was written.
    std::function<bool(QWidget* parent, const QString& folder)> archiveListedDatabase;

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
};

Services& services();

// The names of the slots still empty.
QStringList MissingServices();
