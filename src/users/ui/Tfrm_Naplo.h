#pragma once

#include "store/ui/ListWindow.h"

// "Belépési napló": every login attempt in key order; print the log and
// delete the entries 30 days old or older.
class Tfrm_Naplo : public ListWindow
{
    Q_OBJECT
public:
    explicit Tfrm_Naplo(QWidget* parent = nullptr);

    // Opens the list on its last row; throws SqlError.
    void openList();

public Q_SLOTS:
    void printLog();
    void deleteOld();

protected:
    void done(int result) override;
};

// Opens the login log (the caller has checked the administrator right).
void ShowBelepesiNaplo(QWidget* parent = nullptr);
