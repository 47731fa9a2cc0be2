#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;

// The chooser shown at every start: the display names of the database list.
// "OK" closes only when the selected entry's folder exists; a double click
// closes at once, without the folder test.
class Tfrm_AdatbazisNyitBDE : public QDialog
{
    Q_OBJECT
public:
    Tfrm_AdatbazisNyitBDE(const QStringList& names, const QStringList& entries, const QString& caption,
                          QWidget* parent = nullptr);

    // The index of the chosen entry, or -1.
    static int choose(const QStringList& names, const QStringList& entries, const QString& caption,
                      QWidget* parent = nullptr);
    int chosenIndex() const { return m_chosen; }
    QListWidget* list() const { return m_list; }

public Q_SLOTS:
    void okClicked();

private:
    QListWidget* m_list;
    QStringList m_entries;
    int m_chosen = -1;
};
