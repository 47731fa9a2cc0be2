// A second seat for the posting tests: posts documents of a data folder in
// a process of its own, so that a test can race it against another seat or
// kill it in the middle of a posting.
//
//   posting_helper <data folder> <document[,document...]> [stall-line stall-ms [cache-pages]]
//
// With a stall, the posting of the first document stops after changing the
// item row of the given line number, prints "STALL" and sleeps (for ever when ms < 0) while
// it holds its write transaction. A small page cache makes SQLite write
// changed pages into the database file before the commit, as a large
// posting would. Prints "POSTED n" or "REFUSED n" per document, or
// "ERROR message" and ends with 2.
//
//   posting_helper <data folder> loop <holder> <rounds>
//
// Posts round after round of a receipt, an issue to the holder and a
// return (items N1 and C1), each document written and posted in
// transactions of its own, as a busy seat does; prints "ROUND n".
//
//   posting_helper <data folder> hold <ms>
//
// Takes the write lock, prints "HOLDING" and keeps it for ms (for ever when
// ms < 0), as another seat in the middle of a long write.
//
//   posting_helper <data folder> create|create-demo
//
// Opens the folder, making the store (with the demo history for
// create-demo) when it is new, and ends: a first start that a test may kill
// at any moment.
#include "base/Services.h"
#include "movements/DemoMovements.h"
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

int document(const QString& type, int holder, const QList<QPair<QString, int>>& lines)
{
    WriteTransaction tx;
    const int number = QueryInt(QStringLiteral("SELECT COALESCE(MAX(mozgaz),0) FROM mozgas WHERE prntip=") + SqlQuote(type)) + 1;
    const int doc = RunSql(QStringLiteral("INSERT INTO mozgas (mozgaz, prntip, dolgozo, dolgozo2, datum, konyvelve, "
                                          "besz_nev, beszallito) VALUES (?, ?, ?, 0, '2001-01-01', False, '', 0)"),
                           {number, type, holder})
                        .lastInsertId()
                        .toInt();
    int sor = 0;
    for (const auto& l : lines)
        RunSql(QStringLiteral("INSERT INTO mozgas_sorok (mozgas, sor, cikkszam, db) VALUES (?, ?, ?, ?)"),
               {doc, ++sor, l.first, l.second});
    tx.commit();
    return doc;
}

int loop(int holder, int rounds)
{
    PostingEngine engine;
    for (int i = 1; i <= rounds; ++i) {
        for (const int doc : {document(QStringLiteral("B"), 0, {{QStringLiteral("N1"), 3}, {QStringLiteral("C1"), 2}}),
                              document(QStringLiteral("K"), holder, {{QStringLiteral("N1"), 1}, {QStringLiteral("C1"), 1}}),
                              document(QStringLiteral("V"), holder, {{QStringLiteral("N1"), 1}})})
            if (!engine.post(doc).posted) {
                std::printf("ERROR refused %d\n", doc);
                return 2;
            }
        std::printf("ROUND %d\n", i);
        std::fflush(stdout);
    }
    return 0;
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
    services().demoMovements = PostDemoMovements;
    if (!Database::open(args.at(1), &error, args.at(2) == QLatin1String("create-demo"))) {
        std::printf("ERROR %s\n", qPrintable(error));
        return 2;
    }
    if (args.at(2).startsWith(QLatin1String("create"))) {
        std::printf("CREATED\n");
        return 0;
    }
    QSqlDatabase db = Database::connection();
    try {
        if (args.at(2) == QLatin1String("loop"))
            return loop(args.value(3).toInt(), args.value(4).toInt());
        if (args.at(2) == QLatin1String("hold")) {
            WriteTransaction tx;
            // A write of its own makes the lock a writer's, as a posting holds it.
            ExecSql(QStringLiteral("UPDATE beallit SET teljeskep=teljeskep"));
            std::printf("HOLDING\n");
            std::fflush(stdout);
            const int ms = args.value(3).toInt();
            if (ms < 0)
                for (;;)
                    QThread::sleep(60);
            QThread::msleep(ms);
            return 0;
        }
        if (args.size() >= 5) {
            g_stallMs = args.at(4).toInt();
            const QVariant v = db.driver()->handle();
            sqlite3* handle = *static_cast<sqlite3* const*>(v.constData());
            sqlite3_create_function(handle, "stall", 0, SQLITE_UTF8, nullptr, stall, nullptr, nullptr);
            // The posting writes the stock card first and the items after
            // it: stopping at an item's row leaves most of the work written.
            ExecSql(QStringLiteral("CREATE TEMP TRIGGER stall_here AFTER UPDATE OF keszlet ON cikkszam "
                                   "WHEN NEW.cikkszam=(SELECT cikkszam FROM mozgas_sorok WHERE mozgas=%1 AND sor=%2) "
                                   "BEGIN SELECT stall(); END")
                        .arg(args.at(2).section(QLatin1Char(','), 0, 0).toInt())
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
