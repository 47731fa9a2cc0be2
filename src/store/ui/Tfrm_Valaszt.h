#pragma once

#include <QDialog>
#include <QString>

class QListWidget;

// The code-table picker behind SelectUzem, SelectBeosztas, SelectMuszak and
// SelectOkok: the table's names in name order in a one-column list, the
// given key current. Enter or a double click takes the current row, Esc
// cancels; any other typed character jumps to the first name beginning with
// it (each key searches afresh).
class Tfrm_Valaszt : public QDialog
{
    Q_OBJECT
public:
    struct CodeTable {
        QString table;
        QString caption;
        QString nameField;
        QString keyField;
    };
    // The four code tables the picker serves; null for any other name.
    static const CodeTable* codeTable(const QString& table);

    // Loads the table; throws SqlError.
    Tfrm_Valaszt(const CodeTable& table, int key, QWidget* parent = nullptr);

    // The chosen key, or -1 on cancel (or for an unknown table).
    static int select(const QString& table, int key, QWidget* parent = nullptr);

    // The key of the current row, or -1 when the list is empty.
    int currentKey() const;
    QListWidget* list() const { return m_list; }
    // Moves to the first name beginning with the character; false if none.
    bool searchFirstChar(QChar ch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* m_list;
};
