#pragma once

#include "movements/PostingPlan.h"
#include "store/Database.h"

#include <QDate>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <functional>

// What one posting came to. Nothing is shown by the engine: the caller
// shows the messages (PostDocument does), after the write lock is released.
struct PostingResult {
    bool posted = false;
    // Refused: the error boxes to show, in order; nothing has changed.
    QStringList shortMessages;
    // Posted receipt: serial numbers that could not be registered,
    // "Hiba: 'item': 'serial'" each.
    QStringList serialFailures;
};

// Applies saved documents to stock, holdings, serial numbers and the stock
// card. A posting reads the document and what its lines need in a few
// queries, works every line's steps out in memory (PostingPlan), then writes
// each table with one statement for all of its lines: the cost of a posting
// is a handful of statements whatever the number of lines, which matters
// most on a server, where each statement is a round trip. One engine serves
// one connection; its statements stay prepared for
// as long as the program's connection is open (StatementCache), or while the
// engine lives on any other connection, so each is parsed once.
class PostingEngine
{
public:
    explicit PostingEngine(QSqlDatabase db = Database::connection());
    ~PostingEngine();
    PostingEngine(const PostingEngine&) = delete;
    PostingEngine& operator=(const PostingEngine&) = delete;

    // Checks and posts the document all or nothing: the checks and every
    // statement run in one write transaction taken before the checks, so a
    // second seat cannot take the stock between our check and our update.
    // When the connection is already inside a write transaction the posting
    // runs in a savepoint of it instead. A database error rolls the posting
    // back and is thrown as SqlError; the document then stays unposted.
    // Whether the document is already posted is the caller's check.
    PostingResult post(int document);

    // The messages of the first check, one per short item: the document
    // needs more of an item than the store (K, S) or the holder (A, V) has.
    QStringList sufficiencyMessages(int document);
    // The second check: numbers of short non-consumable items, each followed
    // by "\r\n"; empty when none.
    QString shortItemList(int document);
    // The third check, against stale drafts: every serial number a line of
    // a tracked item names must be where the document takes it from (the
    // store, or the document's holder), be a piece of the line's item and be
    // named once in the document. One message per piece that is not.
    QStringList serialMessages(int document);
    // One stock card row; nyito, zaro and kiadva come from the item's
    // stock and holdings as they stand before the line's own statements.
    void writeStockCardRow(const QString& item, int document, int line, int documentNumber, const QString& type,
                           const QString& partner, int quantity, const QString& serial);
    // The one statement a posting reads its document with (seven times the
    // document's key on a folder, once on a server): what the query plan
    // tests look at. It carries the store's inspection switch and each
    // line's due date too.
    static QString documentStatementText(bool server = false);
    // Store stock of the item (holder -1) or the holder's quantity; 0 when no row.
    int stockOrHolding(const QString& item, int holder);

private:
    struct Header {
        QString type;
        int number = 0;
        QString partnerName; // besz_nev
        int holder = 0;
        int holder2 = 0;
        QString holderName;
        QString holder2Name;
        int supplier = 0;
        bool refuseOverdue = false; // beallit.bevizsg_tilt
    };
    struct Line {
        int sor = 0;
        QString item;
        int quantity = 0;
        QString serial;
        QString returnedSerial; // vgysz
        bool tracked = false;   // the item is numbered by piece (vangysz)
    };
    // A piece as the posting finds it (gysz).
    struct Piece {
        QString item;
        int holder = -1;
        bool issued = false;
        bool deleted = false;
    };
    struct Document {
        Header header;
        // The two checks' findings, in the form the document's type takes.
        QStringList sufficiency;
        QString shortList;
        // An issue, exchange or transfer of devices overdue for inspection
        // while the store refuses them: one refusal per item.
        QStringList inspectionRefusals;
        // The pieces the document names, by serial number.
        QHash<QString, Piece> pieces;
        QVector<Line> lines;
        // The state of each named item, read with the lines.
        QHash<QString, PostingPlan::Item> items;
        // The holdings rows the lines' holder steps find, in key order.
        QVector<PostingPlan::Holding> holdings;
    };

    QSqlQuery& run(const QString& sql, const QVariantList& params);
    QVariant value(const QString& sql, const QVariantList& params);
    // A statement that returns nothing: run at once on a folder store, kept
    // for sendChanges on the server.
    void change(const QString& sql, const QVariantList& params);
    void sendChanges();
    // The name sql is prepared under on the server (prepared at its first use).
    QString serverName(const QString& sql);
    // On a server, outside a transaction: the document's read as EXECUTE of
    // its prepared statement, to go in the exchange that begins the posting.
    QString serverRead(int document);
    // Runs head + one row pattern per row (joined by commas) + tail, a
    // chunk of rows at a time; values holds each row's values in turn, and
    // lead the values of head's own parameters, bound before each chunk.
    void runRows(const QString& head, const QString& row, const QString& tail, int perRow,
                 const QVariantList& values, const QVariantList& lead = {});
    QString documentType(int document);
    Document readDocument(int document);
    Document readDocumentRows(const std::function<bool()>& next, const std::function<QVariant(int)>& value);
    QStringList serialMessages(const Document& d);

    void plan(PostingPlan& p, const Header& h, const QVector<Line>& lines);
    void writeCards(const PostingPlan& p, int document, int documentNumber);
    void write(const PostingPlan& p, int document, const Header& h, QStringList& serialFailures);
    void writeSerials(const PostingPlan& p);
    void receiveSerials(const PostingPlan& p, const Header& h, QStringList& failures);

    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_ownStatements;
    QHash<QString, QSqlQuery>* m_statements = nullptr;
    QDate m_today;
    QString m_changes; // the server's statements not yet sent
    QHash<QString, QString> m_ownServerNames;
    QHash<QString, QString>* m_serverNames = nullptr;
};
