/*
 * Finds devices whose inspection is overdue or soon due and decides, with the user, whether a
 * movement may go on. ConfirmItem and ConfirmDocument are the ways in: each reads the rules,
 * gathers findings through ForItem or ForDocument and hands them to Confirm, which shows the boxes
 * and gives the answer. Nothing is kept between calls, so changed rules or dates count from the
 * next check.
 */
#include "movements/BevizsgalasCheck.h"

#include "base/Prompter.h"
#include "base/ValueHelpers.h"
#include "movements/MovementTypes.h"
#include "store/SqlHelpers.h"

#include <QSet>
#include <QSqlQuery>

namespace InspectionCheck {
namespace {

const QString kCaption = QStringLiteral("Bevizsgálás");

// The switch has no default label, so a compiler can warn when a new Moment lacks its question;
// the empty text is only for values outside the enumerators.
QString question(Moment moment)
{
    switch (moment) {
    case Moment::AddingLine:
        return QStringLiteral("Felveszi mégis a tételt?");
    case Moment::Posting:
        return QStringLiteral("Könyveli mégis a bizonylatot?");
    case Moment::QuickIssue:
        return QStringLiteral("Kiadja mégis?");
    case Moment::QuickExchange:
        return QStringLiteral("Kicseréli mégis?");
    }
    return {};
}

} // namespace

bool Checked(const QString& type)
{
    return type == MovementType::Kiadas || type == MovementType::Csere || type == MovementType::Atadas;
}

// Does not test the type itself: one that is neither transfer nor exchange gets the wording of an
// issue.
QString RefusalText(const QString& type, const Inspection::Finding& f)
{
    QString verb = QStringLiteral("nem adható ki");
    if (type == MovementType::Atadas)
        verb = QStringLiteral("nem adható át");
    else if (type == MovementType::Csere)
        verb = QStringLiteral("nem adható ki cserében");
    return QStringLiteral("Lejárt bevizsgálású eszköz %1!\r\n").arg(verb) + Inspection::FindingText(f);
}

Inspection::Finding ForItem(const QString& item, const Inspection::Rules& rules, QSqlDatabase db)
{
    QSqlQuery q = RunSql(QStringLiteral("SELECT cikkszam_nev, kellbevizsg, dat_kellbevizsg FROM cikkszam WHERE cikkszam=?"),
                         {item}, db);
    // An unknown item number yields state None, so ConfirmItem lets it pass without a message.
    if (!q.next())
        return Inspection::Finding{item, QString(), QDate(), Inspection::Due::None, 0};
    return Inspection::FindingFor(item, ValueToText(q.value(0)), IsFlagI(q.value(1)), Inspection::DateOf(q.value(2)),
                                  QDate::currentDate(), rules.warningDays);
}

// The document's type is repeated on each row so that ForDocument can test it without a second
// query. The inner join drops lines whose item is not in cikkszam.
QString DocumentStatementText()
{
    return QStringLiteral("SELECT mozgas.prntip, mozgas_sorok.cikkszam, cikkszam.cikkszam_nev, "
                          "cikkszam.kellbevizsg, cikkszam.dat_kellbevizsg "
                          "FROM mozgas INNER JOIN mozgas_sorok ON (mozgas_sorok.mozgas=mozgas.mozgas) "
                          "INNER JOIN cikkszam ON (mozgas_sorok.cikkszam=cikkszam.cikkszam) "
                          "WHERE (mozgas.mozgas=?) AND (mozgas.konyvelve=False) "
                          "AND (cikkszam.kellbevizsg='I') ORDER BY mozgas_sorok.sor");
}

QList<Inspection::Finding> ForDocument(int document, const Inspection::Rules& rules, QSqlDatabase db)
{
    QList<Inspection::Finding> findings;
    QSqlQuery q = RunSql(DocumentStatementText(), {document}, db);
    // Taken once, so all lines are judged against the same day even if midnight passes during the
    // loop.
    const QDate today = QDate::currentDate();
    QSet<QString> seen;
    while (q.next()) {
        // The rows share one document and so one type; the first row settles it and the list stays
        // empty.
        if (!Checked(ValueToText(q.value(0))))
            break;
        const QString item = ValueToText(q.value(1));
        // The inspection date belongs to the item, not the piece, so further lines would repeat
        // the finding: lines A, B, A give A, B.
        if (seen.contains(item))
            continue;
        seen.insert(item);
        const Inspection::Finding f = Inspection::FindingFor(item, ValueToText(q.value(2)), IsFlagI(q.value(3)),
                                                             Inspection::DateOf(q.value(4)), today, rules.warningDays);
        if (f.state != Inspection::Due::None)
            findings << f;
    }
    return findings;
}

bool Confirm(const QList<Inspection::Finding>& findings, const QString& type, Moment moment,
             const Inspection::Rules& rules)
{
    if (!Checked(type))
        return true;
    QStringList overdue, soon, refused;
    for (const Inspection::Finding& f : findings) {
        if (f.state == Inspection::Due::Overdue) {
            overdue << Inspection::FindingText(f);
            refused << RefusalText(type, f);
        } else if (f.state == Inspection::Due::Soon) {
            soon << Inspection::FindingText(f);
        }
    }
    const QString gap = QStringLiteral("\r\n\r\n");
    // Under the switch one overdue device settles the whole call, and devices due soon are not
    // announced.
    if (!overdue.isEmpty() && rules.refuseOverdue) {
        // At posting the engine refuses with the same words; told twice
        // it would only be noise.
        if (moment != Moment::Posting)
            ShowError(refused.join(gap));
        return moment == Moment::Posting;
    }
    // The overdue devices share one question; a no ends here, before the coming inspections are
    // shown.
    if (!overdue.isEmpty() && !AskYesNo(overdue.join(gap) + gap + question(moment), kCaption))
        return false;
    if (!soon.isEmpty())
        ShowInfo(soon.join(gap));
    return true;
}

bool ConfirmItem(const QString& item, const QString& type, Moment moment, QSqlDatabase db)
{
    if (!Checked(type) || item.isEmpty())
        return true;
    const Inspection::Rules rules = Inspection::ReadRules(db);
    const Inspection::Finding f = ForItem(item, rules, db);
    if (f.state == Inspection::Due::None)
        return true;
    return Confirm({f}, type, moment, rules);
}

bool ConfirmDocument(int document, QSqlDatabase db)
{
    const Inspection::Rules rules = Inspection::ReadRules(db);
    const QList<Inspection::Finding> findings = ForDocument(document, rules, db);
    // Also the way out for a posted document or an unchecked type, since ForDocument returns
    // nothing for them.
    if (findings.isEmpty())
        return true;
    const QString type = ValueToText(QueryValue(QStringLiteral("SELECT prntip FROM mozgas WHERE mozgas=?"), {document}, db));
    return Confirm(findings, type, Moment::Posting, rules);
}

}
