// The real main window on a store with ten years of history, driven
// offscreen as a store keeper drives it: opening each panel, a title click
// on every column, typing into the search box on each sort column, F5,
// "Könyvel" on the movements panel with the refresh after it, and the way
// back to the store panel; the store panel again under each of its filters
// (applying it, every title click, typing on every sort column); the item
// picker (opening, title clicks, typing in both modes: <= 100 ms to open,
// <= 50 ms a key); the worker picker on every worker and the serial-number
// picker on a generated item and on one given 20,000 pieces (opening, title
// clicks, typing in both modes: <= 100 ms a key). Each
// operation is timed whole, as the store keeper feels it: from the key
// event (or click) until the events it left behind (painting, the new
// current row) are done; the worst of its repeats is printed with its
// ratio to 100 ms, beside the longest single block of the event loop.
// Targets: every ratio <= 1; peak memory with every panel visited
// <= 150 MB (printed beside the same on an empty database); start-up reads
// the store list once and fills the window within 1.5x of a bare sorted
// read of the same rows.
//
// Run with QT_QPA_PLATFORM=offscreen and KELVORA_BENCH_CACHE set (the large
// store is built once and copied afterwards). KELVORA_BENCH_DOCUMENTS sets
// the size (1,000,000 when unset). KELVORA_BENCH_TRACE=<ms> prints every
// statement of a recorded operation that ran at least that long, to find
// where an operation's time goes.
#include "LargeStore.h"

#include "app/MainQueries.h"
#include "app/ui/ServiceHooks.h"
#include "app/ui/Tfrm_Main.h"
#include "masterdata/SerialNumbers.h"
#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "masterdata/ui/Tfrm_Gysz.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "base/TBeall.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlHelpers.h"
#include "store/SqliteExtensions.h"
#include "store/ui/DataGrid.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowDriving.h"

namespace {

// Every operation of the three panels; recorded unless only visiting.
void drive(Tfrm_Main& w, int items, bool record_)
{
    auto op = [&](const std::string& name, const std::function<void()>& f) {
        const Block b = longestBlock(name, f);
        if (record_)
            record(name, b);
    };
    // KELVORA_BENCH_ONLY=posting, =store or =picker: only the posting, the
    // store panel under its filters, or the pickers (=pickers: the worker
    // and serial-number pickers alone), for a quick run.
    const bool all = qEnvironmentVariable("KELVORA_BENCH_ONLY").isEmpty();
    for (int round = 0; all && round < 2; ++round) {
        op("open the workers panel", [&] { w.switchPanel(1); });
        op("open the movements panel", [&] { w.switchPanel(2); });
        op("back to the store panel", [&] { w.switchPanel(0); });
    }
    for (int panel = 0; all && panel < 3; ++panel) {
        w.switchPanel(panel);
        QApplication::processEvents();
        sortAndSearch(w, panel, record_);
        for (int i = 0; i < 2; ++i)
            op(std::string("F5 on the ") + panelName(panel) + " panel", [&] { w.runAction(QStringLiteral("aFrissit")); });
        op(std::string("row down on the ") + panelName(panel) + " panel", [&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(gridOf(w, panel), &down);
        });
    }
    // The store panel under each filter: applying it, then every title
    // click and typing on every sort column.
    if (all || qEnvironmentVariable("KELVORA_BENCH_ONLY") == QLatin1String("store")) {
        w.switchPanel(0);
        QApplication::processEvents();
        for (int filter = 1; filter < MainQueries::kStoreFilterCount; ++filter) {
            const std::string caption = MainQueries::storeFilterCaption(filter).toStdString();
            op("applying a store filter", [&] { w.runAction(QStringLiteral("aSzur%1").arg(filter)); });
            g_filter = " [" + caption + "]";
            sortAndSearch(w, 0, record_);
            g_filter.clear();
        }
        op("applying a store filter", [&] { w.runAction(QStringLiteral("aSzur0")); });
    }
    // A name late in the order typed just after the worker title is
    // clicked: every rank before it is counted then.
    if (all) {
        QSqlQuery q = RunSql(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo_nev IS NOT NULL "
                                            "ORDER BY dolgozo_nev COLLATE HU_CI DESC LIMIT 1"));
        const QString late = q.next() ? q.value(0).toString().left(3) : QStringLiteral("z");
        q.finish();
        w.runAction(QStringLiteral("aFrissit"));
        DataGrid* grid = w.movementGrid();
        const int column = grid->queryModel()->columnOfField(QStringLiteral("dolgozo_nev"));
        longestBlock("worker title", [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(column); });
        QLineEdit* box = w.searchBox(2);
        box->clear();
        box->setFocus();
        for (const QChar ch : late)
            op("movements search, per key, a name late in a fresh worker order", [&] { typeChar(box, ch); });
        longestBlock("back to the first order", [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(0); });
    }
    // "Könyvel" on a fresh unposted document, shown first after a refresh.
    const bool posting = all || qEnvironmentVariable("KELVORA_BENCH_ONLY") == QLatin1String("posting");
    for (int i = 0; posting && i < 2; ++i) {
        w.switchPanel(2);
        const int doc = LargeStore::createIssue(items, 10);
        w.RefreshPanel(doc);
        QApplication::processEvents();
        if (w.currentDocument() != doc)
            std::fprintf(stderr, "the new document %d is not current (%d)\n", doc, w.currentDocument());
        op("\"Könyvel\" on the movements panel (posting and refresh)", [&] { w.runAction(QStringLiteral("aKonyvel")); });
        QSqlQuery q = RunSql(QStringLiteral("SELECT konyvelve FROM mozgas WHERE mozgas=?"), {doc});
        if (!q.next() || !q.value(0).toBool())
            std::fprintf(stderr, "document %d was not posted\n", doc);
    }
    op("back to the store panel", [&] { w.switchPanel(0); });
}

