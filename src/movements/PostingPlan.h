#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

// What a posting writes, worked out in memory line by line before anything
// is written, so that each table gets one statement for all of a document's
// lines instead of several per line. The plan follows the per-line steps
// exactly: every stock card row sees the stock and holdings as the lines
// before it left them, a holdings row is the holder's lowest-keyed one, a
// zero cleanup ends a phase. Empty (null) texts behave as SQL NULL: an item
// or serial number that is null never matches a row.
class PostingPlan
{
public:
    // The item's row as the posting found it (absent: not in the store).
    struct Item {
        bool found = false;
        std::optional<double> stock; // keszlet; null stays null
        bool consumable = false;
        bool tracked = false;
        double holdings = 0; // SUM(db) of the item's holdings
    };
    struct Holding {
        int key = 0;
        int holder = 0;
        QString item;
        std::optional<double> quantity; // db
    };
    struct CardRow {
        QString item;
        int line = 0;
        QString type;
        QString partner;
        QString serial;
        int quantity = 0;
        double opening = 0;
        double closing = 0;
        double out = 0;
    };
    // The change of one item's row: keszlet, and kiadva when a step of a
    // non-consumable touched it.
    struct ItemChange {
        QString item;
        qint64 stock = 0;
        qint64 out = 0;
        bool touchesOut = false;
    };
    struct NewHolding {
        int holder = 0;
        QString item;
        std::optional<double> quantity;
    };
    // The holdings statements between two zero cleanups.
    struct Phase {
        QVector<QPair<int, qint64>> updates; // key, change of db
        QVector<NewHolding> inserts;         // in the order the steps made them
        bool cleanupAfter = false;
    };
    enum class SerialStep { Out, In, Scrap };
    struct SerialChange {
        SerialStep step = SerialStep::Out;
        QString serial;
        int holder = 0;
    };
    struct SerialReceipt {
        QString item;
        QString serial;
    };

    // items by number (a null item is never among them); holdings of the
    // document's holders for its items, in key order.
    PostingPlan(QHash<QString, Item> items, QVector<Holding> holdings);

    // The card row comes first in every line: it returns the item's flags.
    const Item& cardRow(const QString& item, int line, const QString& type, const QString& partner,
                        const QString& serial, int quantity);
    void storeOut(const QString& item, int quantity);
    void storeIn(const QString& item, int quantity);
    // Receipts and scrapping change keszlet only, consumables alike.
    void stockOnly(const QString& item, int change);
    void holdingAdd(int holder, const QString& item, int quantity);
    void holdingSubtract(int holder, const QString& item, int quantity);
    void serial(SerialStep step, const QString& serial, int holder = -1);
    void receiveSerial(const QString& item, const QString& serial);
    void zeroCleanup();

    const QVector<CardRow>& cardRows() const { return m_cards; }
    // Items whose row changes, in the order the lines first touched them.
    QVector<ItemChange> itemChanges() const;
    const QVector<Phase>& phases() const { return m_phases; }
    const QVector<SerialChange>& serialChanges() const { return m_serials; }
    const QVector<SerialReceipt>& serialReceipts() const { return m_receipts; }

private:
    struct Row {
        int key = 0; // 0 for a row the posting adds
        int holder = 0;
        QString item;
        std::optional<double> quantity;
        bool deleted = false;
        int phase = 0;     // the phase that added it
        int insertAt = -1; // its place among that phase's inserts
    };
    Item& item(const QString& number);
    Row* holding(int holder, const QString& number);
    void changeHolding(Row& row, qint64 change);
    void changeItem(const QString& number, qint64 stock, qint64 out, bool touchesOut);

    QHash<QString, Item> m_items;
    Item m_absent; // the state of a null item, read afresh each time
    QVector<Row> m_rows;
    QVector<CardRow> m_cards;
    QVector<QString> m_changedOrder;
    QHash<QString, ItemChange> m_changes;
    QVector<Phase> m_phases{Phase{}};
    QVector<SerialChange> m_serials;
    QVector<SerialReceipt> m_receipts;
};
