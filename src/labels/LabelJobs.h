#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <functional>

struct LabelSettings;

// What the label printer window's print commands do, without the window.
namespace LabelJobs {

// The checks before printing to a label printer, in their order. The
// label file is asked for only by a job that reads it: the Zebra template,
// and DYMO's printlabel where it runs (not our own DYMO label elsewhere).
enum class Check { Ok, NoLabels, NoPrinter, NoFile };
enum class Job { Zebra, Dymo };
Check check(const LabelSettings& settings, int labelCount, Job job = Job::Zebra);
// "Nincs nyomtatható címke", "Válassz nyomtatót!", "Válassz címke file-t!".
QString checkMessage(Check check);

// How a raw job reaches the printer; SendRawToPrinter unless a test says
// otherwise.
using RawSender = std::function<bool(const QString& printer, const QByteArray& data)>;

// "Nyomtat (Zebra)": one raw job per item from the template file. Returns
// the jobs handed over; -1 when the template cannot be read (error set).
// Throws SqlError.
int printZebra(const LabelSettings& settings, const RawSender& send = {}, QString* error = nullptr);

// "Nyomtat (Dymo)" where DYMO's printlabel runs (Windows): "dymo.bat" in
// the root folder, started there without waiting. False with the reason
// when the file cannot be written. Throws SqlError.
bool runDymoBatch(const LabelSettings& settings, const QString& rootFolder, QString* error = nullptr);

// "Nyomtat (Dymo)" elsewhere: the same labels drawn by us on the printer's
// default page (pageMm) and printed on the chosen printer through the
// report output. Throws SqlError.
bool printDymoLabels(const LabelSettings& settings, const QSizeF& pageMm);

// True where DYMO's own command-line program exists.
bool hasDymoCommandLine();

// "CSV mentés": the label file. False with the reason when it cannot be
// written. Throws SqlError.
bool saveCsv(const LabelSettings& settings, const QString& fileName, QString* error = nullptr);

}
