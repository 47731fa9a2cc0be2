#include "movements/PostingEngine.h"

#include "movements/MovementTypes.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"
#include "store/StatementCache.h"
#include "base/ValueHelpers.h"

#include <QSqlDriver>
#include <QSet>
#include <QSqlError>

#include <optional>

#include <sqlite3.h> // the result codes SqlError::code() gives on either engine


namespace {

const QString kShortOne = QStringLiteral("Nincs elegendő készlet:\r\n");
const QString kShortList = QStringLiteral("Nincs elegendő készlet: \r\n");
const QString kCrLf = QStringLiteral("\r\n");

QString notInStore(const QString& serial, const QString& item)
{
    return QStringLiteral("A(z) ") + serial + QStringLiteral(" gyártási számú ") + item
        + QStringLiteral(" nem a raktárban van.");
}

QString notAtHolder(const QString& serial, const QString& item)
{
    return QStringLiteral("A(z) ") + serial + QStringLiteral(" gyártási számú ") + item
        + QStringLiteral(" nem ennél a dolgozónál van.");
}

bool insideTransaction(QSqlDatabase& db)
{
    return SqlDialect::insideTransaction(db);
}

// The posting's transaction: a write transaction of its own, or a savepoint
// when the caller already holds one (a quick action that creates and posts
// a document in one go, the demo store).
class PostingScope
{
public:
    explicit PostingScope(QSqlDatabase db)
        : m_db(db)
    {
        if (insideTransaction(m_db)) {
            ExecSql(QStringLiteral("SAVEPOINT posting"), m_db);
            m_savepoint = true;
        } else {
            m_tx.emplace(m_db);
        }
    }
    ~PostingScope()
    {
        if (m_savepoint && !m_done) {
            QSqlQuery q(m_db);
            q.exec(QStringLiteral("ROLLBACK TO posting"));
            q.exec(QStringLiteral("RELEASE posting"));
        }
    }
    void commit()
    {
        if (m_savepoint)
            ExecSql(QStringLiteral("RELEASE posting"), m_db);
        else
            m_tx->commit();
        m_done = true;
    }
    void rollback()
    {
        if (m_savepoint) {
            ExecSql(QStringLiteral("ROLLBACK TO posting"), m_db);
            ExecSql(QStringLiteral("RELEASE posting"), m_db);
        } else {
            m_tx->rollback();
        }
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    std::optional<WriteTransaction> m_tx;
    bool m_savepoint = false;
    bool m_done = false;
};

QString text(const QVariant& v)
{
    return ValueToText(v);
}

} // namespace

PostingEngine::PostingEngine(QSqlDatabase db)
    : m_db(db)
    , m_today(QDate::currentDate())
{
    m_statements = StatementCache::forConnection(m_db);
    if (!m_statements)
        m_statements = &m_ownStatements;
}

QSqlQuery& PostingEngine::run(const QString& sql, const QVariantList& params)
{
    // The server prepares queries and changes only: a savepoint (no
    // parameters) runs as it stands there.
    if (params.isEmpty() && SqlDialect::isServer(m_db)) {
        QSqlQuery q(m_db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(m_db));
        if (!q.exec(sql))
            throw SqlError(q.lastError(), sql);
        QSqlQuery& slot = (*m_statements)[sql];
        slot = q;
        return slot;
    }
    auto it = m_statements->find(sql);
    if (it == m_statements->end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(m_db));
        if (!q.prepare(sql))
            throw SqlError(q.lastError(), sql);
        it = m_statements->insert(sql, q);
    }
    QSqlQuery& q = it.value();
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (!q.exec()) {
        // A kept statement outlives the engine: reset it, so that a failed
        // read holds no lock on the file while it waits for its next use.
        const SqlError error(q.lastError(), sql);
        q.finish();
        throw error;
    }
    return q;
}

QVariant PostingEngine::value(const QString& sql, const QVariantList& params)
{
    QSqlQuery& q = run(sql, params);
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.finish();
    return v;
}

