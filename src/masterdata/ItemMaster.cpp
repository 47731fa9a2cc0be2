/*
 * Checks, stores, flags and restores item rows in table cikkszam and maintains their accessory
 * lines in tartozek. Saving is split in two: CheckItemForSave talks to the user and writes
 * nothing, while StoreItem writes without a question and repeats only the test for an empty item
 * number. Values travel between caller and database as maps from column name to value. Deleting an
 * item merely sets torolve, so its row stays and RestoreItem can bring it back. Accessory lines
 * are keyed by item number and sor, and a deletion renumbers them.
 */
#include "masterdata/ItemMaster.h"

#include "base/RuleRefusal.h"
#include "store/RowWriter.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QDate>

namespace {
const QString kCikkszam = QStringLiteral("cikkszam");
const QString kTartozek = QStringLiteral("tartozek");

// What the item editor edits. Stock figures (keszlet, kiadva), the serial
// list and the refresh code belong to other writers.
const QStringList& editedFields()
{
    // StoreItem saves these columns and no others from its map, so an editor field missing here is
    // dropped without a message. The item number is absent because it is the key: StoreItem adds
    // it to a new row itself and finds an existing row by it.
    static const QStringList f{QStringLiteral("cikkszam_nev"), QStringLiteral("mert"), QStringLiteral("nyilv_ar"),
                               QStringLiteral("fogyo"), QStringLiteral("minkeszlet"), QStringLiteral("beszallito"),
                               QStringLiteral("beszallito_nev"), QStringLiteral("megjegyzes"), QStringLiteral("vangysz"),
                               QStringLiteral("kellbevizsg"), QStringLiteral("dat_bevizsg"),
                               QStringLiteral("dat_kellbevizsg"), QStringLiteral("bevizsg_honap"),
                               QStringLiteral("kategoria"), QStringLiteral("polc"),
                               QStringLiteral("munkaruha"), QStringLiteral("kihordas")};
    return f;
}

QStringList distinctTexts(const QString& sql)
{
    QStringList list;
    QueryToList(sql, QString(), list);
    // An empty QString equals a null one, so this removes both, and items without a category or
    // shelf add no blank choice. The order stays as the statement delivered it.
    list.removeAll(QString());
    return list;
}
}

QVariantMap NewItemDefaults()
{
    // Yes/no values come in two forms: fogyo and torolve are booleans, while vangysz, kellbevizsg
    // and munkaruha hold a letter. ApplyInspectionRule compares with the letter, so the forms
    // cannot be exchanged.
    return QVariantMap{{QStringLiteral("mert"), QStringLiteral("db")},   {QStringLiteral("fogyo"), false},
                       {QStringLiteral("minkeszlet"), 1},                {QStringLiteral("keszlet"), 0},
                       {QStringLiteral("torolve"), false},               {QStringLiteral("vangysz"), QStringLiteral("N")},
                       {QStringLiteral("kellbevizsg"), QStringLiteral("N")}, {QStringLiteral("kiadva"), 0},
                       {QStringLiteral("nyilv_ar"), 0},                  {QStringLiteral("munkaruha"), QStringLiteral("N")},
                       {QStringLiteral("kihordas"), 0}};
}

bool SerialFlagChangeable(const QVariant& keszlet, const QVariant& kiadva)
{
    // True when the two figures add up to zero: 0 and 0 pass, while 3 in store and 0 out compares
    // 0 with -3 and fails.
    return ValueToFloat(kiadva) == -ValueToFloat(keszlet);
}

void ApplyInspectionRule(QVariantMap& values)
{
    // Only the exact letter "N" clears the dates; a missing flag reads as an empty text and leaves
    // them alone. The dates are set to null, not taken out of the map, so StoreItem still finds
    // both keys and carries the nulls into the row.
    if (values.value(QStringLiteral("kellbevizsg")).toString() == QLatin1String("N")) {
        values.insert(QStringLiteral("dat_bevizsg"), QVariant());
        values.insert(QStringLiteral("dat_kellbevizsg"), QVariant());
    }
}

