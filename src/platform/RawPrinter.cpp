/*
 * The build picks one of three bodies for the same function: the Windows spooler, CUPS, or a stub
 * that always reports failure. The first two open a job holding a single raw document, write the
 * bytes in one call and close the document, and they report success only if the writing went
 * through.
 */
#include "platform/RawPrinter.h"

#if defined(Q_OS_WIN)
#include <windows.h>
#include <winspool.h>
#elif defined(KELVORA_HAVE_CUPS)
#include <cups/cups.h>
#endif

namespace {
const char kDocumentName[] = "Varnelt";
}

#if defined(Q_OS_WIN)

bool SendRawToPrinter(const QString& printerName, const QByteArray& data)
{
    HANDLE printer = nullptr;
    // The spooler's functions take pointers to non-const text, hence the writable copies of the
    // name and of the two texts below.
    std::wstring name = printerName.toStdWString();
    if (!OpenPrinterW(name.data(), &printer, nullptr))
        return false;
    wchar_t docName[] = L"Varnelt";
    wchar_t dataType[] = L"RAW";
    DOC_INFO_1W info{docName, nullptr, dataType};
    bool ok = false;
    if (StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info))) {
        if (StartPagePrinter(printer)) {
            DWORD written = 0;
            // A short write counts as failure too: 400 of 500 bytes accepted gives false. The
            // page, the job and the printer are still closed in reverse order of opening.
            ok = WritePrinter(printer, const_cast<char*>(data.constData()), DWORD(data.size()), &written)
                && written == DWORD(data.size());
            EndPagePrinter(printer);
        }
        EndDocPrinter(printer);
    }
    ClosePrinter(printer);
    return ok;
}

#elif defined(KELVORA_HAVE_CUPS)

bool SendRawToPrinter(const QString& printerName, const QByteArray& data)
{
    const QByteArray name = printerName.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), kDocumentName, 0, nullptr);
    if (job <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, kDocumentName, CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The job already exists at this point, so it is cancelled rather than left in the queue
        // without a document.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    const bool written = data.isEmpty()
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) == HTTP_STATUS_CONTINUE;
    // The document is finished even when the write failed, because this call ends the request and
    // reads the server's answer. Keep it out of the && below, which would skip it.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return written && finished;
}

#else

bool SendRawToPrinter(const QString&, const QByteArray&)
{
    (void)kDocumentName;
    return false;
}

#endif
