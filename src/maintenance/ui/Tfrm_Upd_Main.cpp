/*
 * Builds the maintenance dialog and runs its actions on the GUI thread. A slot that starts an
 * action calls setBusy(true), hands the archive folder and the progress view to
 * MaintenanceActions, then calls finish on the view and setBusy(false); rebuild, upgrade and BLOB
 * repair share runAction for this. The action reports through UpdProgressView, which writes to the
 * dialog's label and bar and pumps the event loop, so the dialog's slots could be entered again in
 * mid-action. The disabled buttons and m_busy stand against that. Only the Paradox takeover lets
 * user input through while it works.
 */
#include "maintenance/ui/Tfrm_Upd_Main.h"

#include "base/AppPaths.h"
#include "base/IniFile.h"
#include "base/TextHelpers.h"
#include "base/ui/Artwork.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceFolder.h"
#include "maintenance/MaintenanceProgress.h"
#include "store/DatabaseList.h"
#include "store/ui/Tfrm_AdatbazisNyitBDE.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

// Paints the domain's progress at once: the actions run on this thread, so
// the window is repainted between their steps.
class UpdProgressView : public MaintenanceProgress
{
public:
    UpdProgressView(QLabel* status, QProgressBar* bar) : m_status(status), m_bar(bar) {}

