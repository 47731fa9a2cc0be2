#pragma once

#include "reports/ui/InquiryWindow.h"

#include <QColor>

class QLabel;

// The stock card ("Cikkszám karton"): every ledger entry of an item in
// ledger order, with the inventory corrections started from it. "Ugrás"
// closes it with the entry's document; an "L" entry shows its note instead.
class Tfrm_CikkKarton : public InquiryWindow
{
    Q_OBJECT
public:
    explicit Tfrm_CikkKarton(const QString& cikkszam, QWidget* parent = nullptr);
    bool openList();

    QString item() const { return m_item; }
    // The document "Ugrás" returned, -1 otherwise.
    int jumpTo() const { return m_result; }
    QString noteText() const;

public Q_SLOTS:
    void correct(int direction);
    void chooseItem();
    void jump();
    void sortByColumn(int column);

protected:
    void updateStatus() override;

private:
    void showItem(const QString& cikkszam);
    QString currentItemOrShown() const;

    QString m_item;
    QString m_itemName;
    int m_result = -1;
    QLabel* m_note;
};

int ShowCikkKarton(const QString& cikkszam);

// The colours of a card row: text, background and text when selected
// (invalid: the grid's own).
void CikkKartonRowColours(const QString& prntip, const QString& torol, QColor& text, QColor& background,
                          QColor& selectedText);
