/*
 * Turns each message box and input dialog call into a Prompt and sends it through ask() to the
 * installed Prompter. The answer is translated back into the caller's type. When the user refuses
 * or no prompter is installed, accepted is false and the caller's variables keep their values.
 */
#include "base/Prompter.h"

#include <cstdio>

namespace {
// Not owned: whoever installs a prompter must keep it alive until another, or null, is set.
Prompter* g_prompter = nullptr;

PromptAnswer ask(PromptKind kind, const QString& caption, const QString& text, const QVariant& value = {},
                 const QVariant& extra = {})
{
    Prompt p{kind, caption, text, value, extra};
    if (!g_prompter) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
        // A default answer has accepted false, so a run without a prompter goes on as if each
        // question had been declined.
        return {};
    }
    return g_prompter->ask(p);
}

int selectCode(const QString& table, int key)
{
    const PromptAnswer a = ask(PromptKind::CodeTable, QString(), QString(), key, table);
    // -1 stands for refusal, which is also the default key of the Select functions. A caller that
    // passes -1 therefore cannot tell a refusal from an unchanged key.
    return a.accepted ? a.value.toInt() : -1;
}
}

Prompter* CurrentPrompter()
{
    return g_prompter;
}

Prompter* SetPrompter(Prompter* prompter)
{
    // Returned so that a temporary prompter can be replaced by the earlier one afterwards.
    Prompter* old = g_prompter;
    g_prompter = prompter;
    return old;
}

void ShowError(const QString& message)
{
    ask(PromptKind::Error, QStringLiteral("Hiba"), message);
}

void ShowWarning(const QString& message)
{
    ask(PromptKind::Warning, QStringLiteral("Figyelmeztetés"), message);
}

void ShowInfo(const QString& message)
{
    ask(PromptKind::Info, QStringLiteral("Üzenet"), message);
}

bool AskYesNo(const QString& message, const QString& caption)
{
    return ask(PromptKind::YesNo, caption, message).accepted;
}

bool InputNumber(const QString& caption, const QString& prompt, int& number, int available)
{
    const PromptAnswer a = ask(PromptKind::Number, caption, prompt, number, available);
    // The answer is not checked against available here; keeping to that limit is left to the
    // prompter.
    if (a.accepted)
        number = a.value.toInt();
    return a.accepted;
}

bool InputText(const QString& caption, const QString& prompt, QString& text, QChar mask, bool freeText)
{
    // The order in the list matters: mask first, then free text. A null mask travels as an empty
    // string, so it is not mistaken for a character.
    const PromptAnswer a = ask(PromptKind::Text, caption, prompt, text,
                               QVariantList{mask.isNull() ? QString() : QString(mask), freeText});
    if (a.accepted)
        text = a.value.toString();
    return a.accepted;
}

QString SelectFromStrings(const QStringList& items, const QString& caption)
{
    const PromptAnswer a = ask(PromptKind::Strings, caption, caption, QString(), items);
    // Empty text means refusal, so an empty item in the list could not be told apart from it.
    return a.accepted ? a.value.toString() : QString();
}

bool InputLines(const QString& caption, QStringList& lines, const QString& prompt, int currentLine)
{
    const PromptAnswer a = ask(PromptKind::Lines, caption, prompt, lines, currentLine);
    // The accepted answer replaces the whole list, not just the current line.
    if (a.accepted)
        lines = a.value.toStringList();
    return a.accepted;
}

bool InputMaskedText(const QString& caption, const QString& prompt, const QString& editMask, QString& text)
{
    const PromptAnswer a = ask(PromptKind::MaskedText, caption, prompt, text, editMask);
    if (a.accepted)
        text = a.value.toString();
    return a.accepted;
}

int SelectUzem(int key) { return selectCode(QStringLiteral("uzem"), key); }
int SelectBeosztas(int key) { return selectCode(QStringLiteral("beosztas"), key); }
int SelectMuszak(int key) { return selectCode(QStringLiteral("muszak"), key); }
int SelectOkok(int key) { return selectCode(QStringLiteral("okok"), key); }
