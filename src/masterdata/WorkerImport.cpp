/*
 * Loads workers and groups from a semicolon-separated file into table dolgozo, and supplies the
 * header, sample lines and SELECT that go with that format. Pieces are recognised by position
 * alone, so pieceFields, the header, the samples and the column lists of the statements must keep
 * one order. The import maps identifiers to row keys first, then updates or inserts line by line
 * inside one transaction that is committed after the last line.
 */
#include "masterdata/WorkerImport.h"

#include "base/TextHelpers.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"
#include "store/SqlHelpers.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// The file's ten pieces in their order.
const QStringList& pieceFields()
{
    // The import relies on dolgozo_azon being at index 1: it is the matching key and is left out
    // of the update. The insert binds by these indexes, so its column list has to follow this
    // order.
    static const QStringList fields{QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozo_azon"),
                                    QStringLiteral("uzem"),        QStringLiteral("muszak"),
                                    QStringLiteral("telefon"),     QStringLiteral("beosztas"),
                                    QStringLiteral("csoport"),     QStringLiteral("ktgh"),
                                    QStringLiteral("felelos"),     QStringLiteral("emil")};
    return fields;
}

void prepare(QSqlQuery& q, const QString& sql)
{
    // QSqlQuery reports failure by its return value; turning it into an exception makes a failed
    // statement leave the import before the commit.
    if (!q.prepare(sql))
        throw SqlError(q.lastError().text());
}

void exec(QSqlQuery& q)
{
    if (!q.exec())
        throw SqlError(q.lastError().text());
}
} // namespace

QString WorkerFileHeader()
{
    return QStringLiteral("dolgozó;azonosító;üzem;műszak;telefon;beosztás;csoport;ktgh;felelős;emil;");
}

QStringList WorkerFileSample()
{
    // Empty pieces keep their semicolons, as the group line shows: three empty pieces after its
    // plant bring the "I" to the seventh place, csoport.
    return {QStringLiteral("Kovács János;1001;1;1;06-1-234-5678;2;N;K100;Nagy Péter;kovacs.janos@ceg.hu;"),
            QStringLiteral("Szabó Éva;1002;1;2;;3;N;K100;Nagy Péter;szabo.eva@ceg.hu;"),
            QStringLiteral("Tóth Gábor;1003;2;1;;2;N;K200;Kiss Anna;;"),
            QStringLiteral("Horváth Ödön;1004;2;3;06-30-123-4567;4;N;K200;Kiss Anna;;"),
            QStringLiteral("Karbantartó csoport;C001;2;;;;I;K300;Kiss Anna;karbantartas@ceg.hu;")};
}

QString WorkerInterfaceSql()
{
    // The columns stand in the order of the import file, so a result row lines up with its pieces.
    return QStringLiteral("SELECT dolgozo_nev, dolgozo_azon, uzem, muszak, telefon, beosztas, csoport, ktgh, felelos, emil\n"
                          "FROM dolgozo\n"
                          "WHERE torolve = False\n"
                          "ORDER BY dolgozo_nev COLLATE HU_CI");
}

WorkerImportResult ImportWorkerFile(const QString& fileName, const ImportProgress& progress)
{
    // The file is read before the transaction starts, so a file that cannot be read fails without
    // one.
    const QStringList lines = FileLines(ReadImportFile(fileName));
    const Schema::Table* table = Schema::table(QStringLiteral("dolgozo"));
    const QStringList& fields = pieceFields();

    WriteTransaction transaction;
    QSqlDatabase db = Database::connection();

    // Identifiers are matched without regard to case; the first row in
    // identifier order wins, as a search down the identifier index would.
    QHash<QString, int> known;
    {
        QSqlQuery q(db);
        q.setForwardOnly(SqlDialect::readsForwardOnly(db));
        // Deleted workers are read as well. The update does not touch torolve, so a deleted worker
        // named in the file gets the new data and stays deleted.
        prepare(q, QStringLiteral("SELECT dolgozo, dolgozo_azon FROM dolgozo ORDER BY dolgozo_azon, dolgozo"));
        exec(q);
        while (q.next()) {
            const QString key = q.value(1).toString().toUpper();
            // QHash::insert would replace an earlier entry, so this test is what lets the first
            // row win.
            if (!known.contains(key))
                known.insert(key, q.value(0).toInt());
        }
    }

    QSqlQuery update(db);
    prepare(update, QStringLiteral("UPDATE dolgozo SET dolgozo_nev=?, uzem=?, muszak=?, telefon=?, beosztas=?, "
                                   "csoport=?, ktgh=?, felelos=?, emil=? WHERE dolgozo=?"));
    QSqlQuery insert(db);
    const bool server = SqlDialect::isServer(db);
    prepare(insert, QStringLiteral("INSERT INTO dolgozo (dolgozo_nev, dolgozo_azon, uzem, muszak, telefon, beosztas, "
                                   "csoport, ktgh, felelos, emil, torolve) VALUES (?,?,?,?,?,?,?,?,?,?,False)")
                        + (server ? QStringLiteral(" RETURNING dolgozo") : QString()));

    WorkerImportResult result;
    const int total = int(lines.size()) - 1;
    QVariantList values(fields.size());
    for (int i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        for (int f = 0; f < fields.size(); ++f) {
            const QString piece = NthField(QStringLiteral(";"), line, f + 1);
            const Schema::Field* field = table->field(fields.at(f));
            // The worker file's numbers are keys: a fraction names no plant.
            const ImportValue kept = ImportedValue(*field, piece, values[f]);
            if (kept == ImportValue::Refused || kept == ImportValue::Rounded)
                throw ImportError::atLine(i + 1, fields.at(f), piece);
            // A plain null carries no type; this one tells the driver whether an integer or a text
            // is missing. For a known worker such a null overwrites the stored value.
            if (values[f].isNull())
                values[f] = field->type == Schema::FieldType::LongInt ? QVariant(QMetaType(QMetaType::Int))
                                                                      : QVariant(QMetaType(QMetaType::QString));
        }
        const QString key = values.at(1).toString().toUpper();
        const auto found = known.constFind(key);
        if (found != known.constEnd()) {
            int b = 0;
            // The identifier is skipped, so b falls one behind f: uzem at index 2 is bound at 1
            // and emil at 9 is bound at 8. That leaves position 9 for the row key in the WHERE
            // clause.
            for (int f = 0; f < fields.size(); ++f)
                if (f != 1)
                    update.bindValue(b++, values.at(f));
            update.bindValue(b, found.value());
            exec(update);
            ++result.updated;
        } else {
            for (int f = 0; f < fields.size(); ++f)
                insert.bindValue(f, values.at(f));
            exec(insert);
            // The new key is remembered so that a repeated identifier updates the row just added:
            // "C001" and later "c001" count as one added and one updated. A server returns the key
            // through RETURNING, SQLite through lastInsertId.
            known.insert(key, server ? (insert.next() ? insert.value(0).toInt() : 0) : insert.lastInsertId().toInt());
            ++result.added;
        }
        // Blank lines are skipped before this point, so the reported position can jump and may end
        // below the total.
        if (progress)
            progress(i, total);
    }
    transaction.commit();
    return result;
}
