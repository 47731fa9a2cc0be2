/*
 * Runs one export of an open dataset at a time, as delimited text or as a worksheet. startExport
 * takes the name from the file field and picks exportWorksheet or exportDelimited by it; both
 * collect the ticked fields and hand step() to the writer as its progress callback. step() moves
 * the bar, lets events in and answers whether to go on, which is how a stop request reaches the
 * writer. m_running is set for the whole run, and while it is set an attempt to close the dialog
 * becomes a stop request.
 */
#include "export/ui/Tfrm_Hatarolt.h"

#include "export/DelimitedExport.h"
#include "export/ExportError.h"
#include "export/ExportFields.h"
#include "export/ExportHooks.h"
#include "export/ui/ExportDialogParts.h"
#include "export/TDataToXLS.h"
#include "base/HuFormat.h"
#include "base/Prompter.h"
#include "store/QueryModel.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowState.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The progress bar moves and events are let through this often while an
// export runs: often enough for "Megállít" and a live window, rarely enough
// not to slow an export of many thousand rows.
constexpr qint64 kEventIntervalMs = 25;

// Builds a captioned group of radio buttons whose ids are their positions in texts, so checkedId()
// can serve directly as an index into the tables in exportDelimited. The order of the texts must
// match those tables. checked has to be one of the positions, since group->button() returns null
// for an unknown id.
QButtonGroup* radioGroup(QWidget* parent, QVBoxLayout* into, const QString& caption, const QString& name,
                         const QStringList& texts, int checked)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts.at(i), box);
        b->setObjectName(name + QStringLiteral("_%1").arg(i));
        group->addButton(b, i);
        layout->addWidget(b);
    }
    group->button(checked)->setChecked(true);
    into->addWidget(box);
    return group;
}

QCheckBox* tickBox(QWidget* parent, QVBoxLayout* into, const QString& text, const QString& name)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    into->addWidget(c);
    return c;
}
} // namespace

Tfrm_Hatarolt::Tfrm_Hatarolt(QueryModel& dataSet, const QStringList& fields, const QString& fileName, QWidget* parent)
    : QDialog(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("frm_Hatarolt"));
    setWindowTitle(QStringLiteral("Határolt szöveg export"));

    auto* main = new QVBoxLayout(this);

    auto* fileLabel = new QLabel(QStringLiteral("Filenév"), this);
    fileLabel->setObjectName(QStringLiteral("Label1"));
    const ExportDialogParts::FileRow fileRow = ExportDialogParts::fileRow(this, fileName);
    m_file = fileRow.edit;
    fileLabel->setBuddy(m_file);
    // The shared row holds only the edit and its button; index 0 puts the label in front of both.
    fileRow.layout->insertWidget(0, fileLabel);
    main->addLayout(fileRow.layout);

    auto* middle = new QHBoxLayout;
    auto* fieldColumn = new QVBoxLayout;
    m_fields = new QListWidget(this);
    m_fields->setObjectName(QStringLiteral("CheckListBox1"));
    for (const QString& f : fields) {
        auto* item = new QListWidgetItem(f, m_fields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // A list item shows its check box only once it has a check state, so this line also makes
        // the box appear.
        item->setCheckState(Qt::Checked);
    }
    fieldColumn->addWidget(m_fields, 1);
    auto* fieldButtons = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("összes"), this);
    all->setObjectName(QStringLiteral("btnOsszes"));
    all->setAutoDefault(false);
    auto* none = new QPushButton(QStringLiteral("egyik sem"), this);
    none->setObjectName(QStringLiteral("btnEgyikSem"));
    none->setAutoDefault(false);
    fieldButtons->addWidget(all);
    fieldButtons->addWidget(none);
    fieldColumn->addLayout(fieldButtons);
    middle->addLayout(fieldColumn, 1);

    auto* choices = new QVBoxLayout;
    // The last argument is the id ticked at the start: 0 is the semicolon here, and 2 in the next
    // group is "Semmi", no text marker.
    m_separator = radioGroup(this, choices, QStringLiteral("Határoló karakter"), QStringLiteral("RadioGroup1"),
                             {QStringLiteral("Pontosvessző (;)"), QStringLiteral("Tabulátor"),
                              QStringLiteral("Vessző (,)"), QStringLiteral("Cső (|)")},
                             0);
    m_quote = radioGroup(this, choices, QStringLiteral("Szövegjelölő"), QStringLiteral("RadioGroup2"),
                         {QStringLiteral("Idézőjel (\")"), QStringLiteral("Aposztróf (')"), QStringLiteral("Semmi")}, 2);
    middle->addLayout(choices);
    main->addLayout(middle, 1);

    m_multiLine = tickBox(this, main, QStringLiteral("Többsoros mezőket is kiírja (egy sorba cső karakter választással)"),
                          QStringLiteral("CheckBox1"));
    m_originalNames = tickBox(this, main, QStringLiteral("Eredeti mezőneveket használja (nem a megjelenített neveket)"),
                              QStringLiteral("CheckBox2"));
    m_noHeader = tickBox(this, main, QStringLiteral("Fejléc nem kell (az első sorban)"), QStringLiteral("CheckBox3"));
    m_openAfter = tickBox(this, main, QStringLiteral("Export után megnyitás"), QStringLiteral("CheckBox4"));

    m_progress = ExportDialogParts::progressBar(this);
    main->addWidget(m_progress);

    m_start = ExportDialogParts::button(this, QStringLiteral("Export indítás"), QStringLiteral("btnStart"));
    m_stop = ExportDialogParts::button(this, QStringLiteral("Megállít"), QStringLiteral("btnStop"));
    m_stop->setEnabled(false);
    m_close = ExportDialogParts::button(this, QStringLiteral("Bezár"), QStringLiteral("btnBezar"));
    main->addLayout(ExportDialogParts::buttonRow({m_start, m_stop, m_close}));

    connect(fileRow.browseButton, &QToolButton::clicked, this, &Tfrm_Hatarolt::browse);
    connect(all, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(m_start, &QPushButton::clicked, this, &Tfrm_Hatarolt::startExport);
    connect(m_stop, &QPushButton::clicked, this, &Tfrm_Hatarolt::stopExport);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);

    resize(560, 460);
    KeepWindowPos(this);
    DialogBehaviour::install(this);
}

