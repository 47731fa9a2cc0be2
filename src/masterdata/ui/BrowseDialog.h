#pragma once

#include "store/QueryModel.h"

#include <QDialog>
#include <QVariant>

class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;
class QHBoxLayout;

// A grid column: field, title, display format, alignment.
inline GridColumn gridColumn(const QString& field, const QString& title, const QString& format = QString(),
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.format = format;
    c.alignment = alignment;
    return c;
}

// The frame the pickers and browsers of master data share: a header with a
// caption and an optional search box, a tool bar, the read-only grid with
// its pop-up menu, and a status bar with the row counter. Size and
// position are kept in the settings section named after the window, and
// the window takes the program-wide font size.
//
// The search box either moves to the first row whose search column begins
// with the text (search mode) or hands the text to filter() (filter mode);
// the two mode buttons, when present, remember the mode under key "k1" of
// the window's section. Type-ahead from the grid goes to the search box.
class BrowseDialog : public QDialog
{
    Q_OBJECT
public:
    BrowseDialog(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }
    QLineEdit* searchBox() const { return m_search; }
    QLabel* headerLabel() const { return m_header; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* popupMenu() const { return m_menu; }
    QAction* action(const QString& name) const;
    QString searchColumn() const { return m_searchColumn; }
    bool filterMode() const { return m_filterMode; }
    QToolButton* searchModeButton() const { return m_searchModeButton; }
    QToolButton* filterModeButton() const { return m_filterModeButton; }
    QString statusText() const;

    // Chooses search mode (false) or filter mode (true) as the buttons do.
    void chooseMode(bool filter);

public Q_SLOTS:
    virtual void titleClicked(int column);

protected:
    void addSearchBox();
    // The two mode buttons; the mode starts from the settings file.
    void addModeButtons();
    QAction* addBrowseAction(const QString& name, const QString& caption, const QKeySequence& key,
                             bool toolBar = true, bool menu = true);
    void setSearchColumn(const QString& field) { m_searchColumn = field; }
    // Reopens the list and moves to the row whose keyField holds key (the
    // first row when none does); SqlError is shown.
    bool reopen(const QString& keyField, const QVariant& key);
    void updateStatus();

    // Search mode: moves to the first row whose search column begins with
    // the text, case ignored. Filter mode calls filter().
    virtual void searchChanged(const QString& text);
    virtual void filter(const QString& text);
    // The mode buttons: search mode rebuilds the statement without any text
    // condition, filter mode empties the box (which filters by nothing).
    virtual void searchModeChosen() {}

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QHBoxLayout* headerLayout() const { return m_headerLayout; }

private:
    QueryModel* m_model;
    DataGrid* m_grid;
    QLabel* m_header;
    QLineEdit* m_search = nullptr;
    QToolBar* m_toolBar;
    QMenu* m_menu;
    QStatusBar* m_status;
    QHBoxLayout* m_headerLayout;
    QToolButton* m_searchModeButton = nullptr;
    QToolButton* m_filterModeButton = nullptr;
    QString m_searchColumn;
    bool m_filterMode = false;
    bool m_hasModes = false;
    bool m_closed = false;
};
