/*
 * Asks for one line of text, masked or normalised on request. Each change of a box without free
 * text runs through normalize, which writes the canonical form back, so text() has nothing left to
 * convert. Masking changes only what is painted: the box still holds the real text.
 */
#include "base/ui/Tfrm_InpStr.h"

#include "base/TextHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The password character is a style hint; a style sheet would do too but
// would fight the focus colour painted through the palette.
class MaskCharStyle : public QProxyStyle
{
public:
    // With no base style given, the proxy works over the application's default style, so the box
    // otherwise looks as usual.
    explicit MaskCharStyle(QChar mask)
        : m_mask(mask)
    {
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // The hint is answered as a character code; all other hints go on to the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return m_mask.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar m_mask;
};
}

void SetMaskCharacter(QLineEdit* edit, QChar mask)
{
    if (mask.isNull()) {
        edit->setEchoMode(QLineEdit::Normal);
        return;
    }
    auto* style = new MaskCharStyle(mask);
    // setStyle does not take ownership, so the box is made the parent and the style goes away with
    // it.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

Tfrm_InpStr::Tfrm_InpStr(const QString& caption, const QString& prompt, const QString& text, QChar mask,
                         bool freeText, QWidget* parent)
    : QDialog(parent)
    , m_edit(new QLineEdit(this))
    , m_freeText(freeText)
{
    setObjectName(QStringLiteral("frm_InpStr"));
    setWindowTitle(caption);
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("Label1"));
    m_edit->setObjectName(QStringLiteral("Edit1"));
    SetMaskCharacter(m_edit, mask);
    label->setBuddy(m_edit);
    // Connected before setText, so that the starting text is normalised as well.
    if (!m_freeText)
        connect(m_edit, &QLineEdit::textChanged, this, &Tfrm_InpStr::normalize);
    m_edit->setText(text);
    m_edit->selectAll();

    QDialogButtonBox* buttons = DialogBehaviour::addOkCancel(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_edit);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(320, 110);
    m_edit->setFocus();

    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_InpStr::normalize()
{
    const QString normal = NormalizeKeyText(m_edit->text());
    // Text already in canonical form is left alone, which keeps the cursor where the user is
    // typing.
    if (normal == m_edit->text())
        return;
    // Without the block, setText would emit textChanged and call this method again. Other
    // listeners to textChanged miss this rewrite too.
    const QSignalBlocker block(m_edit);
    m_edit->setText(normal);
    m_edit->setCursorPosition(int(normal.size()));
}

QString Tfrm_InpStr::text() const
{
    return m_edit->text();
}

bool Tfrm_InpStr::input(const QString& caption, const QString& prompt, QString& text, QChar mask, bool freeText,
                        QWidget* parent)
{
    Tfrm_InpStr dlg(caption, prompt, text, mask, freeText, parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    text = dlg.text();
    return true;
}
