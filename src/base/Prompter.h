#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Every message box and small input dialog of the program goes through the
// one prompter: the program installs the interactive one, a test installs a
// scripted one that answers what it expects to be asked and fails on any
// other question.
enum class PromptKind {
    Error,       // "Hiba", OK
    Warning,     // "Figyelmeztetés", OK
    Info,        // "Üzenet", OK
    YesNo,       // caption of the caller; answer.accepted is Yes
    Number,      // Tfrm_Inp: value int in and out, extra = available amount
    Text,        // Tfrm_InpStr: value text, extra = QVariantList{mask char, free text}
    Strings,     // Tfrm_Combo: extra = list of texts; value the chosen text
    Lines,       // Tfrm_Memo: value QStringList in and out
    MaskedText,  // password-like input built at run time: extra = edit mask
                 // (Qt input mask; one character alone hides the typed text)
    CodeTable,   // Tfrm_Valaszt: extra = table name, value = key in and out
};

struct Prompt {
    PromptKind kind = PromptKind::Info;
    QString caption;
    QString text;   // the message or the prompt
    QVariant value; // the starting value of an input
    QVariant extra;
};

struct PromptAnswer {
    bool accepted = false;
    QVariant value;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer ask(const Prompt& prompt) = 0;
};

// The installed prompter; without one, every question is answered "no" and
// reported on the standard error stream.
Prompter* CurrentPrompter();
// Installs a prompter (not owned) and returns the previous one.
Prompter* SetPrompter(Prompter* prompter);

// --- Message boxes.
void ShowError(const QString& message);
void ShowWarning(const QString& message);
void ShowInfo(const QString& message);
bool AskYesNo(const QString& message, const QString& caption = QStringLiteral("Megerősítés"));

// --- Input dialogs.
bool InputNumber(const QString& caption, const QString& prompt, int& number, int available);
bool InputText(const QString& caption, const QString& prompt, QString& text, QChar mask = QChar(), bool freeText = true);
QString SelectFromStrings(const QStringList& items, const QString& caption);
// currentLine (from 0) is selected when the editor opens: the line a
// previous try was refused for. The prompt's extra carries it (-1: none).
bool InputLines(const QString& caption, QStringList& lines, const QString& prompt = QString(), int currentLine = -1);
bool InputMaskedText(const QString& caption, const QString& prompt, const QString& editMask, QString& text);
int SelectUzem(int key = -1);
int SelectBeosztas(int key = -1);
int SelectMuszak(int key = -1);
int SelectOkok(int key = -1);
