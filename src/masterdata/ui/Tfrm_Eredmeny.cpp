/*
 * Shows a ready-made text in a read-only box with one closing button. The text is handed over once
 * in the constructor, and text() reads it back from the box itself, so no second copy is kept.
 */
#include "masterdata/ui/Tfrm_Eredmeny.h"

#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tfrm_Eredmeny::Tfrm_Eredmeny(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frm_Eredmeny"));
    setWindowTitle(QStringLiteral("Napló"));
    m_text->setObjectName(QStringLiteral("Memo1"));
    m_text->setReadOnly(true);
    m_text->setPlainText(text);
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btnBezar"));
    // As the default button, Bezár also answers Enter.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives all extra height to the text when the window grows.
    layout->addWidget(m_text, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(420, 360);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

QString Tfrm_Eredmeny::text() const
{
    return m_text->toPlainText();
}
