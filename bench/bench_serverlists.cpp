// The real main window on a server store of ten years' history (100,000
// items, 1,000,000 documents: bench/LargeStore.h moved onto a throw-away
// PostgreSQL server by the maintenance tool's own move), driven offscreen
// as a store keeper drives it: opening each panel, a title click on every
// column with typing into the search box after each, the store panel under
// each of its filters, F5, a row down, and a jump to the last row and back.
// Each operation is timed whole, from the key event (or click) until the
// events it left behind are done; the worst of its repeats is printed with
// its ratio to 100 ms. Targets: every ratio <= 1; peak memory of the main
// window's work <= 150 MB (the move before it runs in a process of its own).
//
// Run with QT_QPA_PLATFORM=offscreen and KELVORA_BENCH_CACHE set (the folder
// store is built once and copied afterwards); KELVORA_BENCH_DOCUMENTS sets
// the size (1,000,000 when unset). KELVORA_BENCH_SERVER=postgresql://... names
// an empty database to use instead of a throw-away server.
#include "LargeStore.h"

#include "app/MainQueries.h"
#include "app/ui/ServiceHooks.h"
#include "app/ui/Tfrm_Main.h"
#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/Prompter.h"
#include "maintenance/MaintenanceProgress.h"
#include "maintenance/ServerMove.h"
#include "store/Database.h"
#include "store/QueryModel.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/ui/DataGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainWindowDriving.h"

namespace {

// --- The throw-away server and the store moved onto it.

std::unique_ptr<QTemporaryDir> g_serverDir;

int runScript(const QString& command)
{
    return QProcess::execute(QStringLiteral("bash"), {QStringLiteral(KELVORA_PG_SCRIPT), command, g_serverDir->path()});
}

QString startServer()
{
    const QString given = qEnvironmentVariable("KELVORA_BENCH_SERVER");
    if (!given.isEmpty())
        return given;
    // Short: the socket's path must fit in 107 bytes.
    g_serverDir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/kbl-XXXXXX"));
    QFile::setPermissions(g_serverDir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                   | QFileDevice::WriteOther);
    qputenv("KELVORA_TEST_PG_PORT", "55497");
    if (runScript(QStringLiteral("start")) != 0 || !QFile::exists(g_serverDir->filePath(QStringLiteral("ready")))) {
        std::fprintf(stderr, "cannot start a PostgreSQL server\n");
        std::exit(1);
    }
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        admin.setHostName(g_serverDir->path());
        admin.setPort(55497);
        admin.setUserName(QStringLiteral("postgres"));
        admin.setDatabaseName(QStringLiteral("postgres"));
        if (!admin.open()
            || !QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE bench TEMPLATE template0 ENCODING 'UTF8' "
                                                     "LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"))) {
            std::fprintf(stderr, "cannot create the database\n");
            std::exit(1);
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    return QStringLiteral("postgresql://postgres@") + QString::fromUtf8(QUrl::toPercentEncoding(g_serverDir->path()))
        + QStringLiteral(":55497/bench");
}

class MoveProgress : public MaintenanceProgress
{
    void showProgress(int maximum, int position) override
    {
        if (maximum > 0 && position * 10 / maximum != m_tenth) {
            m_tenth = position * 10 / maximum;
            std::fprintf(stderr, "moving: %d%%\n", m_tenth * 10);
        }
    }
    void showStatus(const QString&) override {}
    int m_tenth = -1;
};

