/*
 * Lets the user set up the A4 label sheet and preview or print it. The constructor copies the
 * caller's settings into the fields, the font and the mock-up, and storeSettings copies them back.
 * In between, redraw shows the field values in the size line, the mock-up and the sheet picture
 * without touching the settings. run stores the settings, fills the label table and then shows the
 * report, which is built from those settings. Closing the window stores them as well.
 */
#include "labels/ui/Tfrm_CimkeNyom.h"

#include "labels/LabelCounts.h"
#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "labels/TqrCimkeC.h"
#include "labels/ui/LabelMockup.h"
#include "labels/ui/SheetPicture.h"
#include "base/Prompter.h"
#include "base/TextHelpers.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"
#include "reports/ReportRun.h"
#include "store/SqlHelpers.h"

#include <QApplication>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Writes at most ten significant digits and no trailing zeros, with the locale's decimal sign:
// 12.5 becomes "12,5" where the comma is used, and 30 stays "30".
QString realText(double value)
{
    return QString::number(value, 'g', 10).replace(QLatin1Char('.'), QLocale().decimalPoint());
}
}

Tfrm_CimkeNyom::Tfrm_CimkeNyom(LabelSettings& settings, QWidget* parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_left(new QLineEdit(this))
    , m_top(new QLineEdit(this))
    , m_columns(new QLineEdit(this))
    , m_height(new QLineEdit(this))
    , m_start(new QLineEdit(this))
    , m_size(new QLineEdit(this))
    , m_fontButton(new QPushButton(this))
    , m_mockup(new LabelMockup(this))
    , m_sheet(new SheetPicture(this))
{
    setObjectName(QStringLiteral("frm_CimkeNyom"));
    setWindowTitle(QStringLiteral("Cimke nyomtatás"));
    m_left->setObjectName(QStringLiteral("edBalMargo"));
    m_top->setObjectName(QStringLiteral("edFelsoMargo"));
    m_columns->setObjectName(QStringLiteral("edOszlopszam"));
    m_height->setObjectName(QStringLiteral("edMagassag"));
    m_start->setObjectName(QStringLiteral("edHanyadik"));
    m_size->setObjectName(QStringLiteral("edMeret"));
    // Only redraw writes this field; it shows a line worked out from the other fields.
    m_size->setReadOnly(true);
    m_fontButton->setObjectName(QStringLiteral("btnFont"));
    QFont big = m_start->font();
    big.setBold(true);
    // The start position stands out in bold at 1.4 times the normal size, so 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    m_start->setFont(big);

    auto* redrawButton = new QPushButton(QStringLiteral("Újrarajzol"), this);
    redrawButton->setObjectName(QStringLiteral("btnRajzol"));
    auto* group = new QGroupBox(QStringLiteral("Címke (etikett)"), this);
    group->setObjectName(QStringLiteral("gbCimke"));
    auto* form = new QFormLayout(group);
    auto addField = [&](const char* name, const QString& caption, QLineEdit* edit) {
        auto* label = new QLabel(caption, group);
        label->setObjectName(QString::fromLatin1(name));
        label->setBuddy(edit);
        form->addRow(label, edit);
    };
    addField("lblBalMargo", QStringLiteral("Bal margó"), m_left);
    addField("lblFelsoMargo", QStringLiteral("Felső margó"), m_top);
    addField("lblOszlopszam", QStringLiteral("Oszlopszám"), m_columns);
    addField("lblMagassag", QStringLiteral("Magasság"), m_height);
    // This row is built without addField because its caption takes the large font too.
    auto* startLabel = new QLabel(QStringLiteral("Hányadik?"), group);
    startLabel->setObjectName(QStringLiteral("lblHanyadik"));
    startLabel->setFont(big);
    form->addRow(startLabel, m_start);
    form->addRow(redrawButton);
    form->addRow(m_size);
    form->addRow(m_fontButton);

    auto* preview = new QPushButton(QStringLiteral("Megnéz"), this);
    preview->setObjectName(QStringLiteral("btnMegnez"));
    auto* print = new QPushButton(QStringLiteral("Nyomtat"), this);
    print->setObjectName(QStringLiteral("btnNyomtat"));
    auto* close = new QPushButton(QStringLiteral("Bezár"), this);
    close->setObjectName(QStringLiteral("btnBezar"));

    auto* mockupFrame = new QWidget(this);
    mockupFrame->setObjectName(QStringLiteral("pnlCimkeKeret"));
    auto* mockupLayout = new QVBoxLayout(mockupFrame);
    mockupLayout->addWidget(m_mockup, 0, Qt::AlignLeft | Qt::AlignTop);
    mockupLayout->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(group);
    right->addWidget(m_sheet, 0, Qt::AlignHCenter);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(mockupFrame, 1);
    body->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(preview);
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(redrawButton, &QPushButton::clicked, this, &Tfrm_CimkeNyom::redraw);
    connect(m_fontButton, &QPushButton::clicked, this, &Tfrm_CimkeNyom::chooseFont);
    connect(preview, &QPushButton::clicked, this, [this] { run(false); });
    connect(print, &QPushButton::clicked, this, [this] { run(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    DialogBehaviour::install(this);
    KeepWindowPos(this);

    // From here on the controls are filled from the settings. storeSettings is the counterpart: a
    // setting added here must be added there too, or the user's change to it is lost.
    m_left->setText(realText(settings.left));
    m_top->setText(realText(settings.top));
    m_columns->setText(QString::number(settings.columns));
    m_height->setText(realText(settings.height));
    m_start->setText(QString::number(settings.hanyadik));
    m_font = QFont(settings.fontFamily);
    // QFont accepts only point sizes above zero, so a stored size of 0 becomes 1.
    m_font.setPointSize(qMax(1, settings.fontSize));
    m_font.setBold(settings.bold);
    m_font.setItalic(settings.italic);
    m_font.setUnderline(settings.underline);
    m_mockup->setTextFont(m_font);
    showFontOnButton(QStringLiteral(","));
    m_mockup->setBarcodePos(settings.barcode);
    for (int i = 0; i < kSheetTextCount; ++i)
        m_mockup->setTextPos(i, settings.texts[i]);
    // Comes last because it reads the fields and sets the label size, which can move up texts that
    // would begin below the label; their positions must be in place by then.
    redraw();
}

QString Tfrm_CimkeNyom::sizeText() const
{
    return m_size->text();
}

// Runs when the window is built and when the redraw button is pressed. Typing in a field alone
// leaves the pictures as they were, though run and done still read the new text.
void Tfrm_CimkeNyom::redraw()
{
    const double left = TextToFloat(m_left->text());
    const double top = TextToFloat(m_top->text());
    const int columns = TextToInt(m_columns->text());
    const double height = TextToFloat(m_height->text());
    // The height goes in twice, as typed and as a number.
    m_size->setText(LabelSheet::sizeLine(left, top, columns, m_height->text(), height, QLocale().decimalPoint().at(0)));
    m_mockup->setLabelSize(LabelSheet::labelWidth(left, columns), height);
    m_sheet->setSheet(left, top, columns, height, TextToInt(m_start->text()));
}

// The constructor passes a bare comma and chooseFont a comma with a blank, so the caption reads
// "Arial,12pt" at first and "Arial, 12pt" after a choice.
void Tfrm_CimkeNyom::showFontOnButton(const QString& separator)
{
    m_fontButton->setText(m_font.family() + separator + QString::number(m_font.pointSize()) + QStringLiteral("pt"));
}

void Tfrm_CimkeNyom::chooseFont()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_font, this);
    // Cancelling keeps the old font, its caption and the mock-up. A chosen font reaches the
    // settings only through storeSettings.
    if (!ok)
        return;
    m_font = font;
    m_mockup->setTextFont(m_font);
    showFontOnButton(QStringLiteral(", "));
}

// Writes straight into the caller's object, so the values outlive this window. Barcode and text
// positions come from the mock-up, where dragging may have changed them.
void Tfrm_CimkeNyom::storeSettings()
{
    m_settings.left = TextToFloat(m_left->text());
    m_settings.top = TextToFloat(m_top->text());
    m_settings.columns = TextToInt(m_columns->text());
    m_settings.height = TextToFloat(m_height->text());
    m_settings.hanyadik = TextToInt(m_start->text());
    m_settings.fontFamily = m_font.family();
    m_settings.fontSize = m_font.pointSize();
    m_settings.bold = m_font.bold();
    m_settings.italic = m_font.italic();
    m_settings.underline = m_font.underline();
    m_settings.barcode = m_mockup->barcodePos();
    for (int i = 0; i < kSheetTextCount; ++i)
        m_settings.texts[i] = m_mockup->textPos(i);
}

void Tfrm_CimkeNyom::run(bool print)
{
    // Must come first: the table, the warnings and the report below all work from m_settings, not
    // from the fields.
    storeSettings();
    QString warnings;
    try {
        // Override cursors stack up in Qt, so each way out of this block takes off exactly one. It
        // is taken off before a message appears, so the user does not answer it under a wait
        // cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LabelSheet::fillLabelTable(m_settings.hanyadik, LabelCounts::ownerName());
        warnings = LabelSheet::barcodeWarnings(m_settings);
        QApplication::restoreOverrideCursor();
    } catch (const SqlError& e) {
        QApplication::restoreOverrideCursor();
        ShowError(e.message());
        return;
    }
    // Barcode warnings are shown but do not stop the preview or the print; only a database error
    // does.
    if (!warnings.isEmpty())
        ShowWarning(warnings);
    TqrCimkeC report(m_settings);
    ShowReport(report, print);
}

// QDialog sends accept, reject and the window's close button through here, so leaving with "Bezár"
// keeps the changes too; there is no way to discard them.
void Tfrm_CimkeNyom::done(int result)
{
    storeSettings();
    QDialog::done(result);
}

void ShowCimkeNyom(LabelSettings& settings, QWidget* parent)
{
    Tfrm_CimkeNyom window(settings, parent);
    // exec returns only when the window has closed, so the settings reference held by the window
    // stays valid throughout.
    window.exec();
}