// The item picker on every item: opening it, a title click on each column
// and, sorted by each, typing in search mode and in filter mode (a text
// found through the search index from its third letter on).
void drivePicker()
{
    double worstKey = 0;
    double open = 0;
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Tfrm_CikkValaszt> picker;
        const Block opening = longestBlock("item picker: opening", [&] {
            picker = std::make_unique<Tfrm_CikkValaszt>(false, -1, false);
            picker->openList(QString());
            picker->show();
        });
        record("item picker: opening", opening);
        open = std::max(open, opening.whole);
        DataGrid* grid = picker->grid();
        QLineEdit* box = picker->searchBox();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const std::string title = grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            picker->chooseMode(false);
            record("item picker: title click", longestBlock("item picker: title click", [&] { picker->titleClicked(c); }));
            const int rows = grid->model()->rowCount();
            QString sample = rows > 0 ? grid->model()->index(rows * 2 / 3, c).data().toString().trimmed().left(4)
                                      : QStringLiteral("a");
            box->clear();
            box->setFocus();
            for (const QChar ch : sample) {
                const Block b = longestBlock("item picker: search mode, per key", [&] { typeChar(box, ch); });
                record("item picker: search mode, per key, sorted by: " + title, b);
                worstKey = std::max(worstKey, b.whole);
            }
            record("item picker: switch to filter mode",
                   longestBlock("item picker: switch to filter mode", [&] { picker->chooseMode(true); }));
            for (const QString& text : {QStringLiteral("fúró 1"), QStringLiteral("c01"), QStringLiteral("xq")}) {
                box->clear();
                for (const QChar ch : text) {
                    const Block b = longestBlock("item picker: filter mode, per key", [&] { typeChar(box, ch); });
                    record("item picker: filter mode, per key, sorted by: " + title, b);
                    worstKey = std::max(worstKey, b.whole);
                }
            }
            box->clear();
        }
        picker->reject();
    }
    std::printf("item picker on every item: opening %.1f ms, ratio to 100 ms: %.2f (target <= 1)\n", open, open / 100.0);
    std::printf("item picker: worst key in either mode %.1f ms, ratio to 50 ms: %.2f (target <= 1)\n", worstKey,
                worstKey / 50.0);
}

