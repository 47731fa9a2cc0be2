/*
 * Shows one movement type and lets the user replace its default reason. The base dialog builds the
 * form from fields(), and the constructor then rebuilds the reason's row to fit a button beside
 * the name. The reason lives in two fields, the visible name ok_nev and the hidden key alapok,
 * which chooseReason must keep in step. Nothing is written here; Tfrm_TorzsPrntip::storeRecord
 * saves the key.
 */
#include "movements/ui/Tfrm_TorzsPrntip_Szerkeszt.h"

#include "base/Prompter.h"
#include "store/SqlHelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

Tfrm_TorzsPrntip_Szerkeszt::Tfrm_TorzsPrntip_Szerkeszt(const QVariantMap& values, QWidget* parent)
    : RecordEditDialog(QStringLiteral("frm_TorzsPrntip_Szerkeszt"), QStringLiteral("Mozgás típus"),
                       QStringLiteral("prntip"), fields(), values, parent)
    , m_reasonButton(new QToolButton(this))
{
    m_reasonButton->setObjectName(QStringLiteral("btnAlapok"));
    m_reasonButton->setText(QStringLiteral("..."));
    connect(m_reasonButton, &QToolButton::clicked, this, &Tfrm_TorzsPrntip_Szerkeszt::chooseReason);

    // The reason's name with the button beside it.
    QLineEdit* reasonName = edit(QStringLiteral("ok_nev"));
    int row = -1;
    QFormLayout::ItemRole role;
    form()->getWidgetPosition(reasonName, &row, &role);
    // takeRow detaches the row but leaves its widgets alive, where removeRow would delete the name
    // field and its label. The two layout items now belong to this code, and deleting them does
    // not delete the widgets they held; the label has to be fetched before that.
    const QFormLayout::TakeRowResult taken = form()->takeRow(row);
    QWidget* label = taken.labelItem ? taken.labelItem->widget() : nullptr;
    delete taken.labelItem;
    delete taken.fieldItem;
    auto* box = new QHBoxLayout;
    box->addWidget(reasonName, 1);
    box->addWidget(m_reasonButton);
    // Inserting at the old index keeps the row's place in the form.
    form()->insertRow(row, label, box);
    // The reason's key travels with the row but is not shown.
    form()->setRowVisible(edit(QStringLiteral("alapok")), false);
}

QList<RecordEditDialog::Field> Tfrm_TorzsPrntip_Szerkeszt::fields()
{
    // These names are the keys of the values map, so they must match the fields selected in
    // Tfrm_TorzsPrntip::listConfig.
    return {{QStringLiteral("prntip"), QStringLiteral("#"), true},
            {QStringLiteral("prntip_nev"), QStringLiteral("név"), true},
            {QStringLiteral("ok_nev"), QStringLiteral("alapért. ok"), true},
            {QStringLiteral("alapok"), QStringLiteral("alapok"), false}};
}

void Tfrm_TorzsPrntip_Szerkeszt::chooseReason()
{
    QLineEdit* key = edit(QStringLiteral("alapok"));
    const QString current = key->text().trimmed();
    // An empty key field means no default reason yet and becomes -1 for the picker; "7" opens it
    // on reason 7.
    const int chosen = SelectOkok(current.isEmpty() ? -1 : current.toInt());
    if (chosen == -1)
        return;
    try {
        // The name is read before either field changes, so a failed query leaves the old key and
        // the old name together.
        const QString name = QueryStr(QStringLiteral("SELECT okok_nev FROM okok WHERE okok=") + QString::number(chosen));
        key->setText(QString::number(chosen));
        edit(QStringLiteral("ok_nev"))->setText(name);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
}
