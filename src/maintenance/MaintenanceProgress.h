#pragma once

#include <QString>

// The progress bar and status line of the maintenance tool as the domain
// code drives them; the window paints them, a test records them.
class MaintenanceProgress
{
public:
    virtual ~MaintenanceProgress() = default;

    void start(int maximum)
    {
        m_maximum = maximum;
        m_position = 0;
        showProgress(m_maximum, m_position);
    }
    void step() { showProgress(m_maximum, ++m_position); }
    void setPosition(int position) { showProgress(m_maximum, m_position = position); }
    void status(const QString& text) { showStatus(text); }
    // Clears the status line and sets the bar back to 0.
    void finish()
    {
        showStatus(QString());
        m_position = 0;
        showProgress(m_maximum, 0);
    }
    int position() const { return m_position; }
    // True once the user asked a long action to stop ("Mégsem"); an action
    // that can stop asks between its steps.
    virtual bool cancelRequested() { return false; }

protected:
    virtual void showProgress(int maximum, int position) {}
    virtual void showStatus(const QString& text) {}

private:
    int m_maximum = 0;
    int m_position = 0;
};
