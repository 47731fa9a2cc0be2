/*
 * Updates the item table from a CSV file that the user picks locally or downloads. Whichever way a
 * file comes, its path ends up in m_localFile, which both readHeader and startImport read.
 * readHeader turns the file's header into a list of ticked columns; startImport drops the ticks
 * that cannot be imported, passes the remaining names to ImportItemFile and shows the outcome in a
 * result window. The paths, the address and the decimal sign come from the shared Beall() settings
 * when the window is built and go back there when it closes.
 */
#include "masterdata/ui/Tfrm_CikktorzsFrissit.h"

#include "base/AppPaths.h"
#include "base/Prompter.h"
#include "base/TBeall.h"
#include "base/ui/DialogBehaviour.h"
#include "base/ui/WindowAction.h"
#include "base/ui/WindowState.h"
#include "masterdata/ItemImport.h"
#include "masterdata/ui/Tfrm_Eredmeny.h"
#include "platform/Download.h"
#include "store/SqlHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
const QString kCsvFilter = QStringLiteral("CSV file-ok (*.csv)");

QPushButton* browseButton(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(QStringLiteral("..."), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFixedWidth(32);
    return b;
}
} // namespace

Tfrm_CikktorzsFrissit::Tfrm_CikktorzsFrissit(QWidget* parent)
    : QDialog(parent)
    , m_columns(new QListWidget(this))
    , m_local(new QRadioButton(QStringLiteral("Lokális hálózat, sajátgép"), this))
    , m_http(new QRadioButton(QStringLiteral("HTTP"), this))
    , m_localFile(new QLineEdit(this))
    , m_address(new QLineEdit(this))
    , m_downloadFile(new QLineEdit(this))
    , m_comma(new QRadioButton(QStringLiteral("Vessző"), this))
    , m_point(new QRadioButton(QStringLiteral("Pont"), this))
    , m_progress(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frm_CikktorzsFrissit"));
    setWindowTitle(QStringLiteral("Cikktörzs frissítés"));
    m_columns->setObjectName(QStringLiteral("CheckListBox1"));
    m_local->setObjectName(QStringLiteral("rbLokalis"));
    m_http->setObjectName(QStringLiteral("rbHttp"));
    m_localFile->setObjectName(QStringLiteral("edLocFile"));
    m_address->setObjectName(QStringLiteral("edHttp"));
    m_downloadFile->setObjectName(QStringLiteral("edLocal"));
    m_comma->setObjectName(QStringLiteral("rbVesszo"));
    m_point->setObjectName(QStringLiteral("rbPont"));
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Captures by reference, so it may be used only inside the constructor, while toolBar is in
    // scope.
    auto add = [&](const char* name, const QString& caption, const QKeySequence& key) {
        return AddWindowAction(this, QString::fromLatin1(name), caption, key, toolBar);
    };
    connect(add("aMegnyit", QStringLiteral("Megnyit"), QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered,
            this, &Tfrm_CikktorzsFrissit::openFile);
    // Kept in a member because accessChanged shows and hides it later.
    m_downloadAction = add("aLetoltes", QStringLiteral("Letöltés Internetről"), QKeySequence());
    connect(m_downloadAction, &QAction::triggered, this, &Tfrm_CikktorzsFrissit::download);
    connect(add("aImport", QStringLiteral("Import indítása"), QKeySequence()), &QAction::triggered, this,
            &Tfrm_CikktorzsFrissit::startImport);
    connect(add("aBezar", QStringLiteral("Bezár"), QKeySequence(Qt::Key_Escape)), &QAction::triggered, this,
            &QDialog::reject);

    auto* access = new QGroupBox(QStringLiteral("Elérés"), this);
    access->setObjectName(QStringLiteral("rgEleres"));
    auto* accessLayout = new QVBoxLayout(access);
    // Adding the buttons to this layout makes the group box their parent. Qt excludes radio
    // buttons among siblings, so this pair and the decimal sign pair in its own box switch
    // independently; with all four directly under the window, choosing HTTP would clear the
    // decimal sign.
    accessLayout->addWidget(m_local);
    accessLayout->addWidget(m_http);

    auto* localBox = new QGroupBox(QStringLiteral("Lokális hálózat"), this);
    localBox->setObjectName(QStringLiteral("gbLokalis"));
    auto* localLayout = new QGridLayout(localBox);
    localLayout->addWidget(new QLabel(QStringLiteral("File teljes elérési útja"), localBox), 0, 0, 1, 2);
    localLayout->addWidget(m_localFile, 1, 0);
    auto* browseLocal = browseButton(localBox, "btnLocFile");
    localLayout->addWidget(browseLocal, 1, 1);
    connect(browseLocal, &QPushButton::clicked, this, &Tfrm_CikktorzsFrissit::openFile);

    auto* httpBox = new QGroupBox(QStringLiteral("HTTP"), this);
    httpBox->setObjectName(QStringLiteral("gbHttp"));
    auto* httpLayout = new QGridLayout(httpBox);
    httpLayout->addWidget(new QLabel(QStringLiteral("File linkje"), httpBox), 0, 0, 1, 2);
    httpLayout->addWidget(m_address, 1, 0, 1, 2);
    httpLayout->addWidget(new QLabel(QStringLiteral("File teljes elérési útja"), httpBox), 2, 0, 1, 2);
    httpLayout->addWidget(m_downloadFile, 3, 0);
    auto* browseSave = browseButton(httpBox, "btnLocal");
    httpLayout->addWidget(browseSave, 3, 1);
    connect(browseSave, &QPushButton::clicked, this, [this] {
        // Only chooses where a download will go; nothing is fetched or written here, and a cancel
        // keeps the earlier path.
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Cikktörzs import"),
                                                       m_downloadFile->text(), kCsvFilter);
        if (!f.isEmpty())
            m_downloadFile->setText(QDir::toNativeSeparators(f));
    });

    auto* decimal = new QGroupBox(QStringLiteral("Tizedesjel"), this);
    decimal->setObjectName(QStringLiteral("rgTizedesjel"));
    auto* decimalLayout = new QVBoxLayout(decimal);
    decimalLayout->addWidget(m_comma);
    decimalLayout->addWidget(m_point);

    auto* right = new QVBoxLayout;
    right->addWidget(access);
    right->addWidget(localBox);
    right->addWidget(httpBox);
    right->addWidget(decimal);
    right->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(m_columns, 1);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);
    layout->addWidget(m_progress);

    // A cfSeparator of 1 selects the point and any other value the comma; done() writes back 1 or
    // 0 by the same rule.
    const TBeall& b = Beall();
    m_localFile->setText(b.cfLocFile);
    m_address->setText(b.cfHttp);
    m_downloadFile->setText(b.cfLocal);
    (b.cfSeparator == 1 ? m_point : m_comma)->setChecked(true);
    m_local->setChecked(true);
    // Watching one button is enough, since the pair is exclusive and m_http toggles whenever the
    // choice changes. The connection is made after the initial choice, so accessChanged is called
    // once by hand to hide the download action.
    connect(m_http, &QRadioButton::toggled, this, &Tfrm_CikktorzsFrissit::accessChanged);
    accessChanged();
    // A remembered path whose file has gone is skipped, so the window opens with an empty list and
    // no attempt to read it.
    if (!m_localFile->text().isEmpty() && QFileInfo::exists(m_localFile->text()))
        readHeader();
    resize(640, 420);
    DialogBehaviour::install(this);
    KeepWindowPos(this);
}

