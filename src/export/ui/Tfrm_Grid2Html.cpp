/*
 * Asks for a file name, builds the HTML page of a grid, writes it, and then opens it or passes it
 * on for mailing. OK and E-Mail both go through save(), which reads the name from the field, and
 * they use the file only when save() returns true. The dialog keeps its own copies of the columns
 * and titles but only a reference to the model, which must therefore outlive it.
 */
#include "export/ui/Tfrm_Grid2Html.h"

#include "export/ExportError.h"
#include "export/ExportHooks.h"
#include "export/ui/ExportDialogParts.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kMailText = QStringLiteral("Html küldés");
}

Tfrm_Grid2Html::Tfrm_Grid2Html(const QueryModel& model, const QList<HtmlGridColumn>& columns, int gridWidth,
                               const QString& title, const QString& subtitle, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_columns(columns)
    , m_gridWidth(gridWidth)
    , m_title(title)
    , m_subtitle(subtitle)
{
    setObjectName(QStringLiteral("frm_Grid2Html"));
    setWindowTitle(QStringLiteral("HTML export"));

    auto* main = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Mentés helye"), this);
    label->setObjectName(QStringLiteral("Label1"));
    main->addWidget(label);
    const ExportDialogParts::FileRow fileRow = ExportDialogParts::fileRow(this, GridHtmlPage::suggestedFileName(title));
    m_file = fileRow.edit;
    label->setBuddy(m_file);
    main->addLayout(fileRow.layout);

    m_openAfter = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    m_openAfter->setObjectName(QStringLiteral("CheckBox1"));
    m_openAfter->setChecked(true);
    main->addWidget(m_openAfter);

    m_progress = ExportDialogParts::progressBar(this);
    main->addWidget(m_progress);

    m_ok = ExportDialogParts::button(this, QStringLiteral("OK"), QStringLiteral("btnOK"));
    auto* cancel = ExportDialogParts::button(this, QStringLiteral("Mégsem"), QStringLiteral("btnMegsem"));
    m_mail = ExportDialogParts::button(this, QStringLiteral("E-Mail"), QStringLiteral("btnEmail"));
    // m_ok has to come first, since buttonRow makes the first button the default one.
    main->addLayout(ExportDialogParts::buttonRow({m_ok, cancel, m_mail}));

    connect(fileRow.browseButton, &QToolButton::clicked, this, &Tfrm_Grid2Html::browse);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_Grid2Html::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mail, &QPushButton::clicked, this, &Tfrm_Grid2Html::mailClicked);

    resize(480, 160);
    KeepWindowPos(this);
    DialogBehaviour::install(this);
}

void Tfrm_Grid2Html::browse()
{
    ExportDialogParts::browseSaveFile(m_file, windowTitle(), QStringLiteral("htm"),
                                      {QStringLiteral("HTML dokumentum (*.htm *.html)")});
}

bool Tfrm_Grid2Html::save(QString& fileName)
{
    // The trimmed name goes back to the caller, so the file opened or mailed is the one written
    // even if the field changes later. An empty name ends the save without a message and leaves
    // the dialog open.
    fileName = m_file->text().trimmed();
    if (fileName.isEmpty())
        return false;
    // At least 1, so that a grid without rows does not give the range 0..0 and a busy bar.
    m_progress->setRange(0, qMax(m_model.rowCount(), 1));
    try {
        const QStringList lines =
            GridHtmlPage::build(m_model, m_columns, m_gridWidth, m_title, m_subtitle, QDateTime::currentDateTime(),
                                [this](int done, int) {
                                    m_progress->setValue(done);
                                    // Events are let through at 10, 20, 30 and so on, which keeps
                                    // the window painted without the cost of doing it at each
                                    // step. The result is true throughout because this dialog has
                                    // no stop button.
                                    if (done % 10 == 0)
                                        QApplication::processEvents();
                                    return true;
                                });
        // The page is complete in memory before the file is touched, so an error while building
        // leaves an existing file as it was.
        GridHtmlPage::write(fileName, lines);
    } catch (const ExportError& e) {
        m_progress->setValue(0);
        ShowError(e.message());
        return false;
    }
    m_progress->setValue(0);
    // Set only after a successful write, so a failed attempt does not change the folder.
    GridHtmlPage::setHtmlFolder(QFileInfo(fileName).absolutePath());
    return true;
}

void Tfrm_Grid2Html::okClicked()
{
    QString fileName;
    if (!save(fileName))
        return;
    // The tick is read before accept() ends the dialog, and the file is opened after it, when the
    // dialog is already hidden.
    const bool open = m_openAfter->isChecked();
    accept();
    if (open)
        ExportHooks::openFile(fileName);
}

void Tfrm_Grid2Html::mailClicked()
{
    // The tick stays off even if the save fails, so a following OK saves without opening the file.
    m_openAfter->setChecked(false);
    QString fileName;
    if (!save(fileName))
        return;
    // The path is made absolute because a relative one would depend on the working directory of
    // the program that receives it. The dialog stays open after this.
    ExportHooks::mailFile(kMailText, kMailText, QFileInfo(fileName).absoluteFilePath());
}
