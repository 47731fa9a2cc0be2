#pragma once

#include "store/QueryModel.h"
#include "store/ui/RecordEditDialog.h"

#include <QDialog>
#include <QVariant>

#include <functional>

class DataGrid;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QStatusBar;
class QToolBar;

// The list window every small master-data table shares: a caption panel
// with a search box, a tool bar, the read-only grid, a status bar with the
// row counter and a context menu. New, edit and delete need the master-data
// right; in pick mode "Elfogad" closes the window with the current row.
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

    ListWindow(const Config& config, bool pickMode, QWidget* parent = nullptr);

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
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* contextMenu() const { return m_menu; }
    QString orderField() const { return m_orderField; }
    QAction* action(const QString& name) const;
    const Config& config() const { return m_config; }

public Q_SLOTS:
    void newRow();
    void editRow();
    void deleteRow();
    void acceptRow();
    void reload(const QVariant& keyToShow);
    void titleClicked(int column);

protected:
    // Adds an action to the tool bar and the context menu.
    QAction* addListAction(const QString& name, const QString& caption, const QKeySequence& key);
    // Opens the row editor; true when it ended with "OK". values holds the
    // row (empty for a new one) and receives the stored values.
    virtual bool editRecord(bool isNew, QVariantMap& values);
    // Stores a row; throws SqlError. Returns the row's key.
    virtual QVariant storeRecord(bool isNew, const QVariantMap& values);
    virtual void deleteRecord(const QVariant& key);
    bool checkRight();
    void updateStatus();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchChanged(const QString& text);
    void applyOrder(const QString& field);

    Config m_config;
    bool m_pickMode;
    QString m_orderField;
    QueryModel* m_model;
    DataGrid* m_grid;
    QLineEdit* m_search;
    QLabel* m_panelLabel;
    QToolBar* m_toolBar;
    QMenu* m_menu;
    QStatusBar* m_status;
    QVariant m_chosen;
    QVariantMap m_chosenRecord;
    bool m_closed = false;
};
