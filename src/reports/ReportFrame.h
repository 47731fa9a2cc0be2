#pragma once

#include <QString>

#include <initializer_list>

class ReportDefinition;
struct ReportBand;

// The pieces every report shares: the owner block in the page header and
// the common page footer.

// How the owner's address is printed:
// A: town and street on two lines;
// B: "irsz varos, cim" on one line (field irszvaros);
// C: the same line under the name irszvaroscim;
// PostcodeTown: "irsz, varos" on one line and the street under it (the
// "Kinél van?" report).
enum class OwnerAddressForm { A, B, C, PostcodeTown };

// The lookup the owner block reads, and its statement.
inline QString OwnerLookupName() { return QStringLiteral("tulajdonos"); }
QString OwnerLookupSql(OwnerAddressForm form);

// Adds the owner table to the report (read when the report opens) and its
// block, right-aligned in the band's top right corner: the name in bold,
// the address in the given form and the phone number. Returns the height
// the block takes (mm).
double AddOwnerBlock(ReportDefinition& report, ReportBand& band, OwnerAddressForm form, double top = 0,
                     double width = 85);

// The common footer: "oldal: " and the page number, "Kelvora", the maker's
// web address in the centre, the report title, the date and time of
// printing and the report's code. Placed at top (mm) in the report's page
// footer, which grows to hold it. Returns the footer's height.
double AddCommonPageFooter(ReportDefinition& report, double top = 0);

// One column head of a list: left edge and width (mm), text, right-aligned.
struct ReportColumnHead {
    double left;
    double width;
    const char* text; // UTF-8
    bool right = false;
};
// The column heads in bold at top with a rule under them; the band ends
// below the rule.
void AddColumnHeads(ReportBand& band, double top, std::initializer_list<ReportColumnHead> heads, double width,
                    double fontSize = 8);

// A signature place: the caption centred above a dotted line.
void AddSignaturePlace(ReportBand& band, double left, double top, double width, const QString& caption);

// The maker's web address printed in every footer and under the mails:
// the installation's setting "Kapcsolat"/"Honlap", empty when not given.
QString MakerWebAddress();
QString ProgramName();
