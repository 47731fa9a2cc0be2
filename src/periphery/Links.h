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
// The web address as a link to open: "https://" before an address without
// one; empty when there is none, or when it names another kind of target
// than a web page (a file, a program), which the shell would run.
QString webLink(const QString& address);
// Why the settings window does not take the addresses ("" when it does).
QString addressRefusal(const QString& web, const QString& mail);
void setAddresses(IniFile& ini, const QString& web, const QString& mail);

// The program's version as the about box shows it.
inline QString productLabel() { return QStringLiteral("Kelvora\r\nV11.8.1.357"); }
inline QString newsProgram() { return QStringLiteral("Ujdonsag.exe"); }

// The fixed text of "Fontos információk".
QString readmeText();

}
