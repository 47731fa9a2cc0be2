#pragma once

#include "reports/ui/InquiryWindow.h"

#include <QColor>

// "Ügyféltörténet": the booked document lines of a worker or group, sorted
// by a click on a column title, coloured by movement type. "Ugrás" closes
// it with the document of the current row for the main window to show.
class Tfrm_Tortenet : public InquiryWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Tortenet(int dolgozo, QWidget* parent = nullptr);
    bool openList();

    int worker() const { return m_worker; }
    // The document "Ugrás" chose, -1 when the window closed without jumping.
    int jumpTo() const { return m_jump; }

public Q_SLOTS:
    void chooseWorker();
    void jump();
    void sortByColumn(int column);
    void print(bool toPrinter);

private:
    void showWorker();

    int m_worker;
    int m_jump = -1;
    QString m_workerName;
};

// The window for a worker; the document to move the main window to, or -1.
int ShowTortenet(int dolgozo);

// The colours of a history row by movement type: text, background (an
// invalid colour keeps the grid's own).
void TortenetRowColours(const QString& prntip, QColor& text, QColor& background, QColor& selectedText);
