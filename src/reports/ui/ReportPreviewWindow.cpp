/*
 * Shows a report page by page as an image in a scroll area, and prints it or saves it as PDF. Both
 * public constructors wrap their source in a ReportPreviewLayout and share one private
 * constructor, which builds the tool bar, connects the layout's signals and then starts it. Paging
 * and zooming change m_page or m_zoom and go through render(), which draws the current page and
 * refreshes the page label. Printing and saving take over the layout's progress bar through
 * showWriting() and call updateProgress() afterwards to hand it back.
 */
#include "reports/ui/ReportPreviewWindow.h"

#include "reports/ReportPreviewLayout.h"
#include "reports/ReportRenderer.h"
#include "base/AppPaths.h"
#include "base/Prompter.h"
#include "base/ui/WindowState.h"
#include "store/SqlHelpers.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Pixels per inch at zoom 1.0. An A4 page, 210 mm wide, comes out at 210 / 25.4 * 96, about 794
// pixels.
constexpr double kScreenDpi = 96.0;
}

ReportPreviewWindow::ReportPreviewWindow(const ReportDocument& doc, QWidget* parent)
    : ReportPreviewWindow(new ReportPreviewLayout(doc), parent)
{
}

ReportPreviewWindow::ReportPreviewWindow(const ReportDefinition& report, QWidget* parent)
    : ReportPreviewWindow(new ReportPreviewLayout(report), parent)
{
}

