/*
 * Turns a report definition and the rows of its dataset into pages of positioned items, measured
 * in millimetres. Each band passes through two stages: prepare() fetches, wraps and measures its
 * texts, then putItems() writes them at a place on the current page. Layouter runs in steps (first
 * page, one row at a time, the end) and shares a vertical position, a column and a context of row,
 * page and scope between its methods; finished pages collect in a queue. ReportPager drives those
 * steps until a page is ready, so a long report can be taken page by page, and LayoutReport()
 * drains the pager into one document. Items refer to fonts by index in the frame document, whose
 * font list grows during the layout, so it is complete once the last page is out.
 */
#include "reports/ReportLayout.h"

#include "reports/Code128.h"

#include "reports/ReportDefinition.h"
#include "base/HuFormat.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

#include <algorithm>
#include <deque>
#include <cmath>
#include <memory>

namespace {

// Text is measured at the PDF writer's resolution, where hinting no longer
// shifts widths, so a layout made once fits every device it is painted on.
constexpr double kMeasureDpi = ReportMeasureDpi;
// Font metrics come back in dots, while bands and elements are in millimetres; multiply by this on
// the way out, divide on the way in.
constexpr double kMmPerDot = 25.4 / kMeasureDpi;
// Slack in millimetres for comparing positions that are sums of doubles, so that a band which fits
// exactly is not pushed on by rounding.
constexpr double kEpsilon = 0.01;

// The image is never painted on; it exists to give the font metrics a resolution. It is built at
// the first call and shared afterwards.
const QPaintDevice* measureDevice()
{
    static QImage image = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // QImage takes dots per metre: 1200 dpi, for example, would be 1200 / 0.0254, rounded to
        // 47244.
        const int dpm = int(std::lround(kMeasureDpi / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &image;
}

}

QFont ToQFont(const ReportFont& font)
{
    QFont f(font.family);
    // Qt accepts only point sizes above zero, so a missing or negative size becomes 9 points.
    f.setPointSizeF(font.size > 0 ? font.size : 9);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

ReportFontMeasures MeasureReportFont(const ReportFont& font)
{
    const QFontMetricsF fm(ToQFont(font), measureDevice());
    return {fm.ascent() * kMmPerDot, fm.lineSpacing() * kMmPerDot};
}

double ReportTextWidth(const QString& text, const ReportFont& font)
{
    const QFontMetricsF fm(ToQFont(font), measureDevice());
    return fm.horizontalAdvance(text) * kMmPerDot;
}

// Breaks the text into lines no wider than width (mm). Line breaks in the text are kept, blank
// lines in the middle too, but blank lines at the end are dropped: "a", blank, "b", blank gives
// three lines. An empty text gives an empty list.
QStringList WrapReportText(const QString& text, const ReportFont& font, double width)
{
    QStringList lines;
    const QFont f = ToQFont(font);
    const double widthDots = width / kMmPerDot;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines << QString();
            continue;
        }
        // Laid out on the same device as the font metrics, so the breaks agree with the widths and
        // line spacing used elsewhere.
        QTextLayout layout(paragraph, f, const_cast<QPaintDevice*>(measureDevice()));
        QTextOption option;
        // Lines break between words; a single word wider than the line is broken inside, so it
        // cannot run out of its rectangle.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Setting the width is what decides how much text the line takes, so it has to come
            // before its start and length are read.
            line.setLineWidth(widthDots);
            // The blank at which a line was broken stays in its range; trimming keeps it from
            // shifting right-aligned or centred text.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

namespace {

// What is worked out once per element and reused for each row: its font's index and measures, and
// where its value comes from. A calculated index of 0 or more takes precedence over field; with
// lookup set, field counts in the lookup rather than in the dataset.
struct ElementInfo {
    int font = 0;
    double ascent = 0;
    double lineSpacing = 0;
    std::shared_ptr<QFontMetricsF> metrics; // at the measuring resolution
    int calculated = -1;
    int field = -1; // in the dataset or the lookup
    const QueryModel* lookup = nullptr;
};

// One element of a band made ready for printing in a given context. Its position is still relative
// to the band, so it can be measured first and placed later, on another page if need be.
struct Prepared {
    const ReportElement* element = nullptr;
    const ElementInfo* info = nullptr;
    QStringList lines;
    // Of each line as measured (negative: not measured whole): aligned text
    // is placed by it, and the PDF writer draws a line's glyphs by it
    // without shaping the text again.
    QVector<double> advances;
    double dy = 0;     // moved down under a wrapped element above it
    double growth = 0; // how much taller than its rectangle its lines are
};

// The longest beginning of a line that fits the width: a text that does not
// wrap never runs into the next column. advance receives the width of what
// fits when it was measured whole (else it stays negative).
QString fitToWidth(const QString& line, const QFontMetricsF& fm, double widthMm, double* advance = nullptr)
{
    // Half a dot of tolerance, so rounding in the measured width does not cost a text its last
    // letter.
    const double width = widthMm / kMmPerDot + 0.5;
    const double whole = fm.horizontalAdvance(line);
    if (whole <= width) {
        if (advance)
            *advance = whole;
        return line;
    }
    // Binary search for the longest beginning that fits. Rounding mid up makes low = mid always a
    // step forward, so the loop ends. With 10 characters of which 6 fit, it tries 5 (fits), 8 (too
    // wide), 6 (fits), 7 (too wide) and stops at 6.
    qsizetype low = 0, high = line.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (fm.horizontalAdvance(line.left(mid)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return line.left(low);
}

// True when the text is one line that fits the width as it stands (with a
// dot to spare), so that breaking it into lines would give it back whole;
// advance receives its width. Texts with breaks, tabs or soft hyphens are
// left to the line breaking.
bool fitsOnOneLine(const QString& text, const QFontMetricsF& fm, double widthMm, double* advance)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Control characters, the soft hyphen (U+00AD) and the Unicode line and paragraph
        // separators can change how a text breaks.
        if (u < 0x20 || u == 0xAD || u == 0x2028 || u == 0x2029 || (u >= 0x7F && u < 0xA0))
            return false;
    }
    const double width = fm.horizontalAdvance(text);
    if (width > widthMm / kMmPerDot - 1)
        return false;
    *advance = width;
    return true;
}

// Keeps the state of the page being laid out. Bands flow down from m_y to m_limit; m_context holds
// the page and the whole report's scope, and methods copy it before setting a row or a group's
// scope, so such changes do not leak into other bands. The report and its dataset are held by
// reference and must outlive the layouter.
class Layouter
{
public:
    Layouter(const ReportDefinition& report, const QDateTime& printed)
        : m_report(report)
        , m_data(report.dataset())
    {
        m_context.report = &report;
        m_context.printed = printed;
        m_paper = report.paperSize();
        m_footerHeight = report.pageFooter.isEmpty() ? 0 : report.pageFooter.height;
        // The lowest point a flowing band may reach. On paper 297 mm high with a bottom margin of
        // 10 and a footer of 8 this is 279.
        m_limit = m_paper.height() - report.margins.bottom() - m_footerHeight;
        m_doc.name = report.name();
        m_doc.title = report.title();
        m_doc.orientation = report.orientation;
        m_doc.paperSize = m_paper;
        // Counted once, so the dataset must have its rows before the layouter is made.
        m_rows = m_data.rowCount();
    }

    // One step of the layout: the first page, one row, or the end (group
    // footers, summary, the last page's footer). Finished pages wait in
    // ready(); false once the end is laid out.
    bool step();
    bool done() const { return m_done; }
    std::deque<ReportPage>& ready() { return m_ready; }
    const ReportDocument& frame() const { return m_doc; }
    int rowsDone() const { return m_nextRow; }
    int rowCount() const { return m_rows; }

private:
    const ElementInfo& info(const ReportElement& e);
    QString elementText(const ReportElement& e, const ElementInfo& in, const ReportContext& c) const;
    QString systemText(ReportSystemData what, const ReportContext& c) const;
    double prepare(const ReportBand& band, const ReportContext& c, QVector<Prepared>& out);
    void putItems(const QVector<Prepared>& prepared, double x0, double y0, ReportPage& page);
    void layRow(int row);
    void finish();
    // Puts the page footer on the page being laid out and hands it over.
    void finishPage(bool last);
    // Places a band that flows in columns; moves on to the next column or
    // page first when it does not fit.
    void flow(const ReportBand& band, const ReportContext& c);
    void place(const QVector<Prepared>& prepared, double height, bool fullWidth);
    void newPage(int row);
    void advance(int row);
    void startColumn();
    // True while nothing stands below the column header. The callers test it before moving on: a
    // band taller than a whole column is then placed where it is, rather than starting new pages
    // without end.
    bool freshColumn() const { return m_y <= m_flowTop + kEpsilon; }
    double columnLeft() const
    {
        // With a left margin of 10, columns of 60 and a spacing of 5, column 2 (the third) starts
        // at 10 + 2 * 65 = 140 mm.
        return m_report.margins.left() + m_column * (m_report.columnWidth() + m_report.columnSpacing);
    }
    bool groupChanged(int group, int row) const;
    int groupEnd(int group, int first) const;
    void groupFooters(int fromLevel, int lastRow);
    void subDetails(int row);

    const ReportDefinition& m_report;
    const QueryModel& m_data;
    ReportContext m_context;
    ReportDocument m_doc;
    QSizeF m_paper;
    double m_footerHeight = 0;
    double m_limit = 0;
    double m_y = 0;
    double m_columnTop = 0; // where the columns of the page begin
    double m_flowTop = 0;   // where rows begin in the current column
    double m_pageBottom = 0; // lowest point reached by the flowing bands
    int m_column = 0;
    // The page being laid out, its number (from 1) and the last row on it;
    // the pages before it wait in m_ready until they are taken.
    ReportPage m_current;
    int m_pageNumber = 0;
    int m_lastRowOfPage = -1;
    std::deque<ReportPage> m_ready;
    int m_rows = 0;
    int m_nextRow = -1; // -1: not started
    bool m_done = false;
    // The first row of the open group at each level; the group footers take the start of their
    // scope from it.
    QVector<int> m_groupStart;
    QVector<int> m_groupField;
    QHash<const ReportElement*, ElementInfo> m_info;
    // Working space for bands that are placed at once or merely measured. The next prepare() into
    // it, also from startColumn() and newPage(), wipes it.
    QVector<Prepared> m_scratch;
    QueryModel m_child;
};

// Returns the cached details of an element, working them out at its first use. Elements are known
// by address, so the report's bands must not be changed while the layout runs.
const ElementInfo& Layouter::info(const ReportElement& e)
{
    auto it = m_info.find(&e);
    if (it != m_info.end())
        return *it;
    ElementInfo in;
    int index = -1;
    for (int i = 0; i < m_doc.fonts.size(); ++i)
        if (m_doc.fonts.at(i) == e.font) {
            index = i;
            break;
        }
    // Equal fonts share an entry. A page item stores the index in eight bits, so the list stops at
    // 255 fonts; a new font after that gets index 0.
    if (index < 0 && m_doc.fonts.size() < 255) {
        m_doc.fonts.append(e.font);
        index = int(m_doc.fonts.size()) - 1;
    }
    in.font = qMax(0, index);
    const ReportFontMeasures m = MeasureReportFont(e.font);
    in.ascent = m.ascent;
    in.lineSpacing = m.lineSpacing;
    in.metrics = std::make_shared<QFontMetricsF>(ToQFont(e.font), measureDevice());
    if (e.kind == ReportElementKind::DataField || e.kind == ReportElementKind::Barcode) {
        if (!e.dataset.isEmpty()) {
            in.lookup = m_report.lookup(e.dataset);
            in.field = in.lookup ? in.lookup->fieldIndex(e.field) : -1;
        } else {
            // A calculated field hides a dataset field of the same name.
            in.calculated = m_report.calculatedIndex(e.field);
            if (in.calculated < 0)
                in.field = m_data.fieldIndex(e.field);
        }
    }
    return *m_info.insert(&e, in);
}

QString Layouter::systemText(ReportSystemData what, const ReportContext& c) const
{
    switch (what) {
    case ReportSystemData::PageNumber:
        return QString::number(c.page);
    case ReportSystemData::PrintDate:
        return HuFormat::date(c.printed.date());
    case ReportSystemData::PrintTime:
        return c.printed.time().toString(QStringLiteral("HH:mm:ss"));
    case ReportSystemData::PrintDateTime:
        return HuFormat::date(c.printed.date()) + QLatin1Char(' ') + c.printed.time().toString(QStringLiteral("HH:mm:ss"));
    case ReportSystemData::ReportTitle:
        return m_report.title();
    case ReportSystemData::DetailNumber:
        // Rows count from 0 and people from 1; without a row (-1) nothing is printed.
        return c.row >= 0 ? QString::number(c.row + 1) : QString();
    }
    return {};
}

// The text an element prints in the given context. Labels, system data and expressions are settled
// in the switch; data fields, and barcodes not read straight from the dataset, go on to the
// aggregates and values below.
QString Layouter::elementText(const ReportElement& e, const ElementInfo& in, const ReportContext& c) const
{
    switch (e.kind) {
    case ReportElementKind::Label:
        return e.text;
    case ReportElementKind::SystemData:
        return e.text + systemText(e.system, c);
    case ReportElementKind::Expression:
        return e.expression ? e.expression(c) : QString();
    case ReportElementKind::DataField:
        break;
    case ReportElementKind::Barcode:
        // The content as stored, not as a list shows it: digits keep no
        // grouping blanks.
        if (e.dataset.isEmpty() && in.calculated < 0 && in.field >= 0)
            return ValueToText(m_data.value(c.row, in.field));
        break;
    default:
        return {};
    }
    // The context does the adding; the caller has set its scope, to the rows of one group for
    // group headers and footers and to the whole report otherwise.
    if (e.aggregate == ReportAggregate::Sum)
        return HuFormat::value(QVariant(c.sum(e.field)), e.format);
    if (e.aggregate == ReportAggregate::Count)
        return HuFormat::value(QVariant(qlonglong(c.count())), e.format);
    QVariant v;
    if (in.lookup) {
        // A lookup is read from its first row, whatever row the report is at.
        v = in.lookup->value(0, in.field);
    } else if (!e.dataset.isEmpty()) {
        // The element names a dataset that the report does not have. It stays empty instead of
        // taking a field of the same name from the main dataset.
        return {};
    } else {
        int childField = -1;
        // In a sub-detail band the child's field comes first; a name the child lacks falls back to
        // the main row, so such a band can print both.
        if (c.child && (childField = c.child->fieldIndex(e.field)) >= 0)
            v = c.child->value(c.childRow, childField);
        else if (in.calculated >= 0)
            v = c.row >= 0 ? m_report.calculatedValue(in.calculated, c.row) : QVariant();
        else
            v = m_data.value(c.row, in.field);
    }
    return HuFormat::value(v, e.format);
}

// Fills out with the band's visible elements and returns the height (mm) the band needs in this
// context. A result of 0 means the band is not to be placed: it is empty or its printIf refused.
// Nothing is put on the page and m_y stays, so it also serves for measuring ahead.
double Layouter::prepare(const ReportBand& band, const ReportContext& c, QVector<Prepared>& out)
{
    out.clear();
    if (band.isEmpty() || (band.printIf && !band.printIf(c)))
        return 0;
    double height = band.height;
    for (const ReportElement& e : band.elements) {
        if (!e.visible)
            continue;
        const ElementInfo& in = info(e);
        Prepared p;
        p.element = &e;
        p.info = &in;
        if (e.kind != ReportElementKind::Line && e.kind != ReportElementKind::Shape) {
            const QString text = elementText(e, in, c);
            // An element without text is left out altogether, so it neither prints nor makes the
            // band taller.
            if (text.isEmpty())
                continue;
            double measured = -1;
            if (e.wordWrap && fitsOnOneLine(text, *in.metrics, e.rect.width(), &measured)) {
                // What the line breaking would give, without laying the
                // text out: one line, the text trimmed.
                const QString line = text.trimmed();
                if (!line.isEmpty())
                    p.lines << line;
                // The width was measured with the blanks that trimming took off, so it no longer
                // belongs to the line; fitToWidth() below measures it again.
                if (line.size() != text.size())
                    measured = -1;
            } else if (e.wordWrap)
                p.lines = WrapReportText(text, e.font, e.rect.width());
            else if (text.contains(QLatin1Char('\n')))
                p.lines = QString(text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
            else
                p.lines << text;
            // A barcode's content must not be cut to the width, since that would encode something
            // else. An element without a width is not cut either, and its advances stay empty.
            if (e.kind != ReportElementKind::Barcode && e.rect.width() > 0) {
                p.advances.fill(-1, p.lines.size());
                for (qsizetype i = 0; i < p.lines.size(); ++i) {
                    if (measured >= 0) {
                        p.advances[i] = measured;
                        continue; // measured whole and fits
                    }
                    p.lines[i] = fitToWidth(p.lines.at(i), *in.metrics, e.rect.width(), &p.advances[i]);
                }
            }
            if (p.lines.size() > 1 && !band.canGrow) {
                // In a band of fixed height, as many whole lines stay as the rectangle holds, but
                // at least one. A rectangle of 8 mm with a line spacing of 3.5 keeps 2.
                const int room = qMax(1, int((e.rect.height() + kEpsilon) / in.lineSpacing));
                if (p.lines.size() > room) {
                    p.lines = p.lines.mid(0, room);
                    if (!p.advances.isEmpty())
                        p.advances.resize(room);
                }
            }
            // Three lines of 4 mm in a rectangle of 5 mm grow by 7.
            if (band.canGrow && (p.lines.size() > 1 || e.wordWrap))
                p.growth = qMax(0.0, p.lines.size() * in.lineSpacing - e.rect.height());
        }
        out.append(std::move(p));
    }
    // An element under one whose lines grew below its rectangle moves down
    // with it (the item's note under a name of two lines), so that nothing
    // prints over anything.
    bool grew = false;
    for (const Prepared& p : out)
        grew = grew || p.growth > kEpsilon;
    if (grew) {
        QVector<int> order(out.size());
        for (int i = 0; i < out.size(); ++i)
            order[i] = i;
        // From top to bottom, so the shift of whatever stands above is final before the elements
        // under it are worked out. Indexes are sorted instead of the elements, which keeps the
        // drawing order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return out.at(a).element->rect.top() < out.at(b).element->rect.top();
        });
        for (int k = 0; k < order.size(); ++k) {
            Prepared& p = out[order.at(k)];
            const QRectF& r = p.element->rect;
            for (int j = 0; j < k; ++j) {
                const Prepared& above = out.at(order.at(j));
                const QRectF& a = above.element->rect;
                // Counts as above when it ends at or over this element's top and the two share
                // some width; neighbours in another column of the band do not push each other.
                if (a.bottom() <= r.top() + kEpsilon && a.left() < r.right() - kEpsilon
                    && r.left() < a.right() - kEpsilon)
                    p.dy = qMax(p.dy, above.dy + above.growth);
            }
        }
    }
    for (const Prepared& p : out) {
        const ReportElement& e = *p.element;
        if (!band.canGrow)
            break;
        if (p.lines.size() > 1) {
            // The gap designed under the rectangle is kept. In a band of 6 mm, with a rectangle
            // from 1 to 5 and three lines of 4 mm, the height becomes 1 + 12 + 1 = 14.
            const double pad = qMax(0.0, band.height - e.rect.bottom());
            height = qMax(height, e.rect.top() + p.dy + p.lines.size() * p.info->lineSpacing + pad);
        } else if (e.wordWrap && !p.lines.isEmpty()) {
            height = qMax(height, e.rect.top() + p.dy + p.info->lineSpacing);
        } else if (p.dy > kEpsilon) {
            // For a text that was moved down, only the part its line uses counts, so a generous
            // rectangle does not stretch the band; lines and shapes count in full.
            const double tall = p.lines.isEmpty() ? e.rect.height() : qMin(e.rect.height(), p.info->lineSpacing);
            height = qMax(height, e.rect.top() + p.dy + tall);
        }
    }
    return height;
}

// Turns prepared elements into page items with the band's corner at x0, y0 (mm). Several lines of
// text become one item each.
void Layouter::putItems(const QVector<Prepared>& prepared, double x0, double y0, ReportPage& page)
{
    QVector<ReportPageItem>& items = page.items;
    for (const Prepared& p : prepared) {
        const ReportElement& e = *p.element;
        const QRectF r = e.rect.translated(x0, y0 + p.dy);
        ReportPageItem item;
        item.font = quint8(p.info->font);
        switch (e.kind) {
        case ReportElementKind::Line:
            item.kind = ReportPageItem::Line;
            item.rect = r;
            item.penWidth = e.penWidth;
            item.lineStyle = quint8(e.lineStyle);
            items.append(item);
            continue;
        case ReportElementKind::Shape:
            item.kind = e.shape == ReportShape::Ellipse ? ReportPageItem::Ellipse : ReportPageItem::Rectangle;
            item.rect = r;
            item.penWidth = e.penWidth;
            item.lineStyle = quint8(e.lineStyle);
            item.filled = e.filled;
            item.fillColor = e.fillColor;
            items.append(item);
            continue;
        case ReportElementKind::Barcode:
            item.kind = ReportPageItem::Barcode;
            item.rect = r;
            item.text = Code128::modules(p.lines.value(0));
            if (e.quietZones && !item.text.isEmpty()) {
                // With quiet zones the rectangle holds the bars and the blank modules on both
                // sides. If kQuietModules were 10, a code of 100 modules in 60 mm would have
                // modules of 0.5 mm and bars from 5 to 55 mm.
                const double module = r.width() / (item.text.size() + 2 * Code128::kQuietModules);
                item.rect = QRectF(r.left() + Code128::kQuietModules * module, r.top(), item.text.size() * module,
                                   r.height());
            }
            if (!item.text.isEmpty())
                items.append(item);
            continue;
        default:
            break;
        }
        const double ls = p.info->lineSpacing;
        double top = r.top();
        // Centring and bottom alignment apply to a single line; several lines start at the top of
        // the rectangle.
        if (p.lines.size() == 1) {
            if (e.alignment & Qt::AlignVCenter)
                top += (r.height() - ls) / 2;
            else if (e.alignment & Qt::AlignBottom)
                top += r.height() - ls;
        }
        item.kind = ReportPageItem::Text;
        item.alignment = e.alignment & Qt::AlignHorizontal_Mask;
        for (int i = 0; i < p.lines.size(); ++i) {
            // A blank line makes no item but keeps its room, as the place of each line is counted
            // from i.
            if (p.lines.at(i).isEmpty())
                continue;
            item.rect = QRectF(r.left(), top + i * ls, r.width(), ls);
            item.text = p.lines.at(i);
            item.advance = p.advances.value(i, -1);
            items.append(item);
        }
    }
}

// Puts a prepared band at the current position and moves below it. Full-width bands start at the
// left margin, the others at the current column.
void Layouter::place(const QVector<Prepared>& prepared, double height, bool fullWidth)
{
    putItems(prepared, fullWidth ? m_report.margins.left() : columnLeft(), m_y, m_current);
    m_y += height;
    // Columns can end at different heights; the summary has to start below the longest of them.
    m_pageBottom = qMax(m_pageBottom, m_y);
}

void Layouter::startColumn()
{
    m_y = m_columnTop;
    const double h = prepare(m_report.columnHeader, m_context, m_scratch);
    if (h > 0)
        place(m_scratch, h, false);
    // Set after the column header, so a column holding just its header still counts as fresh.
    m_flowTop = m_y;
}

// Closes the current page, if there is one, and starts the next: page header, then the title on
// the first page, then the first column. Row is the row the page opens with, -1 when there are no
// rows.
void Layouter::newPage(int row)
{
    // Must come first: the old page's footer still needs the old page number and the old last row.
    if (m_pageNumber > 0)
        finishPage(false);
    m_current = ReportPage();
    m_lastRowOfPage = row;
    const int page = ++m_pageNumber;
    m_context.page = page;
    m_y = m_report.margins.top();
    m_pageBottom = m_y;
    ReportContext c = m_context;
    c.row = row;
    if (page > 1 || m_report.headerOnFirstPage) {
        const double h = prepare(m_report.pageHeader, c, m_scratch);
        if (h > 0)
            place(m_scratch, h, true);
    }
    if (page == 1) {
        const double h = prepare(m_report.titleBand, c, m_scratch);
        if (h > 0)
            place(m_scratch, h, true);
    }
    m_column = 0;
    m_columnTop = m_y;
    startColumn();
}

void Layouter::advance(int row)
{
    // The next column on the same page is used before a new page is begun. A column count of 0
    // works as one column.
    if (m_column + 1 < qMax(1, m_report.columns)) {
        ++m_column;
        startColumn();
    } else {
        newPage(row);
    }
}

void Layouter::flow(const ReportBand& band, const ReportContext& c)
{
    // A list of its own instead of m_scratch, because advance() may lay out headers there before
    // this band is placed.
    QVector<Prepared> prepared;
    const double h = prepare(band, c, prepared);
    if (h <= 0)
        return;
    if (m_y + h > m_limit + kEpsilon && !freshColumn())
        advance(c.row);
    place(prepared, h, false);
    m_lastRowOfPage = c.row;
}

// Tells whether the group's field differs between this row and the one before, so row must be at
// least 1. Values are compared as text, but a null and an empty text count as different.
bool Layouter::groupChanged(int group, int row) const
{
    const QString& field = m_report.groups.at(group).field;
    ReportContext a = m_context, b = m_context;
    a.row = row - 1;
    b.row = row;
    const QVariant va = a.value(field), vb = b.value(field);
    if (IsNullValue(va) != IsNullValue(vb))
        return true;
    return ValueToText(va) != ValueToText(vb);
}

// Looks ahead for the last row of the group that starts at first. A change in an outer group ends
// the inner one too: with towns A, A, B and the same street in all three rows, the street group
// starting at row 0 ends at row 1.
int Layouter::groupEnd(int group, int first) const
{
    const int rows = m_data.rowCount();
    int last = first;
    while (last + 1 < rows) {
        bool changed = false;
        for (int g = 0; g <= group && !changed; ++g)
            changed = groupChanged(g, last + 1);
        if (changed)
            break;
        ++last;
    }
    return last;
}

// Prints the footers from the innermost group out to fromLevel, with lastRow as their row. It has
// to run before layRow() sets the new group starts.
void Layouter::groupFooters(int fromLevel, int lastRow)
{
    for (int g = int(m_report.groups.size()) - 1; g >= fromLevel; --g) {
        ReportContext c = m_context;
        c.row = lastRow;
        c.scopeFirst = m_groupStart.at(g);
        c.scopeLast = lastRow;
        flow(m_report.groups.at(g).footer, c);
    }
}

// Prints the child rows of one main row. The one child model is used again for each sub-detail,
// and the query runs anew for each main row with parameters from that row.
void Layouter::subDetails(int row)
{
    for (const ReportDefinition::SubDetail& sd : m_report.subDetails) {
        m_child.setSql(sd.sql);
        for (const auto& param : sd.params)
            m_child.setParam(param.first, m_data.value(row, param.second));
        m_child.open();
        ReportContext c = m_context;
        c.row = row;
        c.child = &m_child;
        const int n = m_child.rowCount();
        // Without child rows the sub-detail's header and footer are left out as well.
        if (n > 0) {
            c.childRow = 0;
            flow(sd.header, c);
            for (int r = 0; r < n; ++r) {
                c.childRow = r;
                flow(sd.detail, c);
            }
            c.childRow = n - 1;
            flow(sd.footer, c);
        }
        m_child.close();
    }
}

bool Layouter::step()
{
    if (m_done)
        return false;
    if (m_nextRow < 0) {
        m_groupStart.fill(0, int(m_report.groups.size()));
        m_context.scopeFirst = 0;
        m_context.scopeLast = m_rows - 1;
        // A report without rows still gets its first page, with row -1.
        newPage(m_rows > 0 ? 0 : -1);
        m_nextRow = 0;
        return true;
    }
    if (m_nextRow < m_rows) {
        layRow(m_nextRow++);
        return true;
    }
    finish();
    m_done = true;
    // False although finish() has just queued the last page, so callers must look at ready() once
    // more afterwards.
    return false;
}

void Layouter::layRow(int row)
{
    const int groups = int(m_report.groups.size());
    // The outermost group that changed; equal to groups when none did. All groups inside it
    // restart with it: of three levels, a change at 1 closes 2 and 1, then opens 1 and 2.
    int level = groups;
    if (row == 0)
        level = 0;
    else
        for (int g = 0; g < groups; ++g)
            if (groupChanged(g, row)) {
                level = g;
                break;
            }
    if (row > 0 && level < groups)
        groupFooters(level, row - 1);

    // A group header is not left alone at the foot of a column: it
    // moves on together with the first row of its group.
    QVector<ReportContext> headerContexts;
    double needed = 0;
    for (int g = level; g < groups; ++g) {
        m_groupStart[g] = row;
        ReportContext c = m_context;
        c.row = row;
        c.scopeFirst = row;
        // The end of the group is looked up in advance so that a header can already print its
        // group's sum or count.
        c.scopeLast = groupEnd(g, row);
        headerContexts << c;
        needed += prepare(m_report.groups.at(g).header, c, m_scratch);
    }
    ReportContext rowContext = m_context;
    rowContext.row = row;
    bool pageBreak = false;
    // The first row needs no page break, since it starts on a new page anyway.
    for (int g = level; g < groups && row > 0; ++g)
        pageBreak = pageBreak || m_report.groups.at(g).newPage;
    if (pageBreak && !freshColumn())
        newPage(row);
    // The headers and the first row are measured together and moved on together; flow() prepares
    // them again when they are really placed.
    if (needed > 0) {
        needed += prepare(m_report.detail, rowContext, m_scratch);
        if (m_y + needed > m_limit + kEpsilon && !freshColumn())
            advance(row);
    }
    // The contexts were collected from level on, hence the shifted index.
    for (int g = level; g < groups; ++g)
        flow(m_report.groups.at(g).header, headerContexts.at(g - level));
    flow(m_report.detail, rowContext);
    if (!m_report.subDetails.empty())
        subDetails(row);
}

void Layouter::finish()
{
    const int rows = m_rows;
    if (rows > 0)
        groupFooters(0, rows - 1);

    // Summary: after the last row, or at the foot of the last page.
    {
        ReportContext c = m_context;
        c.row = rows - 1;
        QVector<Prepared> prepared;
        const double h = prepare(m_report.summary, c, prepared);
        if (h > 0) {
            // The summary runs across the full width, so with several columns it starts under the
            // lowest point reached by any of them.
            m_y = m_report.columns > 1 ? m_pageBottom : m_y;
            if (m_y + h > m_limit + kEpsilon && m_y > m_columnTop + kEpsilon) {
                newPage(rows - 1);
                // The context was copied before the page changed; the summary is prepared again so
                // that a page number in it is the new one.
                c.page = m_context.page;
                prepare(m_report.summary, c, prepared);
            }
            // Moved down to the foot of the page, but not up over what is already printed.
            if (m_report.summary.alignToBottom)
                m_y = qMax(m_limit - h, m_y);
            place(prepared, h, true);
        }
    }
    finishPage(true);
}

void Layouter::finishPage(bool last)
{
    // The footer can be left off the last page, except when that is the sole page. Its room stays
    // reserved in m_limit either way.
    if (m_footerHeight > 0 && !(last && m_pageNumber > 1 && !m_report.footerOnLastPage)) {
        const double top = m_paper.height() - m_report.margins.bottom() - m_footerHeight;
        QVector<Prepared> prepared;
        ReportContext c = m_context;
        c.page = m_pageNumber;
        // The footer's fields show the last row that was laid on this page.
        c.row = m_lastRowOfPage;
        prepare(m_report.pageFooter, c, prepared);
        putItems(prepared, m_report.margins.left(), top, m_current);
    }
    m_ready.push_back(std::move(m_current));
    m_current = ReportPage();
}

}

struct ReportPager::Impl {
    Impl(const ReportDefinition& report, const QDateTime& printed) : layouter(report, printed) {}
    Layouter layouter;
    int given = 0;
};

// The pager keeps a reference to the report, which must live as long as the pager does.
ReportPager::ReportPager(const ReportDefinition& report, const QDateTime& printed)
    : d(std::make_unique<Impl>(report, printed))
{
}

// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
ReportPager::~ReportPager() = default;

// Runs the layout just far enough to finish one page and moves that page out. One step may finish
// several pages; the rest wait for the next calls. Returns false, leaving page untouched, when
// none is left.
bool ReportPager::nextPage(ReportPage& page)
{
    std::deque<ReportPage>& ready = d->layouter.ready();
    while (ready.empty() && d->layouter.step()) {
    }
    if (ready.empty())
        return false;
    page = std::move(ready.front());
    ready.pop_front();
    ++d->given;
    return true;
}

// The end of the layout hands over a last page in every case, so false here means at least one
// more page will come.
bool ReportPager::atEnd() const
{
    return d->layouter.done() && d->layouter.ready().empty();
}

const ReportDocument& ReportPager::frame() const
{
    return d->layouter.frame();
}

int ReportPager::pagesGiven() const
{
    return d->given;
}

int ReportPager::rowsDone() const
{
    // The layouter counts from -1 before it starts; callers see 0.
    return qMax(0, d->layouter.rowsDone());
}

int ReportPager::rowCount() const
{
    return d->layouter.rowCount();
}

ReportDocument LayoutReport(const ReportDefinition& report, const QDateTime& printed)
{
    ReportPager pager(report, printed);
    QVector<ReportPage> pages;
    ReportPage page;
    while (pager.nextPage(page))
        pages.append(std::move(page));
    // Taken after the last page, when the font list is complete. The layouter leaves the frame's
    // own pages empty, so they are filled in here.
    ReportDocument doc = pager.frame();
    doc.pages = std::move(pages);
    return doc;
}
