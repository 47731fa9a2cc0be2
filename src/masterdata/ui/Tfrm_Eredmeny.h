#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Napló": the outcome of a bulk import as plain text.
class Tfrm_Eredmeny : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Eredmeny(const QString& text, QWidget* parent = nullptr);
    QString text() const;

private:
    QPlainTextEdit* m_text;
};
