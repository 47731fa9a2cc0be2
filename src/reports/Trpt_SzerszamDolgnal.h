#pragma once

#include "reports/ReportDefinition.h"

// What Trpt_SzerszamDolgnal selects: one worker or group, one shift, one
// plant, one position, every holder, or the items whose name holds a text.
enum class SzerszamDolgnalMode { OneHolder = 1, Shift = 2, Plant = 3, Position = 4, All = 5, NameSearch = 6 };

// "Kiadott szerszámok": the holdings of holders not deleted, grouped by
// holder, one line per serial-numbered piece.
class Trpt_SzerszamDolgnal : public ReportDefinition
{
public:
    Trpt_SzerszamDolgnal();

    // Narrows the statement for the mode: number is the holder, shift,
    // plant or position; text the name part of mode 6.
    void select(SzerszamDolgnalMode mode, int number, const QString& text = QString());

    // The statement without WHERE and ORDER BY.
    static QString baseSql();
    // The selection label printed under the title.
    static QString label(SzerszamDolgnalMode mode, const QString& text);
};

// Runs the report without an output choice: print decides between the
// default printer and the preview. False after a database error.
bool PrintSzerszamDolgnal(SzerszamDolgnalMode mode, int number, bool print, const QString& text = QString());

// The menu commands: modes 2 to 4 ask for the shift, plant or position,
// mode 6 for the text; a cancel ends the command. Previews.
void StartSzerszamDolgnal(SzerszamDolgnalMode mode);
