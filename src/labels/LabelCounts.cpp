/*
 * Keeps the pending label counts in the vkod column of cikkszam and turns item fields into label
 * text. itemsToPrint copies each due row whole into an Item, so fieldText and displayText can
 * later pick a column by name without another query. The counts are not cached: total and
 * itemsToPrint ask the database at each call.
 */
#include "labels/LabelCounts.h"

#include "labels/LabelSettings.h"
#include "base/HuFormat.h"
#include "base/ValueHelpers.h"
#include "store/Schema.h"
#include "store/SqlHelpers.h"

#include <QSqlQuery>
#include <QDate>
#include <QSqlRecord>

namespace LabelCounts {

int total()
{
    // SUM gives NULL, not 0, over an empty table, hence the fallback. Deleted items are included
    // here, while itemsToPrint leaves them out.
    return QueryInt(QStringLiteral("SELECT SUM(vkod) FROM cikkszam;"), 0);
}

void resetAll()
{
    ExecSql(QStringLiteral("UPDATE cikkszam SET vkod=0;"));
}

void setCount(const QString& cikkszam, int count)
{
    RunSql(QStringLiteral("UPDATE cikkszam SET vkod=? WHERE cikkszam=?"), {count, cikkszam});
}

QString ownerName()
{
    return QueryStr(QStringLiteral("SELECT tulajdonos FROM tulajdonos ORDER BY tulajdonos;"));
}

QList<Item> itemsToPrint()
{
    QList<Item> items;
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam.* FROM cikkszam WHERE (vkod>0) AND (torolve=False) "
                                        "ORDER BY cikkszam;"));
    while (q.next()) {
        Item item;
        const QSqlRecord r = q.record();
        // The keys are the column names as the database reports them. QVariantMap looks keys up
        // with regard to case, so fieldText must spell them the same way.
        for (int i = 0; i < r.count(); ++i)
            item.fields.insert(r.fieldName(i), r.value(i));
        item.count = ValueToInt(item.fields.value(QStringLiteral("vkod")));
        items << item;
    }
    return items;
}

QString displayText(const QString& field, const QVariant& value)
{
    if (IsNullValue(value))
        return {};
    const Schema::Table* table = Schema::table(QStringLiteral("cikkszam"));
    // A field the schema does not know leaves f null and falls through to plain ValueToText.
    const Schema::Field* f = table ? table->field(field) : nullptr;
    if (f && f->type == Schema::FieldType::Date)
        return HuFormat::date(QDate::fromString(value.toString(), Qt::ISODate));
    if (f && f->type == Schema::FieldType::Logical)
        return ValueToBool(value) ? QStringLiteral("True") : QStringLiteral("False");
    return ValueToText(value);
}

QString fieldText(const Item& item, int field, const QString& owner)
{
    // An index outside the six fields matches no case and gives an empty text. The price goes
    // through displayText, so a null price gives an empty text as well.
    switch (LabelField(field)) {
    case LabelField::Cikkszam: return ValueToText(item.fields.value(QStringLiteral("cikkszam")));
    case LabelField::Nev: return ValueToText(item.fields.value(QStringLiteral("cikkszam_nev")));
    case LabelField::Kategoria: return ValueToText(item.fields.value(QStringLiteral("kategoria")));
    case LabelField::Mert: return ValueToText(item.fields.value(QStringLiteral("mert")));
    case LabelField::Ar: return displayText(QStringLiteral("nyilv_ar"), item.fields.value(QStringLiteral("nyilv_ar")));
    case LabelField::Tulajdonos: return owner;
    }
    return {};
}

}