void Tfrm_CikktorzsFrissit::accessChanged()
{
    m_downloadAction->setVisible(m_http->isChecked());
    m_downloadAction->setEnabled(m_http->isChecked());
}

void Tfrm_CikktorzsFrissit::readHeader()
{
    // Cleared before the read, so a file that fails leaves an empty list and not the columns of
    // the previous one.
    m_columns->clear();
    QStringList names;
    try {
        names = ReadItemFileHeader(m_localFile->text());
    } catch (const ImportError& e) {
        ShowError(e.message());
        return;
    }
    for (const QString& name : names) {
        // Passing m_columns to the constructor adds the item and gives the list ownership; clear()
        // deletes it. The brackets are for display only: a column named nev shows as [nev], while
        // the plain name is kept under Qt::UserRole for the import.
        auto* item = new QListWidgetItem(QLatin1Char('[') + name + QLatin1Char(']'), m_columns);
        item->setData(Qt::UserRole, name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every column starts ticked, even one that cannot be imported; startImport removes those
        // ticks.
        item->setCheckState(Qt::Checked);
    }
}

QStringList Tfrm_CikktorzsFrissit::tickedColumns() const
{
    QStringList names;
    // The names come out in list order, which is the order of the file's header.
    for (int i = 0; i < m_columns->count(); ++i)
        if (m_columns->item(i)->checkState() == Qt::Checked)
            names << m_columns->item(i)->data(Qt::UserRole).toString();
    return names;
}

void Tfrm_CikktorzsFrissit::openFile()
{
    const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Cikktörzs import"), m_localFile->text(),
                                                   kCsvFilter + QStringLiteral(";;Minden file (*)"));
    if (f.isEmpty())
        return;
    m_localFile->setText(QDir::toNativeSeparators(f));
    readHeader();
}

