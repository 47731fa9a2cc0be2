#pragma once

#include "reports/ReportOutput.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

// A report output for tests: remembers what was previewed or printed and
// answers the questions with preset values.
class RecordingReportOutput : public ReportOutput
{
public:
    RecordingReportOutput() { m_previous = SetReportOutput(this); }
    ~RecordingReportOutput() override { SetReportOutput(m_previous); }

    int choice = -1;
    QStringList printers;
    QString folder; // the folder the user "picks"; empty = cancel
    bool periodAccepted = false;
    QDate periodFirst, periodLast;

    QList<ReportDocument> previewed;
    QList<ReportDocument> printed;
    QStringList printedOn;
    int choiceAsked = 0;
    int folderAsked = 0;

    int chooseOutput() override
    {
        ++choiceAsked;
        return choice;
    }
    void preview(const ReportDocument& doc) override { previewed << doc; }
    bool print(const ReportDocument& doc, const QString& printerName) override
    {
        printed << doc;
        printedOn << printerName;
        return true;
    }
    QStringList printerNames() override { return printers; }
    bool choosePeriod(QDate& first, QDate& last) override
    {
        if (!periodAccepted)
            return false;
        first = periodFirst;
        last = periodLast;
        return true;
    }
    QString chooseFolder(const QString&, const QString&) override
    {
        ++folderAsked;
        return folder;
    }

private:
    ReportOutput* m_previous = nullptr;
};

// The text of a PDF file as pdftotext reads it (empty when it cannot run).
inline QString PdfFileText(const QString& file, bool layout = false)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return {};
    QProcess p;
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (layout)
        args << QStringLiteral("-layout");
    p.start(tool, args << file << QStringLiteral("-"));
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The report written to a PDF file and read back as text, pages separated
// by form feeds.
inline QString PdfText(const ReportDocument& doc, bool layout = false)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    if (!ReportRenderer::writePdf(doc, file))
        return {};
    return PdfFileText(file, layout);
}

inline bool HavePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}