void moveToServer(const QString& folder, const QString& address)
{
    QElapsedTimer t;
    t.start();
    QString error;
    QSqlDatabase source = Database::openExtra(folder, QStringLiteral("source"), &error);
    QSqlDatabase target = Database::openExtra(address, QStringLiteral("target"), &error);
    if (!source.isOpen() || !target.isOpen()) {
        std::fprintf(stderr, "cannot open the stores for the move: %s\n", qPrintable(error));
        std::exit(1);
    }
    MoveProgress progress;
    const ServerMove::Result r = ServerMove::run(source, target, progress, true);
    if (!r.done) {
        std::fprintf(stderr, "the move failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
    // The planner's figures and the visibility map, as a server's own
    // autovacuum leaves a table soon after such a load.
    ExecSql(QStringLiteral("VACUUM ANALYZE"), target);
    source.close();
    target.close();
    QSqlDatabase::removeDatabase(QStringLiteral("source"));
    QSqlDatabase::removeDatabase(QStringLiteral("target"));
    std::fprintf(stderr, "moved onto the server in %.1f s\n", t.elapsed() / 1000.0);
}

// The peak resident memory counted afresh from here (Linux: clear_refs 5).
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void key(QWidget* w, int k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, k, m);
    QApplication::sendEvent(w, &press);
}

// Every operation of the three panels; recorded unless only visiting.
void drive(Tfrm_Main& w, bool record_)
{
    auto op = [&](const std::string& name, const std::function<void()>& f) {
        const Block b = longestBlock(name, f);
        if (record_)
            record(name, b);
    };
    for (int round = 0; round < 2; ++round) {
        op("open the workers panel", [&] { w.switchPanel(1); });
        op("open the movements panel", [&] { w.switchPanel(2); });
        op("back to the store panel", [&] { w.switchPanel(0); });
    }
    for (int panel = 0; panel < 3; ++panel) {
        w.switchPanel(panel);
        QApplication::processEvents();
        sortAndSearch(w, panel, record_);
        for (int i = 0; i < 2; ++i)
            op(std::string("F5 on the ") + panelName(panel) + " panel", [&] { w.runAction(QStringLiteral("aFrissit")); });
        DataGrid* grid = gridOf(w, panel);
        grid->setFocus();
        op(std::string("row down on the ") + panelName(panel) + " panel", [&] { key(grid, Qt::Key_Down); });
        op(std::string("page down on the ") + panelName(panel) + " panel", [&] { key(grid, Qt::Key_PageDown); });
        op(std::string("to the last row on the ") + panelName(panel) + " panel",
           [&] { key(grid, Qt::Key_End, Qt::ControlModifier); });
        op(std::string("page up from the last row on the ") + panelName(panel) + " panel",
           [&] { key(grid, Qt::Key_PageUp); });
        op(std::string("back to the first row on the ") + panelName(panel) + " panel",
           [&] { key(grid, Qt::Key_Home, Qt::ControlModifier); });
    }
    // The store panel under each filter: applying it, then every title
    // click and typing on every sort column.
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
    // A name late in the order typed just after the worker title is clicked.
    {
        QSqlQuery q = RunSql(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo_nev IS NOT NULL "
                                            "ORDER BY dolgozo_nev COLLATE HU_CI DESC LIMIT 1"));
        const QString late = q.next() ? q.value(0).toString().left(3) : QStringLiteral("z");
        w.switchPanel(2);
        w.runAction(QStringLiteral("aFrissit"));
        DataGrid* grid = w.movementGrid();
        const int column = grid->queryModel()->columnOfField(QStringLiteral("dolgozo_nev"));
        op("movements title click: worker, after F5", [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(column); });
        QLineEdit* box = w.searchBox(2);
        box->clear();
        box->setFocus();
        for (const QChar ch : late)
            op("movements search, per key, a name late in a fresh worker order", [&] { typeChar(box, ch); });
        longestBlock("back to the first order", [&] { Q_EMIT grid->horizontalHeader()->sectionClicked(0); });
    }
    op("back to the store panel", [&] { w.switchPanel(0); });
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
    // The move runs in a process of its own: what it took of the heap
    // would otherwise stay with this one and be counted as the window's.
    if (argc == 4 && std::strcmp(argv[1], "--move") == 0) {
        moveToServer(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        return 0;
    }
    const int documents = qEnvironmentVariableIsSet("KELVORA_BENCH_DOCUMENTS")
        ? qEnvironmentVariableIntValue("KELVORA_BENCH_DOCUMENTS")
        : 1000000;
    const LargeStore::Size size = LargeStore::Size::forDocuments(documents);

    const auto dir = LargeStore::build(size);
    Database::close();
    const QString address = startServer();
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--move"), dir->path(), address}) != 0) {
        std::fprintf(stderr, "the move did not finish\n");
        return 1;
    }

    QString error;
    resetPeak();
    if (!Database::open(address, &error)) {
        std::fprintf(stderr, "cannot open the server store: %s\n", qPrintable(error));
        return 1;
    }
    const double opened = peakRssMb();
    double start = 0, started = 0, once = 0;
    {
        QElapsedTimer t;
        t.start();
        auto w = startMainWindow();
        start = t.nsecsElapsed() / 1e6;
        started = peakRssMb();
        drive(*w, true);
        once = peakRssMb();
        drive(*w, true);
    }
    const double peak = peakRssMb();
    Database::close();
    if (g_serverDir)
        runScript(QStringLiteral("stop"));

    std::printf("\nserver store of %d items, %d documents\n", size.items, size.documents);
    printResults();
    std::printf("start-up on the server: window filled in %.1f ms, ratio to 100 ms: %.2f\n", start, start / 100.0);
    std::printf("peak RSS: %.1f MB with the store open, %.1f MB with the window started, %.1f MB after one round\n",
                opened, started, once);
    std::printf("peak RSS of the main window's work on the server: %.1f MB, ratio to 150 MB: %.2f (target <= 1)\n", peak,
                peak / 150.0);
    return 0;
}
