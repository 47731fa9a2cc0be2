#pragma once

#include "export/ExportProgress.h"

#include <QString>

#include <functional>

class QIODevice;
class QueryModel;

// One field an export writes: its name, and whether it is written at all.
struct TExportField {
    QString DataField;
    bool Save = true;
};

// Walks a dataset for a file writer: checks the dataset, then lets the
// writer write its beginning, each record, and its end. The file is created
// (or emptied) before the checks, so a refused export leaves an empty file.
class TDataExport
{
public:
    virtual ~TDataExport();

    QueryModel* DataSet = nullptr;
    std::function<void()> OnBeginExport;
    std::function<void()> OnEndExport;
    // May clear accept to leave one record out.
    std::function<void(int record, bool& accept)> BeforeWriteRecord;
    std::function<void(int record)> AfterWriteRecord;
    // Records at most (0: all of them).
    int MaxRecords = 0;
    // Called after each written record; returning false cancels the walk.
    ExportProgress OnProgress;

    // Creates or overwrites the file and writes the export into it; throws
    // ExportError.
    void SaveToFile(const QString& fileName);
    void SaveToStream(QIODevice& stream);

    // Records written by the last export.
    int RecordsWritten() const { return m_written; }

protected:
    // The writer's parts; the walk calls them in this order.
    virtual void BeginExport(QIODevice& stream) = 0;
    virtual void WriteRecord(int record) = 0;
    virtual void EndExport() = 0;
    // A writer whose format holds no more records stops the walk.
    virtual bool CanWriteMore() { return true; }
    // Drops what a failed export left behind.
    virtual void AbortExport() {}

private:
    void CheckDataSet() const;
    void walk(QIODevice& stream);
    int m_written = 0;
};
