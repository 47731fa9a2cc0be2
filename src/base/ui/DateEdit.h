#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

// A date field of a dialog: typed as the desk writes a date (yyyy.mm.dd,
// with or without the final dot, see HuFormat::readTypedDate) and shown
// yyyy.mm.dd once left; Alt+Down, F4 or the button at its end opens a
// Hungarian calendar on the field's date, or on today when it has none.
// A text that is no date stays in the field as typed; check() refuses it
// with a message naming the field.
class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(const QString& caption, QWidget* parent = nullptr);

    // An empty field stands for "no date" (date() invalid) instead of being
    // refused.
    void setBlankAllowed(bool allowed) { m_blankAllowed = allowed; }
    void setDate(const QDate& date);
    // The date typed; the last good one while the text is no date; invalid
    // for an empty field.
    QDate date() const;

    QString problem() const;
    // Shows the problem of the first date field of the window that has one
    // and puts the focus there; true when every date field is fine.
    static bool checkAll(QWidget* window);

    void openCalendar();
    // The open calendar pop-up, or null.
    QCalendarWidget* calendar() const;

Q_SIGNALS:
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void tidy();

    QString m_caption;
    bool m_blankAllowed = false;
    QDate m_date;
    QWidget* m_popup = nullptr;
    QAction* m_button = nullptr;
};
