/*
 * Mails a movement document to its worker in two ways: a text notification sent over SMTP, and a
 * PDF copy handed to the MAPI mail client. Both start from the same head row, which readHead joins
 * from the document, its type and its worker. The notification then reads the server settings, has
 * MailPassword settle the password, and only then composes and sends. The two readers that the
 * header offers let SqlError pass to the caller, while the two sending functions catch it and show
 * it.
 */
#include "movements/DocumentMail.h"

#include "movements/DocumentPrint.h"
#include "movements/MailPassword.h"
#include "platform/MailHandOff.h"
#include "reports/ReportFrame.h"
#include "base/AppPaths.h"
#include "base/HuFormat.h"
#include "base/TBeall.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace {

const QString kSubject = QStringLiteral("Értesítés bizonylat kiadásáról");

// found tells a missing document from one whose fields are merely empty, which the other members
// could not show.
struct DocumentHead {
    bool found = false;
    QString prntip;
    QString prntipNev;
    int mozgaz = 0;
    QVariant datum;
    QString dolgozoNev;
    QVariant emil;
};

DocumentHead readHead(int mozgas)
{
    // The outer joins keep the document's row even when its type or worker has no match. Such a
    // document still counts as found, with an empty name or address, so the notification can
    // report the missing address instead of ending silently.
    QSqlQuery q = RunSql(QStringLiteral("SELECT mozgas.prntip, prntip.prntip_nev, mozgas.mozgaz, mozgas.datum, "
                                        "dolgozo.dolgozo_nev, dolgozo.emil\n"
                                        "FROM mozgas LEFT OUTER JOIN prntip ON (mozgas.prntip = prntip.prntip) "
                                        "LEFT OUTER JOIN dolgozo ON (mozgas.dolgozo = dolgozo.dolgozo)\n"
                                        "WHERE mozgas.mozgas = ?"),
                         {mozgas});
    DocumentHead head;
    if (!q.next())
        return head;
    head.found = true;
    head.prntip = ValueToText(q.value(0));
    head.prntipNev = ValueToText(q.value(1));
    head.mozgaz = ValueToInt(q.value(2));
    head.datum = q.value(3);
    head.dolgozoNev = ValueToText(q.value(4));
    head.emil = q.value(5);
    return head;
}

}

SmtpSettings ReadMailSettings(QString* sender)
{
    SmtpSettings s;
    // Set before the query because it comes from Beall() and not from the table, so it is filled
    // in even when the table has no row.
    s.caFile = AppPaths::absoluteFolder(Beall().mailCaFile);
    // The ordering makes the choice repeatable when the table holds several rows. With no row the
    // host stays empty, the port stays 25 and the caller's sender is left as it was.
    QSqlQuery q = RunSql(QStringLiteral("SELECT host, port, username, pwd, Emil FROM mail ORDER BY mail LIMIT 1"));
    if (q.next()) {
        s.host = ValueToText(q.value(0)).trimmed();
        s.port = ValueToInt(q.value(1), 25);
        s.username = ValueToText(q.value(2)).trimmed();
        // An older store's password, to be moved to the seat (MailPassword).
        s.password = ValueToText(q.value(3));
        if (sender)
            *sender = ValueToText(q.value(4)).trimmed();
    }
    return s;
}

