/*
 * Creates an action and attaches it to its window. The window is its parent and deletes it, so
 * callers may keep the pointer only while the window lives.
 */
#include "base/ui/WindowAction.h"

#include <QAction>
#include <QToolBar>
#include <QWidget>

QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption, const QKeySequence& key,
                         QToolBar* toolBar, Qt::ShortcutContext context)
{
    auto* a = new QAction(caption, window);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(context);
    }
    window->addAction(a);
    if (toolBar)
        toolBar->addAction(a);
    return a;
}
