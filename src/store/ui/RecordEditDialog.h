#pragma once

#include <QDialog>
#include <QList>
#include <QVariantMap>

#include <functional>

class QFormLayout;
class QLineEdit;

// A small editor for one row of a table: one edit field per field, each
// limited to the field's width, and "OK" / "Mégsem". "OK" calls the save
// function; when that fails the error box shows "Hiányos, vagy hibás
// adatmegadás" and the engine's message, and the editor stays open with the
// typed values.
class RecordEditDialog : public QDialog
{
    Q_OBJECT
public:
    struct Field {
        QString name;
        QString caption;
        bool readOnly = false;
    };
    using SaveFn = std::function<void(const QVariantMap& values)>;

    RecordEditDialog(const QString& objectName, const QString& caption, const QString& table,
                     const QList<Field>& fields, const QVariantMap& values, QWidget* parent = nullptr);

    void setSaveFunction(SaveFn fn) { m_save = std::move(fn); }
    QVariantMap values() const;
    QLineEdit* edit(const QString& field) const;
    QFormLayout* form() const { return m_form; }

public Q_SLOTS:
    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString m_table;
    QList<Field> m_fields;
    QList<QLineEdit*> m_edits;
    QVariantMap m_values;
    QFormLayout* m_form;
    SaveFn m_save;
};
