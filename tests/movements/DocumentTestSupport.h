#pragma once

// Pickers answered from queues, and a way to act on the modal dialog a
// call is about to open, for the document window tests.

#include "movements/ui/DocumentPickers.h"
#include "store/SqlHelpers.h"
#include "base/ValueHelpers.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

// Installs pickers that take their answers from the queues (an empty queue
// cancels) and records every call, "serial:S1:-1:Kiadandó gy.sz.".
class ScriptedPickers
{
public:
    ScriptedPickers()
    {
        DocumentPickers p;
        p.holderKind = [this] {
            calls << "kind";
            return kinds.isEmpty() ? -1 : kinds.takeFirst();
        };
        p.holder = [this](int current, int kind, const QString& caption) {
            calls << QString("holder:%1:%2:%3").arg(current).arg(kind).arg(caption);
            return holders.isEmpty() ? -1 : holders.takeFirst();
        };
        p.item = [this](const QString& preselect, bool offerNew) {
            calls << QString("item:%1:%2").arg(preselect).arg(offerNew ? "new" : "-");
            return items.isEmpty() ? PickedItem() : pick(items.takeFirst());
        };
        p.holding = [this](const QString& preselect, int holder) {
            calls << QString("holding:%1:%2").arg(preselect).arg(holder);
            return items.isEmpty() ? PickedItem() : pick(items.takeFirst());
        };
        p.serial = [this](const QString& item, int holder, const QString& caption) {
            calls << QString("serial:%1:%2:%3").arg(item).arg(holder).arg(caption);
            return serials.isEmpty() ? QString() : serials.takeFirst();
        };
        p.supplier = [this](int current) {
            calls << QString("supplier:%1").arg(current);
            return suppliers.isEmpty() ? PickedSupplier() : suppliers.takeFirst();
        };
        m_previous = SetPickers(p);
    }
    ~ScriptedPickers() { SetPickers(m_previous); }

    static PickedItem pick(const QString& item)
    {
        PickedItem p;
        p.cikkszam = item;
        p.keszlet = QueryInt("SELECT keszlet FROM cikkszam WHERE cikkszam=" + SqlQuote(item));
        p.vangysz = QueryStr("SELECT vangysz FROM cikkszam WHERE cikkszam=" + SqlQuote(item)) == "I";
        return p;
    }

    QList<int> kinds;
    QList<int> holders;
    QStringList items;
    QStringList serials;
    QList<PickedSupplier> suppliers;
    QStringList calls;

private:
    DocumentPickers m_previous;
};

// Runs fn on the modal dialog of type T once the next call has opened it
// (fn closes it); waits while another dialog is still on top. Fails the
// test when no such dialog appears.
template <typename T>
void WhenModal(std::function<void(T*)> fn, int tries = 300)
{
    QTimer::singleShot(tries == 300 ? 0 : 10, [fn, tries] {
        QWidget* top = QApplication::activeModalWidget();
        T* dialog = qobject_cast<T*>(top);
        if (!dialog || !dialog->isVisible()) {
            if (tries > 0) {
                WhenModal<T>(fn, tries - 1);
                return;
            }
            QTest::qFail("the expected dialog did not open", __FILE__, __LINE__);
            if (top)
                top->close();
            return;
        }
        fn(dialog);
    });
}

// The lines of a document as "sor:item:db:gysz:vgysz", in line order.
inline QStringList LinesOf(int document)
{
    QStringList out;
    QSqlQuery q = RunSql("SELECT sor, cikkszam, db, gysz, vgysz FROM mozgas_sorok WHERE mozgas=? ORDER BY sor",
                         {document});
    while (q.next())
        out << QString("%1:%2:%3:%4:%5")
                   .arg(q.value(0).toInt())
                   .arg(q.value(1).toString())
                   .arg(q.value(2).toInt())
                   .arg(ValueToText(q.value(3)), ValueToText(q.value(4)));
    return out;
}
