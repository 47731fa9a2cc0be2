#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <stdexcept>

namespace Schema {
struct Field;
}

// An import that stopped: the message says the line, the field and the
// value, and nothing of the file has been written.
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

    // "Hiba a(z) N. sorban: field: value"
    static ImportError atLine(int line, const QString& field, const QString& value);

private:
    QString m_message;
};

// Steps of a long import: lines done of the total.
using ImportProgress = std::function<void(int done, int total)>;

// Rounded: a fraction given to a whole-number field, stored as the nearest
// whole number; the caller says so (or refuses it where a fraction makes no
// sense, as in a key).
enum class ImportValue { Store, Skip, Refused, Rounded };

// How an imported text is kept in a field of the given type: text as it
// stands (refused when longer than the field), numbers with blanks between
// thousands and either decimal mark (a whole-number field takes the
// nearest whole number and answers Rounded), dates written
// yyyy.mm.dd (final dot optional) or yyyy-mm-dd. An empty text stores null.
// Fields of other types (logical, counters) are left alone.
ImportValue ImportedValue(const Schema::Field& field, const QString& text, QVariant& value);

// The lines of a file read whole, split as a text editor shows them: CR LF
// or LF, and no empty last line for the final line end.
QStringList FileLines(const QString& text);

// The file's bytes, decoded as UTF-8 or 1250 (CodePage::decodeTextFile);
// an unreadable file stops the import.
QString ReadImportFile(const QString& fileName);
