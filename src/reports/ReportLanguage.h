#pragma once

class IniFile;
class ReportDefinition;

// The language file on a report. The section is the report's name
// ("qrKiad"); "ReportTitle" is its title, and each text label, system data
// field and data field is addressed by its element name:
//   Name.Caption (label), Name.Text (system data), Name.DataField (data field)
//   Name.Font.Name, .Font.Size, .Font.Charset, .Font.Color
//   Name.Top, .Left, .Width, .Height
// Positions are whole tenths of a millimetre, the finest step our layouts
// use, so a file written out and read back moves nothing. A colour is the
// number 0xBBGGRR. Elements tagged 999 are left alone both ways; a value
// that is not a number where one belongs keeps the current value.
namespace ReportLanguage {

void read(ReportDefinition& report, const IniFile& file);
// Writes every key of every covered element with its current value,
// replacing what the file holds.
void write(ReportDefinition& report, IniFile& file);

// What the settings ask for: read, write out or nothing. The elements are
// named first.
void apply(ReportDefinition& report);

}
