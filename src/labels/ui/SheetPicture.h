#pragma once

#include <QWidget>

// "Lap": an A4 sheet in small with its label positions; the positions
// skipped before "Hányadik?" are shaded.
class SheetPicture : public QWidget
{
    Q_OBJECT
public:
    explicit SheetPicture(QWidget* parent = nullptr);
    void setSheet(double left, double top, int columns, double height, int start);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_left = 10;
    double m_top = 10;
    int m_columns = 4;
    double m_height = 30;
    int m_start = 1;
};
