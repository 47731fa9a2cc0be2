/*
 * Runs the dialogues behind the movement actions: each function goes through its checks, pickers
 * and questions in turn, and a cancel at any step returns early, before a document is opened or
 * posted. The document functions pass the picked keys to a modal editor and return the key it
 * reports. The quick actions open no editor: they gather item, serial and reason, then post in one
 * call. No state is kept between calls; the panel shown and the selected row come in as arguments.
 */
#include "movements/ui/MovementActions.h"

#include "base/TBeall.h"
#include "masterdata/SerialNumbers.h"
#include "movements/BevizsgalasCheck.h"
#include "movements/MovementDocument.h"
#include "movements/MovementTypes.h"
#include "movements/QuickDocuments.h"
#include "movements/ui/DocumentPickers.h"
#include "movements/ui/Tfrm_Kiad.h"
#include "movements/ui/Tfrm_Mozgas.h"
#include "base/Prompter.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

namespace {

const QString kChooseWorker = QStringLiteral("Dolgozó választás");
const QString kSerials = QStringLiteral("Gyártási számok");
const QString kNoItem = QStringLiteral("Nincs cikk.");

// An empty std::function throws when called, so callers with no tab to switch may pass one.
void show(const std::function<void()>& showMovements)
{
    if (showMovements)
        showMovements();
}

// The type's default reason as the picker's start (-1: none set).
int DefaultReasonKey(const QString& type)
{
    // Keys above 0 pass through, so 4 stays 4 while 0 becomes -1. A failed lookup also gives -1
    // without a message, because the default is only a starting point and the user can still pick
    // a reason.
    try {
        const int reason = DefaultReason(type);
        return reason > 0 ? reason : -1;
    } catch (const SqlError&) {
        return -1;
    }
}

// The last argument is the serial coming back and matters only for an exchange; other callers
// leave it empty.
DocumentLine quickLine(const QString& item, int quantity, int reason, const QString& serial,
                       const QString& returned = QString())
{
    DocumentLine l;
    l.cikkszam = item;
    l.db = quantity;
    l.okok = reason;
    l.gysz = serial;
    l.vgysz = returned;
    return l;
}

} // namespace

int NewHolderDocument(const QString& type, const std::function<void()>& showMovements)
{
    int kind = -1;
    // For an issue the kind is asked before the tab switch, so cancelling that question leaves the
    // main window where it was. The other types switch first and stay on the movements tab even
    // when cancelled.
    if (type == MovementType::Kiadas) {
        kind = Pickers().holderKind();
        if (kind == -1)
            return -1;
        show(showMovements);
    } else {
        show(showMovements);
        kind = Pickers().holderKind();
        if (kind == -1)
            return -1;
    }
    const int holder = Pickers().holder(-1, kind, kChooseWorker);
    if (holder == -1)
        return -1;
    // Key -1 makes the window create a new document; the last -1 means there is no receiver.
    return OpenIssueDocument(-1, type, holder, -1);
}

int NewTransferDocument(const std::function<void()>& showMovements)
{
    int kind = Pickers().holderKind();
    if (kind == -1)
        return -1;
    show(showMovements);
    const int giver = Pickers().holder(-1, kind, QStringLiteral("Átadó"));
    if (giver == -1)
        return -1;
    // The kind is asked again for the receiver, so the two sides of a transfer may be of different
    // kinds.
    kind = Pickers().holderKind();
    if (kind == -1)
        return -1;
    const int receiver = Pickers().holder(-1, kind, QStringLiteral("Átvevő"));
    if (receiver == -1)
        return -1;
    // Compared by key once both are known: giver 7 and receiver 7 are refused before a document is
    // created.
    if (receiver == giver) {
        ShowError(SameHolderMessage());
        return -1;
    }
    return OpenIssueDocument(-1, MovementType::Atadas, giver, receiver);
}

int NewStoreDocument(const QString& type, const std::function<void()>& showMovements)
{
    // Each type has its own right: a receipt needs lehetb, and whatever else is passed is checked
    // against lehets. The test comes before the tab switch, so a refusal changes nothing on
    // screen.
    const bool allowed = type == MovementType::Bevetel ? Beall().lehetb : Beall().lehets;
    if (!allowed) {
        ShowError(QStringLiteral("Nincs jogosultság a művelethez."));
        return -1;
    }
    show(showMovements);
    return OpenStoreDocument(-1, type);
}