ReportPreviewWindow::ReportPreviewWindow(ReportPreviewLayout* pages, QWidget* parent)
    : QDialog(parent)
    , m_layout(pages)
    , m_scroll(new QScrollArea(this))
    , m_image(new QLabel(this))
    , m_pageLabel(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_stop(new QPushButton(QStringLiteral("Mégsem"), this))
{
    // The public constructors create the layout without a parent; from here on the window owns it
    // and deletes it with its other children.
    m_layout->setParent(this);
    const QString title = m_layout->frame().title;
    setObjectName(QStringLiteral("frm_Preview"));
    setWindowTitle(QStringLiteral("Nyomtatási kép") + (title.isEmpty() ? QString() : QStringLiteral(": ") + title));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    // Adds one tool button. The slot is connected with the window as context, so it may capture
    // this; an empty key leaves the action without a shortcut.
    auto add = [&](const char* name, const QString& text, QStyle::StandardPixmap icon, auto slot,
                   const QKeySequence& key = QKeySequence()) {
        QAction* a = bar->addAction(style()->standardIcon(icon), text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add("aElso", QStringLiteral("Első oldal"), QStyle::SP_MediaSkipBackward, [this] { showPage(0); }, QKeySequence(Qt::Key_Home));
    // The page buttons pass on whatever number results, even -1 on the first page, because
    // showPage() bounds it.
    add("aElozo", QStringLiteral("Előző oldal"), QStyle::SP_MediaSeekBackward, [this] { showPage(m_page - 1); });
    bar->addWidget(m_pageLabel);
    m_pageLabel->setObjectName(QStringLiteral("lblOldal"));
    add("aKovetkezo", QStringLiteral("Következő oldal"), QStyle::SP_MediaSeekForward, [this] { showPage(m_page + 1); });
    add("aUtolso", QStringLiteral("Utolsó oldal"), QStyle::SP_MediaSkipForward, [this] { showPage(pageCount() - 1); },
        QKeySequence(Qt::Key_End));
    bar->addSeparator();
    // Zooming out divides by the factor that zooming in multiplies with, so the steps cancel out
    // until setZoom() hits a limit: 2.5 goes up to 3.0 instead of 3.125, and from there down to
    // 2.4.
    add("aKicsinyit", QStringLiteral("Kicsinyítés"), QStyle::SP_ArrowDown, [this] { setZoom(m_zoom / 1.25); },
        QKeySequence::ZoomOut);
    add("aNagyit", QStringLiteral("Nagyítás"), QStyle::SP_ArrowUp, [this] { setZoom(m_zoom * 1.25); }, QKeySequence::ZoomIn);
    add("aTeljesSzel", QStringLiteral("Teljes szélesség"), QStyle::SP_TitleBarMaxButton, [this] { fitWidth(); });
    add("aValodiMeret", QStringLiteral("100%"), QStyle::SP_TitleBarNormalButton, [this] { setZoom(1.0); });
    bar->addSeparator();
    add("aNyomtat", QStringLiteral("Nyomtatás"), QStyle::SP_DialogApplyButton, [this] { printDocument(); },
        QKeySequence::Print);
    add("aPdf", QStringLiteral("Mentés PDF-be"), QStyle::SP_DialogSaveButton, [this] { savePdf(); }, QKeySequence::Save);
    bar->addSeparator();
    add("aBezar", QStringLiteral("Bezárás"), QStyle::SP_DialogCloseButton, [this] { reject(); });
    bar->addSeparator();
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // The bar counts in thousandths, the unit in which showWriting() receives its progress.
    m_progress->setRange(0, 1000);
    m_progress->setMaximumWidth(200);
    m_progress->setTextVisible(false);
    m_stop->setObjectName(QStringLiteral("btnMegsem"));
    // In a dialog, Enter would otherwise press this button and stop the layout.
    m_stop->setAutoDefault(false);
    m_stop->setToolTip(QStringLiteral("Az oldalak készítésének leállítása"));
    // A widget in a tool bar is shown and hidden through the action addWidget() returns, not
    // through the widget itself, so both actions are kept.
    m_progressAction = bar->addWidget(m_progress);
    m_stopAction = bar->addWidget(m_stop);
    connect(m_stop, &QPushButton::clicked, this, &ReportPreviewWindow::stopLayout);
    // Only the first batch of pages draws anything. Later batches just raise the page count and
    // the bar, so the page being read is not drawn again.
    connect(m_layout, &ReportPreviewLayout::pagesAdded, this, [this] {
        if (m_image->pixmap().isNull())
            render();
        updateProgress();
    });
    connect(m_layout, &ReportPreviewLayout::finished, this, &ReportPreviewWindow::updateProgress);
    connect(m_layout, &ReportPreviewLayout::failed, this, [this](const QString& message) {
        // The bar is brought up to date first, since the message may keep the user waiting.
        updateProgress();
        ShowError(message);
    });

    m_scroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_image->setObjectName(QStringLiteral("QRPreview1"));
    m_scroll->setWidget(m_image);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    resize(900, 1000);
    KeepWindowBounds(this);
    // Started only after the signals are connected and the progress actions exist, as the first
    // pages may arrive during this call. If they did, the image is already drawn and the next
    // check skips a second drawing.
    m_layout->start();
    if (m_image->pixmap().isNull())
        render();
    updateProgress();
}

ReportPreviewWindow::~ReportPreviewWindow()
{
    // As a child object the layout is deleted only after this body has run, so it is stopped while
    // the window's own members still exist.
    m_layout->stop();
}

int ReportPreviewWindow::pageCount() const
{
    return m_layout->pageCount();
}

void ReportPreviewWindow::stopLayout()
{
    m_layout->stop();
    updateProgress();
}

// Brings the bar, the stop button and the page label in line with the layout's state. It is called
// after each event that may change that state, including the end of printing or saving.
void ReportPreviewWindow::updateProgress()
{
    const bool running = m_layout->isRunning();
    m_progress->setValue(m_layout->progress());
    m_progressAction->setVisible(running);
    m_stopAction->setVisible(running);
    showPageLabel();
}

void ReportPreviewWindow::showPageLabel()
{
    // While pages are still being made the count so far is shown as such.
    const QString count = QString::number(qMax(1, pageCount())) + (m_layout->isDone() ? QString() : QStringLiteral("+"));
    // m_page counts from 0, the label from 1. On the third page with 12 laid out so far it reads
    // "3 / 12+", and "3 / 12" once the layout is done. Before the first page exists the count
    // shows as 1.
    m_pageLabel->setText(QStringLiteral(" %1 / %2 ").arg(m_page + 1).arg(count));
}

// Prepares the bar for printing or saving and returns the callback that moves it. The callback
// uses this window, so it must not outlive it.
ReportPreviewLayout::Progress ReportPreviewWindow::showWriting()
{
    m_progressAction->setVisible(true);
    // User input is held back while writing, so a click on the stop button would not get through.
    m_stopAction->setVisible(false);
    return [this](int perMille) {
        m_progress->setValue(perMille);
        // Lets the bar repaint during the long call. User input stays excluded, or the user could
        // close the window or start a second print while the first is still running.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    };
}

void ReportPreviewWindow::showPage(int page)
{
    // Bounds the index to the pages laid out so far: with 5 pages, 7 becomes 4 and -1 becomes 0.
    // The inner qMax keeps the upper bound at 0 while there are no pages.
    const int clamped = qBound(0, page, qMax(0, pageCount() - 1));
    // Asking for the page already shown leaves the scroll position alone, but a page never drawn
    // yet is still drawn.
    if (clamped == m_page && !m_image->pixmap().isNull())
        return;
    m_page = clamped;
    render();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportPreviewWindow::setZoom(double zoom)
{
    m_zoom = qBound(0.25, zoom, 3.0); // a page image beyond this costs too much memory
    render();
}

void ReportPreviewWindow::fitWidth()
{
    // The paper width is in millimetres. For A4 in a viewport 900 pixels wide, 880 / 794 gives a
    // zoom of about 1.11; setZoom() still applies its limits.
    const double pagePx = m_layout->frame().paperSize.width() / 25.4 * kScreenDpi;
    const int room = m_scroll->viewport()->width() - 20;
    if (pagePx > 0 && room > 0)
        setZoom(room / pagePx);
}

void ReportPreviewWindow::render()
{
    // On a high-density screen the page is drawn with more pixels but shown at the same size. With
    // ratio 2 and zoom 1.0 it is drawn at 192 dpi, and an A4 page still takes about 794 logical
    // pixels across.
    const double ratio = devicePixelRatioF();
    QImage image = ReportRenderer::pageImage(m_layout->frame(), m_layout->page(m_page), kScreenDpi * m_zoom * ratio);
    image.setDevicePixelRatio(ratio);
    m_image->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget by itself, so the label has to take the new
    // image's size for the scroll bars to fit.
    m_image->resize(m_image->pixmap().deviceIndependentSize().toSize());
    showPageLabel();
}

void ReportPreviewWindow::printDocument()
{
    const ReportDocument& doc = m_layout->frame();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(doc.title.isEmpty() ? doc.name : doc.title);
    printer.setPageLayout(ReportRenderer::pageLayout(doc));
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // Printing lays the report out anew: pages past those laid out so far
    // can be asked for.
    dialog.setMinMax(1, m_layout->isDone() ? qMax(1, pageCount()) : 99999);
    // Printing to a file starts in the PDF folder, as saving a PDF does,
    // not in the home folder. Qt's own dialog fills its "filename" field as
    // it is shown, so the folder is put in once it is up.
    const QString pdfFile = QDir(AppPaths::pdfFolder()).filePath(printer.docName() + QStringLiteral(".pdf"));
    QTimer::singleShot(0, &dialog, [&dialog, pdfFile] {
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            file->setText(QDir::toNativeSeparators(pdfFile));
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Both stay 0 unless the user picks a page range or the current page. Printer pages count from
    // 1, so the page with index 4 is sent as 5.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    bool printed = false;
    try {
        printed = m_layout->paint(printer, from, to, showWriting());
    } catch (const SqlError& e) {
        updateProgress();
        // Pages may already have been sent when the database fails, so the print job is dropped
        // rather than finished half done.
        printer.abort();
        ShowError(e.message());
        return;
    }
    updateProgress();
    if (!printed)
        ShowError(QStringLiteral("A nyomtatás nem sikerült."));
}

void ReportPreviewWindow::savePdf()
{
    const ReportDocument& doc = m_layout->frame();
    const QString suggested = QDir(AppPaths::pdfFolder())
                                  .filePath((doc.title.isEmpty() ? doc.name : doc.title) + QStringLiteral(".pdf"));
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Mentés PDF-be"), suggested,
                                                      QStringLiteral("PDF állományok (*.pdf)"));
    if (file.isEmpty())
        return;
    QString error;
    bool written = false;
    try {
        written = m_layout->writePdf(file, &error, showWriting());
    } catch (const SqlError& e) {
        // A database error joins the write errors here, so both end in the one message below,
        // which names the file.
        error = e.message();
    }
    updateProgress();
    if (!written)
        ShowError(QStringLiteral("A PDF állomány nem írható: ") + file + QStringLiteral("\r\n") + error);
}

// Page keys that reach the window turn whole pages; other keys go to QDialog, which closes the
// window on Escape.
void ReportPreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
