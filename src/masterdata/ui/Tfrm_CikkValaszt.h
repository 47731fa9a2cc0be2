#pragma once

#include "store/ui/ListWindow.h"

// The item picker ("Cikkszám választás"): the undeleted items (general
// form) or what one holder has (holdings form), searched or filtered by
// the typed text, sorted by a click on a column title.
class Tfrm_CikkValaszt : public ListWindow
{
    Q_OBJECT
public:
    // holdings: the holdings form of the holder; otherwise the general form.
    Tfrm_CikkValaszt(bool holdings, int holder, bool offerNewItem, QWidget* parent = nullptr);

    // Opens the list on the row whose item number begins with preselect.
    bool openList(const QString& preselect);
    bool holdingsForm() const { return m_holdings; }

    // The current row's values after "Elfogad".
    QString chosenItem() const { return m_item; }
    int chosenStock() const { return m_stock; }
    bool chosenSerialTracked() const { return m_serial; }

public Q_SLOTS:
    void acceptRow();
    void newItem();
    void titleClicked(int column) override;

protected:
    void filter(const QString& text) override;
    void openModel() override;
    void searchModeChosen() override;

private:
    void rebuild();

    int m_holder;
    bool m_holdings;
    QString m_item;
    int m_stock = 0;
    bool m_serial = false;
    // Decided at the first filter: the folder's search index is there.
    int m_searchIndex = -1;
    QString m_filterText; // the text of the filter on the list, if any
};

struct ItemChoice {
    QString cikkszam; // empty on cancel
    int keszlet = 0;  // the store stock
    bool vangysz = false;
};

// The plain picker: the chosen item number, or empty text.
QString SelectCikkszam(const QString& preselect);
// The picker of a document line: the item, its store stock and whether it
// is tracked by serial number; "Új cikkszám" is offered when asked.
ItemChoice SelectCikkszamForLine(const QString& preselect, bool offerNewItem);
// What one holder has; the stock returned is the store stock (klt_regi),
// not the holder's quantity.
ItemChoice SelectHolding(const QString& preselect, int holder);
