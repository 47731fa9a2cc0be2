#pragma once

#include "labels/LabelCounts.h"

#include <QByteArray>
#include <QList>

struct LabelSettings;

// The label file for other label software: a head line of the ticked
// fields, then one line per label (an item with 3 labels gives 3 lines),
// every value followed by ";", Windows-1250, CR LF.
namespace LabelCsv {

QByteArray content(const LabelSettings& settings, const QList<LabelCounts::Item>& items, const QString& owner);
bool write(const QString& fileName, const QByteArray& content, QString* error = nullptr);

}
