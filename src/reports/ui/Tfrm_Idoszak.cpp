/*
 * Asks for a period by its first and last day, typed in or filled by one of the quick buttons. The
 * two date fields hold the only copy of the period, and setPeriod(), first() and last() work
 * directly on them. execute() is the way in for callers: it loads their days, runs the dialog and
 * writes the days back only after OK.
 */
#include "reports/ui/Tfrm_Idoszak.h"

#include "base/ui/DateEdit.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
DateEdit* dateEdit(const QString& name, const QString& caption, QWidget* parent)
{
    auto* edit = new DateEdit(caption, parent);
    edit->setObjectName(name);
    return edit;
}
}

Tfrm_Idoszak::Tfrm_Idoszak(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Idoszak"));
    setWindowTitle(QStringLiteral("Időszak megadása"));

    auto* period = new QGroupBox(QStringLiteral("Időszak"), this);
    period->setObjectName(QStringLiteral("GroupBox1"));
    m_first = dateEdit(QStringLiteral("DateTimePicker1"), QStringLiteral("Kezdő nap"), period);
    m_last = dateEdit(QStringLiteral("DateTimePicker2"), QStringLiteral("Utolsó nap"), period);
    auto* periodLayout = new QFormLayout(period);
    periodLayout->addRow(QStringLiteral("Kezdő nap"), m_first);
    periodLayout->addRow(QStringLiteral("Utolsó nap"), m_last);

    auto* quick = new QGroupBox(QStringLiteral("Intervallum"), this);
    quick->setObjectName(QStringLiteral("GroupBox2"));
    auto* quickLayout = new QVBoxLayout(quick);
    const struct {
        const char* name;
        const char* text;
        QuickPeriod which;
    } buttons[] = {{"btnHaromNap", "Utolsó három nap", QuickPeriod::LastThreeDays},
                   {"btnHet", "Utolsó hét", QuickPeriod::LastWeek},
                   {"btnHonap", "Utolsó hónap", QuickPeriod::LastMonth}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), quick);
        button->setObjectName(QString::fromLatin1(b.name));
        // Keeps Enter in a date field from pressing a quick button and overwriting the days just
        // typed.
        button->setAutoDefault(false);
        // The table is local to the constructor while the click comes later, so the lambda takes
        // its own copy of the value.
        const QuickPeriod which = b.which;
        // The second argument is left to its default, which is evaluated at each click, so the
        // period ends on the day of the click even if the dialog has stood open past midnight.
        connect(button, &QPushButton::clicked, this, [this, which] { applyQuick(which); });
        quickLayout->addWidget(button);
    }

    QDialogButtonBox* box = DialogBehaviour::addOkCancel(
        this,
        [this] {
            // OK closes the dialog only if the date fields pass their check; otherwise it stays
            // open with the entries kept.
            if (DateEdit::checkAll(this))
                accept();
        },
        QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addWidget(quick);
    layout->addWidget(box);

    // Enter moves on to the next field; the position is remembered.
    DialogBehaviour::install(this);
    KeepWindowPos(this);
    // A starting value for callers that construct the dialog themselves; execute() replaces it at
    // once with the caller's days.
    const QPair<QDate, QDate> preset = LastMonthPeriod();
    setPeriod(preset.first, preset.second);
}

void Tfrm_Idoszak::setPeriod(const QDate& first, const QDate& last)
{
    m_first->setDate(first);
    m_last->setDate(last);
}

QDate Tfrm_Idoszak::first() const
{
    return m_first->date();
}

QDate Tfrm_Idoszak::last() const
{
    return m_last->date();
}

// Only fills the two fields. The user can still change the days and has to confirm them with OK.
void Tfrm_Idoszak::applyQuick(QuickPeriod which, const QDate& today)
{
    const QPair<QDate, QDate> range = QuickPeriodRange(which, today);
    setPeriod(range.first, range.second);
}

// first and last are both input and output: they preset the fields, and a cancel returns false
// before either is touched. Without a parent the dialog attaches to the active window.
bool Tfrm_Idoszak::execute(QDate& first, QDate& last, QWidget* parent)
{
    Tfrm_Idoszak dlg(parent ? parent : QApplication::activeWindow());
    dlg.setPeriod(first, last);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    first = dlg.first();
    last = dlg.last();
    return true;
}
