#pragma once

#include <QDate>
#include <QString>

// The login log: its rows as the log window lists them and the thinning
// out of old entries.
namespace LoginLog {

// The statement of the log window, in key order, with the moment shown the
// desk's way in field datum_ido.
QString listSql();

// Deletes the entries dated 30 days before today or earlier (a row of
// exactly 30 days ago goes too). Returns the rows deleted; throws SqlError.
int deleteOld(const QDate& today = QDate::currentDate());

}
