/*
 * Turns a prompt into a modal window and its outcome into a PromptAnswer. Messages and yes/no
 * questions are handled here with QMessageBox; other kinds are looked up in a table that
 * registerDialog fills, so a dialog has to be registered before its kind is asked for.
 */
#include "base/ui/WidgetPrompter.h"

#include <QApplication>
#include <QHash>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>

namespace {
QHash<int, WidgetPrompter::DialogFn>& dialogs()
{
    // Built at the first call, so registering works even during static initialisation.
    static QHash<int, WidgetPrompter::DialogFn> d;
    return d;
}
}

void WidgetPrompter::registerDialog(PromptKind kind, DialogFn fn)
{
    // A second registration for the same kind replaces the first.
    dialogs().insert(int(kind), std::move(fn));
}

PromptAnswer WidgetPrompter::ask(const Prompt& prompt)
{
    // QPointer turns null if the window is destroyed while the box is open, which the check before
    // activateWindow relies on.
    QPointer<QWidget> active = QApplication::activeWindow();
    PromptAnswer answer;
    switch (prompt.kind) {
    case PromptKind::Error:
        QMessageBox::critical(active, prompt.caption, prompt.text);
        answer.accepted = true;
        break;
    case PromptKind::Warning:
        QMessageBox::warning(active, prompt.caption, prompt.text);
        answer.accepted = true;
        break;
    case PromptKind::Info:
        QMessageBox::information(active, prompt.caption, prompt.text);
        answer.accepted = true;
        break;
    case PromptKind::YesNo: {
        QMessageBox box(QMessageBox::Question, prompt.caption, prompt.text, QMessageBox::Yes | QMessageBox::No, active);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Igen"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Nem"));
        answer.accepted = box.exec() == QMessageBox::Yes;
        break;
    }
    default: {
        // A kind nobody registered leaves the answer as it was constructed.
        auto it = dialogs().constFind(int(prompt.kind));
        if (it != dialogs().constEnd())
            answer = (*it)(prompt, active);
        break;
    }
    }
    if (active)
        active->activateWindow();
    return answer;
}
