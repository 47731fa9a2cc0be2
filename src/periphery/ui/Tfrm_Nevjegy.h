#pragma once

#include <QDialog>

class QLabel;

// "Névjegy": the program's name and version, and how to reach its maker.
class Tfrm_Nevjegy : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_Nevjegy(QWidget* parent = nullptr);
    static void execute(QWidget* parent);
    QLabel* productLabel() const { return m_product; }

private:
    QLabel* m_product;
};
