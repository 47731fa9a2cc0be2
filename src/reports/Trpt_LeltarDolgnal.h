#pragma once

#include "reports/ReportDefinition.h"

#include <QStringList>

// The count sheet at the holders: what each worker or group holds, a page
// per holder, with the serial numbers of tracked items and a dotted place
// for the counted quantity.
class Trpt_LeltarDolgnal : public ReportDefinition
{
public:
    // holder -1: every holder not deleted.
    explicit Trpt_LeltarDolgnal(int holder);
    static QStringList statement(bool oneHolder);
};

// The serial numbers of an item at a holder, joined with "; ".
QString HeldSerialNumbers(const QString& cikkszam, int holder);

void PrintLeltarDolgnal(int holder);
