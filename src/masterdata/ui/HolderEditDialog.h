#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariantMap>

#include <functional>

class QFormLayout;
class QLineEdit;
class QPushButton;

// What the worker and the group editors share: a row of table dolgozo read
// by its key (or a new row of the given kind), text inputs limited to
// their field's width, code inputs that show the chosen code's name with a
// button that opens the code picker, "OK" that stores the row and
// "Mégsem" that drops it. Nothing typed is checked.
class HolderEditDialog : public QDialog
{
    Q_OBJECT
public:
    // The holder's key, or -1 for a new one of the given kind.
    int key() const { return m_key; }
    bool isNew() const { return m_key < 0; }
    // Reads the holder; false when it does not exist (or is deleted).
    // Throws SqlError.
    bool load();
    // Loads the holder and runs the editor: the stored holder's key after
    // "OK", else -1 (a database error is shown).
    int run();
    QVariantMap values() const;
    QLineEdit* edit(const QString& field) const;
    QPushButton* codeButton(const QString& field) const;

public Q_SLOTS:
    void okClicked();
    // Opens the code picker of the field and shows the chosen code.
    void chooseCode(const QString& field);

protected:
    HolderEditDialog(const QString& objectName, const QString& caption, int key, bool group, QWidget* parent);

    QLineEdit* addText(const QString& field, const QString& caption, bool capitals = false);
    // A code input: picker returns the chosen key or -1; after a choice the
    // focus goes to next (its text selected when it is a line edit).
    void addCode(const QString& field, const QString& caption, std::function<int(int)> picker);
    void setFocusAfter(const QString& field, QWidget* next) { m_after.insert(field, next); }
    void finish();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    struct Code {
        QString field;
        QLineEdit* name;
        QPushButton* button;
        std::function<int(int)> picker;
    };
    void showCodeName(const Code& code);

    int m_key;
    bool m_group;
    QVariantMap m_row;
    QFormLayout* m_form;
    QList<QPair<QString, QLineEdit*>> m_texts;
    QList<Code> m_codes;
    QHash<QString, QWidget*> m_after;
};