// The first failed check ends the run and decides the focus, so the user sees one message at a
// time. An existing item skips both lookups, otherwise it would be found as its own duplicate.
ItemCheckResult CheckItemForSave(const QVariantMap& values, bool isNew)
{
    const QString number = values.value(kCikkszam).toString();
    const QString name = values.value(QStringLiteral("cikkszam_nev")).toString();
    if (number.isEmpty()) {
        ShowError(QStringLiteral("Cikkszám megadása kötelező"));
        return {false, ItemInput::Cikkszam};
    }
    if (name.isEmpty()) {
        ShowError(QStringLiteral("Megnevezés megadása kötelező"));
        return {false, ItemInput::Nev};
    }
    if (isNew) {
        // Deleted items count: their number stays taken, the user restores them.
        QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam_nev FROM cikkszam WHERE cikkszam=?;"), {number});
        if (q.next()) {
            ShowError(QStringLiteral("Ez a cikkszám már használatban van: '") + ValueToText(q.value(0))
                      + QLatin1Char('\''));
            return {false, ItemInput::Cikkszam};
        }
        // Deleted items are searched here too, as there is no condition on torolve. One match is
        // enough for the question, which shows its number and name; answering no sends the focus
        // back to the name.
        const QVariant same = QueryValue(QStringLiteral("SELECT cikkszam||' : '||cikkszam_nev FROM cikkszam "
                                                        "WHERE UPPER(cikkszam_nev)=UPPER(?);"),
                                         {name});
        if (same.isValid()
            && !AskYesNo(QStringLiteral("Ilyen nevű cikk már van a rendszerben:\r\n") + ValueToText(same)
                             + QStringLiteral("\r\nFolytatod?"),
                         QStringLiteral("Kérdés")))
            return {false, ItemInput::Nev};
    }
    if (values.value(QStringLiteral("mert")).toString().isEmpty()) {
        ShowError(QStringLiteral("Mértékegység megadása kötelező"));
        return {false, ItemInput::Mert};
    }
    return {true, ItemInput::None};
}

void StoreItem(const QVariantMap& values, bool isNew)
{
    const QString number = values.value(kCikkszam).toString();
    if (number.isEmpty())
        throw RuleRefusal(QStringLiteral("Cikkszám megadása kötelező"));
    // The inspection rule works on a copy, so the caller's map keeps the dates the user typed.
    QVariantMap v = values;
    ApplyInspectionRule(v);
    if (isNew) {
        // The defaults go in first and the editor's fields replace them. A key that is present
        // replaces its default even when its value is null; a stock figure in the map is ignored,
        // so a new item starts with keszlet and kiadva at 0.
        QVariantMap row = NewItemDefaults();
        for (const QString& f : editedFields())
            if (v.contains(f))
                row.insert(f, v.value(f));
        row.insert(kCikkszam, number);
        InsertRow(kCikkszam, row);
    } else {
        UpdateRow(kCikkszam, v, editedFields(), {kCikkszam}, {number});
    }
}

QVariantMap ReadItem(const QString& cikkszam)
{
    return ReadRow(QStringLiteral("SELECT * FROM cikkszam WHERE cikkszam=?;"), {cikkszam});
}

bool DeleteItem(const QString& cikkszam)
{
    // Opened before the read, so the stock check and the flag belong to one transaction.
    WriteTransaction tx;
    const QVariantMap item = ReadItem(cikkszam);
    if (item.isEmpty())
        return false;
    // Either figure alone is enough to refuse: with 0 in store and 2 with holders the item stays.
    if (ValueToFloat(item.value(QStringLiteral("keszlet"))) > 0 || ValueToFloat(item.value(QStringLiteral("kiadva"))) > 0) {
        // The transaction ends before the message appears, so it is not held open while the user
        // reads.
        tx.rollback();
        ShowError(QStringLiteral("A cikkszámon van készlet, nem törölhető."));
        return false;
    }
    RunSql(QStringLiteral("UPDATE cikkszam SET torolve=True WHERE cikkszam=?;"), {cikkszam});
    tx.commit();
    return true;
}

