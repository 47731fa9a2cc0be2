/*
 * Moves the texts, fonts and positions of a report's elements to and from a language file. apply()
 * names the elements and then either writes the file or reads it; both directions walk the same
 * bands, skip the same elements and build the same keys, so what one writes the other finds.
 * Reading has to happen before the report is laid out, since the layout works from the element
 * values it finds.
 */
#include "reports/ReportLanguage.h"

#include "base/IniFile.h"
#include "base/TBeall.h"
#include "lang/LanguageFile.h"
#include "reports/ReportDefinition.h"

#include <cmath>

namespace ReportLanguage {

namespace {

constexpr int kUntouchedTag = 999;

// Lines, shapes, expressions and barcodes stay out of the file. An element without a name is
// skipped because its keys would have nothing to start with.
bool covered(const ReportElement& e)
{
    if (e.tag == kUntouchedTag || e.name.isEmpty())
        return false;
    return e.kind == ReportElementKind::Label || e.kind == ReportElementKind::SystemData
        || e.kind == ReportElementKind::DataField;
}

// The default branch stands for data fields alone, since callers ask covered() first.
QString textSuffix(const ReportElement& e)
{
    switch (e.kind) {
    case ReportElementKind::Label: return QStringLiteral(".Caption");
    case ReportElementKind::SystemData: return QStringLiteral(".Text");
    default: return QStringLiteral(".DataField");
    }
}

// Returns a reference so that read() can assign through it. For a data field this is the field's
// name, so a changed entry makes the element print another field.
QString& textOf(ReportElement& e)
{
    return e.kind == ReportElementKind::DataField ? e.field : e.text;
}

// Rounds to the nearest tenth: 12.34 mm becomes 123.
int tenths(double mm)
{
    return int(std::lround(mm * 10));
}

// Red sits in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
// colourOf() is the inverse; alpha is not kept.
int colourValue(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QColor colourOf(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// The element's values under their keys, in the order they are applied.
struct Values {
    // valuesOf() fills this by position, so the order of the members must match its list. Two
    // swapped integers would still compile.
    QString text;
    QString fontName;
    int fontSize, charset, colour, top, left, width, height;
};

Values valuesOf(ReportElement& e)
{
    return {textOf(e), e.font.family, int(std::lround(e.font.size)), e.font.charset, colourValue(e.font.color),
            tenths(e.rect.top()), tenths(e.rect.left()), tenths(e.rect.width()), tenths(e.rect.height())};
}

}

void read(ReportDefinition& report, const IniFile& file)
{
    const QString section = report.name();
    report.setTitle(Language::readText(file, section, QStringLiteral("ReportTitle"), report.title()));
    for (ReportBand* band : report.bands()) {
        for (ReportElement& e : band->elements) {
            if (!covered(e))
                continue;
            const QString n = e.name;
            // The rounded values from before the change serve both as defaults for missing keys
            // and as the yardstick for what the file really alters.
            const Values v = valuesOf(e);
            textOf(e) = Language::readText(file, section, n + textSuffix(e), v.text);
            e.font.family = Language::readText(file, section, n + QStringLiteral(".Font.Name"), v.fontName);
            // Assigned only when it differs, so rounding does no harm: a 7.5 point font is written
            // as 8, and reading 8 back leaves 7.5 in place. Zero and negative sizes are ignored.
            const int size = Language::readInteger(file, section, n + QStringLiteral(".Font.Size"), v.fontSize);
            if (size != v.fontSize && size > 0)
                e.font.size = size;
            e.font.charset = Language::readInteger(file, section, n + QStringLiteral(".Font.Charset"), v.charset);
            const int colour = Language::readInteger(file, section, n + QStringLiteral(".Font.Color"), v.colour);
            if (colour != v.colour && colour >= 0)
                e.font.color = colourOf(colour);
            const int top = Language::readInteger(file, section, n + QStringLiteral(".Top"), v.top);
            const int left = Language::readInteger(file, section, n + QStringLiteral(".Left"), v.left);
            const int width = Language::readInteger(file, section, n + QStringLiteral(".Width"), v.width);
            const int height = Language::readInteger(file, section, n + QStringLiteral(".Height"), v.height);
            // The comparisons keep finer positions than a tenth: 12.34 mm is written as 123 and
            // stays 12.34 when 123 comes back. moveTop and moveLeft shift the rectangle without
            // resizing it, and the setters after them keep its corner, so the four values do not
            // disturb each other.
            if (top != v.top)
                e.rect.moveTop(top / 10.0);
            if (left != v.left)
                e.rect.moveLeft(left / 10.0);
            if (width != v.width)
                e.rect.setWidth(width / 10.0);
            if (height != v.height)
                e.rect.setHeight(height / 10.0);
        }
    }
}

void write(ReportDefinition& report, IniFile& file)
{
    const QString section = report.name();
    file.beginUpdate();
    Language::writeText(file, section, QStringLiteral("ReportTitle"), report.title());
    for (ReportBand* band : report.bands()) {
        for (ReportElement& e : band->elements) {
            if (!covered(e))
                continue;
            const QString n = e.name;
            const Values v = valuesOf(e);
            Language::writeText(file, section, n + textSuffix(e), v.text);
            Language::writeText(file, section, n + QStringLiteral(".Font.Name"), v.fontName);
            file.writeInteger(section, n + QStringLiteral(".Font.Size"), v.fontSize);
            file.writeInteger(section, n + QStringLiteral(".Font.Charset"), v.charset);
            file.writeInteger(section, n + QStringLiteral(".Font.Color"), v.colour);
            file.writeInteger(section, n + QStringLiteral(".Top"), v.top);
            file.writeInteger(section, n + QStringLiteral(".Left"), v.left);
            file.writeInteger(section, n + QStringLiteral(".Width"), v.width);
            file.writeInteger(section, n + QStringLiteral(".Height"), v.height);
        }
    }
    file.endUpdate();
}

void apply(ReportDefinition& report)
{
    // Must come first, because covered() rejects unnamed elements and they would be missing from
    // the file.
    report.nameElements();
    // Writing takes precedence: when a file is opened for writing, nothing is read in the same
    // call.
    if (auto out = Language::openForWriting(Beall(), Language::Target::Reports))
        write(report, *out);
    else if (auto in = Language::openForReading(Beall(), Language::Target::Reports))
        read(report, *in);
}

}
