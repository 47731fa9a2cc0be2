#pragma once

#include <QLineEdit>

// A number field of an editor. It takes what a Hungarian desk types:
// blanks between thousands, a decimal comma (a point is read the same),
// a sign. Nothing typed is thrown away: a keystroke that could belong to
// a number always stays in the field, and a text that is no number for
// the field (a fraction where whole numbers are kept, two decimal marks)
// is refused by check() with a message naming the field, never read as
// some other number.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    // caption: the field's name in messages ("nyilv.ár"); decimals: 0 for
    // a field of whole numbers.
    NumberEdit(const QString& caption, int decimals, QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    void setValue(double value);
    // The number in the field; the last good one while the text is none.
    double value() const;
    int intValue() const;

    // The message for the text as it stands; empty when it is a number
    // this field keeps (blank counts as 0).
    QString problem() const;
    // Shows the problem of the first field of the window that has one and
    // puts the focus there; true when every number field is fine.
    static bool checkAll(QWidget* window);

private:
    QString m_caption;
    int m_decimals;
    double m_minimum = -999999999.0;
    double m_maximum = 999999999.0;
    double m_value = 0;
};
