#pragma once

#include <QFont>
#include <QPoint>
#include <QWidget>

class QLabel;

// The label drawn to scale (3.78164 pixels per millimetre): the five texts
// and the barcode picture, each of which the user drags to a new place.
class LabelMockup : public QWidget
{
    Q_OBJECT
public:
    explicit LabelMockup(QWidget* parent = nullptr);

    // Resizes the label (mm) and moves up a text that would begin below it.
    void setLabelSize(double widthMm, double heightMm);
    void setTextFont(const QFont& font);
    QPoint barcodePos() const;
    void setBarcodePos(const QPoint& pos);
    QPoint textPos(int text) const;
    void setTextPos(int text, const QPoint& pos);
    QLabel* textLabel(int text) const { return m_texts[text]; }
    QLabel* barcodeLabel() const { return m_barcode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_texts[5] = {};
    QLabel* m_barcode = nullptr;
    QWidget* m_dragged = nullptr; // while the mouse button is down
    QPoint m_grab;
};
