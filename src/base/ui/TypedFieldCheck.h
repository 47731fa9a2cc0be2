#pragma once

#include "base/Prompter.h"

#include <QStackedWidget>
#include <QWidget>

// The first field of a window (a DateEdit, a NumberEdit: anything with
// problem()) whose typed text it cannot keep is told to the user, its page
// brought forward and the field focused; false then. Read-only and disabled
// fields are passed by.
template <class Field>
bool RefuseFirstTypedProblem(QWidget* window)
{
    for (Field* e : window->template findChildren<Field*>()) {
        if (!e->isEnabled() || e->isReadOnly())
            continue;
        const QString message = e->problem();
        if (message.isEmpty())
            continue;
        ShowError(message);
        for (QWidget* w = e; w && w != window; w = w->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget()))
                pages->setCurrentWidget(w);
        e->setFocus();
        e->selectAll();
        return false;
    }
    return true;
}
