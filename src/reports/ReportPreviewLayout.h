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
// follow while the user reads. The pages are kept packed for the screen (a
// report of thousands of pages stays small); a page is unpacked when it is
// shown. Stopping (the preview's "Mégsem") keeps the pages laid out so far.
// Printing and the PDF lay the report out afresh as they write, a page at
// a time, with the same moment of printing: the pages a direct print gives,
// every one of them, whether or not the preview got to its end.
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
    int pageCount() const { return m_pager ? int(m_pages.size()) : m_doc.pageCount(); }
    // Rows laid out, per thousand of the dataset's rows.
    int progress() const;
    // Name, title, paper and the fonts of the pages so far.
    const ReportDocument& frame() const;
    ReportPage page(int index) const;
    // Pages from..to (from 1, 0 = all) on a printer or PDF writer;
    // progress is told the work done in thousandths and stops it (false).
    // A failed read throws SqlError.
    using Progress = std::function<bool(int)>;
    bool paint(QPagedPaintDevice& device, int fromPage = 0, int toPage = 0, const Progress& progress = {});
    bool writePdf(const QString& fileName, QString* error = nullptr, const Progress& progress = {});
    // The bytes the packed pages take.
    qint64 packedBytes() const;

    // The longest a slice runs before the event loop gets its turn.
    static constexpr int kSliceMs = 40;

    // The reason the layout broke off (a failed read), empty while it has not.
    QString failure() const { return m_failure; }

Q_SIGNALS:
    void pagesAdded(int pageCount);
    void finished();
    // A read the layout needed failed: the pages so far stay, no more come.
    void failed(const QString& message);

private:
    void slice();
    bool takePage();

    const ReportDefinition* m_report = nullptr;
    QDateTime m_printed;
    std::unique_ptr<ReportPager> m_pager;
    ReportDocument m_doc; // a report laid out already, kept as it is
    QVector<QByteArray> m_pages;
    QTimer* m_timer;
    bool m_done = false;
    bool m_stopped = false;
    QString m_failure;
};
