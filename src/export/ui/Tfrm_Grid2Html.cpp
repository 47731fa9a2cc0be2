#include "export/ui/Tfrm_Grid2Html.h"

#include "export/ExportError.h"
#include "export/ExportHooks.h"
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
    auto* fileRow = new QHBoxLayout;
    m_file = new QLineEdit(GridHtmlPage::suggestedFileName(title), this);
    m_file->setObjectName(QStringLiteral("Edit1"));
    label->setBuddy(m_file);
    auto* browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("btnTallozas"));
    browseButton->setText(QStringLiteral("..."));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);
    main->addLayout(fileRow);

    m_openAfter = new QCheckBox(QStringLiteral("Mentés után megnyitás"), this);
    m_openAfter->setObjectName(QStringLiteral("CheckBox1"));
    m_openAfter->setChecked(true);
    main->addWidget(m_openAfter);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    main->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    cancel->setObjectName(QStringLiteral("btnMegsem"));
    cancel->setAutoDefault(false);
    m_mail = new QPushButton(QStringLiteral("E-Mail"), this);
    m_mail->setObjectName(QStringLiteral("btnEmail"));
    m_mail->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_mail);
    main->addLayout(buttons);

    connect(browseButton, &QToolButton::clicked, this, &Tfrm_Grid2Html::browse);
    connect(m_ok, &QPushButton::clicked, this, &Tfrm_Grid2Html::okClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mail, &QPushButton::clicked, this, &Tfrm_Grid2Html::mailClicked);

    resize(480, 160);
    KeepWindowPos(this);
    DialogBehaviour::install(this);
}

void Tfrm_Grid2Html::browse()
{
    QFileDialog dlg(this, windowTitle(), m_file->text());
    dlg.setObjectName(QStringLiteral("SaveDialog1"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("htm"));
    dlg.setNameFilter(QStringLiteral("HTML dokumentum (*.htm *.html)"));
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
        m_file->setText(QDir::toNativeSeparators(dlg.selectedFiles().constFirst()));
}

bool Tfrm_Grid2Html::save(QString& fileName)
{
    fileName = m_file->text().trimmed();
    if (fileName.isEmpty())
        return false;
    m_progress->setRange(0, qMax(m_model.rowCount(), 1));
    try {
        const QStringList lines =
            GridHtmlPage::build(m_model, m_columns, m_gridWidth, m_title, m_subtitle, QDateTime::currentDateTime(),
                                [this](int done, int) {
                                    m_progress->setValue(done);
                                    if (done % 10 == 0)
                                        QApplication::processEvents();
                                    return true;
                                });
        GridHtmlPage::write(fileName, lines);
    } catch (const ExportError& e) {
        m_progress->setValue(0);
        ShowError(e.message());
        return false;
    }
    m_progress->setValue(0);
    GridHtmlPage::setHtmlFolder(QFileInfo(fileName).absolutePath());
    return true;
}

void Tfrm_Grid2Html::okClicked()
{
    QString fileName;
    if (!save(fileName))
        return;
    const bool open = m_openAfter->isChecked();
    accept();
    if (open)
        ExportHooks::openFile(fileName);
}

void Tfrm_Grid2Html::mailClicked()
{
    m_openAfter->setChecked(false);
    QString fileName;
    if (!save(fileName))
        return;
    ExportHooks::mailFile(kMailText, kMailText, QFileInfo(fileName).absoluteFilePath());
}
