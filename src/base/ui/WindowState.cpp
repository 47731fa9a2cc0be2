/*
 * Connects real widgets to the placement functions, which work on section names and plain
 * coordinates. The Keep functions install an event filter on the window that restores the
 * placement at the first show and saves it on later hides; the Restore and Save functions can also
 * be called directly.
 */
#include "base/ui/WindowState.h"

#include "base/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QString sectionOf(const QWidget* window, const QString& section)
{
    return section.isEmpty() ? window->objectName() : section;
}

// A child of the window it watches, so it lives exactly as long as needed and nobody has to delete
// it.
class PlacementKeeper : public QObject
{
public:
    PlacementKeeper(QWidget* window, const QString& section, bool bounds)
        : QObject(window)
        , m_section(section)
        , m_bounds(bounds)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = static_cast<QWidget*>(watched);
        // Restores once: a window hidden and shown again stays where the user left it.
        if (event->type() == QEvent::Show && !m_restored) {
            m_restored = true;
            if (m_bounds)
                RestoreWindowBounds(w, m_section);
            else
                RestoreWindowPos(w, m_section);
        } else if (event->type() == QEvent::Hide && m_restored && !w->isMinimized()) {
            // A minimized window is skipped, so its state does not replace the stored placement.
            if (m_bounds)
                SaveWindowBounds(w, m_section);
            else
                SaveWindowPos(w, m_section);
        }
        // The event is just observed and must still reach the window.
        return false;
    }

private:
    QString m_section;
    bool m_bounds;
    bool m_restored = false;
};

void keep(QWidget* window, const QString& section, bool bounds)
{
    // The section is settled now, so the window needs its object name before this call; a later
    // renaming has no effect.
    window->installEventFilter(new PlacementKeeper(window, sectionOf(window, section), bounds));
}

} // namespace

void SetWorkArea()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        SetWorkArea(screen->availableGeometry());
}

void RestoreWindowPos(QWidget* window, const QString& section)
{
    // The inner call is the overload that takes only a section and returns the point, not this
    // function again. The other three below work the same way.
    window->move(RestoreWindowPos(sectionOf(window, section)));
}

void SaveWindowPos(const QWidget* window, const QString& section)
{
    SaveWindowPos(sectionOf(window, section), window->x(), window->y());
}

void RestoreWindowBounds(QWidget* window, const QString& section)
{
    const QRect r = RestoreWindowBounds(sectionOf(window, section), window->width(), window->height());
    window->move(r.topLeft());
    window->resize(r.size());
}

void SaveWindowBounds(const QWidget* window, const QString& section)
{
    SaveWindowBounds(sectionOf(window, section), window->x(), window->y(), window->width(), window->height());
}

void KeepWindowPos(QWidget* window, const QString& section)
{
    keep(window, section, false);
}

void KeepWindowBounds(QWidget* window, const QString& section)
{
    keep(window, section, true);
}
