#pragma once

#include "base/ui/NumberEdit.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLineEdit;

// The accessory editor ("Tartozék szerkesztés"): name, unit, quantity and
// unit price of one accessory line. "OK" stores the line as typed.
class Tfrm_Tartozek : public QDialog
{
    Q_OBJECT
public:
    // values holds cikkszam and sor, and for an existing line its fields.
    Tfrm_Tartozek(const QVariantMap& values, bool isNew, QWidget* parent = nullptr);

    QVariantMap values() const;
    QLineEdit* nameEdit() const { return m_nev; }
    QComboBox* unitBox() const { return m_mert; }
    NumberEdit* quantityBox() const { return m_db; }
    NumberEdit* priceBox() const { return m_ar; }

public Q_SLOTS:
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QVariantMap m_values;
    bool m_isNew;
    QLineEdit* m_nev;
    QComboBox* m_mert;
    NumberEdit* m_db;
    NumberEdit* m_ar;
};
