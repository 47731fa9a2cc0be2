#pragma once

#include "movements/ui/DocumentWindow.h"

class QToolButton;

// The store document editor ("Raktári bevételezés, selejtezés"): receipts
// (B), with their supplier, and scrapping (S).
class Tfrm_Mozgas : public DocumentWindow
{
    Q_OBJECT
public:
    // A new document of the type, or an existing one.
    static Tfrm_Mozgas* create(int key, const QString& type, QWidget* parent = nullptr);

    QLineEdit* supplierNameEdit() const { return m_supplierName; }
    QLineEdit* supplierAddressEdit() const { return m_supplierAddress; }
    QLineEdit* supplierDocumentEdit() const { return m_supplierDocument; }
    QToolButton* supplierButton() const { return m_supplierButton; }

public Q_SLOTS:
    void chooseSupplier();

protected:
    void addHeaderFields(QFormLayout* form) override;
    void showHeader() override;
    void readHeader() override;
    bool addLine() override;
    void updateOwnState(bool posted) override;
    bool canPrint() const override;
    void print(bool toPrinter) override;

private:
    Tfrm_Mozgas(MovementDocument doc, QWidget* parent);

    QLineEdit* m_supplierName = nullptr;
    QLineEdit* m_supplierAddress = nullptr;
    QLineEdit* m_supplierDocument = nullptr;
    QToolButton* m_supplierButton = nullptr;
    QList<QWidget*> m_supplierRow;
};

// Shows the store document editor modally; returns the document's key when
// it was saved at least once, else -1.
int OpenStoreDocument(int key, const QString& type);