QString PostingEngine::documentType(int document)
{
    return text(value(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas=?;"), {document}));
}

PostingEngine::Header PostingEngine::readHeader(int document)
{
    Header h;
    QSqlQuery& q = run(QStringLiteral("SELECT mozgas.prntip, mozgas.mozgaz, mozgas.besz_nev, mozgas.dolgozo, "
                                      "mozgas.dolgozo2, dolgozo.dolgozo_nev, mozgas.beszallito "
                                      "FROM mozgas LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo=dolgozo.dolgozo) "
                                      "WHERE mozgas.mozgas=?;"),
                       {document});
    if (q.next()) {
        h.type = text(q.value(0));
        h.number = ValueToInt(q.value(1));
        h.partnerName = text(q.value(2));
        h.holder = ValueToInt(q.value(3));
        h.holder2 = ValueToInt(q.value(4));
        h.holderName = text(q.value(5));
        h.supplier = ValueToInt(q.value(6));
    }
    q.finish();
    h.holder2Name = text(value(QStringLiteral("SELECT dolgozo_nev FROM dolgozo WHERE dolgozo=?;"), {h.holder2}));
    return h;
}

QVector<PostingEngine::Line> PostingEngine::readLines(int document)
{
    QVector<Line> lines;
    QSqlQuery& q = run(QStringLiteral("SELECT mozgas_sorok.sor, mozgas_sorok.cikkszam, mozgas_sorok.db, "
                                      "mozgas_sorok.gysz, mozgas_sorok.vgysz, cikkszam.vangysz "
                                      "FROM mozgas_sorok LEFT OUTER JOIN cikkszam "
                                      "ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                                      "WHERE mozgas_sorok.mozgas=? ORDER BY mozgas_sorok.mozgas, mozgas_sorok.sor;"),
                       {document});
    while (q.next())
        lines.append(Line{ValueToInt(q.value(0)), text(q.value(1)), ValueToInt(q.value(2)), text(q.value(3)),
                          text(q.value(4)), IsFlagI(q.value(5))});
    q.finish();
    return lines;
}

QStringList PostingEngine::sufficiencyMessages(int document)
{
    const QString type = documentType(document);
    QString sql;
    if (type == MovementType::Atadas || type == MovementType::Visszavet) {
        sql = QStringLiteral(
            "SELECT mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db AS van, "
            "SUM(mozgas_sorok.db) AS kellene "
            "FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
            "INNER JOIN dolgozo_cikkszam ON (mozgas_sorok.cikkszam=dolgozo_cikkszam.cikkszam) "
            "AND (mozgas.dolgozo=dolgozo_cikkszam.dolgozo) "
            "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
            "WHERE mozgas_sorok.mozgas=? "
            "GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, dolgozo_cikkszam.db ORDER BY 1;");
    } else if (type == MovementType::Kiadas || type == MovementType::Selejt) {
        sql = QStringLiteral(
            "SELECT mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet AS van, "
            "SUM(mozgas_sorok.db) AS kellene "
            "FROM mozgas_sorok INNER JOIN mozgas ON (mozgas_sorok.mozgas=mozgas.mozgas) "
            "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
            "WHERE mozgas_sorok.mozgas=? "
            "GROUP BY mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, cikkszam.keszlet ORDER BY 1;");
    } else {
        return {};
    }
    QStringList messages;
    QSqlQuery& q = run(sql, {document});
    while (q.next()) {
        if (ValueToFloat(q.value(3)) > ValueToFloat(q.value(2)))
            messages << kShortOne + text(q.value(0)) + QStringLiteral(": ") + text(q.value(1));
    }
    q.finish();
    return messages;
}

QString PostingEngine::shortItemList(int document)
{
    const QString type = documentType(document);
    QString sql;
    // The holder's quantity is read per item, not joined per line: joined,
    // two lines of one item would count the holding twice.
    const bool fromHolder =
        type == MovementType::Atadas || type == MovementType::Csere || type == MovementType::Visszavet;
    if (fromHolder) {
        sql = QStringLiteral(
            "SELECT mozgas_sorok.cikkszam, "
            "(SELECT SUM(dolgozo_cikkszam.db) FROM dolgozo_cikkszam "
            "WHERE (dolgozo_cikkszam.cikkszam=mozgas_sorok.cikkszam) AND (dolgozo_cikkszam.dolgozo=mozgas.dolgozo)) "
            "AS db_dolgnal, SUM(mozgas_sorok.db) AS db_mozgas "
            "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
            "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
            "WHERE (mozgas.mozgas=?) AND (COALESCE(cikkszam.fogyo,False)=False) "
            "GROUP BY mozgas.mozgas, mozgas_sorok.cikkszam ORDER BY mozgas_sorok.cikkszam;");
    } else if (type == MovementType::Kiadas || type == MovementType::Selejt) {
        sql = QStringLiteral(
            "SELECT mozgas_sorok.cikkszam, cikkszam.keszlet AS db_dolgnal, SUM(mozgas_sorok.db) AS db_mozgas "
            "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas.mozgas=mozgas_sorok.mozgas) "
            "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
            "WHERE (mozgas.mozgas=?) AND (COALESCE(cikkszam.fogyo,False)=False) "
            "GROUP BY mozgas.mozgas, mozgas_sorok.cikkszam, cikkszam.keszlet ORDER BY mozgas_sorok.cikkszam;");
    } else {
        return {};
    }
    // A return or transfer of a non-consumable the holder holds no row of is
    // short as well: posting it would lower kiadva with no holding behind it.
    // An exchange moves no quantity, so there the missing row passes.
    const bool missingRowIsShort = type == MovementType::Atadas || type == MovementType::Visszavet;
    QString list;
    QSqlQuery& q = run(sql, {document});
    while (q.next()) {
        const QVariant have = q.value(1);
        const bool isShort = IsNullValue(have) ? (fromHolder && missingRowIsShort)
                                               : ValueToInt(have) < ValueToInt(q.value(2));
        if (isShort)
            list += text(q.value(0)) + kCrLf;
    }
    q.finish();
    return list;
}

QStringList PostingEngine::serialMessages(int document)
{
    return serialMessages(readHeader(document), readLines(document));
}

QStringList PostingEngine::serialMessages(const Header& h, const QVector<Line>& lines)
{
    const QString& t = h.type;
    const bool fromStore = t == MovementType::Kiadas || t == MovementType::Selejt || t == MovementType::Csere;
    const bool fromHolder = t == MovementType::Visszavet || t == MovementType::Atadas;
    if (!fromStore && !fromHolder)
        return {};
    QStringList messages;
    QSet<QString> named;
    // A piece must exist, belong to the line's item, not be scrapped, and
    // lie where the document takes it from; read at posting time, inside the
    // write transaction, so a draft saved before another posting cannot move
    // a piece that has gone elsewhere since.
    auto check = [&](const QString& serial, const QString& item, int holder, bool store) {
        QSqlQuery& q = run(QStringLiteral("SELECT cikkszam, dolgozo, kiadva, torolve FROM gysz WHERE gysz=?;"), {serial});
        bool ok = false;
        if (q.next()) {
            const bool deleted = IsFlagI(q.value(3));
            const int at = ValueToInt(q.value(1), -1);
            const bool issued = IsFlagI(q.value(2));
            ok = text(q.value(0)) == item && !deleted
                && (store ? (at == -1 && !issued) : at == holder);
        }
        q.finish();
        if (ok && !serial.isEmpty() && named.contains(serial))
            ok = false;
        named.insert(serial);
        if (!ok)
            messages << (store ? notInStore(serial, item) : notAtHolder(serial, item));
    };
    for (const Line& line : lines) {
        if (!line.tracked)
            continue;
        if (t == MovementType::Csere) {
            check(line.serial, line.item, h.holder, true);
            check(line.returnedSerial, line.item, h.holder, false);
        } else {
            check(line.serial, line.item, h.holder, fromStore);
        }
    }
    return messages;
}

PostingEngine::ItemFlags PostingEngine::stockCardRow(const Line& line, int document, int documentNumber,
                                                     const QString& type, const QString& partner)
{
    // The holdings' total and the item's row in one statement; an item
    // missing from the store still has its holdings counted.
    const QString holdingsSql = QStringLiteral("SELECT SUM(db) FROM dolgozo_cikkszam WHERE cikkszam=?;");
    double holdings = 0;
    double stock = 0;
    ItemFlags flags;
    {
        QSqlQuery& q = run(QStringLiteral("SELECT (") + holdingsSql.chopped(1)
                               + QStringLiteral("), keszlet, fogyo, vangysz FROM cikkszam WHERE cikkszam=?;"),
                           {line.item, line.item});
        const bool found = q.next();
        if (found) {
            holdings = ValueToFloat(q.value(0));
            stock = ValueToFloat(q.value(1));
            flags.consumable = ValueToBool(q.value(2));
            flags.serialTracked = IsFlagI(q.value(3));
        }
        q.finish();
        if (!found)
            holdings = ValueToFloat(value(holdingsSql, {line.item}));
    }
    const double q = line.quantity;
    double closing = 0;
    if (type == MovementType::Kiadas || type == MovementType::Selejt)
        closing = stock - q;
    else if (type == MovementType::Visszavet || type == MovementType::Bevetel)
        closing = stock + q;
    else if (type == MovementType::Atadas || type == MovementType::Csere)
        closing = stock;
    double out = holdings;
    if (!flags.consumable && type == MovementType::Kiadas)
        out = holdings + q;
    else if (!flags.consumable && type == MovementType::Visszavet)
        out = holdings - q;

    run(QStringLiteral("INSERT INTO cikkkarton (cikkszam, mozgas, sor, mozgaz, prntip, ugyfel_nev, gysz, db, torol, "
                       "datum, nyito, zaro, kiadva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'N', ?, ?, ?, ?);"),
        {line.item, document, line.sor, documentNumber, type, partner, line.serial, line.quantity, DateValue(m_today),
         stock, closing, out});
    return flags;
}

void PostingEngine::writeStockCardRow(const QString& item, int document, int line, int documentNumber,
                                      const QString& type, const QString& partner, int quantity, const QString& serial)
{
    m_today = QDate::currentDate();
    stockCardRow(Line{line, item, quantity, serial, QString()}, document, documentNumber, type, partner);
}

int PostingEngine::stockOrHolding(const QString& item, int holder)
{
    if (holder == -1)
        return ValueToInt(value(QStringLiteral("SELECT keszlet FROM cikkszam WHERE cikkszam=?;"), {item}));
    return ValueToInt(
        value(QStringLiteral("SELECT db FROM dolgozo_cikkszam WHERE (cikkszam=?) AND (dolgozo=?);"), {item, holder}));
}

void PostingEngine::storeOut(const QString& item, int quantity, bool consumable)
{
    if (consumable)
        run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-? WHERE cikkszam=?;"), {quantity, item});
    else
        run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-?,kiadva=kiadva+? WHERE cikkszam=?;"),
            {quantity, quantity, item});
}

void PostingEngine::storeIn(const QString& item, int quantity, bool consumable)
{
    if (consumable)
        run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+? WHERE cikkszam=?;"), {quantity, item});
    else
        run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+?,kiadva=kiadva-? WHERE cikkszam=?;"),
            {quantity, quantity, item});
}

int PostingEngine::holdingKey(int holder, const QString& item)
{
    return ValueToInt(value(QStringLiteral("SELECT dolgozo_cikkszam FROM dolgozo_cikkszam "
                                           "WHERE (dolgozo=?) AND (cikkszam=?) ORDER BY dolgozo_cikkszam LIMIT 1;"),
                            {holder, item}),
                      -1);
}

void PostingEngine::holdingAdd(int holder, const QString& item, int quantity)
{
    const int key = holdingKey(holder, item);
    if (key != -1)
        run(QStringLiteral("UPDATE dolgozo_cikkszam SET db=db+? WHERE dolgozo_cikkszam=?;"), {quantity, key});
    else
        run(QStringLiteral("INSERT INTO dolgozo_cikkszam (dolgozo,cikkszam,db) VALUES (?,?,?);"),
            {holder, item, quantity});
}

void PostingEngine::holdingSubtract(int holder, const QString& item, int quantity)
{
    const int key = holdingKey(holder, item);
    if (key != -1)
        run(QStringLiteral("UPDATE dolgozo_cikkszam SET db=db-? WHERE dolgozo_cikkszam=?;"), {quantity, key});
}

void PostingEngine::serialOut(const QString& serial, int holder)
{
    run(QStringLiteral("UPDATE gysz SET dolgozo=?,kiadva='I',dat_kiadva=? WHERE gysz=?;"),
        {holder, DateValue(m_today), serial});
}

void PostingEngine::serialIn(const QString& serial)
{
    run(QStringLiteral("UPDATE gysz SET dolgozo=-1,kiadva='N',dat_kiadva=NULL WHERE gysz=?;"), {serial});
}

void PostingEngine::zeroCleanup()
{
    run(QStringLiteral("DELETE FROM dolgozo_cikkszam WHERE db=0;"), {});
}

void PostingEngine::issueLine(const Line& line, int document, const Header& h, const QString& partner, int holder)
{
    const ItemFlags flags = stockCardRow(line, document, h.number, MovementType::Kiadas, partner);
    storeOut(line.item, line.quantity, flags.consumable);
    if (!flags.consumable)
        holdingAdd(holder, line.item, line.quantity);
    if (flags.serialTracked)
        serialOut(line.serial, holder);
}

void PostingEngine::returnLine(const Line& line, int document, const Header& h, int holder)
{
    const ItemFlags flags = stockCardRow(line, document, h.number, MovementType::Visszavet, h.holderName);
    holdingSubtract(holder, line.item, line.quantity);
    storeIn(line.item, line.quantity, flags.consumable);
    if (flags.serialTracked)
        serialIn(line.serial);
}

void PostingEngine::receiptLine(const Line& line, int document, const Header& h, QStringList& failures)
{
    const ItemFlags flags = stockCardRow(line, document, h.number, MovementType::Bevetel, h.partnerName);
    if (flags.serialTracked) {
        // A serial number that cannot be registered (it exists already) must
        // not cost the receipt: the failure is collected, the stock still
        // rises, and the savepoint takes back whatever the insert began.
        run(QStringLiteral("SAVEPOINT gysz_be;"), {});
        try {
            run(QStringLiteral("INSERT INTO gysz (gysz, cikkszam, dat_be, beszallito, dolgozo, kiadva, dat_kiadva, "
                               "torolve, dat_torolve) VALUES (?, ?, ?, ?, -1, 'N', null, 'N', null);"),
                {line.serial, line.item, DateValue(m_today), h.supplier});
        } catch (const SqlError& e) {
            // A full disk or a lost lock ends the whole transaction, and the
            // savepoint with it: that failure is the one to report.
            if (e.code() != SQLITE_CONSTRAINT || !insideTransaction(m_db))
                throw;
            run(QStringLiteral("ROLLBACK TO gysz_be;"), {});
            failures << QStringLiteral("Hiba: ") + SqlQuote(line.item) + QStringLiteral(": ") + SqlQuote(line.serial);
        }
        run(QStringLiteral("RELEASE gysz_be;"), {});
    }
    run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet+? WHERE cikkszam=?;"), {line.quantity, line.item});
}

void PostingEngine::apply(int document, const Header& h, const QVector<Line>& lines, QStringList& serialFailures)
{
    const QString& t = h.type;
    if (t == MovementType::Kiadas) {
        for (const Line& line : lines)
            issueLine(line, document, h, h.holderName, h.holder);
    } else if (t == MovementType::Visszavet) {
        for (const Line& line : lines)
            returnLine(line, document, h, h.holder);
        zeroCleanup();
    } else if (t == MovementType::Csere) {
        for (const Line& line : lines) {
            const ItemFlags flags = stockCardRow(line, document, h.number, MovementType::Csere, h.holderName);
            if (flags.serialTracked) {
                serialOut(line.serial, h.holder);
                serialIn(line.returnedSerial);
            }
        }
    } else if (t == MovementType::Atadas) {
        // Back to the store from the giver first, then out to the receiver:
        // the card shows a return followed by an issue.
        for (const Line& line : lines)
            returnLine(line, document, h, h.holder);
        zeroCleanup();
        for (const Line& line : lines)
            issueLine(line, document, h, h.holder2Name, h.holder2);
    } else if (t == MovementType::Bevetel) {
        for (const Line& line : lines)
            receiptLine(line, document, h, serialFailures);
    } else if (t == MovementType::Selejt) {
        for (const Line& line : lines) {
            const ItemFlags flags = stockCardRow(line, document, h.number, MovementType::Selejt, h.partnerName);
            if (flags.serialTracked)
                run(QStringLiteral("UPDATE gysz SET torolve='I',dat_torolve=? WHERE gysz=?;"),
                    {DateValue(m_today), line.serial});
            run(QStringLiteral("UPDATE cikkszam SET keszlet=keszlet-? WHERE cikkszam=?;"), {line.quantity, line.item});
        }
    }
}

PostingResult PostingEngine::post(int document)
{
    m_today = QDate::currentDate();
    PostingResult result;
    PostingScope scope(m_db);
    try {
        result.shortMessages = sufficiencyMessages(document);
        if (result.shortMessages.isEmpty()) {
            const QString shortItems = shortItemList(document);
            if (!shortItems.isEmpty())
                result.shortMessages << kShortList + shortItems;
        }
        const Header header = readHeader(document);
        const QVector<Line> lines = readLines(document);
        if (result.shortMessages.isEmpty() && header.type == MovementType::Atadas && header.holder == header.holder2)
            result.shortMessages << SameHolderMessage();
        if (result.shortMessages.isEmpty())
            result.shortMessages = serialMessages(header, lines);
        if (!result.shortMessages.isEmpty()) {
            scope.rollback();
            return result;
        }
        apply(document, header, lines, result.serialFailures);
        run(QStringLiteral("UPDATE mozgas SET konyvelve=True WHERE mozgas=?;"), {document});
        scope.commit();
    } catch (const SqlError&) {
        for (QSqlQuery& q : *m_statements)
            q.finish();
        throw; // the scope rolls back
    }
    result.posted = true;
    return result;
}
