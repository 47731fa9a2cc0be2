#pragma once

#include <QElapsedTimer>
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
        m_clock.start();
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

    // The phase's time left, judged by its pace since start(): "Hátralévő
    // idő: kb. 1 perc 20 mp"; empty in its first second, at its end, or
    // with nothing done yet.
    QString remainingText() const { return remainingText(m_clock.isValid() ? m_clock.elapsed() : 0, m_position, m_maximum); }
    static QString remainingText(qint64 elapsedMs, int position, int maximum)
    {
        if (elapsedMs < 1000 || position <= 0 || maximum <= 0 || position >= maximum)
            return {};
        // Whole seconds, rounded up to five past a minute: a shaking figure
        // reads as noise.
        qint64 seconds = (elapsedMs * (maximum - position) / position + 999) / 1000;
        if (seconds >= 60)
            seconds = (seconds + 4) / 5 * 5;
        const qint64 minutes = seconds / 60;
        seconds %= 60;
        QString text = QStringLiteral("Hátralévő idő: kb. ");
        if (minutes > 0)
            text += QString::number(minutes) + QStringLiteral(" perc");
        if (seconds > 0 || minutes == 0)
            text += (minutes > 0 ? QStringLiteral(" ") : QString()) + QString::number(seconds) + QStringLiteral(" mp");
        return text;
    }

protected:
    virtual void showProgress(int maximum, int position) {}
    virtual void showStatus(const QString& text) {}

private:
    int m_maximum = 0;
    int m_position = 0;
    QElapsedTimer m_clock;
};
