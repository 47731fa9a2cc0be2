#pragma once

#include "masterdata/ui/SerialBrowser.h"

// The history of one serial number ("Gyártási szám böngésző"): every
// document line that moved the piece, oldest first.
class Tfrm_GySzBong : public SerialBrowser
{
    Q_OBJECT
public:
    Tfrm_GySzBong(const QString& cikkszam, const QString& gysz, QWidget* parent = nullptr);

protected:
    QString orderExpression(const QString& field) const override;
};

void ShowGySzBong(const QString& cikkszam, const QString& gysz);
