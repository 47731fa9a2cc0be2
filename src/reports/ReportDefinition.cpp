/*
 * A report definition owns its main dataset, its lookups, its calculated fields and its bands, and
 * a ReportContext answers for the values at one position in them. Once the datasets are opened, an
 * element's field name goes through ReportContext::value, which decides whether a lookup, the
 * child row, a calculation or the main row supplies it. The totals use the same path for each row
 * of their scope. Field, lookup and element names are compared here without regard to case.
 */
#include "reports/ReportDefinition.h"

#include "base/HuFormat.h"
#include "store/QueryModel.h"
#include "base/ValueHelpers.h"

#include <QHash>

// ---------------------------------------------------------------- context

QVariant ReportContext::value(const QString& field, const QString& dataset) const
{
    if (!report)
        return {};
    // A named dataset is read from its first row only, whatever the current row is.
    if (!dataset.isEmpty()) {
        const QueryModel* lookup = report->lookup(dataset);
        return lookup ? lookup->value(0, field) : QVariant();
    }
    if (child) {
        const int f = child->fieldIndex(field);
        if (f >= 0)
            return child->value(childRow, f);
    }
    // Calculated fields are asked before the main dataset, so one with the same name as a column
    // hides that column.
    const int calc = report->calculatedIndex(field);
    if (calc >= 0)
        return row >= 0 ? report->calculatedValue(calc, row) : QVariant();
    return report->dataset().value(row, field);
}

QString ReportContext::text(const QString& field, const QString& format) const
{
    return HuFormat::value(value(field), format);
}

int ReportContext::rowCount() const
{
    return report ? report->dataset().rowCount() : 0;
}

double ReportContext::sum(const QString& field) const
{
    if (!report)
        return 0;
    // The sum works on a copy, so the caller's row stays where it is. The child is taken out of
    // the copy; otherwise a field the child also has would give the same child value for every
    // row.
    ReportContext c = *this;
    c.child = nullptr;
    double total = 0;
    // Both ends of the scope belong to it, and a scope whose last row is before its first gives 0.
    for (int r = scopeFirst; r <= scopeLast; ++r) {
        c.row = r;
        total += ValueToFloat(c.value(field));
    }
    return total;
}

int ReportContext::count(const QString& field) const
{
    // Without a field the rows are counted, so a scope of 4 to 9 gives 6. With a field, rows where
    // it is null are left out.
    if (field.isEmpty())
        return scopeLast >= scopeFirst ? scopeLast - scopeFirst + 1 : 0;
    ReportContext c = *this;
    c.child = nullptr;
    int n = 0;
    for (int r = scopeFirst; r <= scopeLast; ++r) {
        c.row = r;
        if (!IsNullValue(c.value(field)))
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------- definition

ReportDefinition::ReportDefinition(const QString& name, const QString& title)
    : m_name(name)
    , m_title(title)
    , m_dataset(std::make_unique<QueryModel>())
{
}

ReportDefinition::~ReportDefinition()
{
    close();
}

QSizeF ReportDefinition::paperSize() const
{
    // A custom paper size is given as for portrait; landscape swaps the sides, so A4 becomes 297
    // by 210.
    const QSizeF portrait = customPaper.isEmpty() ? QSizeF(210, 297) : customPaper;
    return orientation == QPageLayout::Portrait ? portrait : portrait.transposed();
}

double ReportDefinition::contentWidth() const
{
    return paperSize().width() - margins.left() - margins.right();
}

double ReportDefinition::columnWidth() const
{
    // A column count below 1 is taken as 1. On portrait A4 with side margins of 10, two columns 4
    // apart are (190 - 4) / 2 = 93 wide.
    const int n = qMax(1, columns);
    return (contentWidth() - (n - 1) * columnSpacing) / n;
}

QueryModel& ReportDefinition::addLookup(const QString& name, const QString& sql)
{
    auto model = std::make_unique<QueryModel>();
    model->setSql(sql);
    // The reference is to the model itself, not to the list entry, so later lookups do not disturb
    // it.
    QueryModel& ref = *model;
    for (auto& entry : m_lookups) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0) {
            // A second lookup of the same name replaces the first and destroys its model, so
            // references to the old one must no longer be used.
            entry.second = std::move(model);
            return ref;
        }
    }
    m_lookups.emplace_back(name, std::move(model));
    return ref;
}

QueryModel* ReportDefinition::lookup(const QString& name) const
{
    for (const auto& entry : m_lookups)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second.get();
    return nullptr;
}

