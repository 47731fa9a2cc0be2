#pragma once

#include <QByteArray>
#include <QString>

// Conversions to and from the single-byte code pages that files for
// Hungarian Windows desks (1250) and label printers (852) are written in.
// A character a code page cannot hold becomes "?".
namespace CodePage {
QString fromCp1250(const QByteArray& bytes);
QByteArray toCp1250(const QString& text);
QByteArray toCp852(const QString& text);
// The character's code in the code page, or -1 when the code page lacks it.
int cp1250Code(QChar ch);
int cp852Code(QChar ch);
QChar cp1250Char(int code);
QChar cp852Char(int code);

// The text of a file from another system: UTF-8 when it starts with the
// UTF-8 byte order mark or is valid UTF-8 beyond plain ASCII (what today's
// HR and ERP programs write), otherwise the 1250 code page of the desks.
QString decodeTextFile(const QByteArray& bytes);
}
