#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class DataGrid;
class QAction;
class QListWidget;
class QProgressBar;
class QTabWidget;
class QTimer;
class QWidget;
class QsciScintilla;
class QueryModel;

// "SQL lekérdezés": an administrator's free SQL against the program's
// database. A text beginning with SELECT opens as a query in the result
// grid; anything else runs as a script of statements, a failing statement
// listed and the next one run.
class Tfrm_SQL : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_SQL(QWidget* parent = nullptr);
    ~Tfrm_SQL() override;

    QsciScintilla* editor() const { return m_editor; }
    QueryModel* result() const { return m_result; }
    DataGrid* resultGrid() const { return m_grid; }
    QAction* action(const QString& name) const;
    QStringList errors() const;
    bool errorListShown() const;
    QString fileName() const { return m_fileName; }

    // Loads a saved script into the editor, or saves the editor's text; the
    // name is remembered. False after a failure, which is shown.
    bool loadFile(const QString& file);
    bool saveFile(const QString& file);

public Q_SLOTS:
    // "Futtat": the selection when there is one, otherwise the whole text.
    void run();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildActions();
    void buildLayout();
    void newText();
    void open();
    void save();
    void exportResult();
    void runQuery(const QString& text);
    void runScript(const QString& text);
    void readOn();
    void addError(const QString& line);
    // Rolls back a transaction the free query left open, and says so.
    void rollBackLeftOpen();
    void updateActions();
    static QString sqlFolder();

    QsciScintilla* m_editor = nullptr;
    QTabWidget* m_pages = nullptr;
    QWidget* m_resultPage = nullptr;
    DataGrid* m_grid = nullptr;
    QueryModel* m_result = nullptr;
    QWidget* m_errorPanel = nullptr;
    QListWidget* m_errorList = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer* m_reader = nullptr;
    QString m_fileName;
    bool m_running = false;
    bool m_closeAsked = false;
};

// aSQL: the free query window for an administrator; anyone else is told
// "Nincs jogosultság a művelethez." and nothing opens.
void ShowFreeQuery(QWidget* parent = nullptr);