void Tfrm_CikktorzsFrissit::download()
{
    const QString address = m_address->text().trimmed();
    const QString target = m_downloadFile->text().trimmed();
    // Lower-cased so that a scheme typed in capitals passes too. An address typed without a scheme
    // yields an empty one and is refused.
    const QString scheme = QUrl(address).scheme().toLower();
    // Only web addresses: a file: or ftp: address typed here would read or
    // overwrite whatever the address names.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        ShowError(QStringLiteral("Csak http:// vagy https:// kezdetű cím adható meg."));
        return;
    }
    if (target.isEmpty()) {
        ShowError(QStringLiteral("Adja meg, hová mentsem a letöltött file-t."));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = DownloadToFile(address, target);
    // Restored before the result is tested, so the wait cursor is gone on both paths and does not
    // cover a message box.
    QApplication::restoreOverrideCursor();
    if (!ok) {
        ShowError(QStringLiteral("Hiba letöltés közben: Kiszolgáló nem elérhető, vagy\r\n"
                                 "speciális proxibeállítások szükségesek\r\n"));
        return;
    }
    // Must come before readHeader, which takes the path from this field. It replaces the earlier
    // local path, also in the settings once the window closes.
    m_localFile->setText(target);
    readHeader();
    ShowInfo(QStringLiteral("Letöltés kész."));
}

QString Tfrm_CikktorzsFrissit::resultText(const ItemImportResult& result)
{
    // With 3 refreshed, 2 added and nothing rounded, the text is the date, a blank line, the two
    // counts, a blank line and then the entries of newItems. The rounding section is added only
    // when it has entries.
    QStringList lines{QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")), QString(),
                      QStringLiteral("Frissített tételek száma: %1").arg(result.refreshed),
                      QStringLiteral("Új tételek száma: %1").arg(result.added), QString()};
    lines << result.newItems;
    if (!result.rounded.isEmpty()) {
        lines << QString() << QStringLiteral("Egészre kerekített értékek (a mező csak egész számot tart):");
        lines << result.rounded;
    }
    return lines.join(QLatin1Char('\n'));
}

void Tfrm_CikktorzsFrissit::startImport()
{
    // Columns that are no field of the item table, and the stock figures,
    // are never imported: their ticks go.
    for (int i = 0; i < m_columns->count(); ++i)
        if (!IsImportableItemColumn(m_columns->item(i)->data(Qt::UserRole).toString()))
            m_columns->item(i)->setCheckState(Qt::Unchecked);
    // The current folder belongs to the whole process and is not set back afterwards. A relative
    // path in the file field is resolved against the root folder from here on.
    QDir::setCurrent(AppPaths::rootFolder());
    ItemImportResult result;
    try {
        result = ImportItemFile(m_localFile->text(), tickedColumns(), [this](int done, int total) {
            // Redrawing on each call would slow a long file. If called for each of 450 rows, the
            // bar moves at 1, 200, 400 and 450.
            if (done == 1 || done % 200 == 0 || done == total) {
                // A maximum of 0 would turn the bar into Qt's busy indicator, hence at least 1.
                m_progress->setMaximum(qMax(total, 1));
                m_progress->setValue(done);
                // Lets the bar repaint while clicks and keys are held back, so the user can
                // neither start a second import nor close the window in the middle of this one.
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        });
    } catch (const ImportError& e) {
        // Both handlers reset the bar and return, so a failed import shows its message but no
        // result window. The window stays open with the remaining ticks for another try.
        m_progress->setValue(0);
        ShowError(e.message());
        return;
    } catch (const SqlError& e) {
        m_progress->setValue(0);
        ShowError(e.message());
        return;
    }
    m_progress->setValue(0);
    Tfrm_Eredmeny log(resultText(result), this);
    log.exec();
}

void Tfrm_CikktorzsFrissit::done(int result)
{
    // QDialog brings accept, reject and the title bar's close through done(), so the fields are
    // kept however the window is left, even if no import ran.
    TBeall& b = Beall();
    b.cfLocFile = m_localFile->text();
    b.cfHttp = m_address->text();
    b.cfLocal = m_downloadFile->text();
    b.cfSeparator = m_point->isChecked() ? 1 : 0;
    // The base call hides the window and ends exec(); without it the dialog would stay open.
    QDialog::done(result);
}

void ShowItemRefresh(QWidget* parent)
{
    // Modal and on the stack: exec() returns only after done() has put the fields back into the
    // settings.
    Tfrm_CikktorzsFrissit w(parent);
    w.exec();
}
