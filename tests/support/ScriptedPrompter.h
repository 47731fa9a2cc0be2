#pragma once

#include "base/Prompter.h"

#include <QList>
#include <QString>
#include <QStringList>

// A prompter for tests: each expected question is queued with the answer to
// give. A question nobody queued, or one of another kind or text, fails the
// test; questions left unasked fail it too when the prompter is checked.
class ScriptedPrompter : public Prompter
{
public:
    ScriptedPrompter();
    ~ScriptedPrompter() override;

    // textPart must occur in the question's text (empty matches any text).
    ScriptedPrompter& expect(PromptKind kind, const QString& textPart, bool accept = true,
                             const QVariant& value = QVariant());
    ScriptedPrompter& expectError(const QString& textPart) { return expect(PromptKind::Error, textPart); }
    ScriptedPrompter& expectInfo(const QString& textPart) { return expect(PromptKind::Info, textPart); }
    ScriptedPrompter& expectWarning(const QString& textPart) { return expect(PromptKind::Warning, textPart); }
    ScriptedPrompter& expectYesNo(const QString& textPart, bool yes) { return expect(PromptKind::YesNo, textPart, yes); }

    PromptAnswer ask(const Prompt& prompt) override;

    // Every question asked so far, as "kind: caption: text".
    QStringList asked() const { return m_asked; }
    QList<Prompt> prompts() const { return m_prompts; }
    int pending() const { return int(m_queue.size()); }
    // Fails the running test when queued questions were not asked; clears the queue.
    bool verify();
    // Unexpected questions seen (the test fails on them too).
    QStringList unexpected() const { return m_unexpected; }

private:
    struct Expectation {
        PromptKind kind;
        QString textPart;
        bool accept;
        QVariant value;
    };
    QList<Expectation> m_queue;
    QStringList m_asked;
    QList<Prompt> m_prompts;
    QStringList m_unexpected;
    Prompter* m_previous = nullptr;
};

QString promptKindName(PromptKind kind);