void RestoreItem(const QString& cikkszam)
{
    RunSql(QStringLiteral("UPDATE cikkszam SET torolve=False WHERE cikkszam=?;"), {cikkszam});
}

bool ToggleItemWarning(const QString& cikkszam)
{
    const QVariantMap item = ReadItem(cikkszam);
    if (item.isEmpty())
        return false;
    if (IsFlagI(item.value(QStringLiteral("figyelmeztet")))) {
        RunSql(QStringLiteral("UPDATE cikkszam SET figyelmeztet='N',dat_figyelmeztet=NULL,str_figyelmeztet=NULL "
                              "WHERE cikkszam=?;"),
               {cikkszam});
        return true;
    }
    QString text;
    // Cancelling the input leaves the item as it was, and the result is false.
    if (!InputText(QStringLiteral("Figyelmeztetés"), QStringLiteral("Add meg a figyelmeztetés szövegét!"), text))
        return false;
    // The text is cut to its first 50 characters, and today's date is stored with it.
    RunSql(QStringLiteral("UPDATE cikkszam SET figyelmeztet='I',dat_figyelmeztet=?,str_figyelmeztet=? "
                          "WHERE cikkszam=?;"),
           {DateValue(QDate::currentDate()), StoredValue(kCikkszam, QStringLiteral("str_figyelmeztet"), text.left(50)),
            cikkszam});
    return true;
}

int NextAccessoryLine(const QString& cikkszam)
{
    return ValueToInt(QueryValue(QStringLiteral("SELECT MAX(sor) FROM tartozek WHERE cikkszam=?;"), {cikkszam})) + 1;
}

void StoreAccessory(const QVariantMap& values, bool isNew)
{
    // The key columns cikkszam and sor are not among the updated fields; they only select the
    // line. A new line is inserted from the map as given, so the caller must have put both keys in
    // it.
    static const QStringList fields{QStringLiteral("tartozek_nev"), QStringLiteral("mert"), QStringLiteral("db"),
                                    QStringLiteral("ar")};
    if (isNew)
        InsertRow(kTartozek, values);
    else
        UpdateRow(kTartozek, values, fields, {kCikkszam, QStringLiteral("sor")},
                  {values.value(kCikkszam), values.value(QStringLiteral("sor"))});
}

void RenumberAccessories(const QString& cikkszam)
{
    QVariantList lines;
    QSqlQuery q = RunSql(QStringLiteral("SELECT sor FROM tartozek WHERE cikkszam=? ORDER BY sor;"), {cikkszam});
    while (q.next())
        lines << q.value(0);
    // Ascending order: each line moves down to a number no other line holds.
    for (int i = 0; i < lines.size(); ++i)
        if (ValueToInt(lines.at(i)) != i + 1)
            RunSql(QStringLiteral("UPDATE tartozek SET sor=? WHERE cikkszam=? AND sor=?;"), {i + 1, cikkszam, lines.at(i)});
}

void DeleteAccessory(const QString& cikkszam, int sor)
{
    WriteTransaction tx;
    RunSql(QStringLiteral("DELETE FROM tartozek WHERE cikkszam=? AND sor=?;"), {cikkszam, sor});
    RenumberAccessories(cikkszam);
    tx.commit();
}

QStringList ItemCategories()
{
    return distinctTexts(QStringLiteral("SELECT DISTINCT kategoria FROM cikkszam WHERE torolve=False;"));
}

QStringList ItemShelves()
{
    return distinctTexts(QStringLiteral("SELECT DISTINCT polc FROM cikkszam WHERE torolve=False;"));
}

QStringList UnitList()
{
    return distinctTexts(QStringLiteral("SELECT mert FROM mert ORDER BY mert;"));
}
