#pragma once

#include "base/ui/DateEdit.h"

#include <QDate>
#include <QDialog>

class QComboBox;

// "Cikk karton nyomtatás": the item (an editable list of every item
// number) and the period of the printed stock card.
class Tfrm_NyomEgyCikkMozog : public QDialog
{
    Q_OBJECT
public:
    // An empty item presets the first of the list.
    explicit Tfrm_NyomEgyCikkMozog(const QString& cikkszam, QWidget* parent = nullptr);

    QString item() const;
    QDate first() const;
    QDate last() const;
    QComboBox* itemBox() const { return m_item; }
    void setPeriod(const QDate& first, const QDate& last);

private:
    QComboBox* m_item;
    DateEdit* m_first;
    DateEdit* m_last;
};

// The dialog; on "OK" the card is printed for the typed item and period.
void AskCikkKartonPrint(const QString& cikkszam, QWidget* parent = nullptr);
