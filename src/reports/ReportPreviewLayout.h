#pragma once

#include "reports/ReportDocument.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QVector>

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QTimer;
class ReportDefinition;
class ReportPager;

// The pages of a report as the preview shows them: laid out in short slices
// of the event loop, so that the first page is there at once and the rest
// follow while the user reads. The pages are kept packed (a report of
// thousands of pages stays small); a page is unpacked when it is shown.
// Stopping (the preview's "Mégsem") keeps the pages laid out so far; what
// needs every page (printing, the PDF) lays the rest out first.
class ReportPreviewLayout : public QObject
{
    Q_OBJECT
public:
    // The report and its dataset stay open while this exists.
    explicit ReportPreviewLayout(const ReportDefinition& report, QObject* parent = nullptr,
                                 const QDateTime& printed = QDateTime::currentDateTime());
    // A report laid out already.
    explicit ReportPreviewLayout(const ReportDocument& doc, QObject* parent = nullptr);
    ~ReportPreviewLayout() override;

    // Lays out the first page now and the rest in slices of the event loop.
    void start();
    // Stops the slices; the pages laid out stay.
    void stop();
    // Lays out every page left now; progress is told the pages so far and
    // stops the work when it answers false. True when every page is there.
    bool finish(const std::function<bool(int)>& progress = {});

    bool isDone() const { return m_done; }
    bool isRunning() const;
    bool wasStopped() const { return m_stopped; }
    int pageCount() const { return int(m_pages.size()); }
    // Rows laid out, per thousand of the dataset's rows.
    int progress() const;
    // Name, title, paper and the fonts of the pages so far.
    const ReportDocument& frame() const;
    ReportPage page(int index) const;
    // Pages from..to (from 1, 0 = all) on a printer or PDF writer; every
    // page is laid out first.
    bool paint(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0);
    bool writePdf(const QString& fileName, QString* error = nullptr);

    // The longest a slice runs before the event loop gets its turn.
    static constexpr int kSliceMs = 40;

Q_SIGNALS:
    void pagesAdded(int pageCount);
    void finished();

private:
    void slice();
    bool takePage();

    std::unique_ptr<ReportPager> m_pager;
    ReportDocument m_frame; // a finished document's frame
    QVector<QByteArray> m_pages;
    QTimer* m_timer;
    bool m_done = false;
    bool m_stopped = false;
};
