/*
 * Reads and writes the rows of dolgozo, where csoport tells workers from groups. Deleting only
 * sets torolve, so RestoreHolder() can undo it, and ReadHolder() leaves flagged rows out.
 * StoreHolder() inserts or updates depending on isNew.
 */
#include "masterdata/Holders.h"

#include "store/RowWriter.h"
#include "base/Prompter.h"
#include "base/Services.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

namespace {
// The columns StoreHolder() rewrites in an existing row. The key, torolve and csoport are left out
// on purpose of the update; a new editable field must be added here, or its changes are not saved.
const QStringList& editedFields()
{
    static const QStringList f{QStringLiteral("dolgozo_nev"), QStringLiteral("dolgozo_azon"), QStringLiteral("uzem"),
                               QStringLiteral("muszak"),      QStringLiteral("beosztas"),     QStringLiteral("telefon"),
                               QStringLiteral("emil"),        QStringLiteral("ktgh"),         QStringLiteral("felelos")};
    return f;
}
}

QVariantMap NewHolderDefaults(bool group)
{
    return QVariantMap{{QStringLiteral("torolve"), false}, {QStringLiteral("csoport"), HolderKindLetter(group)}};
}

bool HolderHasHoldings(int dolgozo)
{
    // Selects the constant 1, so a valid value means that a row was found; one row is enough.
    return QueryValue(QStringLiteral("SELECT 1 FROM dolgozo_cikkszam INNER JOIN cikkszam "
                                     "ON (dolgozo_cikkszam.cikkszam=cikkszam.cikkszam) "
                                     "WHERE dolgozo_cikkszam.dolgozo=? LIMIT 1;"),
                      {dolgozo})
        .isValid();
}

bool DeleteHolder(int dolgozo)
{
    WriteTransaction tx;
    if (HolderHasHoldings(dolgozo)) {
        // The transaction ends before the message appears, so it is not held open while the user
        // reads.
        tx.rollback();
        ShowError(QStringLiteral("A dolgozónál még van kiadott termék, nem törölhető."));
        return false;
    }
    RunSql(QStringLiteral("UPDATE dolgozo SET torolve=True WHERE dolgozo=?;"), {dolgozo});
    tx.commit();
    return true;
}

void RestoreHolder(int dolgozo)
{
    RunSql(QStringLiteral("UPDATE dolgozo SET torolve=False WHERE dolgozo=?;"), {dolgozo});
}

bool IsGroupHolder(int dolgozo, QSqlDatabase db)
{
    return ValueToText(QueryValue(QStringLiteral("SELECT csoport FROM dolgozo WHERE dolgozo=?"), {dolgozo}, db))
        == QLatin1String("I");
}

QVariantMap ReadHolder(int dolgozo)
{
    return ReadRow(QStringLiteral("SELECT * FROM dolgozo WHERE (dolgozo=?) AND (torolve=False);"), {dolgozo});
}

int StoreHolder(const QVariantMap& values, bool isNew)
{
    if (isNew) {
        QVariantMap row = values;
        row.remove(QStringLiteral("dolgozo"));
        // ReadHolder() asks for torolve=False, which a NULL would not satisfy, so a new row must
        // carry the flag.
        if (!row.contains(QStringLiteral("torolve")))
            row.insert(QStringLiteral("torolve"), false);
        return InsertRow(QStringLiteral("dolgozo"), row).toInt();
    }
    const int key = ValueToInt(values.value(QStringLiteral("dolgozo")), -1);
    // The kind of a row is fixed when it is made: csoport is never rewritten.
    UpdateRow(QStringLiteral("dolgozo"), values, editedFields(), {QStringLiteral("dolgozo")}, {key});
    return key;
}

bool WorkerPanelInGroupMode()
{
    const auto& groupMode = services().groupMode;
    return groupMode ? groupMode() : false;
}
