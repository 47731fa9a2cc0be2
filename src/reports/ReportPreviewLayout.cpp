#include "reports/ReportPreviewLayout.h"

#include "platform/FileErrorText.h"
#include "reports/ReportLayout.h"
#include "reports/ReportRenderer.h"

#include <QElapsedTimer>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTimer>

#include <cstring>

namespace {

// A page packed into bytes: per item its kind and flags, pen, rectangle,
// fill colour and text, zlib-compressed. Doubles are kept whole, so a page
// printed from the preview is the page laid out.
struct PackedItemHead {
    quint8 kind;
    quint8 font;
    quint8 lineStyle;
    quint8 filled;
    qint32 alignment;
    QRgb fill;
    qint32 textLength; // UTF-16 units
    double penWidth;
    double advance;
    double rect[4];
};

QByteArray pack(const ReportPage& page)
{
    QByteArray bytes;
    qsizetype size = 0;
    for (const ReportPageItem& item : page.items)
        size += qsizetype(sizeof(PackedItemHead)) + item.text.size() * 2;
    bytes.resize(size);
    char* out = bytes.data();
    for (const ReportPageItem& item : page.items) {
        PackedItemHead head;
        std::memset(&head, 0, sizeof head);
        head.kind = quint8(item.kind);
        head.font = item.font;
        head.lineStyle = item.lineStyle;
        head.filled = item.filled ? 1 : 0;
        head.alignment = qint32(item.alignment.toInt());
        head.fill = item.fillColor.rgba();
        head.textLength = qint32(item.text.size());
        head.penWidth = item.penWidth;
        head.advance = item.advance;
        head.rect[0] = item.rect.x();
        head.rect[1] = item.rect.y();
        head.rect[2] = item.rect.width();
        head.rect[3] = item.rect.height();
        std::memcpy(out, &head, sizeof head);
        out += sizeof head;
        std::memcpy(out, item.text.constData(), size_t(item.text.size()) * 2);
        out += item.text.size() * 2;
    }
    return qCompress(bytes, 1);
}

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
        if (head.textLength < 0 || end - in < qsizetype(head.textLength) * 2)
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
        item.advance = head.advance;
        item.rect = QRectF(head.rect[0], head.rect[1], head.rect[2], head.rect[3]);
        item.text = QString(reinterpret_cast<const QChar*>(in), head.textLength);
        in += qsizetype(head.textLength) * 2;
        page.items.append(std::move(item));
    }
    return page;
}

}

ReportPreviewLayout::ReportPreviewLayout(const ReportDefinition& report, QObject* parent, const QDateTime& printed)
    : QObject(parent)
    , m_pager(std::make_unique<ReportPager>(report, printed))
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportPreviewLayout::slice);
}

ReportPreviewLayout::ReportPreviewLayout(const ReportDocument& doc, QObject* parent)
    : QObject(parent)
    , m_frame(doc)
    , m_timer(new QTimer(this))
{
    m_frame.pages.clear();
    for (const ReportPage& page : doc.pages)
        m_pages.append(pack(page));
    m_done = true;
}

ReportPreviewLayout::~ReportPreviewLayout() = default;

const ReportDocument& ReportPreviewLayout::frame() const
{
    return m_pager ? m_pager->frame() : m_frame;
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
    return rows > 0 ? int(qint64(m_pager->rowsDone()) * 1000 / rows) : 0;
}

bool ReportPreviewLayout::takePage()
{
    if (m_done)
        return false;
    ReportPage page;
    if (!m_pager->nextPage(page)) {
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
    if (index < 0 || index >= m_pages.size())
        return {};
    return unpack(m_pages.at(index));
}

bool ReportPreviewLayout::paint(QPagedPaintDevice& device, int fromPage, int toPage)
{
    if (!finish())
        return false;
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? qMin(toPage, pageCount()) - 1 : pageCount() - 1;
    ReportRenderer::PageWriter writer(device, frame());
    for (int p = first; p <= last; ++p)
        if (!writer.add(page(p)))
            return false;
    return writer.finish();
}

bool ReportPreviewLayout::writePdf(const QString& fileName, QString* error)
{
    if (!finish())
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    bool written = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(frame().title);
        writer.setCreator(QStringLiteral("Kelvora"));
        written = paint(writer);
    }
    if (!written) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("PDF írási hiba");
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    return true;
}
