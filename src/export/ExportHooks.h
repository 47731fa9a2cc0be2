#pragma once

#include <QString>

#include <functional>

// Services the export windows need from other parts of the program, set by
// the main window when it starts. Until then files are opened with the
// system's handler and mail goes out as a mailto address.
namespace ExportHooks {

// Opens a saved file with the program the system associates with it.
using OpenFileFn = std::function<void(const QString& fileName)>;
// Hands a message to the system's mail client with one file attached.
using MailFileFn = std::function<void(const QString& subject, const QString& body, const QString& attachment)>;

void setOpenFile(OpenFileFn fn);
void setHtmlMail(MailFileFn fn);

void openFile(const QString& fileName);
void mailFile(const QString& subject, const QString& body, const QString& attachment);

}
