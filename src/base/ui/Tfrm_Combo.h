#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// SelectFromStrings: the given texts in an editable drop-down box that takes
// typed text too; the caption shows in the title and above the box.
class Tfrm_Combo : public QDialog
{
    Q_OBJECT
public:
    Tfrm_Combo(const QStringList& items, const QString& caption, QWidget* parent = nullptr);

    // The chosen or typed text, or empty text on cancel.
    static QString select(const QStringList& items, const QString& caption, QWidget* parent = nullptr);

    QString text() const;
    QComboBox* combo() const { return m_combo; }

private:
    QComboBox* m_combo;
};