int OpenDocument(int document)
{
    if (document <= 0)
        return -1;
    try {
        // The header is read first because its type decides which editor opens. A type with no
        // editor falls through to the final -1, as does a database error after its message.
        const DocumentHeader h = MovementDocument::readHeader(document);
        if (MovementType::isHolderType(h.prntip))
            return OpenIssueDocument(document, h.prntip, h.dolgozo, h.dolgozo2);
        if (h.prntip == MovementType::Bevetel || h.prntip == MovementType::Selejt)
            return OpenStoreDocument(document, h.prntip);
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return -1;
}

bool GiveOne(MainPanel shown, const QString& item)
{
    if (shown != MainPanel::Store || item.isEmpty())
        return false;
    try {
        // Told before anything is chosen: a refused device needs no worker.
        if (!InspectionCheck::ConfirmItem(item, MovementType::Kiadas, InspectionCheck::Moment::QuickIssue))
            return false;
        const int kind = Pickers().holderKind();
        if (kind == -1)
            return false;
        const int holder = Pickers().holder(-1, kind, kChooseWorker);
        if (holder == -1)
            return false;
        // Stays empty for an item without serial tracking; for a tracked one an empty pick counts
        // as a cancel.
        QString serial;
        if (ItemHasSerialTracking(item)) {
            serial = Pickers().serial(item, -1, kSerials);
            if (serial.isEmpty())
                return false;
        }
        // Always one piece with reason key 1; unlike the other quick actions, no reason is asked.
        PostQuickDocument(MovementType::Kiadas, holder, oneLineRemark(), {quickLine(item, 1, 1, serial)});
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return true;
}

bool TakeBackThis(MainPanel shown, const HoldingRow& h)
{
    if (shown != MainPanel::Workers)
        return false;
    if (h.cikkszam.isEmpty()) {
        ShowError(kNoItem);
        return false;
    }
    if (!AskYesNo(QStringLiteral("Valóban visszaveszed a szerszámot?")))
        return false;
    // The picker starts on the type's default reason, not on the first name.
    const int reason = SelectOkok(DefaultReasonKey(MovementType::Visszavet));
    if (reason == -1)
        return false;
    try {
        // Without serial tracking the user may return part of the holding: with db 5 the number is
        // asked, with db 1 the question is skipped.
        int quantity = h.db;
        QString serial;
        if (!h.vangysz) {
            if (quantity > 1 && !InputNumber(QStringLiteral("Mennyiség"), QStringLiteral("Hány darabot?"), quantity, h.db))
                return false;
        } else {
            // The holder's key limits the choice to what this holder has, where GiveOne passes -1.
            // One serial stands for one piece, hence the quantity of 1 below.
            serial = Pickers().serial(h.cikkszam, h.dolgozo, kSerials);
            if (serial.isEmpty())
                return false;
            quantity = 1;
        }
        PostQuickDocument(MovementType::Visszavet, h.dolgozo, oneLineRemark(),
                          {quickLine(h.cikkszam, quantity, reason, serial)});
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return true;
}

bool ExchangeThis(MainPanel shown, const HoldingRow& h)
{
    if (shown != MainPanel::Workers)
        return false;
    if (h.cikkszam.isEmpty()) {
        ShowError(kNoItem);
        return false;
    }
    // Has its own try block because the check comes before the question and the pickers: an error
    // here ends the action at once, and true lets the panel refresh.
    try {
        if (!InspectionCheck::ConfirmItem(h.cikkszam, MovementType::Csere, InspectionCheck::Moment::QuickExchange))
            return false;
    } catch (const SqlError& e) {
        ShowError(e.message());
        return true;
    }
    if (!AskYesNo(QStringLiteral("Valóban kicseréled a szerszámot?")))
        return false;
    const int reason = SelectOkok(DefaultReasonKey(MovementType::Csere));
    if (reason == -1)
        return false;
    QString serial;
    QString returned;
    // Two serials are needed, in this order: first the piece coming back, picked with the holder's
    // key, then the one going out, picked with -1. Cancelling either leaves nothing written.
    if (h.vangysz) {
        returned = Pickers().serial(h.cikkszam, h.dolgozo, QStringLiteral("Vissza gy.sz."));
        if (returned.isEmpty())
            return false;
        serial = Pickers().serial(h.cikkszam, -1, QStringLiteral("Kiadandó gy.sz."));
        if (serial.isEmpty())
            return false;
    }
    if (h.db <= 0)
        return false;
    try {
        // One piece is exchanged per call, however many the holding has; the single line carries
        // both the outgoing and the returned serial.
        const QuickOutcome outcome = PostQuickDocument(MovementType::Csere, h.dolgozo, oneLineRemark(),
                                                       {quickLine(h.cikkszam, 1, reason, serial, returned)});
        // Only a posted exchange is done; a refused one waits unposted in
        // the document list, and its messages have said why.
        if (outcome.posted)
            ShowInfo(QStringLiteral("Szerszám csere kész."));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return true;
}

bool TakeBackAll(MainPanel shown, int worker, bool hasHolding)
{
    if (shown != MainPanel::Workers)
        return false;
    if (!hasHolding || worker <= 0) {
        ShowError(kNoItem);
        return false;
    }
    if (!AskYesNo(QStringLiteral("Valóban visszaveszed az összes szerszámot?")))
        return false;
    const int reason = SelectOkok(DefaultReasonKey(MovementType::Visszavet));
    if (reason == -1)
        return false;
    try {
        // Posting may be refused without an exception, so the success message depends on the
        // outcome and not on the call having returned.
        if (PostReturnAll(worker, reason).posted)
            ShowInfo(QStringLiteral("Szerszámok visszavételezése kész."));
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return true;
}

bool PostSelectedDocument(MainPanel shown, int document)
{
    if (shown != MainPanel::Movements || document <= 0)
        return false;
    try {
        // Only a document that was posted earlier gives false here. Other outcomes return true, so
        // the list is refreshed even if posting was refused.
        if (PostIfUnposted(document) == PostOutcome::AlreadyPosted) {
            ShowError(QStringLiteral("A bizonylat már könyvelve lett"));
            return false;
        }
    } catch (const SqlError& e) {
        ShowError(e.message());
    }
    return true;
}

int HolderOfDocument(MainPanel shown, int document)
{
    if (shown != MainPanel::Movements || document <= 0)
        return -1;
    try {
        // A lookup error is shown and then gives the same -1 as having no document selected, so
        // the caller has one value to test.
        return DocumentHolderToJumpTo(document);
    } catch (const SqlError& e) {
        ShowError(e.message());
        return -1;
    }
}
