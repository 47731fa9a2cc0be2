#pragma once

// Registers the input dialogs (code-table picker, text list, number, text,
// lines, masked text) with the interactive prompter, so the free functions
// of base/Prompter.h open them. Both programs call it once at start.
void RegisterStandardDialogs();