// The worker picker on every worker: opening it, a title click on each
// column and, sorted by each, typing in search mode and in filter mode.
void driveWorkerPicker()
{
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<Tfrm_DolgValaszt> picker;
        record("worker picker: opening", longestBlock("worker picker: opening", [&] {
                   picker = std::make_unique<Tfrm_DolgValaszt>(false, QStringLiteral("Dolgozó választás"));
                   picker->openList(-1);
                   picker->show();
               }));
        DataGrid* grid = picker->grid();
        QLineEdit* box = picker->searchBox();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const std::string title = grid->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            picker->chooseMode(false);
            record("worker picker: title click", longestBlock("worker picker: title click", [&] { picker->titleClicked(c); }));
            const int rows = grid->model()->rowCount();
            QString sample = rows > 0 ? grid->model()->index(rows * 2 / 3, c).data().toString().trimmed().left(4)
                                      : QStringLiteral("a");
            if (sample.isEmpty())
                sample = QStringLiteral("a");
            box->clear();
            box->setFocus();
            for (const QChar ch : sample)
                record("worker picker: search mode, per key, sorted by: " + title,
                       longestBlock("worker picker: search mode, per key", [&] { typeChar(box, ch); }));
            record("worker picker: switch to filter mode",
                   longestBlock("worker picker: switch to filter mode", [&] { picker->chooseMode(true); }));
            for (const QString& text : {QStringLiteral("kov"), QStringLiteral("a00"), QStringLiteral("12"), QStringLiteral("xq")}) {
                box->clear();
                for (const QChar ch : text)
                    record("worker picker: filter mode, per key, sorted by: " + title,
                           longestBlock("worker picker: filter mode, per key", [&] { typeChar(box, ch); }));
            }
            box->clear();
        }
        picker->reject();
    }
}

// The serial-number picker of the store's pieces: on a generated item (ten
// pieces) and on one given 20,000 pieces in shuffled order here (the
// bench's own copy of the store), opening it and typing the beginning of a
// piece's number.
void driveSerialPicker()
{
    ExecSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, torolve) "
                           "SELECT printf('SN%07d', i * 7919 % 20011), 'C000100', '2020-01-01', 1, -1, 'N', 'N' FROM n"));
    for (const auto& [item, label] : {std::pair{QStringLiteral("C000050"), std::string("10 pieces")},
                                      std::pair{QStringLiteral("C000100"), std::string("20,000 pieces")}}) {
        for (int round = 0; round < 2; ++round) {
            std::unique_ptr<Tfrm_Gysz> picker;
            record("serial picker (" + label + "): opening", longestBlock("serial picker: opening", [&] {
                       picker = std::make_unique<Tfrm_Gysz>(item, -1, QStringLiteral("Kiadandó gy.sz."));
                       picker->openList();
                       picker->show();
                   }));
            DataGrid* grid = picker->grid();
            QLineEdit* box = picker->searchBox();
            const int rows = grid->model()->rowCount();
            for (const QString& sample : {rows > 0 ? grid->model()->index(rows * 2 / 3, 0).data().toString().left(8)
                                                   : QStringLiteral("GY"),
                                          QStringLiteral("SN99"), QStringLiteral("x")}) {
                box->clear();
                box->setFocus();
                for (const QChar ch : sample)
                    record("serial picker (" + label + "): search, per key",
                           longestBlock("serial picker: search, per key", [&] { typeChar(box, ch); }));
            }
            picker->reject();
        }
    }
    // "Gy.Sz. keresés": the item of a typed serial number, among every
    // document line, for a number there and for one nowhere.
    for (const QString& serial : {QStringLiteral("gy000050-3"), QStringLiteral("SN0012345"), QStringLiteral("NINCS-ILYEN")})
        record("serial number search (the item of a serial number)", longestBlock("serial number search", [&] {
                   benchmark::DoNotOptimize(FindItemOfSerial(serial));
               }));
}

// The floor of the start: every value of the store list read straight from
// SQLite in its first order.
double bareStoreRead()
{
    const QStringList lines = MainQueries::storeLines();
    const QByteArray sql = lines.join(QLatin1Char('\n')).toUtf8();
    sqlite3* db = SqliteExtensions::nativeHandle(Database::connection());
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    const int columns = sqlite3_column_count(st);
    qint64 sink = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < columns; ++c)
            sink += sqlite3_column_bytes(st, c) + sqlite3_column_type(st, c);
    sqlite3_finalize(st);
    benchmark::DoNotOptimize(sink);
    return t.nsecsElapsed() / 1e6;
}

