#include "reports/ReportRenderer.h"
#include "platform/FileErrorText.h"

#include "reports/ReportLayout.h"
#include "reports/ReportDefinition.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QVarLengthArray>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace ReportRenderer {
namespace {

// Below about 600 dpi a part of a dot shows as a thinner bar.
constexpr double kCoarseDotsPerMm = 24;

// Fonts and their metrics made once per painter and reused on every page.
class PagePainter
{
public:
    PagePainter(QPainter& painter, const ReportDocument& doc, double sx, double sy)
        : m_painter(painter)
        , m_doc(doc)
        , m_sx(sx)
        , m_sy(sy)
        // The PDF engine (a printer on Linux too) at the layout's own
        // resolution measures text as the layout did.
        , m_measured(qAbs(sx * 25.4 - ReportMeasureDpi) < 1e-6 && painter.paintEngine()
                     && painter.paintEngine()->type() == QPaintEngine::Pdf)
    {
    }

    void paint(int page)
    {
        if (page >= 0 && page < m_doc.pages.size())
            paint(m_doc.pages.at(page));
    }

    // A page of a document laid out while it is painted: its fonts are
    // those of the document so far, a list that only grows.
    void paint(const ReportPage& page)
    {
        for (qsizetype i = m_fonts.size(); i < m_doc.fonts.size(); ++i) {
            const QFont font(ToQFont(m_doc.fonts.at(i)), m_painter.device());
            m_fonts << font;
            m_metrics << QFontMetricsF(font, m_painter.device());
            m_raw << (m_measured && !font.underline() ? QRawFont::fromFont(font) : QRawFont());
        }
        int currentFont = -1;
        QColor currentColour;
        bool textPen = false;
        for (const ReportPageItem& item : page.items) {
            if (item.kind == ReportPageItem::Text) {
                if (item.font >= m_fonts.size())
                    continue;
                if (item.font != currentFont) {
                    flushGlyphs();
                    currentFont = item.font;
                    m_painter.setFont(m_fonts.at(currentFont));
                }
                const QColor colour = m_doc.fonts.at(currentFont).color;
                if (!textPen || colour != currentColour) {
                    flushGlyphs();
                    m_painter.setPen(colour);
                    currentColour = colour;
                    textPen = true;
                }
                const QFontMetricsF& fm = m_metrics.at(currentFont);
                double x = item.rect.left() * m_sx;
                if (item.alignment & (Qt::AlignRight | Qt::AlignHCenter)) {
                    const double advance = m_measured && item.advance >= 0 ? item.advance : fm.horizontalAdvance(item.text);
                    const double free = item.rect.width() * m_sx - advance;
                    x += (item.alignment & Qt::AlignRight) ? free : free / 2;
                }
                const QPointF at(x, item.rect.top() * m_sy + fm.ascent());
                if (!addGlyphs(at, item, m_raw.at(currentFont))) {
                    flushGlyphs();
                    m_painter.drawText(at, item.text);
                }
                continue;
            }
            flushGlyphs();
            textPen = false;
            if (item.kind == ReportPageItem::Barcode) {
                paintBars(item);
                continue;
            }
            QPen pen(Qt::black);
            pen.setWidthF(std::max(item.penWidth * m_sx, 1.0));
            switch (ReportLineStyle(item.lineStyle)) {
            case ReportLineStyle::Dotted: pen.setStyle(Qt::DotLine); break;
            case ReportLineStyle::Dashed: pen.setStyle(Qt::DashLine); break;
            case ReportLineStyle::Solid: break;
            }
            pen.setCapStyle(Qt::FlatCap);
            m_painter.setPen(pen);
            m_painter.setBrush(item.filled ? QBrush(item.fillColor) : QBrush(Qt::NoBrush));
            const QRectF r(item.rect.left() * m_sx, item.rect.top() * m_sy, item.rect.width() * m_sx,
                           item.rect.height() * m_sy);
            if (item.kind == ReportPageItem::Line)
                m_painter.drawLine(r.topLeft(), r.bottomRight());
            else if (item.kind == ReportPageItem::Ellipse)
                m_painter.drawEllipse(r);
            else
                m_painter.drawRect(r);
        }
        flushGlyphs();
        m_painter.setBrush(Qt::NoBrush);
    }

private:
    // A line of plain text taken by its glyphs, as the font maps its
    // characters, without shaping it again: the layout has shaped and
    // measured it already, and the shaping is a good part of a PDF's
    // writing. Only where nothing is lost: every character has its own
    // glyph in the font itself (no fallback font), none needs shaping, and
    // the glyphs' advances give exactly the width the layout measured (no
    // kerning or ligature moved them). The PDF keeps the text's Unicode:
    // its font's character map is written from the glyphs either way.
    // The lines of one font and colour that follow each other are drawn as
    // one run (flushGlyphs), which spares the PDF the state written before
    // every text; what is painted in between ends the run, so nothing
    // changes what it covers.
    bool addGlyphs(const QPointF& at, const ReportPageItem& item, const QRawFont& raw)
    {
        const QString& text = item.text;
        const int n = int(text.size());
        if (!raw.isValid() || item.advance < 0 || n == 0)
            return false;
        for (const QChar c : text)
            if (!isPlainLatin(c.unicode()))
                return false;
        const qsizetype first = m_glyphs.size();
        m_glyphs.resize(first + n);
        m_positions.resize(first + n);
        quint32* glyphs = m_glyphs.data() + first;
        QPointF* positions = m_positions.data() + first;
        int count = n;
        bool ok = raw.glyphIndexesForChars(text.constData(), n, glyphs, &count) && count == n
            && raw.advancesForGlyphIndexes(glyphs, positions, count);
        double pen = at.x();
        for (int i = 0; ok && i < count; ++i) {
            ok = glyphs[i] != 0;
            const double advance = positions[i].x();
            positions[i] = QPointF(pen, at.y());
            pen += advance;
        }
        if (!ok || qAbs(pen - at.x() - item.advance) > 1e-3) {
            m_glyphs.resize(first);
            m_positions.resize(first);
            return false;
        }
        m_runFont = raw;
        return true;
    }

