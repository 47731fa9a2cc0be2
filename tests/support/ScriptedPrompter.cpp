/*
 * Answers the program's questions from a queue the test has filled, in place of a user. The object
 * is the current prompter for as long as it lives. Each question is compared with the head of the
 * queue only, so expectations must be queued in the order the questions will come.
 */
#include "support/ScriptedPrompter.h"

#include <QTest>

QString promptKindName(PromptKind kind)
{
    switch (kind) {
    case PromptKind::Error: return QStringLiteral("Error");
    case PromptKind::Warning: return QStringLiteral("Warning");
    case PromptKind::Info: return QStringLiteral("Info");
    case PromptKind::YesNo: return QStringLiteral("YesNo");
    case PromptKind::Number: return QStringLiteral("Number");
    case PromptKind::Text: return QStringLiteral("Text");
    case PromptKind::Strings: return QStringLiteral("Strings");
    case PromptKind::Lines: return QStringLiteral("Lines");
    case PromptKind::MaskedText: return QStringLiteral("MaskedText");
    case PromptKind::CodeTable: return QStringLiteral("CodeTable");
    }
    return QStringLiteral("?");
}

ScriptedPrompter::ScriptedPrompter()
{
    m_previous = SetPrompter(this);
}

// Nested prompters must end in the reverse order of their creation, or an outdated one is put
// back.
ScriptedPrompter::~ScriptedPrompter()
{
    SetPrompter(m_previous);
}

ScriptedPrompter& ScriptedPrompter::expect(PromptKind kind, const QString& textPart, bool accept, const QVariant& value)
{
    m_queue.append(Expectation{kind, textPart, accept, value});
    return *this;
}

PromptAnswer ScriptedPrompter::ask(const Prompt& prompt)
{
    const QString line = promptKindName(prompt.kind) + QStringLiteral(": ") + prompt.caption + QStringLiteral(": ") + prompt.text;
    m_asked << line;
    m_prompts << prompt;
    // On a mismatch the expectation stays queued, so verify() reports it as not asked as well.
    if (m_queue.isEmpty() || m_queue.first().kind != prompt.kind
        || (!m_queue.first().textPart.isEmpty() && !prompt.text.contains(m_queue.first().textPart))) {
        m_unexpected << line;
        QTest::qFail(qPrintable(QStringLiteral("Unexpected question: ") + line
                                + (m_queue.isEmpty() ? QString()
                                                     : QStringLiteral(" (expected %1 containing \"%2\")")
                                                           .arg(promptKindName(m_queue.first().kind), m_queue.first().textPart))),
                     __FILE__, __LINE__);
        // qFail() records the failure but returns, so the program under test still needs an answer
        // to go on with.
        return {};
    }
    const Expectation e = m_queue.takeFirst();
    PromptAnswer a;
    a.accepted = e.accept;
    // Without a scripted value the prompt's own value goes back, as if the user had left it
    // unchanged.
    a.value = e.value.isValid() ? e.value : prompt.value;
    return a;
}

bool ScriptedPrompter::verify()
{
    if (!m_queue.isEmpty()) {
        QStringList left;
        for (const Expectation& e : m_queue)
            left << promptKindName(e.kind) + QStringLiteral(": ") + e.textPart;
        // Emptied before reporting, so a second verify() does not report the same questions again.
        m_queue.clear();
        QTest::qFail(qPrintable(QStringLiteral("Questions not asked: ") + left.join(QStringLiteral("; "))), __FILE__, __LINE__);
        return false;
    }
    return m_unexpected.isEmpty();
}
