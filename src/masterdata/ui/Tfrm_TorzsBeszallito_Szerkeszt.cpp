/*
 * Hands the base RecordEditDialog the table beszallito and the inputs for its name, contact,
 * address, e-mail and telephone. The list is a static method because it is evaluated while the
 * base is being constructed, and each entry pairs a database field with its label.
 */
#include "masterdata/ui/Tfrm_TorzsBeszallito_Szerkeszt.h"

Tfrm_TorzsBeszallito_Szerkeszt::Tfrm_TorzsBeszallito_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsBeszallito_Szerkeszt"), QStringLiteral("Beszállító szerkesztés"), QStringLiteral("beszallito"),
                       fields(), values, parent)
{
}

QList<RecordEditDialog::Field> Tfrm_TorzsBeszallito_Szerkeszt::fields()
{
    return {
        {QStringLiteral("beszallito_nev"), QStringLiteral("beszállító")},
        {QStringLiteral("kapcsolattarto"), QStringLiteral("kapcsolattartó")},
        {QStringLiteral("cim_irsz"), QStringLiteral("irsz.")},
        {QStringLiteral("cim_varos"), QStringLiteral("város")},
        {QStringLiteral("cim_cim"), QStringLiteral("cím")},
        {QStringLiteral("emil"), QStringLiteral("e-mail")},
        {QStringLiteral("telefon"), QStringLiteral("telefon")}};
}
