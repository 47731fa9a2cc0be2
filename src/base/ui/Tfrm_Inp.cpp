/*
 * Asks for one whole number in a modal dialog and hands it back once it has passed the checks. Key
 * presses go through eventFilter, which sifts single characters; the text as a whole is judged in
 * tryAccept when OK is pressed. m_number starts as the caller's number and changes just before the
 * dialog accepts, so input() can read it after exec() returns.
 */
#include "base/ui/Tfrm_Inp.h"

#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "base/TextHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Inp::Tfrm_Inp(const QString& caption, const QString& prompt, int number, int available, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(this))
    , m_number(number)
    , m_available(available)
{
    setObjectName(QStringLiteral("frm_Inp"));
    setWindowTitle(caption);
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("Label1"));
    auto* free = new QLabel(QStringLiteral("Szabad: ") + HuFormat::number(available, QStringLiteral("### ### ##0")), this);
    free->setObjectName(QStringLiteral("lSzabad"));
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_edit->setText(QString::number(number));
    m_edit->selectAll();
    m_edit->installEventFilter(this);
    label->setBuddy(m_edit);

    // OK runs tryAccept instead of accept, so a refused number leaves the dialog open.
    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this, [this] { tryAccept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(free);
    layout->addWidget(m_edit);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(260, 140);
    m_edit->setFocus();

    DialogBehaviour::install(this);
    // The position is stored under the object name, so this must come after setObjectName.
    KeepWindowPos(this);
}

bool Tfrm_Inp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        // Typed characters other than digits, "-", the decimal marks and
        // blanks are dropped; control keys (backspace, arrows, clipboard)
        // pass. A dropped "." would turn 1.5 into 15: kept, it is refused
        // with the rest of the fraction.
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Ctrl+V and backspace carry unprintable text or none, so they pass. isDigit also holds
        // for digits of other scripts, hence the limit of 128. Pasted text is not sifted here.
        if (!text.isEmpty() && text.at(0).isPrint() && !(text.at(0).isDigit() && text.at(0).unicode() < 128)
            && text.at(0) != QLatin1Char('-') && text.at(0) != QLatin1Char(',') && text.at(0) != QLatin1Char('.')
            && text.at(0) != QLatin1Char(' '))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Tfrm_Inp::tryAccept()
{
    bool ok = false;
    // toInt fails on empty text, on "1,5", on a "-" inside the number and on values beyond the int
    // range.
    const int n = RemoveBlanks(m_edit->text()).toInt(&ok);
    if (!ok) {
        ShowError(QStringLiteral("Nem megfelelő érték."));
        return false;
    }
    // The limit itself is allowed: with 10 available, 10 passes and 11 is refused. Negative
    // numbers are not held back by a limit of zero or more.
    if (m_available != kNoLimit && n > m_available) {
        ShowError(QStringLiteral("Túl nagy szám, legfeljebb ") + HuFormat::number(m_available, QStringLiteral("### ### ##0.0"))
                  + QStringLiteral(" lehet."));
        return false;
    }
    m_number = n;
    accept();
    return true;
}

bool Tfrm_Inp::input(const QString& caption, const QString& prompt, int& number, int available, QWidget* parent)
{
    Tfrm_Inp dlg(caption, prompt, number, available, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    number = dlg.number();
    return true;
}
