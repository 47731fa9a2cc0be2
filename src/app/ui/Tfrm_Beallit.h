#pragma once

#include "app/SettingsRows.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

// "Beállítások": the shared switches, the mail server, the language file,
// the PDF copies and the company's own data. "OK" stores the three rows
// and takes the per-seat choices into the settings record (written to the
// settings file when the program closes); "Mégsem" changes nothing.
class Tfrm_Beallit : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Beallit(QWidget* parent = nullptr);

    // Fills the fields from the tables and the record; throws SqlError.
    void load();

    QTabWidget* pages() const { return m_pages; }
    // Any field or check box by its object name.
    QWidget* field(const QString& name) const { return m_fields.value(name); }

    // Opens the window on the current settings; true after "OK".
    static bool execute(QWidget* parent = nullptr);

public Q_SLOTS:
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* page(const QString& objectName, const QString& title);
    QLineEdit* lineEdit(const QString& name, const QString& table = QString(), const QString& fieldName = QString());
    QCheckBox* checkBox(const QString& name, const QString& caption);
    QWidget* withBrowseButton(QLineEdit* edit, const QString& buttonName, bool folder, const QString& caption);
    void browse(QLineEdit* edit, bool folder, const QString& caption);
    SettingsRows::Rows rowsFromFields() const;
    QString text(const QString& name) const;
    bool checked(const QString& name) const;

    QTabWidget* m_pages;
    QComboBox* m_pdfPrinter = nullptr;
    QSpinBox* m_port = nullptr;
    QSpinBox* m_bevizsgNap = nullptr;
    // The mail password as the window showed it, and as table `mail` held
    // it (an older store's, until it is moved to the seat).
    QString m_shownPassword;
    QString m_tablePassword;
    QHash<QString, QWidget*> m_fields;
};
