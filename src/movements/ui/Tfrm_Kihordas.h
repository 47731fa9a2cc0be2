#pragma once

#include "movements/WearPeriods.h"

#include <QDialog>

class QLabel;
class QStandardItemModel;
class QTableView;

// "Kihordási idők": one worker's work clothing, when it was last issued
// and when its wear period ends.
class Tfrm_Kihordas : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Kihordas(QWidget* parent = nullptr);

    // Shows the worker's list; throws SqlError.
    void showWorker(int worker);
    int worker() const { return m_worker; }
    QTableView* grid() const { return m_grid; }
    QString workerName() const;

public Q_SLOTS:
    // "Dolgozó választás": the kind, then the worker; a cancel keeps the list.
    void chooseWorker();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();

    int m_worker = -1;
    QLabel* m_name;
    QTableView* m_grid;
    QStandardItemModel* m_model;
};

// Opens the wear period window for the worker.
void ShowWearPeriods(int worker, QWidget* parent = nullptr);
