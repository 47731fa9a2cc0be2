#pragma once

#include <QString>

class IniFile;

// The maker's addresses behind "Varnelt honlapja" and "Levélküldés
// Varneltnak". They belong to the installation, so they are settings
// (section "Kapcsolat", keys "Honlap" and "Email"); an empty one leaves its
// action unavailable. The report footers print the same web address
// (reports/ReportFrame: MakerWebAddress).
namespace Links {

QString webAddress(const IniFile& ini);
QString mailAddress(const IniFile& ini);
// The mail subject names the program and its major version.
QString mailSubject();
// "mailto:" + address + "?subject=" + the subject, encoded for a link;
// empty when there is no address.
QString mailLink(const QString& address);

// The program's version as the about box shows it.
inline QString productLabel() { return QStringLiteral("Kelvora\r\nV11.8.1.357"); }
inline QString newsProgram() { return QStringLiteral("Ujdonsag.exe"); }

// The fixed text of "Fontos információk".
QString readmeText();

}
