#include "base/ui/DateEdit.h"

#include "base/HuFormat.h"
#include "base/ui/TypedFieldCheck.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

DateEdit::DateEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent)
    , m_caption(caption)
{
    setMaxLength(14); // "2027. 01. 10." and a blank to spare
    m_button = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    m_button->setObjectName(QStringLiteral("aNaptar"));
    // Every date field has one; the language file names the field instead.
    m_button->setProperty("languageSkip", true);
    m_button->setToolTip(QStringLiteral("Naptár (Alt+Le)"));
    connect(m_button, &QAction::triggered, this, &DateEdit::openCalendar);
    connect(this, &QLineEdit::editingFinished, this, &DateEdit::tidy);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ./-]*")), this));
}

void DateEdit::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::EnabledChange)
        m_button->setVisible(!isReadOnly() && isEnabled());
    QLineEdit::changeEvent(event);
}

void DateEdit::setDate(const QDate& date)
{
    const QDate before = m_date;
    m_date = date.isValid() ? date : QDate();
    setText(HuFormat::date(m_date));
    if (m_date != before)
        Q_EMIT dateChanged(m_date);
}

QDate DateEdit::date() const
{
    if (text().trimmed().isEmpty())
        return QDate();
    const QDate typed = HuFormat::readTypedDate(text());
    return typed.isValid() ? typed : m_date;
}

void DateEdit::tidy()
{
    // A date typed in any accepted form is shown the one way; anything else
    // stays as typed until it is mended.
    if (text().trimmed().isEmpty()) {
        if (m_blankAllowed && m_date.isValid()) {
            m_date = QDate();
            Q_EMIT dateChanged(m_date);
        }
        return;
    }
    const QDate typed = HuFormat::readTypedDate(text());
    if (typed.isValid())
        setDate(typed);
}

QString DateEdit::problem() const
{
    const QString typed = text().trimmed();
    if (typed.isEmpty())
        return m_blankAllowed ? QString() : QStringLiteral("A(z) „%1” megadása kötelező.").arg(m_caption);
    if (HuFormat::readTypedDate(typed).isValid())
        return QString();
    return QStringLiteral("A(z) „%1” mezőbe írt „%2” nem dátum.\r\n"
                          "Így add meg: éééé.hh.nn, például %3.")
        .arg(m_caption, typed, HuFormat::date(QDate::currentDate()));
}

bool DateEdit::checkAll(QWidget* window)
{
    return RefuseFirstTypedProblem<DateEdit>(window);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) || event->key() == Qt::Key_F4) {
        openCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QCalendarWidget* DateEdit::calendar() const
{
    return m_popup && m_popup->isVisible() ? m_popup->findChild<QCalendarWidget*>() : nullptr;
}

void DateEdit::openCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_popup) {
        m_popup = new QWidget(this, Qt::Popup);
        m_popup->setObjectName(QStringLiteral("pnlNaptar"));
        auto* layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        auto* cal = new QCalendarWidget(m_popup);
        cal->setObjectName(QStringLiteral("Naptar"));
        // The machine's language is no concern of the store: month and day
        // names in Hungarian, the week from Monday.
        cal->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
        cal->setFirstDayOfWeek(Qt::Monday);
        cal->setGridVisible(true);
        layout->addWidget(cal);
        connect(cal, &QCalendarWidget::activated, this, [this](const QDate& d) {
            setDate(d);
            m_popup->hide();
            setFocus();
        });
        connect(cal, &QCalendarWidget::clicked, this, [this](const QDate& d) {
            setDate(d);
            m_popup->hide();
            setFocus();
        });
    }
    auto* cal = m_popup->findChild<QCalendarWidget*>();
    const QDate shown = date().isValid() ? date() : QDate::currentDate();
    cal->setSelectedDate(shown);
    cal->setCurrentPage(shown.year(), shown.month());
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    cal->setFocus();
}
