/*
 * Turns a report into preview pages between the event loop's other work. A zero-interval timer
 * runs slice(), which calls takePage() until kSliceMs has passed; takePage() draws the next page
 * from the pager, packs it into m_pages and is where the layout ends, in success or failure. A
 * document laid out beforehand has no pager and is served from m_doc instead. Painting and PDF
 * output leave m_pages aside and run a pager of their own from the first page.
 */
#include "reports/ReportPreviewLayout.h"

#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"
#include "store/SqlHelpers.h"

#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTimer>

#include <cstring>

namespace {

// A page packed for the screen: per item its kind and flags, rectangle and
// pen in single precision (a screen dot is a hundredth of that), the fill
// colour and the text, zlib-compressed.
struct PackedItemHead {
    quint8 kind;
    quint8 font;
    quint8 lineStyle;
    quint8 filled;
    quint16 alignment;
    quint16 textLength; // UTF-16 units
    QRgb fill;
    float penWidth;
    float rect[4];
};

// Works in two passes: the first adds up the exact size, the second writes each head followed by
// its text. Both must cut the text at the same 0xFFFF units, or the copy would run past the
// buffer. An item with the text "AB" takes 32 bytes of head and 4 of text.
QByteArray pack(const ReportPage& page)
{
    QByteArray bytes;
    qsizetype size = 0;
    for (const ReportPageItem& item : page.items)
        size += qsizetype(sizeof(PackedItemHead)) + qMin<qsizetype>(item.text.size(), 0xFFFF) * 2;
    bytes.resize(size);
    char* out = bytes.data();
    for (const ReportPageItem& item : page.items) {
        PackedItemHead head;
        std::memset(&head, 0, sizeof head);
        head.kind = quint8(item.kind);
        head.font = item.font;
        head.lineStyle = item.lineStyle;
        head.filled = item.filled ? 1 : 0;
        head.alignment = quint16(item.alignment.toInt());
        head.textLength = quint16(qMin<qsizetype>(item.text.size(), 0xFFFF));
        head.fill = item.fillColor.rgba();
        head.penWidth = float(item.penWidth);
        head.rect[0] = float(item.rect.x());
        head.rect[1] = float(item.rect.y());
        head.rect[2] = float(item.rect.width());
        head.rect[3] = float(item.rect.height());
        std::memcpy(out, &head, sizeof head);
        out += sizeof head;
        std::memcpy(out, item.text.constData(), size_t(head.textLength) * 2);
        out += head.textLength * 2;
    }
    // The compressed bytes come in a buffer sized for the raw ones: only
    // what they take is kept, thousands of pages over.
    QByteArray packed = qCompress(bytes, 1);
    packed.squeeze();
    return packed;
}

// Reads the items back in the order pack() wrote them. Heads are copied out with memcpy because a
// text of odd length leaves the next head off a four-byte boundary. Input cut short gives the
// items read up to there.
ReportPage unpack(const QByteArray& packed)
{
    ReportPage page;
    const QByteArray bytes = qUncompress(packed);
    const char* in = bytes.constData();
    const char* end = in + bytes.size();
    while (end - in >= qsizetype(sizeof(PackedItemHead))) {
        PackedItemHead head;
        std::memcpy(&head, in, sizeof head);
        in += sizeof head;
        if (end - in < qsizetype(head.textLength) * 2)
            break;
        ReportPageItem item;
        item.kind = ReportPageItem::Kind(head.kind);
        item.font = head.font;
        item.lineStyle = head.lineStyle;
        item.filled = head.filled != 0;
        item.alignment = Qt::Alignment(head.alignment);
        if (item.filled)
            item.fillColor = QColor::fromRgba(head.fill);
        item.penWidth = head.penWidth;
        item.rect = QRectF(head.rect[0], head.rect[1], head.rect[2], head.rect[3]);
        // Copies the characters, so the item stays valid once bytes is gone.
        item.text = QString(reinterpret_cast<const QChar*>(in), head.textLength);
        in += qsizetype(head.textLength) * 2;
        page.items.append(std::move(item));
    }
    return page;
}

}

ReportPreviewLayout::ReportPreviewLayout(const ReportDefinition& report, QObject* parent, const QDateTime& printed)
    : QObject(parent)
    , m_report(&report)
    , m_printed(printed)
    , m_pager(std::make_unique<ReportPager>(report, printed))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportPreviewLayout::slice);
}

ReportPreviewLayout::ReportPreviewLayout(const ReportDocument& doc, QObject* parent)
    : QObject(parent)
    , m_doc(doc)
    , m_timer(new QTimer(this))
{
    // Makes start(), stop() and takePage() return at once, as there is no pager to advance.
    m_done = true;
}

