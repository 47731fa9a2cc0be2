#pragma once

#include <QDialog>

class QRadioButton;

// The kind question ("Dolgozó / Csoport"): workers or groups.
class Tfrm_DolgCsop : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrm_DolgCsop(QWidget* parent = nullptr);
    // 0 workers, 1 groups: the checked entry.
    int choice() const;
    QRadioButton* workerButton() const { return m_worker; }
    QRadioButton* groupButton() const { return m_group; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QRadioButton* m_worker;
    QRadioButton* m_group;
};

// 0 for workers, 1 for groups, -1 on cancel.
int SelectDolgozoTipus();
