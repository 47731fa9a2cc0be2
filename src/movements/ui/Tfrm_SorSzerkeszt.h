#pragma once

#include "base/ui/NumberEdit.h"
#include "movements/DocumentLines.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;

// The line editor of both document windows ("Sor szerkesztése"): one line
// of a document, new or existing. "OK" holds the quantity against the
// document type's limit and writes the line.
class Tfrm_SorSzerkeszt : public QDialog
{
    Q_OBJECT
public:
    // Insert mode writes initial as line sor of the document; edit mode
    // reads the stored line. serialTracked disables quantity and serial
    // number; showReason shows the reason with its picker.
    Tfrm_SorSzerkeszt(bool insertMode, int document, int sor, bool serialTracked, bool showReason,
                      const DocumentLine& initial, QWidget* parent = nullptr);

    // False when the line could not be read (the error was shown).
    bool isReady() const { return m_ready; }
    const DocumentLine& line() const { return m_line; }

    NumberEdit* quantityEdit() const { return m_quantity; }
    QLineEdit* remarkEdit() const { return m_remark; }
    QLineEdit* reasonEdit() const { return m_reason; }
    QToolButton* reasonButton() const { return m_reasonButton; }

public Q_SLOTS:
    // "OK": checks and writes the line; true (and the dialog accepted)
    // when it was written, false with the message shown otherwise.
    bool tryAccept();
    void chooseReason();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showReasonName();

    bool m_insert;
    bool m_serial;
    bool m_ready = true;
    DocumentLine m_line;
    QLineEdit* m_item;
    QLineEdit* m_name;
    QLineEdit* m_stock;
    QLineEdit* m_reason;
    QToolButton* m_reasonButton;
    QLabel* m_reasonLabel;
    QLineEdit* m_remark;
    NumberEdit* m_quantity;
    QLineEdit* m_serialEdit;
};

// Shows the line editor modally; true when the line was saved.
bool EditDocumentLine(bool insertMode, int document, int sor, bool serialTracked, bool showReason,
                      const DocumentLine& initial = DocumentLine());