    void flushGlyphs()
    {
        if (m_glyphs.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_runFont);
        run.setRawData(m_glyphs.constData(), m_positions.constData(), int(m_glyphs.size()));
        m_painter.drawGlyphRun(QPointF(0, 0), run);
        m_glyphs.clear();
        m_positions.clear();
    }

    // Latin letters, digits and the punctuation of a Hungarian desk: one
    // glyph each in a Latin font, nothing for a shaper to join or move.
    static bool isPlainLatin(char16_t u)
    {
        if (u >= 0x20 && u < 0x7F)
            return true;
        if (u >= 0xA0 && u < 0x250)
            return u != 0xAD; // a soft hyphen shows only at a break
        return (u >= 0x2013 && u <= 0x2014) || (u >= 0x2018 && u <= 0x201E) || u == 0x2022 || u == 0x2026
            || u == 0x20AC;
    }

    // Every module gets the same whole number of device dots where the
    // device is coarse enough to matter, so no bar comes out a dot thinner
    // than its neighbours; the bars fill as much of the width as that allows.
    void paintBars(const ReportPageItem& item)
    {
        const QString& bits = item.text;
        const double width = item.rect.width() * m_sx;
        double module = width / bits.size();
        // A PDF is printed again at the printer's own resolution: there the
        // modules keep their exact width.
        if (module >= 1 && m_sx < kCoarseDotsPerMm)
            module = std::floor(module);
        const double left = std::round(item.rect.left() * m_sx);
        const double top = item.rect.top() * m_sy;
        const double height = item.rect.height() * m_sy;
        const bool antialias = m_painter.testRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        for (int i = 0; i < bits.size();) {
            if (bits.at(i) != QLatin1Char('1')) {
                ++i;
                continue;
            }
            int j = i;
            while (j < bits.size() && bits.at(j) == QLatin1Char('1'))
                ++j;
            m_painter.fillRect(QRectF(left + i * module, top, (j - i) * module, height), Qt::black);
            i = j;
        }
        m_painter.setRenderHint(QPainter::Antialiasing, antialias);
    }

    QPainter& m_painter;
    const ReportDocument& m_doc;
    double m_sx;
    double m_sy;
    bool m_measured;
    QVector<QFont> m_fonts;
    QVector<QFontMetricsF> m_metrics;
    QVector<QRawFont> m_raw; // invalid where text is always shaped
    // The run being gathered, in device dots from the paper's corner.
    QRawFont m_runFont;
    QVarLengthArray<quint32, 256> m_glyphs;
    QVarLengthArray<QPointF, 256> m_positions;
};

}

