/*
 * Draws one label at screen scale and lets its child labels be dragged with the left mouse button.
 * An event filter on each child does the dragging, and the child's own position is the only record
 * of where it stands. The owner sets font and positions first and the label size after them,
 * because the size step moves texts up by their current height.
 */
#include "labels/ui/LabelMockup.h"

#include "labels/LabelSettings.h"
#include "labels/LabelSheet.h"
#include "labels/TqrCimkeC.h"
#include "reports/Code128.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
const char* const kTexts[5] = {"cikkszám", "megnevezés", "kategóri", "ár", "tulajdonos"};
const char* const kNames[5] = {"lblCikkszam", "lblMegnevezes", "lblKategoria", "lblAr", "lblTulajdonos"};

// Draws a sample barcode one pixel wide per module; 3.0 mm x 3.78164 rounds to a height of 11
// pixels.
QPixmap barcodePicture()
{
    const QString bits = Code128::modules(QStringLiteral("KELVORA"));
    const int height = int(std::lround(TqrCimkeC::kBarHeightMm * kLabelPixelsPerMm));
    QPixmap pixmap(int(bits.size()), height);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    for (int i = 0; i < bits.size(); ++i)
        if (bits.at(i) == QLatin1Char('1'))
            p.fillRect(i, 0, 1, height, Qt::black);
    return pixmap;
}
}

LabelMockup::LabelMockup(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlCimke"));
    m_barcode = new QLabel(this);
    m_barcode->setObjectName(QStringLiteral("imgVonalkod"));
    m_barcode->setPixmap(barcodePicture());
    m_barcode->adjustSize();
    m_barcode->setCursor(Qt::SizeAllCursor);
    m_barcode->installEventFilter(this);
    for (int i = 0; i < 5; ++i) {
        m_texts[i] = new QLabel(QString::fromUtf8(kTexts[i]), this);
        m_texts[i]->setObjectName(QString::fromLatin1(kNames[i]));
        m_texts[i]->setCursor(Qt::SizeAllCursor);
        m_texts[i]->installEventFilter(this);
    }
}

// 47.5 x 30 mm becomes 180 x 113 pixels. Only the texts are pulled up into a lower label; the
// barcode keeps its place.
void LabelMockup::setLabelSize(double widthMm, double heightMm)
{
    const int w = int(std::lround(widthMm * kLabelPixelsPerMm));
    const int h = int(std::lround(heightMm * kLabelPixelsPerMm));
    setFixedSize(qMax(1, w), qMax(1, h));
    for (QLabel* text : m_texts)
        text->move(text->x(), LabelSheet::clampTextTop(text->y(), text->height(), h));
    update();
}

void LabelMockup::setTextFont(const QFont& font)
{
    for (QLabel* text : m_texts) {
        text->setFont(font);
        // The new height matters beyond looks: setLabelSize() uses it to work out how far up a
        // text must go.
        text->adjustSize();
    }
}

QPoint LabelMockup::barcodePos() const
{
    return m_barcode->pos();
}

void LabelMockup::setBarcodePos(const QPoint& pos)
{
    m_barcode->move(pos);
}

QPoint LabelMockup::textPos(int text) const
{
    // An index out of range is bound to the nearest text: -1 reads text 0 and 7 reads text 4.
    return m_texts[qBound(0, text, 4)]->pos();
}

void LabelMockup::setTextPos(int text, const QPoint& pos)
{
    m_texts[qBound(0, text, 4)]->move(pos);
}

bool LabelMockup::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->parentWidget() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_dragged = widget;
            // The grab point is kept in the child's own coordinates, so the child does not jump to
            // the pointer when the drag starts.
            m_grab = mouse->position().toPoint();
            widget->raise();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_dragged == widget) {
            // A child at (20, 10) grabbed at (5, 3), with the pointer now at its (15, 3), maps to
            // (35, 13) and moves to (30, 10).
            const QPoint target = widget->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint()) - m_grab;
            // The top left corner stays at least 4 pixels inside the right and bottom edges, so a
            // child can always be grabbed again.
            widget->move(qBound(0, target.x(), qMax(0, width() - 4)), qBound(0, target.y(), qMax(0, height() - 4)));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_dragged == widget) {
            m_dragged = nullptr;
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void LabelMockup::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::gray);
    // drawRect() paints one pixel beyond the given width and height, hence the -1 to keep the
    // frame visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
