#pragma once

#include <QString>
#include <QStringList>

// The statement of the detailed item search: items whose name holds the
// text anywhere, begins with it, or equals it; case ignored, deleted items
// left out, ordered by item number.
namespace DetailedSearch {

enum class Method { Anywhere = 0, Beginning = 1, Whole = 2 };

// The statement as lines; the text enters quoted (anywhere) or as the bound
// parameter :pszoveg (beginning, whole).
QStringList statementLines(Method method, const QString& text);
inline QString parameterName() { return QStringLiteral("pszoveg"); }

}
