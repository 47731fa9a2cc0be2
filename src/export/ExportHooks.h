#pragma once

#include <QString>

// Services the export windows need from other parts of the program, the
// services record's openFile and mailFile slots. Where they are empty
// (tools and tests that install no services) files are opened with the
// system's handler and mail goes out as a mailto address.
namespace ExportHooks {

void openFile(const QString& fileName);
void mailFile(const QString& subject, const QString& body, const QString& attachment);

}
