/*
 * Works out in memory what a document's lines do to stock, holdings, serial numbers and stock
 * cards, without running any SQL. The items and holdings passed in are the starting state; each
 * step changes that state, so later lines see earlier ones, and also records the net change to
 * write. Holdings changes are grouped into phases, each closed by a cleanup of zero rows. A line's
 * card must be taken before its own steps, because it copies the figures as they stand.
 */
#include "movements/PostingPlan.h"

#include "movements/MovementTypes.h"

PostingPlan::PostingPlan(QHash<QString, Item> items, QVector<Holding> holdings)
    : m_items(std::move(items))
{
    m_rows.reserve(holdings.size());
    for (const Holding& h : holdings)
        m_rows.append(Row{h.key, h.holder, h.item, h.quantity});
}

PostingPlan::Item& PostingPlan::item(const QString& number)
{
    // The scratch item is reset on each call, so changes made through one null number cannot leak
    // into the next.
    if (number.isNull()) {
        m_absent = Item{};
        return m_absent;
    }
    return m_items[number]; // a number the lines did not name reads as absent
}

PostingPlan::Row* PostingPlan::holding(int holder, const QString& number)
{
    if (number.isNull())
        return nullptr;
    // Existing rows come in key order and new ones get higher keys, so the
    // first match is the lowest key, the row the per-line lookup finds.
    for (Row& r : m_rows) {
        if (!r.deleted && r.holder == holder && r.item == number)
            return &r;
    }
    return nullptr;
}

const PostingPlan::Item& PostingPlan::cardRow(const QString& number, int line, const QString& type,
                                              const QString& partner, const QString& serial, int quantity)
{
    const Item& it = item(number);
    const double stock = it.stock.value_or(0);
    const double q = quantity;
    // Types not listed below leave closing at 0. Example: stock 10 and holdings 4, Kiadas of 3 of
    // a non-consumable gives closing 7 and out 7; for a consumable out stays 4.
    double closing = 0;
    if (type == MovementType::Kiadas || type == MovementType::Selejt)
        closing = stock - q;
    else if (type == MovementType::Visszavet || type == MovementType::Bevetel)
        closing = stock + q;
    else if (type == MovementType::Atadas || type == MovementType::Csere)
        closing = stock;
    double out = it.holdings;
    if (!it.consumable && type == MovementType::Kiadas)
        out = it.holdings + q;
    else if (!it.consumable && type == MovementType::Visszavet)
        out = it.holdings - q;
    m_cards.append(CardRow{number, line, type, partner, serial, quantity, stock, closing, out});
    return it;
}

void PostingPlan::changeItem(const QString& number, qint64 stock, qint64 out, bool touchesOut)
{
    auto it = m_changes.find(number);
    if (it == m_changes.end()) {
        // QHash has no dependable order, so the order of first touch is kept apart for
        // itemChanges.
        m_changedOrder.append(number);
        it = m_changes.insert(number, ItemChange{number});
    }
    it->stock += stock;
    it->out += out;
    it->touchesOut = it->touchesOut || touchesOut;
}

void PostingPlan::storeOut(const QString& number, int quantity)
{
    Item& it = item(number);
    if (!it.found)
        return;
    // A NULL stock stays NULL here, yet the change is still recorded below.
    if (it.stock)
        *it.stock -= quantity;
    changeItem(number, -qint64(quantity), it.consumable ? 0 : quantity, !it.consumable);
}

void PostingPlan::storeIn(const QString& number, int quantity)
{
    Item& it = item(number);
    if (!it.found)
        return;
    if (it.stock)
        *it.stock += quantity;
    changeItem(number, quantity, it.consumable ? 0 : -qint64(quantity), !it.consumable);
}

void PostingPlan::stockOnly(const QString& number, int change)
{
    Item& it = item(number);
    if (!it.found)
        return;
    if (it.stock)
        *it.stock += change;
    changeItem(number, change, 0, false);
}

void PostingPlan::changeHolding(Row& row, qint64 change)
{
    if (!row.quantity)
        return; // NULL plus anything stays NULL, and the sum skips it
    *row.quantity += double(change);
    item(row.item).holdings += double(change);
    Phase& current = m_phases.last();
    // Key 0 marks a row this posting added: it has no key to update by, so its pending insert is
    // amended instead.
    if (row.key == 0) {
        // The type steps add holdings only after their last cleanup, so a
        // row the posting added is still in the phase that adds it.
        Q_ASSERT(row.phase == m_phases.size() - 1);
        m_phases[row.phase].inserts[row.insertAt].quantity = row.quantity;
        return;
    }
    // Changes to one row within a phase merge: -2 then +5 leaves a single update of +3.
    for (auto& u : current.updates) {
        if (u.first == row.key) {
            u.second += change;
            return;
        }
    }
    current.updates.append({row.key, change});
}

void PostingPlan::holdingAdd(int holder, const QString& number, int quantity)
{
    if (Row* r = holding(holder, number)) {
        changeHolding(*r, quantity);
        return;
    }
    Phase& current = m_phases.last();
    Row r{0, holder, number, double(quantity)};
    r.phase = int(m_phases.size()) - 1;
    r.insertAt = int(current.inserts.size());
    current.inserts.append(NewHolding{holder, number, double(quantity)});
    m_rows.append(r);
    if (!number.isNull())
        item(number).holdings += quantity;
}

void PostingPlan::holdingSubtract(int holder, const QString& number, int quantity)
{
    // With no matching row nothing happens; a negative holding is not created.
    if (Row* r = holding(holder, number))
        changeHolding(*r, -qint64(quantity));
}

void PostingPlan::serial(SerialStep step, const QString& serial, int holder)
{
    m_serials.append(SerialChange{step, serial, holder});
}

void PostingPlan::receiveSerial(const QString& number, const QString& serial)
{
    m_receipts.append(SerialReceipt{number, serial});
}

void PostingPlan::zeroCleanup()
{
    for (Row& r : m_rows) {
        // Rows with a NULL quantity are kept. A deleted row is no longer found, so a later add for
        // the same holder and item starts a new one.
        if (!r.deleted && r.quantity && *r.quantity == 0)
            r.deleted = true;
    }
    m_phases.last().cleanupAfter = true;
    // Later changes go into a fresh phase, so they stay apart from those made before the cleanup.
    m_phases.append(Phase{});
}

QVector<PostingPlan::ItemChange> PostingPlan::itemChanges() const
{
    QVector<ItemChange> out;
    for (const QString& number : m_changedOrder) {
        ItemChange c = m_changes.value(number);
        // Changes that cancel out are dropped: 5 out and 5 in of one item nets to 0 and yields no
        // entry.
        c.touchesOut = c.touchesOut && c.out != 0;
        if (c.stock != 0 || c.touchesOut)
            out.append(c);
    }
    return out;
}
