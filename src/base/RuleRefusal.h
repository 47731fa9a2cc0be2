#pragma once

#include <QString>

#include <stdexcept>

// A rule of the books refused the operation (a posted document changed, an
// item without its number). Unlike SqlError the database worked; callers
// catch it where the user's operation began, show the message and abandon
// the operation.
class RuleRefusal : public std::runtime_error
{
public:
    explicit RuleRefusal(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
