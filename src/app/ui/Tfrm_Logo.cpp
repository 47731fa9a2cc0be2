/*
 * Paints a borderless picture, holds it at full opacity, then fades it out in timer steps until
 * the window closes. Showing the window starts the single-shot hold timer, whose timeout starts
 * the repeating fade timer. Closing also deletes the object through WA_DeleteOnClose, so a pointer
 * from showSplash() must not be used after that.
 */
#include "app/ui/Tfrm_Logo.h"

#include "base/ui/Artwork.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

Tfrm_Logo::Tfrm_Logo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_hold(new QTimer(this))
    , m_fade(new QTimer(this))
{
    setObjectName(QStringLiteral("frm_Logo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(420, 180);
    m_hold->setSingleShot(true);
    m_hold->setInterval(kHoldMs);
    m_fade->setInterval(kStepMs);
    connect(m_hold, &QTimer::timeout, m_fade, qOverload<>(&QTimer::start));
    connect(m_fade, &QTimer::timeout, this, &Tfrm_Logo::fadeStep);
}

Tfrm_Logo* Tfrm_Logo::showSplash()
{
    auto* logo = new Tfrm_Logo;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        logo->move(area.center() - logo->rect().center());
    }
    logo->show();
    return logo;
}

// Starting from 255, the 22nd tick leaves 35 and the 23rd gives 25, which is under 33, so the fade
// lasts about 23 * 21 = 483 ms.
void Tfrm_Logo::fadeStep()
{
    m_alpha -= kStep;
    if (m_alpha <= kCloseAt) {
        m_fade->stop();
        close();
        return;
    }
    setWindowOpacity(m_alpha / 255.0);
}

void Tfrm_Logo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_alpha = 255;
    setWindowOpacity(1.0);
    m_hold->start();
}

void Tfrm_Logo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, Artwork::logo(size()));
}