QPageLayout pageLayout(const ReportDocument& doc)
{
    // QPageSize is given the upright size and the orientation turns it, so a landscape paper of
    // 297 x 210 is transposed to 210 x 297 first and still matches A4.
    const QSizeF portrait = doc.orientation == QPageLayout::Portrait ? doc.paperSize : doc.paperSize.transposed();
    const QPageSize size = qFuzzyCompare(portrait.width(), 210.0) && qFuzzyCompare(portrait.height(), 297.0)
        ? QPageSize(QPageSize::A4)
        : QPageSize(portrait, QPageSize::Millimeter);
    return QPageLayout(size, doc.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void paintPage(QPainter& painter, const ReportDocument& doc, int page, double dotsPerMmX, double dotsPerMmY)
{
    PagePainter(painter, doc, dotsPerMmX, dotsPerMmY).paint(page);
}

struct PageWriter::Impl {
    Impl(QPagedPaintDevice& d, const ReportDocument& f)
        : device(d)
        , frame(f)
    {
    }
    QPagedPaintDevice& device;
    const ReportDocument& frame;
    QPainter painter;
    std::unique_ptr<PagePainter> pages;
    int written = 0;
    bool failed = false;
};

PageWriter::PageWriter(QPagedPaintDevice& device, const ReportDocument& frame)
    : d(std::make_unique<Impl>(device, frame))
{
    device.setPageLayout(pageLayout(frame));
    if (!d->painter.begin(&device)) {
        d->failed = true;
        return;
    }
    d->pages = std::make_unique<PagePainter>(d->painter, frame, device.logicalDpiX() / 25.4, device.logicalDpiY() / 25.4);
}

PageWriter::~PageWriter()
{
    if (d->painter.isActive())
        d->painter.end();
}

bool PageWriter::add(const ReportPage& page)
{
    if (d->failed)
        return false;
    if (d->written > 0 && !d->device.newPage()) {
        d->failed = true;
        return false;
    }
    d->pages->paint(page);
    ++d->written;
    return true;
}

int PageWriter::pagesWritten() const
{
    return d->written;
}

bool PageWriter::finish()
{
    if (d->failed)
        return false;
    return d->painter.end();
}

bool paintDocument(const ReportDocument& doc, QPagedPaintDevice& device, int fromPage, int toPage)
{
    const int first = fromPage > 0 ? fromPage - 1 : 0;
    const int last = toPage > 0 ? qMin(toPage, doc.pageCount()) - 1 : doc.pageCount() - 1;
    PageWriter writer(device, doc);
    for (int p = first; p <= last; ++p)
        if (!writer.add(doc.pages.at(p)))
            return false;
    return writer.finish();
}

bool paintReport(ReportPager& pager, QPagedPaintDevice& device, int fromPage, int toPage,
                 const std::function<bool(int)>& onPage)
{
    PageWriter writer(device, pager.frame());
    ReportPage page;
    while ((toPage <= 0 || pager.pagesGiven() < toPage) && pager.nextPage(page)) {
        if (pager.pagesGiven() < fromPage)
            continue;
        if (!writer.add(page))
            return false;
        if (onPage && !onPage(pager.pagesGiven()))
            return false;
    }
    return writer.finish();
}

bool writeReportPdf(ReportPager& pager, QIODevice* device)
{
    QPdfWriter writer(device);
    writer.setTitle(pager.frame().title);
    writer.setCreator(QStringLiteral("Kelvora"));
    return paintReport(pager, writer);
}

bool SavePdfFile(const QString& fileName, QString* error, const std::function<bool(QIODevice*)>& write)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = FileErrorText(file);
        return false;
    }
    if (!write(&file)) {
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


bool writeReportPdf(const ReportDefinition& report, const QString& fileName, QString* error, const QDateTime& printed)
{
    ReportPager pager(report, printed);
    return SavePdfFile(fileName, error, [&](QIODevice* device) { return writeReportPdf(pager, device); });
}

bool writePdf(const ReportDocument& doc, QIODevice* device)
{
    QPdfWriter writer(device);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Kelvora"));
    return paintDocument(doc, writer);
}

bool writePdf(const ReportDocument& doc, const QString& fileName, QString* error)
{
    return SavePdfFile(fileName, error, [&](QIODevice* device) { return writePdf(doc, device); });
}

QImage pageImage(const ReportDocument& doc, int page, double dpi)
{
    return pageImage(doc, doc.pages.value(page), dpi);
}

QImage pageImage(const ReportDocument& frame, const ReportPage& page, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    QImage image(qMax(1, int(std::lround(frame.paperSize.width() * dotsPerMm))),
                 qMax(1, int(std::lround(frame.paperSize.height() * dotsPerMm))), QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PagePainter(painter, frame, dotsPerMm, dotsPerMm).paint(page);
    return image;
}

}
