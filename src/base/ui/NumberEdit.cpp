#include "base/ui/NumberEdit.h"

#include "base/HuFormat.h"
#include "base/ui/TypedFieldCheck.h"

#include <QValidator>

#include <cmath>

namespace {

// Lets through every keystroke a number can hold (a separator included,
// so none is lost); letters and other signs are not taken.
class NumberCharsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& text, int&) const override
    {
        for (QChar ch : text)
            if (!(ch.isSpace() || ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.')
                  || ch == QLatin1Char('-') || ch == QLatin1Char('+')))
                return Invalid;
        return HuFormat::readNumber(text) == HuFormat::NumberKind::Invalid ? Intermediate : Acceptable;
    }
};

QString pattern(int decimals)
{
    return decimals > 0 ? QStringLiteral("### ### ##0.") + QString(decimals, QLatin1Char('0'))
                        : QStringLiteral("### ### ##0");
}

} // namespace

NumberEdit::NumberEdit(const QString& caption, int decimals, QWidget* parent)
    : QLineEdit(parent)
    , m_caption(caption)
    , m_decimals(decimals)
{
    setAlignment(Qt::AlignRight);
    setValidator(new NumberCharsValidator(this));
    setValue(0);
}

void NumberEdit::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}

void NumberEdit::setValue(double value)
{
    m_value = value;
    setText(HuFormat::number(value, pattern(m_decimals)));
}

double NumberEdit::value() const
{
    if (!problem().isEmpty())
        return m_value;
    double v = 0;
    HuFormat::readNumber(text(), &v);
    return v;
}

int NumberEdit::intValue() const
{
    return int(std::llround(value()));
}

QString NumberEdit::problem() const
{
    double v = 0;
    const HuFormat::NumberKind kind = HuFormat::readNumber(text(), &v);
    const QString typed = text().trimmed();
    if (kind == HuFormat::NumberKind::Invalid)
        return QStringLiteral("A(z) „%1” mezőbe írt „%2” nem szám.\r\n"
                              "Az ezresek közé szóközt, a tizedesjegyek elé vesszőt írj.")
            .arg(m_caption, typed);
    if (kind == HuFormat::NumberKind::Fraction && m_decimals == 0)
        return QStringLiteral("A(z) „%1” egész szám, a(z) „%2” nem írható bele.\r\n"
                              "Tizedesjegy nélkül add meg (az ezresek közé szóköz írható).")
            .arg(m_caption, typed);
    if (kind == HuFormat::NumberKind::Fraction) {
        const double scale = std::pow(10.0, m_decimals);
        if (std::fabs(std::round(v * scale) - v * scale) > 1e-6)
            return QStringLiteral("A(z) „%1” legfeljebb %2 tizedesjegyet tart meg, a(z) „%3” többet ír.")
                .arg(m_caption)
                .arg(m_decimals)
                .arg(typed);
    }
    if (v < m_minimum)
        return QStringLiteral("A(z) „%1” legalább %2 lehet.").arg(m_caption, HuFormat::number(m_minimum, pattern(m_decimals)));
    if (v > m_maximum)
        return QStringLiteral("A(z) „%1” legfeljebb %2 lehet.").arg(m_caption, HuFormat::number(m_maximum, pattern(m_decimals)));
    return QString();
}

bool NumberEdit::checkAll(QWidget* window)
{
    return RefuseFirstTypedProblem<NumberEdit>(window);
}
