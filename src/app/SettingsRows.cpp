/*
 * Reads and writes the program's switches, mail account and owner data, each kept in the first row
 * of its own table. The caller is expected to ask refusal before write, since write does not check
 * the rows itself. Reading and writing pick the row by the same ORDER BY, so what was read is what
 * gets updated.
 */
#include "app/SettingsRows.h"

#include "base/ValueHelpers.h"
#include "store/SqlHelpers.h"
#include "users/Users.h"

#include <QSqlQuery>

namespace SettingsRows {
namespace {

// Writes the letters that IsFlagI tells apart on reading; "I" is on.
QString flag(bool on) { return on ? QStringLiteral("I") : QStringLiteral("N"); }

QString text(const QSqlQuery& q, int i) { return ValueToText(q.value(i)); }

}

Rows read()
{
    Rows r;
    QSqlQuery b = RunSql(
        QStringLiteral("SELECT teljeskep, vanbelep, megjmodosit, bevizsg_tilt, bevizsg_nap FROM beallit ORDER BY az"));
    // With no row, the switches keep the defaults that Rows starts with; the two tables below work
    // alike.
    if (b.next()) {
        r.switches.teljeskep = IsFlagI(b.value(0));
        r.switches.vanbelep = IsFlagI(b.value(1));
        r.switches.megjmodosit = IsFlagI(b.value(2));
        r.switches.bevizsgTilt = IsFlagI(b.value(3));
        // Null gives 14 days, and -3 would give 0.
        r.switches.bevizsgNap = IsNullValue(b.value(4)) ? 14 : qMax(0, ValueToInt(b.value(4)));
    }
    QSqlQuery m = RunSql(QStringLiteral("SELECT host, pwd, port, username, Emil FROM mail ORDER BY mail"));
    if (m.next()) {
        r.mail.host = text(m, 0);
        r.mail.pwd = text(m, 1);
        r.mail.port = ValueToInt(m.value(2), 25);
        r.mail.username = text(m, 3);
        r.mail.emil = text(m, 4);
    }
    QSqlQuery o = RunSql(QStringLiteral("SELECT tulajdonos, telefon, mobil, fax, irsz, varos, cim, adoszam, bankszamlaszam "
                                        "FROM tulajdonos ORDER BY tulajdonos"));
    if (o.next()) {
        Owner& w = r.owner;
        // The pointers follow the SELECT's column order, and the loop's 9 counts both. A new
        // column must be added to all three.
        QString* fields[] = {&w.tulajdonos, &w.telefon, &w.mobil, &w.fax, &w.irsz, &w.varos, &w.cim, &w.adoszam,
                             &w.bankszamlaszam};
        for (int i = 0; i < 9; ++i)
            *fields[i] = text(o, i);
    }
    return r;
}

QString refusal(const Rows& rows)
{
    // Requiring logins with no such administrator could leave nobody able to change the settings
    // back.
    if (rows.switches.vanbelep && !Users::administratorWithPasswordExists())
        return QStringLiteral("Előbb hozzon létre egy rendszergazda felhasználót jelszóval.");
    return {};
}

void write(const Rows& r)
{
    // One transaction spans all three tables, and the commit comes only after the last of them.
    WriteTransaction t;
    // Values stand in the order of the placeholders of both statements; the UPDATE gets the row's
    // key appended last for its WHERE.
    const QVariantList sw{flag(r.switches.teljeskep), flag(r.switches.vanbelep), flag(r.switches.megjmodosit),
                          flag(r.switches.bevizsgTilt), r.switches.bevizsgNap};
    // An invalid value means the table has no row yet, which selects the INSERT.
    const QVariant az = QueryValue(QStringLiteral("SELECT az FROM beallit ORDER BY az"));
    if (az.isValid())
        RunSql(QStringLiteral("UPDATE beallit SET teljeskep = ?, vanbelep = ?, megjmodosit = ?, bevizsg_tilt = ?, "
                              "bevizsg_nap = ? WHERE az = ?"),
               sw + QVariantList{az});
    else
        RunSql(QStringLiteral("INSERT INTO beallit (teljeskep, vanbelep, megjmodosit, bevizsg_tilt, bevizsg_nap) "
                              "VALUES (?, ?, ?, ?, ?)"),
               sw);

    const QVariantList mail{r.mail.host, r.mail.pwd, r.mail.port, r.mail.username, r.mail.emil};
    const QVariant key = QueryValue(QStringLiteral("SELECT mail FROM mail ORDER BY mail"));
    if (key.isValid())
        RunSql(QStringLiteral("UPDATE mail SET host = ?, pwd = ?, port = ?, username = ?, Emil = ? WHERE mail = ?"),
               mail + QVariantList{key});
    else
        RunSql(QStringLiteral("INSERT INTO mail (host, pwd, port, username, Emil) VALUES (?, ?, ?, ?, ?)"), mail);

    const Owner& o = r.owner;
    const QVariantList owner{o.tulajdonos, o.telefon, o.mobil, o.fax, o.irsz, o.varos, o.cim, o.adoszam, o.bankszamlaszam};
    // The name is itself the key, so the old one is needed to find the row: renaming "A" to "B"
    // binds "B" first and "A" last.
    const QVariant name = QueryValue(QStringLiteral("SELECT tulajdonos FROM tulajdonos ORDER BY tulajdonos"));
    if (name.isValid())
        RunSql(QStringLiteral("UPDATE tulajdonos SET tulajdonos = ?, telefon = ?, mobil = ?, fax = ?, irsz = ?, varos = ?, "
                              "cim = ?, adoszam = ?, bankszamlaszam = ? WHERE tulajdonos = ?"),
               owner + QVariantList{name});
    else
        RunSql(QStringLiteral("INSERT INTO tulajdonos (tulajdonos, telefon, mobil, fax, irsz, varos, cim, adoszam, "
                              "bankszamlaszam) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               owner);
    t.commit();
}

}
