#pragma once

#include "store/QueryModel.h"

#include <QDialog>
#include <QKeySequence>

class DataGrid;
class QAction;
class QLabel;
class QStatusBar;
class QTimer;
class QToolBar;

// A grid column of an inquiry window.
GridColumn InquiryColumn(const QString& field, const QString& title, const QString& format = QString(),
                         Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

// The frame of the inquiry windows ("Kinél van?", the worker history, the
// stock card): a header strip, a tool bar, the read-only grid and a status
// bar with the row counter. The window keeps its place and size in the
// settings section named after it and takes the program-wide font size.
class InquiryWindow : public QDialog
{
    Q_OBJECT
public:
    InquiryWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }
    // The header strip: a designed caption ("Kinél van?", "Dolgozó:";
    // hidden when empty) and the data it is about (item, worker).
    QLabel* headerCaption() const { return m_caption; }
    void setHeaderCaption(const QString& caption);
    QLabel* headerLabel() const { return m_header; }
    QToolBar* toolBar() const { return m_toolBar; }
    QStatusBar* statusBar() const { return m_status; }
    QAction* action(const QString& name) const;
    // The first panel of the status bar: "%d / %d".
    QString rowCounterText() const;
    // Reads the rows not read yet (exports, printing and jumps need them
    // all); a database error is shown, false then.
    bool readAllRows();

protected:
    QAction* addInquiryAction(const QString& name, const QString& caption, const QKeySequence& key,
                              const QString& hint = QString());
    // Opens the query again and returns to the row whose field holds key
    // (the first row otherwise); a database error is shown. False then.
    // The first screen of rows shows at once, the rest follows in short
    // slices while the window answers.
    bool reopen(const QString& keyField = QString(), const QVariant& key = QVariant());
    // A title click: orders the query by what orderOf gives for the
    // column's field and marks the column when the rows came back.
    void sortByTitle(int column, QString (*orderOf)(const QString& field));
    virtual void updateStatus();
    void readOn();

    void showEvent(QShowEvent* event) override;

private:
    QueryModel* m_model;
    DataGrid* m_grid;
    QLabel* m_caption;
    QLabel* m_header;
    QToolBar* m_toolBar;
    QStatusBar* m_status;
    QLabel* m_counter;
    QTimer* m_reader;
};
