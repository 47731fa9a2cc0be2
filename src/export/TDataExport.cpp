/*
 * Drives an export from start to finish while a derived writer supplies the format. Saving to a
 * file opens it and goes on to the stream version, which checks the dataset and walks its records,
 * with the hooks, limits and progress applied around each one.
 */
#include "export/TDataExport.h"
#include "platform/FileErrorText.h"

#include "export/ExportError.h"
#include "store/QueryModel.h"

#include <QFile>

TDataExport::~TDataExport() = default;

void TDataExport::SaveToFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ExportError(QStringLiteral("%1: %2").arg(fileName, FileErrorText(file)));
    SaveToStream(file);
    file.close();
}

void TDataExport::CheckDataSet() const
{
    // The texts are those of the component the desks' users know.
    if (!DataSet)
        throw ExportError(QStringLiteral("Cannot perform this operation without a dataset"));
    if (!DataSet->isOpen())
        throw ExportError(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (DataSet->rowCount() == 0)
        throw ExportError(QStringLiteral("Cannot perform this operation on an empty dataset"));
}

void TDataExport::SaveToStream(QIODevice& stream)
{
    // Reset before the checks, so a refused export reports 0 records and not the previous count.
    m_written = 0;
    CheckDataSet();
    try {
        walk(stream);
    } catch (...) {
        // Also reached when BeginExport or a hook throws, so a writer must cope with being half
        // set up.
        AbortExport();
        throw;
    }
}

void TDataExport::walk(QIODevice& stream)
{
    BeginExport(stream);
    // The dataset has no cursor of its own to move: the walk leaves whatever
    // row a window shows untouched.
    const int total = DataSet->rowCount();
    for (int record = 0; record < total; ++record) {
        // Only written records count: with a limit of 2 and record 0 left out, records 1 and 2 are
        // written.
        if (MaxRecords > 0 && m_written >= MaxRecords)
            break;
        if (!CanWriteMore())
            break;
        bool accept = true;
        if (BeforeWriteRecord)
            BeforeWriteRecord(record, accept);
        if (accept) {
            WriteRecord(record);
            ++m_written;
            if (AfterWriteRecord)
                AfterWriteRecord(record);
        }
        // Records left out are reported too. Stopping here still leads to EndExport, so the file
        // is properly ended.
        if (OnProgress && !OnProgress(record + 1, total))
            break;
    }
    EndExport();
}
