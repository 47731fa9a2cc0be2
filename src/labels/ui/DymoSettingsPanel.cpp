/*
 * Shows the printer, template file and field ticks of the label settings and hands them back on
 * request. load() copies the settings into the controls and take() reads them out again; between
 * the two, edits live in the controls alone. Changes of the file text are passed on at once
 * through fileChanged().
 */
#include "labels/ui/DymoSettingsPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

DymoSettingsPanel::DymoSettingsPanel(const QStringList& printers, QWidget* parent)
    : QFrame(parent)
    , m_printer(new QComboBox(this))
    , m_file(new QLineEdit(this))
{
    setObjectName(QStringLiteral("pnlBeallitasok"));
    setFrameShape(QFrame::StyledPanel);
    m_printer->setObjectName(QStringLiteral("cbNyomtato"));
    // The empty first entry stands for "no printer chosen"; load() falls back to index 0.
    m_printer->addItem(QString());
    m_printer->addItems(printers);
    m_file->setObjectName(QStringLiteral("edCimkeFile"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("btnCimkeFile"));
    browse->setText(QStringLiteral("..."));
    auto* hide = new QToolButton(this);
    hide->setObjectName(QStringLiteral("btnPanelBezar"));
    hide->setText(QStringLiteral("x"));
    hide->setToolTip(QStringLiteral("Beállítások elrejtése"));
    auto* fields = new QGroupBox(QStringLiteral("Használt mezők"), this);
    fields->setObjectName(QStringLiteral("gbMezok"));
    auto* fieldsLayout = new QVBoxLayout(fields);
    for (int f = 0; f < kLabelFieldCount; ++f) {
        // The box index is the field index of LabelSettings::used, which load() and take() both
        // rely on.
        m_used[f] = new QCheckBox(QString::fromUtf8(labelFieldInfo(f).caption), fields);
        m_used[f]->setObjectName(QString::fromLatin1(labelFieldInfo(f).boxName));
        fieldsLayout->addWidget(m_used[f]);
    }
    auto* printerLabel = new QLabel(QStringLiteral("Nyomtató"), this);
    printerLabel->setObjectName(QStringLiteral("lblNyomtato"));
    printerLabel->setBuddy(m_printer);
    auto* fileLabel = new QLabel(QStringLiteral("Cimke file"), this);
    fileLabel->setObjectName(QStringLiteral("lblCimkeFile"));
    fileLabel->setBuddy(m_file);

    auto* grid = new QGridLayout(this);
    grid->addWidget(hide, 0, 1, Qt::AlignRight);
    grid->addWidget(printerLabel, 1, 0, 1, 2);
    grid->addWidget(m_printer, 2, 0, 1, 2);
    grid->addWidget(fileLabel, 3, 0, 1, 2);
    grid->addWidget(m_file, 4, 0);
    grid->addWidget(browse, 4, 1);
    grid->addWidget(fields, 5, 0, 1, 2);
    // The empty row below the boxes takes the spare height, so the controls stay together at the
    // top.
    grid->setRowStretch(6, 1);
    setMinimumWidth(230);

    connect(hide, &QToolButton::clicked, this, &QWidget::hide);
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Cimke file megnyitás"), m_file->text(),
                                                          QStringLiteral("Cimke file-ok (*.lwl *.epl)"));
        // A cancelled dialog returns an empty name, and the present file then stays.
        if (!file.isEmpty())
            m_file->setText(QDir::toNativeSeparators(file));
    });
    // Typing, browsing and load() all come through here, but setting the same text again sends
    // nothing.
    connect(m_file, &QLineEdit::textChanged, this, &DymoSettingsPanel::fileChanged);
}

void DymoSettingsPanel::load(const LabelSettings& settings)
{
    // A printer no longer listed stays chosen: it may be off just now.
    if (!settings.printer.isEmpty() && m_printer->findText(settings.printer) < 0)
        m_printer->addItem(settings.printer);
    // findText() gives -1 for a missing name, which qMax turns into the empty entry at 0.
    m_printer->setCurrentIndex(qMax(0, m_printer->findText(settings.printer)));
    m_file->setText(QDir::toNativeSeparators(settings.file));
    for (int f = 0; f < kLabelFieldCount; ++f)
        m_used[f]->setChecked(settings.used[f]);
}

// Counterpart of load(): it overwrites printer, file and ticks and leaves the other settings as
// they are.
void DymoSettingsPanel::take(LabelSettings& settings) const
{
    settings.printer = m_printer->currentText().trimmed();
    // The path is shown with the system's separators but kept with forward slashes: on Windows
    // "C:\a\b.epl" is stored as "C:/a/b.epl".
    settings.file = QDir::fromNativeSeparators(m_file->text().trimmed());
    for (int f = 0; f < kLabelFieldCount; ++f)
        settings.used[f] = m_used[f]->isChecked();
}
