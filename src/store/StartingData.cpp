/*
 * Inserts the fixed rows of a new store with hard-coded SQL and, on request, a demo company with
 * its stock items and workers. Statements go through two small helpers that stop at the first
 * failure and put the database's message into the caller's error string. The statements are
 * chained with &&, so they run in the order written, and later rows rely on earlier ones, often by
 * number. No transaction is opened or rolled back here: after a false result the rows already
 * inserted stay until the caller undoes them. Demo movements are handed to a function in the
 * services record.
 */
#include "store/StartingData.h"

#include "base/Services.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace StartingData {
namespace {
// Executes one statement with its values bound by position, so params must follow the order of the
// question marks in sql; an empty list suits a statement without any. error may be null. It is
// written only on failure, so a text already in it survives a success.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& params, QString* error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        // This message is the driver's text alone; a failed execution adds the SQL as well.
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // Positions count from 0. For the okok insert, the row with 1 and Munkavégzéshez puts 1 into
    // okok and the text into okok_nev.
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, params.at(i));
    if (q.exec())
        return true;
    // The bound values are not in this message, so for a statement repeated over several rows it
    // tells which SQL failed but not which row.
    if (error)
        *error = q.lastError().text() + QStringLiteral(" [") + sql + QLatin1Char(']');
    return false;
}

// Runs the same SQL once per row, preparing it anew each time; the lists here have at most twelve
// rows. If the third row fails, the first two are already inserted and the rest are not tried. An
// empty list succeeds.
bool runAll(QSqlDatabase& db, const QString& sql, const QList<QVariantList>& rows, QString* error)
{
    for (const QVariantList& r : rows)
        if (!run(db, sql, r, error))
            return false;
    return true;
}

