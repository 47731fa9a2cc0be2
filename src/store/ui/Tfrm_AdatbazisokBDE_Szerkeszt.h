#pragma once

#include <QDialog>

class QLineEdit;

// One entry of the database list: display name and folder, with a folder
// browser. Nothing is validated.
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

public Q_SLOTS:
    void browse();

private:
    QLineEdit* m_name;
    QLineEdit* m_path;
};
