#pragma once

#include "reports/ReportBand.h"

#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPair>
#include <QSizeF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QueryModel;
class ReportDefinition;

// What an element, a band's condition or an expression sees while the
// report is laid out: the row, the child row of a sub-detail, the page, the
// moment of printing and the rows a total runs over.
class ReportContext
{
public:
    const ReportDefinition* report = nullptr;
    int row = -1;                     // master row, -1 when there is none
    const QueryModel* child = nullptr; // in a sub-detail band
    int childRow = -1;
    int page = 0;
    QDateTime printed;
    int scopeFirst = 0; // rows a total runs over (inclusive)
    int scopeLast = -1;

    // The field from the child row, a calculated field, the row, or (with a
    // dataset name) the first row of a lookup.
    QVariant value(const QString& field, const QString& dataset = QString()) const;
    QString text(const QString& field, const QString& format = QString()) const;
    int rowCount() const;
    double sum(const QString& field) const;
    // Rows of the scope; with a field, those where it is not null.
    int count(const QString& field = QString()) const;
};

// A report described as data: page, datasets, bands and their elements.
// Reports of the program derive from it (Trpt_Kiad, Trpt_Keszlet, ...) and
// build their bands in the constructor; the layout turns it into pages.
class ReportDefinition
{
public:
    // name: the report's code, printed in the footer and naming its section
    // in the language file ("qrKiad").
    explicit ReportDefinition(const QString& name, const QString& title = QString());
    virtual ~ReportDefinition();
    ReportDefinition(const ReportDefinition&) = delete;
    ReportDefinition& operator=(const ReportDefinition&) = delete;

    QString name() const { return m_name; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // --- Page: A4, millimetres.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    int columns = 1;           // newspaper columns for the flowing bands
    double columnSpacing = 5;  // mm between columns
    bool headerOnFirstPage = true;
    bool footerOnLastPage = true;
    // Paper other than A4 (label rolls), portrait width and height in mm;
    // empty for A4.
    QSizeF customPaper;
    QSizeF paperSize() const;  // as oriented
    double contentWidth() const;
    double columnWidth() const;

    // --- Data. The dataset is the report's query; lookups are read from
    // their first row (the owner block); calculated fields are computed per
    // row of the dataset.
    QueryModel& dataset() { return *m_dataset; }
    const QueryModel& dataset() const { return *m_dataset; }
    QueryModel& addLookup(const QString& name, const QString& sql);
    QueryModel* lookup(const QString& name) const;
    using Calculated = std::function<QVariant(const QueryModel& data, int row)>;
    void addCalculated(const QString& field, Calculated fn);
    int calculatedIndex(const QString& field) const;
    QVariant calculatedValue(int index, int row) const;

    // Opens the dataset and the lookups (throws SqlError); close() shuts
    // them all and is safe to call in any state.
    virtual void open();
    virtual void close();
    bool isOpen() const;

    // --- Bands.
    ReportBand pageHeader{ReportBandKind::PageHeader};
    ReportBand titleBand{ReportBandKind::Title};
    ReportBand columnHeader{ReportBandKind::ColumnHeader};
    ReportBand detail{ReportBandKind::Detail};
    ReportBand summary{ReportBandKind::Summary};
    ReportBand pageFooter{ReportBandKind::PageFooter};

    struct Group {
        QString field;
        ReportBand header{ReportBandKind::GroupHeader};
        ReportBand footer{ReportBandKind::GroupFooter};
    };
    // Outermost first.
    QList<Group> groups;
    Group& addGroup(const QString& field);

    // A child query opened for every row of the dataset, its parameters
    // taken from the row; its rows print under the row's detail band.
    struct SubDetail {
        QString sql;
        QList<QPair<QString, QString>> params; // parameter name, field of the row
        ReportBand header{ReportBandKind::SubDetail};
        ReportBand detail{ReportBandKind::SubDetail};
        ReportBand footer{ReportBandKind::SubDetail};
    };
    std::vector<SubDetail> subDetails;
    SubDetail& addSubDetail(const QString& sql);

    // Every band, in print order of kind (for the language file and lookups).
    QList<ReportBand*> bands();
    ReportElement* findElement(const QString& elementName);
    void setElementVisible(const QString& elementName, bool visible);
    // Gives every unnamed element a name by kind and order (QRLabel1,
    // QRDBText2, QRSysData3, ...), as the language files expect.
    void nameElements();

private:
    QString m_name;
    QString m_title;
    std::unique_ptr<QueryModel> m_dataset;
    std::vector<std::pair<QString, std::unique_ptr<QueryModel>>> m_lookups;
    QList<QPair<QString, Calculated>> m_calculated;
};
