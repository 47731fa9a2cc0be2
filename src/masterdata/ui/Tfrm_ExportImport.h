#pragma once

#include <QDialog>

class DataGrid;
class QPlainTextEdit;
class QueryModel;

// "Dolgozói adatok interface": the workers and groups as the exchange file
// holds them, a sample of that file, its export and its import.
class Tfrm_ExportImport : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_ExportImport(QWidget* parent = nullptr);

    // Opens the grid; throws SqlError.
    void openList();
    DataGrid* grid() const { return m_grid; }
    QueryModel* model() const { return m_model; }

    // "Adatok betöltése" of the given file (the dialog's choice otherwise).
    void importFile(const QString& fileName);

public Q_SLOTS:
    void importChosenFile();
    void exportData();
    void printGrid(bool preview);

protected:
    void done(int result) override;

private:
    void sortBy(int column);
    void reopen();

    QueryModel* m_model;
    DataGrid* m_grid;
    QPlainTextEdit* m_sample;
    bool m_closed = false;
};

// Opens the worker data interface; afterwards the caller refreshes its lists.
void ShowWorkerInterface(QWidget* parent = nullptr);
