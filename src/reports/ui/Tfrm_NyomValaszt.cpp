/*
 * Lets the user pick how a report is put out and returns the choice as an index. The same numbers
 * 0 to 2 serve as button ids, as positions in the icon tables and as the test that enables the
 * printer list. choiceChanged() derives the icon and the enabled state from the checked button, so
 * it has to run after each change of choice.
 */
#include "reports/ui/Tfrm_NyomValaszt.h"

#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

Tfrm_NyomValaszt::Tfrm_NyomValaszt(QWidget* parent)
    : QDialog(parent)
    , m_group(new QButtonGroup(this))
    , m_icon(new QLabel(this))
    , m_printerLabel(new QLabel(QStringLiteral("Nyomtató"), this))
    , m_printers(new QComboBox(this))
{
    setObjectName(QStringLiteral("frm_NyomValaszt"));
    setWindowTitle(QStringLiteral("Nyomtatás típusa"));

    auto* box = new QGroupBox(QStringLiteral("Nyomtatás típusa"), this);
    box->setObjectName(QStringLiteral("RadioGroup1"));
    auto* boxLayout = new QVBoxLayout(box);
    const QStringList items{QStringLiteral("Nyomtatási kép"), QStringLiteral("Nyomtatás"), QStringLiteral("Excelbe (CSV)")};
    // The position in items becomes the button id. Inserting a text in the middle would shift the
    // values callers receive, the icon tables and the index == 1 test in choiceChanged().
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i), box);
        radio->setObjectName(QStringLiteral("RadioGroup1_Item%1").arg(i));
        m_group->addButton(radio, i);
        boxLayout->addWidget(radio);
    }
    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setFixedSize(48, 48);
    m_icon->setAlignment(Qt::AlignCenter);
    m_printerLabel->setObjectName(QStringLiteral("Label1"));
    m_printers->setObjectName(QStringLiteral("ComboBox1"));
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    const QString defaultPrinter = QPrinterInfo::defaultPrinterName();
    // Without a default printer the box keeps its first entry, which Qt selects when an empty box
    // is filled.
    if (!defaultPrinter.isEmpty())
        m_printers->setCurrentText(defaultPrinter);

    QDialogButtonBox* buttons =
        DialogBehaviour::addOkCancel(this, {}, QStringLiteral("BitBtn1"), QStringLiteral("BitBtn2"));
    // A change of choice emits this signal twice, once for the button going off and once for the
    // one going on. Only the second is used.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            choiceChanged();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(box, 1);
    top->addWidget(m_icon, 0, Qt::AlignTop);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(m_printerLabel);
    printerRow->addWidget(m_printers, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(printerRow);
    layout->addWidget(buttons);

    // Called after the widgets exist, so the icon and the printer list match the first choice
    // before the window is shown.
    setChoice(0);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

int Tfrm_NyomValaszt::choice() const
{
    return m_group->checkedId();
}

void Tfrm_NyomValaszt::setChoice(int index)
{
    // An index without a button, such as 3, leaves the choice as it was.
    if (QAbstractButton* b = m_group->button(index))
        b->setChecked(true);
    // Checking a button that is already checked emits no signal, so the refresh is also called
    // directly.
    choiceChanged();
}

void Tfrm_NyomValaszt::setPrinterListVisible(bool visible)
{
    m_printerLabel->setVisible(visible);
    m_printers->setVisible(visible);
}

QString Tfrm_NyomValaszt::printerName() const
{
    return m_printers->currentText();
}

void Tfrm_NyomValaszt::choiceChanged()
{
    const int index = choice();
    m_printers->setEnabled(index == 1);
    m_printerLabel->setEnabled(index == 1);
    static const char* themes[] = {"document-print-preview", "document-print", "x-office-spreadsheet"};
    static const QStyle::StandardPixmap fallbacks[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DialogApplyButton,
                                                       QStyle::SP_FileDialogDetailedView};
    // checkedId() is -1 when no button is checked. The bound turns that into 0 and keeps the index
    // inside both three-element tables.
    const int i = qBound(0, index, 2);
    // Where the desktop has no icon theme, the style's standard icon is used. A 40 pixel picture
    // centred in the 48 pixel label leaves 4 pixels on each side.
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(themes[i]), style()->standardIcon(fallbacks[i]));
    m_icon->setPixmap(icon.pixmap(40, 40));
}

int Tfrm_NyomValaszt::execute(QWidget* parent, bool showPrinters)
{
    Tfrm_NyomValaszt dlg(parent ? parent : QApplication::activeWindow());
    dlg.setPrinterListVisible(showPrinters);
    // -1 cannot be mistaken for a choice, since the ids start at 0.
    return dlg.exec() == QDialog::Accepted ? dlg.choice() : -1;
}
