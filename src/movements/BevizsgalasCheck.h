#pragma once

#include "masterdata/Bevizsgalas.h"
#include "store/Database.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The inspection check of the documents that put a device into a worker's
// hands: issue, exchange and transfer (K, C, A). Returns and scrapping are
// never held up. An overdue device is warned of, or refused when the
// store's switch says so (the posting engine refuses it then, whatever
// the road); a device due within the warning period is announced.
namespace InspectionCheck {

bool Checked(const QString& type);

// The refusal of an overdue device for the type, with the finding.
QString RefusalText(const QString& type, const Inspection::Finding& f);

// The item's finding today (state None when nothing is due).
Inspection::Finding ForItem(const QString& item, const Inspection::Rules& rules,
                            QSqlDatabase db = Database::connection());
// The statement ForDocument reads with (the document's key).
QString DocumentStatementText();
// The findings of an unposted document of a checked type, one per item in
// line order; empty for the other types and for a posted document.
QList<Inspection::Finding> ForDocument(int document, const Inspection::Rules& rules,
                                       QSqlDatabase db = Database::connection());

// Where the store keeper meets the check; it chooses the question asked.
enum class Moment { AddingLine, Posting, QuickIssue, QuickExchange };

// Tells the store keeper of the findings through the prompter. An overdue
// device under the refusal switch is refused (error box, false); otherwise
// the store keeper is asked whether to go on (false: stop). A coming
// inspection is announced and never stops anything.
bool Confirm(const QList<Inspection::Finding>& findings, const QString& type, Moment moment,
             const Inspection::Rules& rules);

// The checks of the roads: one item being added or moved by a quick
// action, or a document about to be posted. True: go on.
bool ConfirmItem(const QString& item, const QString& type, Moment moment, QSqlDatabase db = Database::connection());
bool ConfirmDocument(int document, QSqlDatabase db = Database::connection());

}
