#pragma once

#include "movements/ui/DocumentWindow.h"

class QToolButton;

// The issue and return window ("Szerszám kiadás, visszavét"): issues (K),
// returns (V), exchanges (C) and transfers (A) of a worker or group.
class Tfrm_Kiad : public DocumentWindow
{
    Q_OBJECT
public:
    // A new document of the type for the holder (and the receiver of a
    // transfer), or an existing one (key above 0).
    static Tfrm_Kiad* create(int key, const QString& type, int holder, int receiver, QWidget* parent = nullptr);

    QLineEdit* holderEdit() const { return m_holderName; }
    QLineEdit* receiverEdit() const { return m_receiverName; }
    QLabel* holderLabel() const { return m_holderLabel; }
    QLabel* receiverLabel() const { return m_receiverLabel; }
    QToolButton* holderButton() const { return m_holderButton; }
    QToolButton* receiverButton() const { return m_receiverButton; }

public Q_SLOTS:
    // "Dolgozó választás" and the receiver's button.
    void chooseHolder();
    void chooseReceiver();

protected:
    void addOwnActions() override;
    void addHeaderFields(QFormLayout* form) override;
    void showHeader() override;
    bool addLine() override;
    void updateOwnState(bool posted) override;
    bool canPrint() const override;
    void print(bool toPrinter) override;

private:
    Tfrm_Kiad(MovementDocument doc, QWidget* parent);
    void showNames();
    int pickHolder(int current);

    QLabel* m_holderLabel = nullptr;
    QLineEdit* m_holderName = nullptr;
    QToolButton* m_holderButton = nullptr;
    QLabel* m_receiverLabel = nullptr;
    QLineEdit* m_receiverName = nullptr;
    QToolButton* m_receiverButton = nullptr;
};

// Shows the issue and return window modally; returns the document's key
// when it was saved at least once, else -1.
int OpenIssueDocument(int key, const QString& type, int holder, int receiver);