// The names come in the order of the list, which is the order the constructor was given.
QStringList Tfrm_Hatarolt::tickedFields() const
{
    QStringList names;
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->checkState() == Qt::Checked)
            names << m_fields->item(i)->text();
    return names;
}

void Tfrm_Hatarolt::tickAll(bool ticked)
{
    for (int i = 0; i < m_fields->count(); ++i)
        m_fields->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void Tfrm_Hatarolt::browse()
{
    ExportDialogParts::browseSaveFile(m_file, windowTitle(), QStringLiteral("csv"),
                                      {QStringLiteral("CSV állományok (*.csv)"), QStringLiteral("Text állományok (*.txt)"),
                                       QStringLiteral("Excel munkalap (*.xls)"), QStringLiteral("Minden állomány (*.*)")});
}

// Progress callback of both exports; false asks the writer to stop. The flag is read last because
// the events processed here may just have set it.
bool Tfrm_Hatarolt::step(int done, int total)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Calls between two refreshes cost only a clock reading: of calls 10, 20 and 30 ms after the
    // last refresh, only the third gets in. The last step gets in at once, so the bar reaches its
    // end even in a short export.
    if (now - m_lastEvents >= kEventIntervalMs || done == total) {
        m_lastEvents = now;
        // The range changes only when the writer's total differs from the row count set at the
        // start. A total of 0 counts as 1, because 0..0 would show a busy bar.
        if (m_progress->maximum() != qMax(total, 1))
            m_progress->setRange(0, qMax(total, 1));
        m_progress->setValue(done);
        // Clicks and key presses are delivered here, in the middle of an export, so slots of this
        // dialog can run before the writer goes on. startExport, closeEvent and done check
        // m_running for that reason.
        QApplication::processEvents();
    }
    return !m_stopRequested;
}

void Tfrm_Hatarolt::startExport()
{
    // An event let through by step() can call this again while an export runs; the second call
    // ends here.
    if (m_running)
        return;
    // Without a name the save dialog is offered once. If it is cancelled the field is still empty,
    // and nothing has been started.
    if (m_file->text().trimmed().isEmpty()) {
        browse();
        if (m_file->text().trimmed().isEmpty())
            return;
    }
    const QString fileName = m_file->text().trimmed();
    // Both flags are set before the first row is written. A stop request left from an earlier run
    // would otherwise end this one at its first step.
    m_running = true;
    m_stopRequested = false;
    m_start->setEnabled(false);
    // Both exports catch ExportError, show it and return false, so the button and the flag below
    // are restored after a failed export too.
    const bool ok = ExportFields::isWorksheetFileName(fileName) ? exportWorksheet(fileName) : exportDelimited(fileName);
    m_start->setEnabled(true);
    m_running = false;
    // accept() goes through done(), which refuses while m_running is set, so the flag must be
    // cleared before this. Without the tick the dialog stays open for another export.
    if (ok && m_openAfter->isChecked()) {
        ExportHooks::openFile(fileName);
        accept();
    }
}

