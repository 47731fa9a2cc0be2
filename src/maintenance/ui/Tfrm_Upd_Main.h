#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class UpdProgressView;

// The maintenance tool's one window: the data folder's path, the chooser
// from the database list, the three actions and their progress.
class Tfrm_Upd_Main : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Upd_Main(QWidget* parent = nullptr);
    ~Tfrm_Upd_Main() override;

    static QString caption() { return QStringLiteral("Kelvora adatbázis karbantartás V11.8.0.355"); }
    static QStringList instructionLines();

    QLineEdit* pathEdit() const { return m_path; }
    QLabel* statusLabel() const { return m_status; }
    QProgressBar* progressBar() const { return m_progress; }

public Q_SLOTS:
    void chooseDatabase();
    void runRebuild();
    void runUpgrade();
    void runBlobRepair();
    void runMoveToServer();
    void runParadoxTakeover();
    void runRestoreToServer();

protected:
    // Esc or the window's close while an action runs asks it to stop.
    void reject() override;

private:
    void runAction(int action);
    void setBusy(bool busy);

    QLineEdit* m_path;
    QLabel* m_status;
    QProgressBar* m_progress;
    QList<QPushButton*> m_buttons;
    UpdProgressView* m_view;
    QPushButton* m_cancel;
    bool m_busy = false;
};
