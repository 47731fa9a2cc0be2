/*
 * A modal dialog shows the text from Links::readmeText in a read-only editor that fills the window
 * to its edges.
 */
#include "periphery/ui/Tfrm_Readme.h"

#include "periphery/Links.h"
#include "base/ui/WindowState.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

Tfrm_Readme::Tfrm_Readme(QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frm_Readme"));
    setWindowTitle(QStringLiteral("Fontos információk"));
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setPlainText(Links::readmeText());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    resize(560, 460);
    KeepWindowPos(this);
}

void Tfrm_Readme::execute(QWidget* parent)
{
    // The dialog lives on the stack; exec returns once the user closes it, and the editor goes
    // with it.
    Tfrm_Readme dlg(parent);
    dlg.exec();
}