// The last number in the prntip rows is a key of the okok rows inserted just before them: K
// carries 1, Munkavégzéshez, and S carries 6, Selejtezés. Renumbering okok therefore means
// changing these too. Reason 7, Leltári eltérés, belongs to no movement type.
bool basicRows(QSqlDatabase& db, QString* error)
{
    // There must be exactly one tulajdonos row, because the demo data later updates that table
    // without a WHERE. Only the name is bound; its eight other columns start as empty strings, not
    // NULL.
    return run(db, QStringLiteral("INSERT INTO beallit (teljeskep, vanbelep, megjmodosit, bevizsg_tilt, bevizsg_nap) "
                                  "VALUES ('N','N','N','N',14)"), {}, error)
        && run(db, QStringLiteral("INSERT INTO mail (host, pwd, port, username, Emil) VALUES ('', '', 25, '', '')"), {}, error)
        && run(db, QStringLiteral("INSERT INTO tulajdonos (tulajdonos, telefon, mobil, fax, irsz, varos, cim, adoszam, "
                                  "bankszamlaszam) VALUES (?, '', '', '', '', '', '', '', '')"),
               {QStringLiteral("Saját cég neve")}, error)
        && runAll(db, QStringLiteral("INSERT INTO okok (okok, okok_nev) VALUES (?, ?)"),
                  {{1, QStringLiteral("Munkavégzéshez")},
                   {2, QStringLiteral("Beszerzés")},
                   {3, QStringLiteral("Átadás másik dolgozónak")},
                   {4, QStringLiteral("Visszavétel")},
                   {5, QStringLiteral("Csere kopás miatt")},
                   {6, QStringLiteral("Selejtezés, elhasználódott")},
                   {7, QStringLiteral("Leltári eltérés")}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO prntip (prntip, prntip_nev, tipus, alapok) VALUES (?, ?, 0, ?)"),
                  {{QStringLiteral("K"), QStringLiteral("Kiadás"), 1},
                   {QStringLiteral("V"), QStringLiteral("Visszavét"), 4},
                   {QStringLiteral("C"), QStringLiteral("Csere"), 5},
                   {QStringLiteral("A"), QStringLiteral("Átadás"), 3},
                   {QStringLiteral("B"), QStringLiteral("Bevétel"), 2},
                   {QStringLiteral("S"), QStringLiteral("Selejt"), 6}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO mert (mert) VALUES (?)"),
                  {{QStringLiteral("db")}, {QStringLiteral("pár")}, {QStringLiteral("m")}, {QStringLiteral("kg")},
                   {QStringLiteral("l")}, {QStringLiteral("csomag")}, {QStringLiteral("doboz")}, {QStringLiteral("készlet")}},
                  error);
}
}

// basicRows() has to run first, since the demo data overwrites the tulajdonos row it inserts.
// Movements are not posted from here; insertDemoMovements() is a separate call.
bool insertRows(QSqlDatabase& db, QString* error, bool demo)
{
    return basicRows(db, error) && (!demo || insertDemoMasterData(db, error));
}

bool insertDemoMovements(QSqlDatabase& db, QString* error)
{
    // An unset slot counts as success and leaves error untouched. The test must stay on the left,
    // because calling an empty slot would fail.
    return !services().demoMovements || services().demoMovements(db, error);
}

// The rows of uzem, muszak, beosztas and beszallito are inserted without a key, and items and
// workers refer to them by insertion order, counting from 1. Worker T-1001 has 1, 1, 1, which
// means Forgácsoló üzem, Délelőttös and Esztergályos. So these tables must be new, and a row added
// in the middle of a list shifts the numbers after it. The group CS-01 has beosztas 0, which
// matches no position.
bool insertDemoMasterData(QSqlDatabase& db, QString* error)
{
    // Dates are counted from the day of the run and bound as ISO text (yyyy-MM-dd). Both measuring
    // tools were last examined a week ago; the micrometer is due today and the calliper in 30
    // days, so the demo shows one item at its deadline and one before it.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    const QString inAMonth = QDate::currentDate().addDays(30).toString(Qt::ISODate);
    const QString lastWeek = QDate::currentDate().addDays(-7).toString(Qt::ISODate);
    // The UPDATE leaves mobil, fax and bankszamlaszam empty. Further down, tartozek and dolgozo
    // follow the tables they refer to. The cikkszam insert binds the supplier number twice, once
    // as the key and once for the subquery that copies the supplier's name, so the two must be
    // equal. Its fogyo value is bound as 1 or 0 and becomes a truth value by the comparison with
    // 0. Items start with a stock of 0, and an empty pair of braces stores NULL as the date.
    return run(db, QStringLiteral("UPDATE tulajdonos SET tulajdonos=?, telefon=?, irsz=?, varos=?, cim=?, adoszam=?"),
               {QStringLiteral("Minta Gépgyártó Kft."), QStringLiteral("+36 1 555 0100"), QStringLiteral("1117"),
                QStringLiteral("Budapest"), QStringLiteral("Irinyi József utca 4."), QStringLiteral("12345678243")},
               error)
        && runAll(db, QStringLiteral("INSERT INTO uzem (uzem_nev, vezeto, telefon) VALUES (?, ?, ?)"),
                  {{QStringLiteral("Forgácsoló üzem"), QStringLiteral("Kovács Béla"), QStringLiteral("201")},
                   {QStringLiteral("Szerelőcsarnok"), QStringLiteral("Szabó Ildikó"), QStringLiteral("202")},
                   {QStringLiteral("Karbantartás"), QStringLiteral("Tóth Gábor"), QStringLiteral("203")}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO muszak (muszak_nev, vezeto, telefon) VALUES (?, ?, ?)"),
                  {{QStringLiteral("Délelőttös"), QStringLiteral("Nagy Ferenc"), QStringLiteral("301")},
                   {QStringLiteral("Délutános"), QStringLiteral("Kiss Éva"), QStringLiteral("302")},
                   {QStringLiteral("Éjszakás"), QStringLiteral("Horváth Ödön"), QStringLiteral("303")}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO beosztas (beosztas_nev) VALUES (?)"),
                  {{QStringLiteral("Esztergályos")}, {QStringLiteral("Marós")}, {QStringLiteral("Szerelő")},
                   {QStringLiteral("Villanyszerelő")}, {QStringLiteral("Művezető")}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO beszallito (beszallito_nev, kapcsolattarto, cim_irsz, cim_varos, "
                                     "cim_cim, emil, telefon) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {{QStringLiteral("Szerszám-Ker Kft."), QStringLiteral("Fekete Zoltán"), QStringLiteral("1097"),
                    QStringLiteral("Budapest"), QStringLiteral("Gubacsi út 12."), QStringLiteral("rendeles@szerszamker.example"),
                    QStringLiteral("+36 1 555 0200")},
                   {QStringLiteral("Mérőműszer Zrt."), QStringLiteral("Lakatos Anna"), QStringLiteral("9027"),
                    QStringLiteral("Győr"), QStringLiteral("Budai út 8."), QStringLiteral("info@meromuszer.example"),
                    QStringLiteral("+36 96 555 030")},
                   {QStringLiteral("Védőruha Bt."), QStringLiteral("Varga Péter"), QStringLiteral("6720"),
                    QStringLiteral("Szeged"), QStringLiteral("Kárász utca 3."), QStringLiteral("bolt@vedoruha.example"),
                    QStringLiteral("+36 62 555 040")}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO kategoria (kategoria, kategoria_nev) VALUES (?, ?)"),
                  {{QStringLiteral("KEZI"), QStringLiteral("Kéziszerszám")},
                   {QStringLiteral("GEPI"), QStringLiteral("Kisgép")},
                   {QStringLiteral("MERO"), QStringLiteral("Mérőeszköz")},
                   {QStringLiteral("FOGYO"), QStringLiteral("Fogyóanyag")},
                   {QStringLiteral("RUHA"), QStringLiteral("Munkaruha, védőeszköz")}},
                  error)
        // cikkszam, név, mért, ár, fogyó, min, szállító, sorozatszám, kell bevizsg., munkaruha, kihordás, kategória, polc
        && runAll(db,
                  QStringLiteral("INSERT INTO cikkszam (cikkszam, cikkszam_nev, mert, nyilv_ar, keszlet, fogyo, minkeszlet, "
                                 "beszallito, beszallito_nev, torolve, vangysz, kellbevizsg, dat_bevizsg, dat_kellbevizsg, "
                                 "kiadva, figyelmeztet, munkaruha, kihordas, vkod, kategoria, polc) "
                                 "VALUES (?, ?, ?, ?, 0, (? <> 0), ?, ?, (SELECT beszallito_nev FROM beszallito WHERE beszallito=?), "
                                 "False, ?, ?, ?, ?, 0, 'N', ?, ?, 0, ?, ?)"),
                  {
                      {"FUR-HSS-8", QStringLiteral("Fúrószár HSS 8 mm"), "db", 1250, 1, 10, 1, 1, "N", "N", {}, {}, "N", 0, "FOGYO", "A-01"},
                      {"FUR-HSS-10", QStringLiteral("Fúrószár HSS 10 mm"), "db", 1690, 1, 10, 1, 1, "N", "N", {}, {}, "N", 0, "FOGYO", "A-01"},
                      {"KESZTYU-M", QStringLiteral("Védőkesztyű, mártott, 9-es"), QStringLiteral("pár"), 690, 1, 20, 3, 3, "N", "N", {}, {}, "N", 0, "FOGYO", "C-02"},
                      {"CSAVARH-KLT", QStringLiteral("Csavarhúzó készlet 6 részes"), "db", 8900, 0, 2, 1, 1, "N", "N", {}, {}, "N", 0, "KEZI", "A-03"},
                      {"VILLAS-13", QStringLiteral("Villáskulcs 13 mm"), "db", 2100, 0, 3, 1, 1, "N", "N", {}, {}, "N", 0, "KEZI", "A-04"},
                      {"KALAPACS-500", QStringLiteral("Lakatoskalapács 500 g"), "db", 3400, 0, 2, 1, 1, "N", "N", {}, {}, "N", 0, "KEZI", "A-04"},
                      {"FURO-AKKU-18", QStringLiteral("Akkus fúró-csavarozó 18 V"), "db", 64900, 0, 1, 1, 1, "I", "N", {}, {}, "N", 0, "GEPI", "B-01"},
                      {"SAROKCSISZ-125", QStringLiteral("Sarokcsiszoló 125 mm"), "db", 38900, 0, 1, 1, 1, "I", "N", {}, {}, "N", 0, "GEPI", "B-02"},
                      {"TOLOMERO-150", QStringLiteral("Tolómérő digitális 150 mm"), "db", 18500, 0, 1, 2, 2, "I", "I", lastWeek, inAMonth, "N", 0, "MERO", "D-01"},
                      {"MIKROMETER-25", QStringLiteral("Mikrométer 0-25 mm"), "db", 24900, 0, 1, 2, 2, "I", "I", lastWeek, today, "N", 0, "MERO", "D-01"},
                      {"MUNKARUHA-KAB", QStringLiteral("Munkavédelmi kabát, 52-es"), "db", 15900, 0, 2, 3, 3, "N", "N", {}, {}, "I", 12, "RUHA", "C-01"},
                      {"BAKANCS-42", QStringLiteral("Munkavédelmi bakancs 42"), QStringLiteral("pár"), 22900, 0, 2, 3, 3, "N", "N", {}, {}, "I", 18, "RUHA", "C-01"},
                  },
                  error)
        && run(db, QStringLiteral("UPDATE cikkszam SET bevizsg_honap=12 WHERE kellbevizsg='I'"), {}, error)
        && runAll(db, QStringLiteral("INSERT INTO tartozek (cikkszam, sor, tartozek_nev, mert, db, ar) VALUES (?, ?, ?, ?, ?, ?)"),
                  {{"FURO-AKKU-18", 1, QStringLiteral("Akkumulátor 18 V 2 Ah"), "db", 2, 12900},
                   {"FURO-AKKU-18", 2, QStringLiteral("Töltő"), "db", 1, 9900},
                   {"FURO-AKKU-18", 3, QStringLiteral("Hordtáska"), "db", 1, 0}},
                  error)
        && runAll(db, QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, uzem, muszak, telefon, beosztas, torolve, "
                                     "csoport, ktgh, felelos, emil) VALUES (?, ?, ?, ?, ?, ?, False, ?, ?, ?, ?)"),
                  {{QStringLiteral("Balogh István"), "T-1001", 1, 1, "211", 1, "N", "", "", "balogh.istvan@minta.example"},
                   {QStringLiteral("Farkas Judit"), "T-1002", 1, 2, "212", 2, "N", "", "", "farkas.judit@minta.example"},
                   {QStringLiteral("Molnár Ákos"), "T-1003", 2, 1, "221", 3, "N", "", "", ""},
                   {QStringLiteral("Németh Örs"), "T-1004", 3, 3, "231", 4, "N", "", "", ""},
                   {QStringLiteral("Papp Zsuzsanna"), "T-1005", 2, 1, "222", 5, "N", "", "", "papp.zsuzsanna@minta.example"},
                   {QStringLiteral("Karbantartó brigád"), "CS-01", 3, 1, "230", 0, "I", "K-300", QStringLiteral("Tóth Gábor"), ""}},
                  error);
}

}