QStringList DocumentNotificationBody(int mozgas)
{
    // found is not looked at here. An unknown document gives a letter with empty names and no item
    // lines, so callers check for the document first.
    const DocumentHead head = readHead(mozgas);
    QStringList body;
    body << QStringLiteral("T. ") + head.dolgozoNev + QStringLiteral("!") << QString()
         << QStringLiteral("Értesítés ") + head.prntipNev + QStringLiteral(" kibocsátásáról.") << QString()
         << QStringLiteral("Bizonylatszám: ") + HuFormat::number(head.mozgaz, QStringLiteral("00000"))
         << QStringLiteral("Kiadás dátuma: ") + HuFormat::value(head.datum) << QString();
    QSqlQuery lines = RunSql(QStringLiteral("SELECT mozgas_sorok.sor, cikkszam.cikkszam_nev, mozgas_sorok.db, "
                                            "mozgas_sorok.cikkszam\n"
                                            "FROM mozgas_sorok LEFT OUTER JOIN cikkszam "
                                            "ON (mozgas_sorok.cikkszam = cikkszam.cikkszam)\n"
                                            "WHERE mozgas_sorok.mozgas = ?\n"
                                            "ORDER BY mozgas_sorok.sor"),
                             {mozgas});
    while (lines.next()) {
        // Each document line takes two mail lines. The two-digit line number and a blank fill
        // three columns, the same as the indent of the item number below, so the item number
        // stands under the item name.
        body << HuFormat::number(ValueToFloat(lines.value(0)), QStringLiteral("00")) + QLatin1Char(' ')
                + FixedWidthText(lines.value(1), 33) + QLatin1Char(' ')
                + HuFormat::number(ValueToFloat(lines.value(2)), QStringLiteral("### ### ##0"));
        body << QStringLiteral("   ") + FixedWidthText(lines.value(3), 15);
    }
    body << QString() << QString() << QString() << QString()
         << QStringLiteral("Kelvora V11.8.1.357 generált üzenet.") << MakerWebAddress();
    return body;
}

void SendDocumentNotification(int mozgas)
{
    try {
        // The document and its address are checked before the settings are read, so a mail that
        // cannot go out never leads to a password prompt.
        const DocumentHead head = readHead(mozgas);
        if (!head.found)
            return;
        const QString address = ValueToText(head.emil).trimmed();
        if (address.isEmpty()) {
            ShowError(QStringLiteral("Nincs E-mail cím megadva."));
            return;
        }
        QString sender;
        SmtpSettings settings = ReadMailSettings(&sender);
        // SendSmtpMail refuses an empty sender too, but by then the user might already have typed
        // a password.
        if (sender.isEmpty()) {
            ShowError(QStringLiteral("Nincs feladó e-mail cím megadva."));
            return;
        }
        // The table's password goes in as the second argument and comes back replaced by the one
        // to use. False means the user cancelled the prompt, so nothing more is said.
        if (!MailPassword::prepare(settings, settings.password))
            return;
        MailMessage message;
        message.from = sender;
        message.to = address;
        message.subject = kSubject;
        message.body = DocumentNotificationBody(mozgas).join(QStringLiteral("\r\n"));
        QString error;
        if (!SendSmtpMail(settings, message, &error)) {
            ShowError(QStringLiteral("Hiba levélküldés közben:\r\n") + error);
            return;
        }
        ShowInfo(QStringLiteral("Levél elküldve: ") + address);
    } catch (const SqlError& e) {
        // This also covers the update that MailPassword::prepare runs on the mail table.
        ShowError(QStringLiteral("Hiba levélküldés közben:\r\n") + e.message());
    }
}

int SendDocumentPdfCopy(int mozgas)
{
    if (mozgas <= 0)
        return -2;
    QString name;
    QString address;
    try {
        const DocumentHead head = readHead(mozgas);
        if (!head.found)
            return -2;
        name = head.dolgozoNev;
        // An empty address does not stop the PDF copy, unlike the notification; it is passed on to
        // the mail client as it is.
        address = ValueToText(head.emil).trimmed();
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -2;
    }
    // PrintMovementDocument returns a path in both cases, so this is needed to know who makes the
    // file. The program's own writer has finished by the time it returns, a printer may not have.
    const bool printer = !InstalledPdfPrinter().isEmpty();
    const QString path = PrintMovementDocument(mozgas, true, true);
    if (path.isEmpty())
        return -2;
    if (printer) {
        // A PDF printer writes its file on its own time.
        QDeadlineTimer wait(1000);
        // The wait is a fixed second and does not look for the file. Events are handled in slices
        // of up to 50 ms, so the windows stay responsive meanwhile.
        while (!wait.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    const QString text = QStringLiteral("Bizonylat küldés");
    return SendMapiMail(text, text, path, address, name, QString(), QString());
}
