#pragma once

#include <QProxyStyle>

class QWidget;

// The one flat look of every menu of the program: pale grey items, the
// item under the mouse in a warm tan with a grey frame, a thin separator
// line, a round bullet for checked items, grey text for disabled ones.
class FlatMenuStyle : public QProxyStyle
{
    Q_OBJECT
public:
    FlatMenuStyle();

    static QColor itemColour() { return QColor(0xDE, 0xDE, 0xDE); }
    static QColor selectedColour() { return QColor(0xDE, 0xAA, 0x8D); }
    static QColor frameColour() { return QColor(0x80, 0x80, 0x80); }
    static QColor separatorColour() { return QColor(0xA2, 0xA2, 0xA2); }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;

    // The painters of one menu item and one menu bar item.
    void drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
};

// The shared instance.
FlatMenuStyle* flatMenuStyle();

// Switches every menu bar and menu of the window (pop-up and drop-down
// menus included) to the flat look.
void ApplyOwnerDrawMenus(QWidget* window);
// The same for every menu of every window of the program, from now on: each
// menu takes the flat look when it is first polished.
void InstallOwnerDrawMenus();
