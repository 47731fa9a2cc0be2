#pragma once

#include <QMainWindow>

// The program's one main window; everything else is reached from it.
class Tfrm_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);

    // Runs the start-up sequence; false when the program is to end
    // (database choice cancelled, or the database could not be opened).
    bool startUp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_startupFailed = false;
};
