#pragma once

#include <QDialog>

class QPlainTextEdit;

// "Fontos információk": the fixed text a new user should read.
class Tfrm_Readme : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Readme(QWidget* parent = nullptr);
    static void execute(QWidget* parent);
    QPlainTextEdit* text() const { return m_text; }

private:
    QPlainTextEdit* m_text;
};
