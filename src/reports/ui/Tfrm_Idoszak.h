#pragma once

#include "base/ui/DateEdit.h"
#include "reports/ReportPeriod.h"

#include <QDate>
#include <QDialog>

// The period picker "Időszak megadása": first and last day, and three
// quick buttons that set a period ending today.
class Tfrm_Idoszak : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Idoszak(QWidget* parent = nullptr);

    void setPeriod(const QDate& first, const QDate& last);
    QDate first() const;
    QDate last() const;
    void applyQuick(QuickPeriod which, const QDate& today = QDate::currentDate());

    // true with both days on "OK"; "Mégsem" leaves them unchanged.
    static bool execute(QDate& first, QDate& last, QWidget* parent = nullptr);

private:
    DateEdit* m_first;
    DateEdit* m_last;
};
