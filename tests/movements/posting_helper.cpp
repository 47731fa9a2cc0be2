// A second seat for the posting tests: posts documents of a data folder in
// a process of its own, so that a test can race it against another seat or
// kill it in the middle of a posting.
//
//   posting_helper <data folder> <document[,document...]> [stall-line stall-ms [cache-pages]]
//
// With a stall, the posting stops after writing the stock card row of the
// given line number, prints "STALL" and sleeps (for ever when ms < 0) while
// it holds its write transaction. A small page cache makes SQLite write
// changed pages into the database file before the commit, as a large
// posting would. Prints "POSTED n" or "REFUSED n" per document, or
// "ERROR message" and ends with 2.
#include "movements/PostingEngine.h"
#include "store/Database.h"
#include "store/SqlHelpers.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QThread>

#include <cstdio>

#include <sqlite3.h>

namespace {
int g_stallMs = 0;

void stall(sqlite3_context* ctx, int, sqlite3_value**)
{
    std::printf("STALL\n");
    std::fflush(stdout);
    if (g_stallMs < 0)
        for (;;)
            QThread::sleep(60);
    QThread::msleep(g_stallMs);
    sqlite3_result_null(ctx);
}
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::printf("ERROR usage\n");
        return 2;
    }
    QString error;
    if (!Database::open(args.at(1), &error)) {
        std::printf("ERROR %s\n", qPrintable(error));
        return 2;
    }
    QSqlDatabase db = Database::connection();
    try {
        if (args.size() >= 5) {
            g_stallMs = args.at(4).toInt();
            const QVariant v = db.driver()->handle();
            sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
            sqlite3_create_function(handle, "stall", 0, SQLITE_UTF8, nullptr, stall, nullptr, nullptr);
            ExecSql(QStringLiteral("CREATE TEMP TRIGGER stall_here AFTER INSERT ON cikkkarton WHEN NEW.sor=%1 "
                                   "BEGIN SELECT stall(); END")
                        .arg(args.at(3).toInt()));
            if (args.size() >= 6)
                ExecSql(QStringLiteral("PRAGMA cache_size=%1").arg(args.at(5).toInt()));
        }
        PostingEngine engine(db);
        for (const QString& d : args.at(2).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const PostingResult r = engine.post(d.toInt());
            std::printf("%s %d\n", r.posted ? "POSTED" : "REFUSED", d.toInt());
            std::fflush(stdout);
        }
    } catch (const SqlError& e) {
        std::printf("ERROR %s\n", qPrintable(e.message()));
        return 2;
    }
    return 0;
}
