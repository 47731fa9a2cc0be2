#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

// One entry of the database list: display name and folder, with a folder
// browser, or (choice "Kiszolgáló") the address of a PostgreSQL server,
// postgresql://host[:port]/dbname. Nothing is validated; no password is
// ever part of an entry.
class Tfrm_AdatbazisokBDE_Szerkeszt : public QDialog
{
    Q_OBJECT
public:
    Tfrm_AdatbazisokBDE_Szerkeszt(const QString& name, const QString& path, QWidget* parent = nullptr);

    // True when the editor ends with "OK"; name and path then hold the entry.
    static bool edit(QString& name, QString& path, QWidget* parent = nullptr);

    QString name() const;
    QString path() const;
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* pathEdit() const { return m_path; }
    QRadioButton* folderChoice() const { return m_folder; }
    QRadioButton* serverChoice() const { return m_server; }
    QComboBox* tlsChoice() const { return m_tls; }
    QLineEdit* caFileEdit() const { return m_caFile; }

public Q_SLOTS:
    void browse();

private:
    void showKind();

    QLineEdit* m_name;
    QLineEdit* m_path;
    QRadioButton* m_folder;
    QRadioButton* m_server;
    QLabel* m_pathLabel = nullptr;
    QToolButton* m_browse = nullptr;
    // A server's TLS: written into the address as libpq's sslmode and
    // sslrootcert, so the entry keeps it.
    QComboBox* m_tls = nullptr;
    QLineEdit* m_caFile = nullptr;
    QLabel* m_tlsLabel = nullptr;
    QLabel* m_caLabel = nullptr;
    void writeTls();
    void readTls();
    QString m_otherText; // the field's text of the other choice, kept while switching
};
