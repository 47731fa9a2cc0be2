#pragma once

#include "base/Prompter.h"

#include <functional>

class QWidget;

// The interactive prompter: message boxes owned by the active window, and
// the small input dialogs. The window that was active before a box is made
// active again afterwards.
class WidgetPrompter : public Prompter
{
public:
    PromptAnswer ask(const Prompt& prompt) override;

    // The input dialogs register here, so the prompter needs no knowledge of
    // their windows.
    using DialogFn = std::function<PromptAnswer(const Prompt&, QWidget* parent)>;
    static void registerDialog(PromptKind kind, DialogFn fn);
};
