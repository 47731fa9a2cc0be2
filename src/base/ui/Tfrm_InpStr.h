#pragma once

#include <QDialog>

class QLineEdit;

// InputText: one line of text. With a mask character every typed character
// shows as that character; without free text the box keeps its text in the
// canonical key form (NormalizeKeyText: capitals, no accents or quotes).
class Tfrm_InpStr : public QDialog
{
    Q_OBJECT
public:
    Tfrm_InpStr(const QString& caption, const QString& prompt, const QString& text, QChar mask = QChar(),
                bool freeText = true, QWidget* parent = nullptr);

    static bool input(const QString& caption, const QString& prompt, QString& text, QChar mask = QChar(),
                      bool freeText = true, QWidget* parent = nullptr);

    QString text() const;
    QLineEdit* edit() const { return m_edit; }

private:
    void normalize();

    QLineEdit* m_edit;
    bool m_freeText;
};

// Shows every character of the box as the mask character.
void SetMaskCharacter(QLineEdit* edit, QChar mask);