    // An action that can stop takes the user's clicks between its steps
    // (only "Mégsem" is enabled then).
    void setCancellable(bool on)
    {
        // Both flags are set together, so a stop asked for during an earlier action cannot end the
        // next one at its first step. Call it before the action starts: a later call would drop a
        // stop already asked for.
        m_cancellable = on;
        m_cancelled = false;
    }
    // Only raises a flag. Nothing is interrupted here; the action has to poll cancelRequested and
    // end at a point of its own choosing.
    void cancel() { m_cancelled = true; }
    bool cancelRequested() override { return m_cancelled; }

protected:
    void showProgress(int maximum, int position) override
    {
        // The maximum goes first because QProgressBar ignores a value outside its range: with the
        // bar still at 0 to 100, position 150 of 200 would be lost if it were set before the new
        // maximum.
        m_bar->setMaximum(maximum);
        m_bar->setValue(position);
        const QString left = remainingText();
        m_bar->setFormat(left.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%p%  ") + left);
        QApplication::processEvents(events());
    }
    void showStatus(const QString& text) override
    {
        m_status->setText(text);
        // setText only schedules a paint for the event loop; repaint draws the new text before the
        // action goes on to its next, possibly long, step.
        m_status->repaint();
        QApplication::processEvents(events());
    }

private:
    // Chooses what processEvents may deliver between two steps. With ExcludeUserInputEvents,
    // clicks and keys are not thrown away but wait in the queue until events are processed without
    // that flag; painting and timers go on either way.
    QEventLoop::ProcessEventsFlags events() const
    {
        return m_cancellable ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents;
    }

    bool m_cancellable = false;
    bool m_cancelled = false;
    QLabel* m_status;
    QProgressBar* m_bar;
};

// Each entry is one line of the memo, which does not wrap, so a sentence too long for the window
// is broken here by hand into two entries, as step 3 is.
QStringList Tfrm_Upd_Main::instructionLines()
{
    return {
        QStringLiteral("Lépések, ha új verziót kíván telepíteni:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se fusson a raktár program."),
        QStringLiteral("2. Nyomja meg a verzióváltás gombot a frissítéshez."),
        QStringLiteral("3. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, "),
        QStringLiteral("optimalizálásához."),
        QString(),
        QStringLiteral("Lépések, ha adatbázisa sérült, vagy csak lassabban fut a program:"),
        QString(),
        QStringLiteral("1. Ellenőrizze, hogy egyetlen számítógépen se működjön a raktár program."),
        QStringLiteral("2. Nyomja meg a karbantartás gombot az adatbázis hibajavításához, "),
        QStringLiteral("optimalizálásához."),
    };
}

Tfrm_Upd_Main::Tfrm_Upd_Main(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Upd_Main"));
    setWindowTitle(caption());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(Artwork::logo(QSize(220, 56)));

    auto* pathLabel = new QLabel(QStringLiteral("Adatbázis elérési útvonala"), this);
    pathLabel->setObjectName(QStringLiteral("Label1"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("edPath"));
    pathLabel->setBuddy(m_path);
    auto* chooser = new QPushButton(QStringLiteral("Adatbázis"), this);
    chooser->setObjectName(QStringLiteral("btnAdatbazis"));
    connect(chooser, &QPushButton::clicked, this, &Tfrm_Upd_Main::chooseDatabase);

    auto* rebuild = new QPushButton(QStringLiteral("Karbantartás"), this);
    rebuild->setObjectName(QStringLiteral("btnKarbantartas"));
    connect(rebuild, &QPushButton::clicked, this, &Tfrm_Upd_Main::runRebuild);
    auto* upgrade = new QPushButton(QStringLiteral("Verzióváltás"), this);
    upgrade->setObjectName(QStringLiteral("btnVerziovaltas"));
    connect(upgrade, &QPushButton::clicked, this, &Tfrm_Upd_Main::runUpgrade);
    auto* blob = new QPushButton(QStringLiteral("BLOB sérülés"), this);
    blob->setObjectName(QStringLiteral("btnBlob"));
    connect(blob, &QPushButton::clicked, this, &Tfrm_Upd_Main::runBlobRepair);
    auto* moveButton = new QPushButton(QStringLiteral("Átköltöztetés kiszolgálóra"), this);
    moveButton->setObjectName(QStringLiteral("btnKiszolgalora"));
    connect(moveButton, &QPushButton::clicked, this, &Tfrm_Upd_Main::runMoveToServer);
    auto* paradox = new QPushButton(MaintenanceActions::takeOverCaption(), this);
    paradox->setObjectName(QStringLiteral("btnParadox"));
    connect(paradox, &QPushButton::clicked, this, &Tfrm_Upd_Main::runParadoxTakeover);
    auto* restoreButton = new QPushButton(QStringLiteral("Visszatöltés kiszolgálóra"), this);
    restoreButton->setObjectName(QStringLiteral("btnVisszatoltes"));
    connect(restoreButton, &QPushButton::clicked, this, &Tfrm_Upd_Main::runRestoreToServer);
    auto* closeButton = new QPushButton(QStringLiteral("Bezárás"), this);
    closeButton->setObjectName(QStringLiteral("btnBezaras"));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // setBusy disables exactly the buttons in this list. A new action button has to be added here
    // as well as to the layout below, or it could be pressed while another action runs.
    m_buttons = {chooser, rebuild, upgrade, blob, moveButton, restoreButton, paradox, closeButton};
    // Enter in the path field must not start an action by itself.
    for (QPushButton* b : m_buttons)
        b->setAutoDefault(false);

    auto* warning = new QLabel(
        QStringLiteral("A karbantartó programot Windows Vista, vagy Windows7 alatt rendszergazdaként kell futtatni!"), this);
    warning->setObjectName(QStringLiteral("lblFigyelem"));
    warning->setWordWrap(true);
    QFont bold = warning->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    warning->setFont(bold);

    auto* memo = new QPlainTextEdit(this);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo->setPlainText(instructionLines().join(QLatin1Char('\n')));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    // The view keeps the two widget pointers it is given, so it is created after both. It is no
    // QObject and has no parent to delete it; the destructor does that.
    m_view = new UpdProgressView(m_status, m_progress);
    m_cancel = new QPushButton(QStringLiteral("Mégsem"), this);
    m_cancel->setObjectName(QStringLiteral("btnMegsem"));
    // This button is not in m_buttons, so the loop above does not reach it and setBusy leaves it
    // alone. It stays disabled except while runParadoxTakeover has it switched on.
    m_cancel->setAutoDefault(false);
    m_cancel->setEnabled(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_view->cancel(); });

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(chooser);
    auto* buttonRow = new QHBoxLayout;
    for (QPushButton* b : {rebuild, upgrade, blob, moveButton, restoreButton, paradox, closeButton})
        buttonRow->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(pathLabel);
    layout->addLayout(pathRow);
    layout->addLayout(buttonRow);
    layout->addWidget(warning);
    layout->addWidget(memo, 1);
    layout->addWidget(m_status);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(m_cancel);
    layout->addLayout(progressRow);

    // Reads AppPaths already during construction, which is why main calls AppPaths::locate before
    // it creates the dialog.
    m_path->setText(MaintenanceFolder::startPath(AppPaths::ini(), AppPaths::rootFolder()));

    // The size is fixed before the window is centred, since rect() must already have its final
    // size. On a free area of 1920 by 1040 at the origin the centres are (959, 519) and (379,
    // 239), so the window goes to (580, 280). Without a screen it is left where the system puts
    // it.
    setFixedSize(760, 480);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

Tfrm_Upd_Main::~Tfrm_Upd_Main()
{
    // This body runs before QWidget deletes the child widgets, so the label and the bar the view
    // points to outlive it.
    delete m_view;
}

void Tfrm_Upd_Main::chooseDatabase()
{
    // names and entries are built in the same order, so the index that comes back from the chooser
    // fits both: field 1 of an entry is the name shown, field 2 the folder put into the path
    // field. A negative index means no choice and leaves the path as it was.
    const QStringList entries = DatabaseList::rawEntries(AppPaths::ini());
    QStringList names;
    for (const QString& e : entries)
        names << NthField(QStringLiteral(";"), e, 1);
    const int chosen =
        Tfrm_AdatbazisNyitBDE::choose(names, entries, QStringLiteral("Karbantartandó adatbázis választása"), this);
    if (chosen >= 0)
        m_path->setText(NthField(QStringLiteral(";"), entries.at(chosen), 2));
}

void Tfrm_Upd_Main::runRebuild()
{
    runAction(int(MaintenanceActions::Action::Rebuild));
}

void Tfrm_Upd_Main::runUpgrade()
{
    runAction(int(MaintenanceActions::Action::Upgrade));
}

void Tfrm_Upd_Main::runBlobRepair()
{
    runAction(int(MaintenanceActions::Action::BlobRepair));
}

// The action travels as an int, so the header needs no MaintenanceActions type. Pass only values
// converted from MaintenanceActions::Action, because the cast back does not check them.
void Tfrm_Upd_Main::runAction(int action)
{
    setBusy(true);
    const QString archiveFolder = MaintenanceFolder::archiveFolder(AppPaths::ini(), AppPaths::rootFolder());
    MaintenanceActions::run(MaintenanceActions::Action(action), m_path->text(), archiveFolder, *m_view);
    m_view->finish();
    setBusy(false);
}

void Tfrm_Upd_Main::runMoveToServer()
{
    setBusy(true);
    // The archive folder is worked out afresh at every start rather than kept in a member. The
    // path field's text is passed on as typed, without a check here.
    const QString archiveFolder = MaintenanceFolder::archiveFolder(AppPaths::ini(), AppPaths::rootFolder());
    MaintenanceActions::moveToServer(m_path->text(), archiveFolder, *m_view);
    m_view->finish();
    setBusy(false);
}

void Tfrm_Upd_Main::runParadoxTakeover()
{
    const QString source = QFileDialog::getExistingDirectory(this, QStringLiteral("A Paradox adatbázis mappája"),
                                                             m_path->text());
    // Leaving the folder dialog without a choice returns before setBusy(true), so there is no busy
    // state to undo.
    if (source.isEmpty())
        return;
    setBusy(true);
    // Input is let through and the old stop request cleared before the cancel button is enabled;
    // after the action the two are switched back in reverse, before the other buttons return.
    m_view->setCancellable(true);
    m_cancel->setEnabled(true);
    const QString archiveFolder = MaintenanceFolder::archiveFolder(AppPaths::ini(), AppPaths::rootFolder());
    // The suggested target is named after the last part of the source path: a source folder ending
    // in Raktar gives Data_Raktar under the program's root folder.
    const QString suggested = QDir(AppPaths::rootFolder()).filePath(QStringLiteral("Data_%1").arg(QFileInfo(source).fileName()));
    MaintenanceActions::takeOverParadox(source, suggested, archiveFolder, *m_view);
    m_cancel->setEnabled(false);
    m_view->setCancellable(false);
    m_view->finish();
    setBusy(false);
}

void Tfrm_Upd_Main::runRestoreToServer()
{
    setBusy(true);
    const QString archiveFolder = MaintenanceFolder::archiveFolder(AppPaths::ini(), AppPaths::rootFolder());
    // Unlike the other actions, this one does not use the path field; it gets the archive folder
    // alone.
    MaintenanceActions::restoreServerArchive(archiveFolder, *m_view);
    m_view->finish();
    setBusy(false);
}

void Tfrm_Upd_Main::reject()
{
    // Returning without QDialog::reject keeps the window, and with it the view the running action
    // writes to, alive until the action has ended.
    if (m_busy) {
        m_view->cancel();
        return;
    }
    QDialog::reject();
}

void Tfrm_Upd_Main::setBusy(bool busy)
{
    m_busy = busy;
    // A click queued while an action runs must not start a second one.
    for (QPushButton* b : m_buttons)
        b->setEnabled(!busy);
    // Qt keeps override cursors on a stack, so each setBusy(true) needs exactly one
    // setBusy(false); a missing one would leave the wait cursor on.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
