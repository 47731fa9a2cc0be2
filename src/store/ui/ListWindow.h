#pragma once

#include "store/QueryModel.h"
#include "store/ui/RecordEditDialog.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class DataGrid;
class QAction;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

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

// The one list frame of the program: a caption panel with an optional
// search box, a tool bar, the read-only grid with its context menu and a
// status bar with the row counter. Size and position are kept in the
// settings section named after the window; the font size and the Enter
// and sky-blue behaviour come from DialogBehaviour. Type-ahead from the
// grid goes to the search box; Enter or Down there goes to the grid.
//
// Built from a Config it is the list of a small master-data table: new,
// edit and delete need the master-data right, rows are written through the
// row writer, and in pick mode "Elfogad" closes the window with the
// current row. Built from a name and a caption it is the bare frame the
// pickers and browsers fill with their own statement and actions.
//
// The search box either moves to the first row whose search column begins
// with the text (search mode) or hands the text to filter() (filter mode);
// the two mode buttons, when present, remember the mode under key "k1" of
// the window's section.
class ListWindow : public QDialog
{
    Q_OBJECT
public:
    // What a click on a column title does.
    enum class TitleClick {
        ChangeOrder, // the order (and the search) follows the column
        FocusOnly,   // only the focus moves to the search box
    };

    struct Config {
        QString objectName;   // also the settings section: "frm_TorzsUzem"
        QString caption;      // window caption
        QString panelCaption; // text of the caption panel
        QString table;
        QString keyField;
        QString orderField;   // order and search field at opening
        QString select;       // optional statement instead of "SELECT * FROM table"
        QList<GridColumn> columns;
        QList<double> shares; // column widths as shares of the grid width less 40
        TitleClick titleClick = TitleClick::ChangeOrder;
        QStringList unsortable; // fields a title click refuses to sort by
        bool searchAction = true; // the "Kereső" action (no effect) is offered
        QString editorObjectName;
        QString editorCaption;
        QList<RecordEditDialog::Field> editorFields;
        bool keyIsAutoIncrement = true;
        // Makes the row editor; without one a plain editor of editorFields is used.
        std::function<RecordEditDialog*(const QVariantMap& values, QWidget* parent)> makeEditor;
    };

    // The list of a master-data table.
    ListWindow(const Config& config, bool pickMode, QWidget* parent = nullptr);
    // The bare frame: header, tool bar, grid and status bar.
    ListWindow(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // Opens the table and makes the row with this key current (none for an
    // invalid key, -1 or empty text); throws SqlError.
    void open(const QVariant& key = QVariant());
    // Opens the window modally positioned on key and returns the key chosen
    // with "Elfogad", or an invalid value (closed, or the table failed to open).
    QVariant run(const QVariant& key);
    // The key of the row chosen with "Elfogad"; invalid otherwise.
    QVariant chosenKey() const { return m_chosen; }
    // Every field of the row chosen with "Elfogad".
    QVariantMap chosenRecord() const { return m_chosenRecord; }
    QVariant currentKey() const;
    bool pickMode() const { return m_pickMode; }

    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }
    QLineEdit* searchBox() const { return m_search; }
    QLabel* headerLabel() const { return m_panelLabel; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* contextMenu() const { return m_menu; }
    QString orderField() const { return m_orderField; }
    QAction* action(const QString& name) const;
    const Config& config() const { return m_config; }
    QString searchColumn() const { return m_searchColumn; }
    bool filterMode() const { return m_filterMode; }
    QToolButton* searchModeButton() const { return m_searchModeButton; }
    QToolButton* filterModeButton() const { return m_filterModeButton; }
    QString statusText() const;

    // Chooses search mode (false) or filter mode (true) as the buttons do.
    void chooseMode(bool filter);

public Q_SLOTS:
    void newRow();
    void editRow();
    void deleteRow();
    void acceptRow();
    void reload(const QVariant& keyToShow);
    virtual void titleClicked(int column);

protected:
    // Adds an action to the tool bar and the context menu.
    QAction* addListAction(const QString& name, const QString& caption, const QKeySequence& key,
                           bool toolBar = true, bool menu = true);
    void addSearchBox();
    // The two mode buttons; the mode starts from the settings file.
    void addModeButtons();
    void setSearchColumn(const QString& field) { m_searchColumn = field; }
    // Reopens the list and moves to the row whose keyField holds key (the
    // first row when none does); SqlError is shown.
    bool reopen(const QString& keyField, const QVariant& key);
    // How reopen() reads the list: whole, unless a list of any length
    // reads it a window at a time.
    virtual void openModel();

    // Opens the row editor; true when it ended with "OK". values holds the
    // row (empty for a new one) and receives the stored values.
    virtual bool editRecord(bool isNew, QVariantMap& values);
    // Stores a row through the row writer; throws SqlError. Returns the row's key.
    virtual QVariant storeRecord(bool isNew, const QVariantMap& values);
    virtual void deleteRecord(const QVariant& key);
    bool checkRight();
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
    void buildFrame(const QString& objectName, const QString& caption);
    void applyOrder(const QString& field);
    bool isTableList() const { return !m_config.table.isEmpty(); }

    Config m_config;
    bool m_pickMode = false;
    QString m_orderField;
    QueryModel* m_model = nullptr;
    DataGrid* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_panelLabel = nullptr;
    QToolBar* m_toolBar = nullptr;
    QMenu* m_menu = nullptr;
    QStatusBar* m_status = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QToolButton* m_searchModeButton = nullptr;
    QToolButton* m_filterModeButton = nullptr;
    QString m_searchColumn;
    bool m_filterMode = false;
    bool m_hasModes = false;
    QVariant m_chosen;
    QVariantMap m_chosenRecord;
    bool m_closed = false;
};
