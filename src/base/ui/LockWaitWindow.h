#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;
class QTimer;

// Shown while another seat holds the database: says that the program waits,
// how long it has waited, and offers "Mégsem", which gives the operation up
// (its transaction is rolled back, so nothing changes). The database layer
// calls wait() on every try; the window goes away by itself once the tries
// stop, that is when the lock was had or the wait given up.
class LockWaitWindow : public QDialog
{
    Q_OBJECT
public:
    // One try of the wait: shows the window, keeps every window painted,
    // and tells whether to go on waiting.
    static bool wait(int waitedMs, const QString& text = waitText());
    // The window while it exists (tests press its button).
    static LockWaitWindow* current();

    static QString waitText() { return QStringLiteral("Az adatbázist egy másik gép éppen írja, várakozás…"); }
    // The database server has not answered the statement yet.
    static QString serverText() { return QStringLiteral("A kiszolgáló nem válaszol, várakozás…"); }

private:
    explicit LockWaitWindow(QWidget* parent);
    bool tick(int waitedMs, const QString& text);
    void hideWhenIdle();

    QLabel* m_text;
    QLabel* m_time;
    QPushButton* m_cancel;
    QTimer* m_idle;
    QElapsedTimer m_lastTick;
    bool m_cancelled = false;
};
