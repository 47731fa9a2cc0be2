#include "movements/ui/DocumentPickers.h"

#include "masterdata/ui/Tfrm_TorzsBeszallito.h"

namespace {

DocumentPickers& current()
{
    static DocumentPickers pickers = DefaultPickers();
    return pickers;
}

} // namespace

DocumentPickers DefaultPickers()
{
    DocumentPickers p;
    // The item, worker and serial-number pickers arrive with the master-data
    // windows; until then they choose nothing.
    p.holderKind = [] { return -1; };
    p.holder = [](int, int, const QString&) { return -1; };
    p.item = [](const QString&, bool) { return PickedItem(); };
    p.holding = [](const QString&, int) { return PickedItem(); };
    p.serial = [](const QString&, int, const QString&) { return QString(); };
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
    DocumentPickers old = current();
    current() = pickers;
    return old;
}
