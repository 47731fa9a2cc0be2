/*
 * Connects the table of pickers to the master-data windows and holds the one set in use. Callers
 * go through Pickers(), so a replaced set takes effect at the next call, and the adapters turn the
 * windows' own result types into the table's.
 */
#include "movements/ui/DocumentPickers.h"

#include "masterdata/ui/Tfrm_CikkValaszt.h"
#include "masterdata/ui/Tfrm_DolgCsop.h"
#include "masterdata/ui/Tfrm_DolgValaszt.h"
#include "masterdata/ui/Tfrm_Gysz.h"
#include "masterdata/ui/Tfrm_TorzsBeszallito.h"

namespace {

DocumentPickers& current()
{
    // Built on first use and then kept for the life of the program.
    static DocumentPickers pickers = DefaultPickers();
    return pickers;
}

PickedItem picked(const ItemChoice& c)
{
    return PickedItem{c.cikkszam, c.keszlet, c.vangysz};
}

} // namespace

DocumentPickers DefaultPickers()
{
    DocumentPickers p;
    p.holderKind = [] { return SelectDolgozoTipus(); };
    p.holder = [](int current, int kind, const QString& caption) { return SelectDolgozo(current, kind, caption); };
    p.item = [](const QString& preselect, bool offerNewItem) {
        return picked(SelectCikkszamForLine(preselect, offerNewItem));
    };
    p.holding = [](const QString& preselect, int holder) { return picked(SelectHolding(preselect, holder)); };
    p.serial = [](const QString& item, int holder, const QString& caption) {
        return SelectGysz(item, holder, caption);
    };
    p.supplier = [](int key) {
        const SupplierChoice c = ShowBeszallitok(key, true);
        return PickedSupplier{c.key, c.name, c.address};
    };
    return p;
}

DocumentPickers& Pickers()
{
    return current();
}

DocumentPickers SetPickers(const DocumentPickers& pickers)
{
    // Copied before the assignment; handing the returned set back to SetPickers restores the
    // earlier state.
    DocumentPickers old = current();
    current() = pickers;
    return old;
}
