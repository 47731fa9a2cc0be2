/*
 * Asks for an item number and a period, then hands both to the stock card printout. The
 * constructor fills the item list from the database and presets the period; the accessors read the
 * widgets directly, so the caller collects the answers from the dialog object once exec() has
 * returned. "OK" has to pass a check of the date fields before the dialog is accepted.
 */
#include "reports/ui/Tfrm_NyomEgyCikkMozog.h"

#include "base/Prompter.h"
#include "base/ui/DateEdit.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"
#include "reports/ReportPeriod.h"
#include "reports/TqrCikkKarton.h"
#include "store/SqlHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_NyomEgyCikkMozog::Tfrm_NyomEgyCikkMozog(const QString& cikkszam, QWidget* parent)
    : QDialog(parent)
    , m_item(new QComboBox(this))
    , m_first(new DateEdit(QStringLiteral("időszak kezdete"), this))
    , m_last(new DateEdit(QStringLiteral("időszak vége"), this))
{
    setObjectName(QStringLiteral("frm_NyomEgyCikkMozog"));
    setWindowTitle(QStringLiteral("Cikk karton nyomtatás"));
    m_item->setObjectName(QStringLiteral("ComboBox1"));
    m_item->setEditable(true);
    // NoInsert keeps Enter from adding a typed number to the list; currentText() returns the typed
    // text all the same.
    m_item->setInsertPolicy(QComboBox::NoInsert);
    m_item->setMinimumWidth(220);
    QStringList items;
    // A failed query is shown and the dialog still opens, so the number can be typed by hand.
    try {
        QueryToList(QStringLiteral("SELECT cikkszam FROM cikkszam ORDER BY cikkszam"), QStringLiteral("cikkszam"), items);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    m_item->addItems(items);
    // Index -1 leaves the box without a selection when the list is empty. The box is editable, so
    // setCurrentText() also shows a number that the list doesn't hold.
    if (cikkszam.isEmpty())
        m_item->setCurrentIndex(items.isEmpty() ? -1 : 0);
    else
        m_item->setCurrentText(cikkszam);

    m_first->setObjectName(QStringLiteral("DateTimePicker1"));
    m_last->setObjectName(QStringLiteral("DateTimePicker2"));
    const QPair<QDate, QDate> preset = LastMonthPeriod();
    setPeriod(preset.first, preset.second);

    auto* period = new QHBoxLayout;
    period->addWidget(m_first);
    period->addWidget(m_last);
    auto* form = new QFormLayout;
    auto* itemLabel = new QLabel(QStringLiteral("cikkszám"), this);
    itemLabel->setObjectName(QStringLiteral("Label1"));
    itemLabel->setBuddy(m_item);
    auto* periodLabel = new QLabel(QStringLiteral("időszak"), this);
    periodLabel->setObjectName(QStringLiteral("Label2"));
    periodLabel->setBuddy(m_first);
    form->addRow(itemLabel, m_item);
    form->addRow(periodLabel, period);

    auto* box = new QDialogButtonBox(this);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    QPushButton* cancel = box->addButton(QStringLiteral("Mégsem"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BitBtn2"));
    // The check stands between the button and accept(): while checkAll() returns false the dialog
    // stays open with its entries.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        if (DateEdit::checkAll(this))
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

QString Tfrm_NyomEgyCikkMozog::item() const
{
    return m_item->currentText().trimmed();
}

QDate Tfrm_NyomEgyCikkMozog::first() const
{
    return m_first->date();
}

QDate Tfrm_NyomEgyCikkMozog::last() const
{
    return m_last->date();
}

void Tfrm_NyomEgyCikkMozog::setPeriod(const QDate& first, const QDate& last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

void AskCikkKartonPrint(const QString& cikkszam, QWidget* parent)
{
    // Without a parent the dialog belongs to the window active at the moment. It lives on the
    // stack, and its answers are read before it goes out of scope.
    Tfrm_NyomEgyCikkMozog dlg(cikkszam, parent ? parent : QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return;
    PrintCikkKarton(dlg.item(), dlg.first(), dlg.last());
}
