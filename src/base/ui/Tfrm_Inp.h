#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// InputNumber: a whole number not above the available amount (-9999: no
// limit). The edit box takes only digits, "-" and ","; a wrong or too large
// number is refused with a message and the dialog stays open.
class Tfrm_Inp : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kNoLimit = -9999;

    Tfrm_Inp(const QString& caption, const QString& prompt, int number, int available, QWidget* parent = nullptr);

    // True on OK, with the number; on cancel the number is left as it was.
    static bool input(const QString& caption, const QString& prompt, int& number, int available,
                      QWidget* parent = nullptr);

    int number() const { return m_number; }
    QLineEdit* edit() const { return m_edit; }

public Q_SLOTS:
    // Checks the typed text; closes with OK only when it is acceptable.
    bool tryAccept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_edit;
    int m_number;
    int m_available;
};
