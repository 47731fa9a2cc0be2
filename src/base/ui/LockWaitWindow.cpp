#include "base/ui/LockWaitWindow.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A QPointer turns null if the parent deletes the window, and the next wait then builds a new one.
QPointer<LockWaitWindow> g_window;
}

LockWaitWindow::LockWaitWindow(QWidget* parent)
    : QDialog(parent)
    , m_text(new QLabel(waitText(), this))
    , m_time(new QLabel(this))
    , m_cancel(new QPushButton(QStringLiteral("Mégsem"), this))
    , m_idle(new QTimer(this))
{
    setObjectName(QStringLiteral("LockWaitWindow"));
    setWindowTitle(QStringLiteral("Várakozás"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    m_text->setObjectName(QStringLiteral("lblVarakozas"));
    m_time->setObjectName(QStringLiteral("lblIdo"));
    m_cancel->setObjectName(QStringLiteral("btnMegsem"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_time);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    // With the 200 ms limit in hideWhenIdle, the window goes at most about 450 ms after the last
    // tick, provided events are being handled.
    m_idle->setInterval(250);
    connect(m_idle, &QTimer::timeout, this, &LockWaitWindow::hideWhenIdle);
}

LockWaitWindow* LockWaitWindow::current()
{
    return g_window;
}

bool LockWaitWindow::wait(int waitedMs, const QString& text)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (!g_window)
        g_window = new LockWaitWindow(QApplication::activeWindow());
    return g_window->tick(waitedMs, text);
}

bool LockWaitWindow::tick(int waitedMs, const QString& text)
{
    if (m_text->text() != text)
        m_text->setText(text);
    if (!isVisible()) {
        m_cancelled = false;
        show();
        raise();
        m_idle->start();
    }
    m_lastTick.start();
    m_time->setText(QStringLiteral("%1 másodperce").arg(waitedMs / 1000));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (m_cancelled) {
        m_idle->stop();
        hide();
        return false;
    }
    return true;
}

void LockWaitWindow::hideWhenIdle()
{
    // Between the tries of one wait the window is painted from inside
    // them; a pause longer than any try's means the wait is over.
    if (m_lastTick.isValid() && m_lastTick.elapsed() < 200)
        return;
    m_idle->stop();
    hide();
}