void ReportDefinition::addCalculated(const QString& field, Calculated fn)
{
    m_calculated.append({field, std::move(fn)});
}

int ReportDefinition::calculatedIndex(const QString& field) const
{
    // When a field was added twice, the first function is the one used.
    for (int i = 0; i < m_calculated.size(); ++i)
        if (m_calculated.at(i).first.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportDefinition::calculatedValue(int index, int row) const
{
    return m_calculated.at(index).second(*m_dataset, row);
}

void ReportDefinition::open()
{
    // A half-opened report is closed again, so the caller's cleanup finds
    // nothing left open whatever failed.
    try {
        m_dataset->open();
        for (auto& entry : m_lookups)
            entry.second->open();
    } catch (...) {
        // This also closes models the loop had not reached yet, so closing one that is not open
        // has to remain harmless. The error then goes on to the caller.
        close();
        throw;
    }
}

void ReportDefinition::close()
{
    if (m_dataset)
        m_dataset->close();
    for (auto& entry : m_lookups)
        entry.second->close();
}

bool ReportDefinition::isOpen() const
{
    // One open model is enough, so a partly opened report also counts as open.
    if (m_dataset->isOpen())
        return true;
    for (const auto& entry : m_lookups)
        if (entry.second->isOpen())
            return true;
    return false;
}

ReportDefinition::Group& ReportDefinition::addGroup(const QString& field)
{
    Group g;
    g.field = field;
    // The reference points into the list and may become invalid when another group is added.
    groups.append(g);
    return groups.last();
}

ReportDefinition::SubDetail& ReportDefinition::addSubDetail(const QString& sql)
{
    SubDetail s;
    s.sql = sql;
    subDetails.push_back(s);
    return subDetails.back();
}

QList<ReportBand*> ReportDefinition::bands()
{
    // The pointers lead into this report's own bands and lists; adding a group or a subdetail
    // afterwards may leave them dangling, so fetch the list anew.
    QList<ReportBand*> all{&pageHeader, &titleBand, &columnHeader};
    for (Group& g : groups)
        all << &g.header;
    all << &detail;
    for (SubDetail& s : subDetails)
        all << &s.header << &s.detail << &s.footer;
    // Footers go from the innermost group outwards: groups A and B give headers A, B and footers
    // B, A.
    for (int i = int(groups.size()) - 1; i >= 0; --i)
        all << &groups[i].footer;
    all << &summary << &pageFooter;
    return all;
}

ReportElement* ReportDefinition::findElement(const QString& elementName)
{
    for (ReportBand* b : bands())
        if (ReportElement* e = b->element(elementName))
            return e;
    return nullptr;
}

void ReportDefinition::setElementVisible(const QString& elementName, bool visible)
{
    // An unknown name is passed over silently.
    if (ReportElement* e = findElement(elementName))
        e->visible = visible;
}

void ReportDefinition::nameElements()
{
    // Given names are collected from all bands first, so a generated name cannot clash with one
    // that comes later in the report. Lower case makes the check agree with the search by name.
    QHash<QString, int> used;
    const QList<ReportBand*> all = bands();
    for (ReportBand* b : all)
        for (const ReportElement& e : b->elements)
            if (!e.name.isEmpty())
                used.insert(e.name.toLower(), 1);
    // One counter serves every prefix: an unnamed label, field and label become QRLabel1,
    // QRDBText2 and QRLabel3. The numbers follow band order, so inserting an unnamed element
    // changes the names generated after it.
    int counter = 0;
    for (ReportBand* b : all) {
        for (ReportElement& e : b->elements) {
            if (!e.name.isEmpty())
                continue;
            QString prefix;
            switch (e.kind) {
            case ReportElementKind::Label: prefix = QStringLiteral("QRLabel"); break;
            case ReportElementKind::DataField: prefix = QStringLiteral("QRDBText"); break;
            case ReportElementKind::SystemData: prefix = QStringLiteral("QRSysData"); break;
            case ReportElementKind::Expression: prefix = QStringLiteral("QRExpr"); break;
            case ReportElementKind::Line:
            case ReportElementKind::Shape: prefix = QStringLiteral("QRShape"); break;
            }
            QString candidate;
            do
                candidate = prefix + QString::number(++counter);
            while (used.contains(candidate.toLower()));
            used.insert(candidate.toLower(), 1);
            e.name = candidate;
        }
    }
}
