#pragma once

#include <QString>

// Printing of movement documents: the issue document (Trpt_Kiad) for K, V,
// C and A, the store document (Trpt_Mozgas) for B and S.
//
// Without print the preview opens. With print the document goes to the
// default printer, or with toPdf to its PDF copy: on the printer named by
// "Printers"/"Pdf" when that printer is installed, otherwise written by the
// program itself as type code + five-digit number + ".pdf" (K00012.pdf)
// into the "Printers"/"PdfPath" folder, or into a folder the user picks when
// that setting is empty or names no folder. Each returns the path of the
// PDF copy (empty when none was asked for, or the user cancelled).

QString PrintIssueDocument(int mozgas, bool print, bool toPdf = false);
QString PrintStoreDocument(bool print, const QString& prntip, int mozgas, bool toPdf = false);
// Chooses the report by the document's type; the entry for the main
// window's "Nyomtatási kép" (aNyomtatKep) and "Nyomtat" (aNyomtat) and the
// editors' "Nyom.kép" and "Nyomtat".
QString PrintMovementDocument(int mozgas, bool print, bool toPdf = false);

// B and S print the store document, every other type the issue document.
bool IsStoreDocumentType(const QString& prntip);
// "K" and 12 give "K00012".
QString DocumentIdentifier(const QString& prntip, int mozgaz);
// "Printers"/"PdfPath" when it names an existing folder, else empty.
QString PdfCopyFolder();
// "Printers"/"Pdf" when a printer of that name is installed, else empty.
QString InstalledPdfPrinter();
