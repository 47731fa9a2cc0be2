#pragma once

#include "base/ui/DateEdit.h"
#include "base/ui/NumberEdit.h"
#include "masterdata/ItemMaster.h"

#include <QDialog>
#include <QVariantMap>

class DataGrid;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QueryModel;

// The item editor ("Cikktörzs"): the item's data on page "Alapadat", its
// accessories on page "Tartozék" and its remark on page "Megjegyzés".
class Tfrm_TorzsCikkszam : public QDialog
{
    Q_OBJECT
public:
    // An empty item number edits a new item.
    explicit Tfrm_TorzsCikkszam(const QString& cikkszam, QWidget* parent = nullptr);

    // Reads the item (or sets a new item's defaults) and fills the lists;
    // false when the item does not exist. Throws SqlError.
    bool load();

    bool isNew() const { return m_isNew; }
    // The row is new or differs from what was read or last saved.
    bool isPending() const;
    // The item as the inputs hold it.
    QVariantMap values() const;
    QString itemNumber() const;

    QTabWidget* pages() const { return m_pages; }
    QLineEdit* edit(const QString& field) const;
    QComboBox* combo(const QString& field) const;
    QCheckBox* check(const QString& field) const;
    NumberEdit* number(const QString& field) const;
    DateEdit* dateEdit(const QString& field) const;
    QPlainTextEdit* remark() const { return m_megjegyzes; }
    DataGrid* accessoryGrid() const { return m_accGrid; }
    QueryModel* accessories() const { return m_accModel; }

public Q_SLOTS:
    void okClicked();
    void chooseSupplier();
    // The unit check on leaving the unit input; false after the error box.
    bool checkUnit();
    void newAccessory();
    void editAccessory();
    void deleteAccessory();

protected:
    // Opens the accessory editor; the accessory window is replaced in tests.
    virtual bool editAccessoryRow(QVariantMap& values, bool isNew);
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillInputs(const QVariantMap& item);
    void setDate(DateEdit* edit, const QVariant& value);
    QVariant dateValue(DateEdit* edit, const QString& field) const;
    QVariantMap comparable() const;
    bool saveBeforeAccessory();
    void reloadAccessories(int sorToShow);
    void focusInput(ItemInput which);

    QString m_cikkszam;
    bool m_isNew;
    QVariantMap m_item;     // the row as read or last saved
    QVariantMap m_snapshot; // comparable() when read or saved

    QTabWidget* m_pages = nullptr;
    QLineEdit* m_cikkszamEdit = nullptr;
    QLineEdit* m_nev = nullptr;
    QComboBox* m_mert = nullptr;
    NumberEdit* m_minkeszlet = nullptr;
    NumberEdit* m_nyilvAr = nullptr;
    QLineEdit* m_keszlet = nullptr;
    QCheckBox* m_fogyo = nullptr;
    QCheckBox* m_vangysz = nullptr;
    QCheckBox* m_kellbevizsg = nullptr;
    DateEdit* m_datBevizsg = nullptr;
    DateEdit* m_datKellbevizsg = nullptr;
    NumberEdit* m_bevizsgHonap = nullptr;
    QLineEdit* m_beszallitoNev = nullptr;
    QPushButton* m_beszallitoButton = nullptr;
    QComboBox* m_kategoria = nullptr;
    QCheckBox* m_munkaruha = nullptr;
    NumberEdit* m_kihordas = nullptr;
    QComboBox* m_polc = nullptr;
    QPlainTextEdit* m_megjegyzes = nullptr;
    QPushButton* m_cancelButton = nullptr;
    DataGrid* m_accGrid = nullptr;
    QueryModel* m_accModel = nullptr;
};

// Opens the item editor for the item, or for a new item when the number is
// empty; returns the item number when the user ends with OK, empty text
// otherwise.
QString EditCikkszam(const QString& cikkszam);