ReportPreviewLayout::~ReportPreviewLayout() = default;

const ReportDocument& ReportPreviewLayout::frame() const
{
    return m_pager ? m_pager->frame() : m_doc;
}

bool ReportPreviewLayout::isRunning() const
{
    return m_timer->isActive();
}

int ReportPreviewLayout::progress() const
{
    if (m_done || !m_pager)
        return 1000;
    const int rows = m_pager->rowCount();
    // Multiplied in 64 bits, since more than 2,147,483 rows times 1000 would overflow an int; 250
    // of 2000 rows give 125.
    return rows > 0 ? int(qint64(m_pager->rowsDone()) * 1000 / rows) : 0;
}

bool ReportPreviewLayout::takePage()
{
    if (m_done)
        return false;
    ReportPage page;
    bool more = false;
    try {
        more = m_pager->nextPage(page);
    } catch (const SqlError& e) {
        // Laid out in the event loop's slices, nobody above would catch it.
        m_failure = e.message();
        // The state is settled before the signal goes out, so a slot that calls back in finds the
        // layout done.
        m_done = true;
        m_timer->stop();
        Q_EMIT failed(m_failure);
        return false;
    }
    if (!more) {
        m_done = true;
        m_timer->stop();
        Q_EMIT finished();
        return false;
    }
    m_pages.append(pack(page));
    return true;
}

void ReportPreviewLayout::start()
{
    if (m_done)
        return;
    m_stopped = false;
    // Only while there are no pages is one laid out on the spot; after stop() the pager goes on
    // from where it stood. This page may itself end the layout, hence the second look at m_done.
    if (m_pages.isEmpty() && takePage())
        Q_EMIT pagesAdded(pageCount());
    if (!m_done)
        m_timer->start();
}

void ReportPreviewLayout::stop()
{
    if (m_done)
        return;
    m_timer->stop();
    m_stopped = true;
}

// The clock is read before each page, so a slow page overruns the slice. pagesAdded() goes out
// once per slice, after any finished() or failed() sent by takePage().
void ReportPreviewLayout::slice()
{
    QElapsedTimer clock;
    clock.start();
    const int before = pageCount();
    while (clock.elapsed() < kSliceMs && takePage()) {
    }
    if (pageCount() > before)
        Q_EMIT pagesAdded(pageCount());
}

bool ReportPreviewLayout::finish(const std::function<bool(int)>& progressed)
{
    // With the timer running, a callback that processes events could let slice() take pages in
    // between.
    m_timer->stop();
    const int before = pageCount();
    QElapsedTimer clock;
    clock.start();
    while (takePage()) {
        if (progressed && clock.elapsed() >= kSliceMs) {
            clock.restart();
            if (!progressed(pageCount())) {
                m_stopped = true;
                break;
            }
        }
    }
    if (pageCount() > before)
        Q_EMIT pagesAdded(pageCount());
    return m_done;
}

ReportPage ReportPreviewLayout::page(int index) const
{
    if (!m_pager)
        return m_doc.pages.value(index);
    if (index < 0 || index >= m_pages.size())
        return {};
    return unpack(m_pages.at(index));
}

qint64 ReportPreviewLayout::packedBytes() const
{
    qint64 bytes = 0;
    for (const QByteArray& page : m_pages)
        bytes += page.size();
    return bytes;
}

bool ReportPreviewLayout::paint(QPagedPaintDevice& device, int fromPage, int toPage, const Progress& progress)
{
    if (!m_report)
        return ReportRenderer::paintDocument(m_doc, device, fromPage, toPage);
    // The preview's pager only moves forward and its packed pages have lost precision, so painting
    // starts a new one with the same m_printed.
    ReportPager pager(*m_report, m_printed);
    QElapsedTimer clock;
    clock.start();
    return ReportRenderer::paintReport(pager, device, fromPage, toPage, [&](int) {
        if (!progress || clock.elapsed() < kSliceMs)
            return true;
        clock.restart();
        const int rows = pager.rowCount();
        return progress(rows > 0 ? int(qint64(pager.rowsDone()) * 1000 / rows) : 1000);
    });
}

bool ReportPreviewLayout::writePdf(const QString& fileName, QString* error, const Progress& progress)
{
    // When progress stops the work, paint() gives false and SavePdfFile drops what was written, so
    // a file already under that name stays as it was.
    return ReportRenderer::SavePdfFile(fileName, error, [&](QIODevice* device) {
        QPdfWriter writer(device);
        writer.setTitle(frame().title);
        writer.setCreator(QStringLiteral("Kelvora"));
        return paint(writer, 0, 0, progress);
    });
}
