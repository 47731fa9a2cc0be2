#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;

// The output choice of every report: "Nyomtatási kép" (0, the default),
// "Nyomtatás" (1) or "Excelbe (CSV)" (2), with an icon that follows the
// choice and a printer list that only "Nyomtatás" enables.
class Tfrm_NyomValaszt : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_NyomValaszt(QWidget* parent = nullptr);

    int choice() const;
    void setChoice(int index);
    void setPrinterListVisible(bool visible);
    QString printerName() const;

    // The chosen index on "OK", -1 on "Mégsem". The report operations hide
    // the printer list and print on the default printer.
    static int execute(QWidget* parent = nullptr, bool showPrinters = false);

private:
    void choiceChanged();

    QButtonGroup* m_group;
    QLabel* m_icon;
    QLabel* m_printerLabel;
    QComboBox* m_printers;
};
