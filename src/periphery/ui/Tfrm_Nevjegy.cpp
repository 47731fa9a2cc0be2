/*
 * The about box is built entirely in its constructor: logo, a cream strip with name and version,
 * the contact box and the OK button, stacked from top to bottom. The version text comes from
 * Links, and the two contact addresses are read through it from the program's settings each time
 * the box is created. Nothing is written back, and the static execute shows the box modally.
 */
#include "periphery/ui/Tfrm_Nevjegy.h"

#include "base/ui/Artwork.h"
#include "periphery/Links.h"
#include "base/AppPaths.h"
#include "base/ui/DialogBehaviour.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Nevjegy::Tfrm_Nevjegy(QWidget* parent)
    : QDialog(parent)
    , m_product(new QLabel(this))
{
    setObjectName(QStringLiteral("frm_Nevjegy"));
    setWindowTitle(QStringLiteral("Névjegy"));
    // execute keeps the dialog on the stack, so Qt must not delete it on closing; that would
    // destroy the same object twice.
    setAttribute(Qt::WA_DeleteOnClose, false);
    DialogBehaviour::applyFontSize(this);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Panel2"));
    picture->setPixmap(Artwork::logo(QSize(300, 128)));

    m_product->setObjectName(QStringLiteral("lVerzio"));
    m_product->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label holds the version as the system spells it, line break
    // included; the CR of the pair is not drawn.
    m_product->setText(Links::productLabel());
    QFont pf = m_product->font();
    pf.setBold(true);
    m_product->setFont(pf);

    auto* cream = new QFrame(this);
    cream->setObjectName(QStringLiteral("Panel1"));
    // Without this the frame would not paint the Window colour set below and the strip would show
    // its parent's background.
    cream->setAutoFillBackground(true);
    QPalette pal = cream->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0));
    cream->setPalette(pal);
    cream->setFrameShape(QFrame::StyledPanel);
    auto* creamLabel = new QLabel(QStringLiteral("Kelvora nyilvántartó"), cream);
    creamLabel->setObjectName(QStringLiteral("lNev"));
    QFont cf = creamLabel->font();
    cf.setPointSize(cf.pointSize() + 3);
    cf.setBold(true);
    creamLabel->setFont(cf);
    auto* creamLayout = new QHBoxLayout(cream);
    creamLayout->addWidget(creamLabel);
    creamLayout->addStretch(1);
    // Adding the label to this layout makes the strip its parent in place of the dialog, so it is
    // drawn on the cream background.
    creamLayout->addWidget(m_product);

    auto* contact = new QGroupBox(QStringLiteral("Elérhetőség"), this);
    contact->setObjectName(QStringLiteral("gbElerhetoseg"));
    const QString web = Links::webAddress(AppPaths::ini());
    const QString mail = Links::mailAddress(AppPaths::ini());
    QStringList lines{QStringLiteral("Varnelt")};
    // An address that is not set still gets its line, with "nincs megadva" in place of the value,
    // so the box always has three lines.
    lines << (web.isEmpty() ? QStringLiteral("Honlap: nincs megadva") : QStringLiteral("Honlap: ") + web);
    lines << (mail.isEmpty() ? QStringLiteral("E-mail: nincs megadva") : QStringLiteral("E-mail: ") + mail);
    auto* contactText = new QLabel(lines.join(QLatin1Char('\n')), contact);
    contactText->setObjectName(QStringLiteral("lElerhetoseg"));
    // Lets the user select an address with the mouse and copy it.
    contactText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* contactLayout = new QVBoxLayout(contact);
    contactLayout->addWidget(contactText);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(cream);
    layout->addWidget(contact);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // This has to come after the layout is filled, because the size hint depends on the contents.
    // The width is at least 360 and the height is left to the hint: a hint of 320 by 300 gives 360
    // by 300.
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

void Tfrm_Nevjegy::execute(QWidget* parent)
{
    Tfrm_Nevjegy dlg(parent);
    dlg.exec();
}