bool Tfrm_Hatarolt::exportDelimited(const QString& fileName)
{
    static const QChar separators[] = {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(','), QLatin1Char('|')};
    static const QString quotes[] = {QStringLiteral("\""), QStringLiteral("'"), QString()};
    DelimitedOptions o;
    // checkedId() is -1 when no button is ticked, which qBound turns into entry 0; id 1 gives the
    // tab. The upper limits, 3 here and 2 below, are the last indexes of the tables and must grow
    // with them.
    o.separator = separators[qBound(0, m_separator->checkedId(), 3)];
    o.quote = quotes[qBound(0, m_quote->checkedId(), 2)];
    o.multiLine = m_multiLine->isChecked();
    o.originalNames = m_originalNames->isChecked();
    o.noHeader = m_noHeader->isChecked();
    o.fields = tickedFields();

    m_stop->setEnabled(true);
    m_progress->setRange(0, qMax(m_dataSet.rowCount(), 1));
    bool ok = true;
    try {
        WriteDelimitedFile(m_dataSet, o, fileName, [this](int done, int total) { return step(done, total); });
        // The bar goes back to zero before the message is shown, here and in the error branch, so
        // it does not stand at its end behind the message.
        m_progress->setValue(0);
        ShowInfo(fileName + QStringLiteral(" file kész."));
    } catch (const ExportError& e) {
        m_progress->setValue(0);
        ShowError(QStringLiteral("Hiba: ") + e.message());
        ok = false;
    }
    m_stop->setEnabled(false);
    return ok;
}

bool Tfrm_Hatarolt::exportWorksheet(const QString& fileName)
{
    TDataToXLS xls;
    xls.DataSet = &m_dataSet;
    // Title and header in Arial, bold, 13 pixels high.
    xls.Title.Font.Name = QStringLiteral("Arial");
    xls.Title.Font.Bold = true;
    xls.Title.Font.setHeightInPixels(13);
    xls.Header.Font = xls.Title.Font;
    const QStringList ticked = tickedFields();
    // Columns are derived for the whole dataset first, and the unticked ones are then switched off
    // rather than removed. Removing them could leave Columns empty, which stands for deriving a
    // column for each field.
    xls.Columns = TDataToXLS::DeriveColumns(m_dataSet);
    for (TxlColumn& c : xls.Columns) {
        bool keep = false;
        // Names are compared without regard to case, so a ticked "NAME" keeps the column whose
        // DataField is "Name".
        for (const QString& t : ticked)
            keep = keep || t.compare(c.DataField, Qt::CaseInsensitive) == 0;
        // A tick cannot bring back a column whose Save was already off; both conditions must hold.
        c.Save = c.Save && keep;
    }
    m_progress->setRange(0, qMax(m_dataSet.rowCount(), 1));
    // The callback captures this dialog, which stays alive because done and closeEvent refuse to
    // end it during the run.
    xls.OnProgress = [this](int done, int total) { return step(done, total); };
    bool ok = true;
    try {
        xls.SaveToFile(fileName);
        // The rows that fit are already in the file, so this is a warning and not a failure: ok
        // stays true and the file is still opened if that is ticked.
        if (xls.RowLimitReached())
            ShowWarning(QStringLiteral("Az Excel 2.1 munkalapra legfeljebb %1 sor fér (a fejléccel együtt); "
                                       "a további sorok kimaradtak.")
                            .arg(HuFormat::grouped(TDataToXLS::MaxRows)));
    } catch (const ExportError& e) {
        // The worksheet's own error texts are shown as they stand.
        ShowError(e.message());
        ok = false;
    }
    m_progress->setValue(0);
    return ok;
}

void Tfrm_Hatarolt::closeEvent(QCloseEvent* event)
{
    // Closing while rows are written would free the dialog under the export.
    if (m_running) {
        // The close is dropped, not postponed: the export is asked to stop at its next step, and
        // the user has to close the dialog again afterwards.
        m_stopRequested = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// accept() and reject() both end here. The close button and Escape arrive through reject() without
// a close event, so the check in closeEvent alone would not hold them back.
void Tfrm_Hatarolt::done(int result)
{
    if (m_running) {
        m_stopRequested = true;
        return;
    }
    QDialog::done(result);
}
