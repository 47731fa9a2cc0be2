#pragma once

#include "base/ui/DateEdit.h"
#include "base/ui/NumberEdit.h"
#include "reports/LeltarKorr.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The inventory correction dialog: a new correction of an item in one
// direction, or a booked one shown read-only.
class Tfrm_LeltarKorr : public QDialog
{
    Q_OBJECT
public:
    // direction +1 "Leltár korrekciós bevét", -1 "Leltár korrekciós kiadás".
    Tfrm_LeltarKorr(const LeltarKorrNote& note, int direction, bool viewOnly, QWidget* parent = nullptr);

    LeltarKorrNote note() const;
    // The number the correction was booked under, 0 until then.
    int booked() const { return m_booked; }

    QLineEdit* itemEdit() const { return m_item; }
    DateEdit* dateEdit() const { return m_date; }
    NumberEdit* quantityEdit() const { return m_quantity; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QPushButton* okButton() const { return m_ok; }
    // "Mégsem", or "Bezár" when viewing.
    QPushButton* cancelButton() const { return m_viewOnly ? m_close : m_cancel; }

public Q_SLOTS:
    void book();

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_direction;
    bool m_viewOnly;
    int m_booked = 0;
    QLineEdit* m_item;
    DateEdit* m_date;
    NumberEdit* m_quantity;
    QPlainTextEdit* m_note;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_close;
    // The captions of the two directions, as designed texts the language
    // file can replace; the window takes its direction's one on showing.
    QLabel* m_captionIn;
    QLabel* m_captionOut;
};

// A new correction of the item; the number it was booked under, or 0 when
// the dialog was cancelled.
int NewLeltarKorr(const QString& cikkszam, int direction, QWidget* parent = nullptr);
// The booked correction with this number, read-only.
void ShowLeltarKorr(int mozgas, QWidget* parent = nullptr);
