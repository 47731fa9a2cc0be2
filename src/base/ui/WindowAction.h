#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QToolBar;
class QWidget;

// A command of a window: named, so that language files and tests find it,
// and with its key working wherever the focus is inside the window (a tool
// button alone would only react to clicks). The tool bar, when given, shows it.
QAction* AddWindowAction(QWidget* window, const QString& name, const QString& caption,
                         const QKeySequence& key = {}, QToolBar* toolBar = nullptr,
                         Qt::ShortcutContext context = Qt::WindowShortcut);