int g_storeReads = 0;
double g_traceMs = -1;

int traceSlowStatements(unsigned, void*, void* p, void* x)
{
    const double ms = double(*static_cast<sqlite3_int64*>(x)) / 1e6;
    if (ms < g_traceMs || g_operation.empty())
        return 0;
    char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
    std::fprintf(stderr, "[%s] %.1f ms: %s\n", g_operation.c_str(), ms, sql ? sql : "?");
    sqlite3_free(sql);
    return 0;
}

int countStoreReads(unsigned, void*, void* p, void*)
{
    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
    if (sql && std::strstr(sql, "AS teljeskeszlet") && std::strstr(sql, "FROM cikkszam"))
        ++g_storeReads;
    return 0;
}

}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QTemporaryDir root;
    qputenv("KELVORA_ROOT", root.path().toUtf8());
    QApplication app(argc, argv);
    AppPaths::locate(QDir(root.path()).filePath(QStringLiteral("bin/Kelvora")));
    AppPaths::ini().writeString(QStringLiteral("Archive"), QStringLiteral("LastArchive"),
                                QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")));
    YesPrompter prompter;
    SetPrompter(&prompter);
    InstallServices();
    const int documents = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;
    const LargeStore::Size size = LargeStore::Size::forDocuments(documents);

    // Memory on an empty database, every panel visited the same way.
    {
        QTemporaryDir empty(QDir::current().filePath(QStringLiteral("bench-empty-XXXXXX")));
        QString error;
        if (!Database::open(empty.path(), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        auto w = startMainWindow();
        drive(*w, 100, false);
        w.reset();
        Database::close();
    }
    const double emptyPeak = peakRssMb();

    const auto dir = LargeStore::build(size);
    Database::close();

    // Start-up: the window filled, against the bare read of the same rows.
    double bestStart = 1e9, bestBare = 1e9;
    int reads = 0;
    for (int i = 0; i < 3; ++i) {
        QString error;
        if (!Database::open(dir->path(), &error))
            return 1;
        bestBare = std::min(bestBare, bareStoreRead());
        g_storeReads = 0;
        sqlite3_trace_v2(SqliteExtensions::nativeHandle(Database::connection()), SQLITE_TRACE_STMT, countStoreReads,
                         nullptr);
        QElapsedTimer t;
        t.start();
        auto w = startMainWindow();
        bestStart = std::min(bestStart, t.nsecsElapsed() / 1e6);
        reads = g_storeReads;
        sqlite3_trace_v2(SqliteExtensions::nativeHandle(Database::connection()), 0, nullptr, nullptr);
        w.reset();
        Database::close();
    }

    QString error;
    if (!Database::open(dir->path(), &error))
        return 1;
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_TRACE")) {
        g_traceMs = qEnvironmentVariable("KELVORA_BENCH_TRACE").toDouble();
        sqlite3_trace_v2(SqliteExtensions::nativeHandle(Database::connection()), SQLITE_TRACE_PROFILE,
                         traceSlowStatements, nullptr);
    }
    {
        auto w = startMainWindow();
        drive(*w, size.items, true);
        drive(*w, size.items, true);
    }
    const QString only = qEnvironmentVariable("KELVORA_BENCH_ONLY");
    if (only.isEmpty() || only == QLatin1String("picker"))
        drivePicker();
    if (only.isEmpty() || only == QLatin1String("picker") || only == QLatin1String("pickers")) {
        driveWorkerPicker();
        driveSerialPicker();
    }
    const double largePeak = peakRssMb();
    Database::close();

    std::printf("\nstore of %d items, %d documents\n", size.items, size.documents);
    printResults();
    std::printf("start-up: store list read %d time(s) (target 1)\n", reads);
    std::printf("start-up filled in %.1f ms, bare sorted read of the same rows %.1f ms: %.2fx (target <= 1.5)\n",
                bestStart, bestBare, bestStart / std::max(0.001, bestBare));
    std::printf("peak RSS with every panel visited: %.1f MB (empty database: %.1f MB), ratio to 150 MB: %.2f "
                "(target <= 1)\n",
                largePeak, emptyPeak, largePeak / 150.0);
    return 0;
}
