#pragma once

#include "labels/LabelCounts.h"

#include <QByteArray>

// Raw EPL jobs for a Zebra label printer from the user's template file.
namespace ZebraJob {

// A value as EPL takes it inside a command's quoted text: line breaks and
// other control characters become blanks, a quote and a backslash are
// escaped with a backslash.
QString eplText(const QString& value);

// One item's job: every "[field]" of the item master in the template,
// written in any case, becomes the field's display text (through eplText)
// and "[tulajdonos]" the company name, in one pass (a value is never
// searched again); the line "P" + the item's count is appended and every
// line ends with CR LF. The template's bytes are kept as they are; values
// go in the Windows code page 1250 the templates are written in.
QByteArray fill(const QByteArray& templ, const LabelCounts::Item& item, const QString& owner);

}
