#pragma once

#include "store/ui/ListWindow.h"

// The serial-number picker: the unscrapped pieces of one item that one
// holder (or the store) has.
class Tfrm_Gysz : public ListWindow
{
    Q_OBJECT
public:
    Tfrm_Gysz(const QString& cikkszam, int holder, const QString& caption, QWidget* parent = nullptr);
    bool openList();
    // The serial number chosen with "OK"; empty when the list was empty.
    QString chosen() const { return m_chosen; }

public Q_SLOTS:
    void acceptRow();

private:
    QString m_chosen;
};

// The chosen serial number, or empty text on cancel.
QString SelectGysz(const QString& cikkszam, int holder, const QString& caption);
