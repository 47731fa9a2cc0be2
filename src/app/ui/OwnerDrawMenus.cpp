/*
 * Draws menus and menu bars in a flat look by overriding parts of a QProxyStyle and passing
 * everything else to the base style. One shared style object serves all of them.
 * ApplyOwnerDrawMenus sets it on the menus a window has at that moment, while
 * InstallOwnerDrawMenus adds an application-wide event filter that sets it on other menus as they
 * are polished. Sizing and drawing must agree: sizeFromContents reserves the margins and text
 * widths that drawMenuItem then uses, so their pixel numbers have to change together.
 */
#include "app/ui/OwnerDrawMenus.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace {

QString withoutAccelerators(QString text)
{
    // "&&" is a literal ampersand; a single "&" only marks the accelerator.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Must come after the pairs are hidden, or a literal ampersand would vanish as well. "&Be &&
    // ki" first keeps its pair as one \x01 character, loses the single mark here, and ends as "Be
    // & ki".
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

}

FlatMenuStyle::FlatMenuStyle()
    : QProxyStyle()
{
    setObjectName(QStringLiteral("FlatMenuStyle"));
}

// Call this only once the QApplication exists, because the style is created at the first call and
// takes qApp as its parent.
FlatMenuStyle* flatMenuStyle()
{
    static FlatMenuStyle* style = [] {
        auto* s = new FlatMenuStyle;
        // QWidget::setStyle does not take ownership, so the application object is made the owner.
        // No single menu may delete a style that the others still use.
        s->setParent(qApp);
        return s;
    }();
    return style;
}

void FlatMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    switch (element) {
    case CE_MenuItem:
        drawMenuItem(option, painter, widget);
        return;
    case CE_MenuBarItem:
        drawMenuBarItem(option, painter, widget);
        return;
    // The parts of the bar and menu not covered by an item are drawn separately. They get the same
    // fill as the items, or the base style's background would show beside them.
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, itemColour());
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void FlatMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    switch (element) {
    case PE_PanelMenu:
        painter->fillRect(option->rect, itemColour());
        painter->setPen(frameColour());
        // drawRect with a one pixel pen reaches one pixel beyond the rectangle's width and height.
        // Taking one off each keeps the right and bottom lines inside: a width of 100 gives lines
        // at 0 and 99.
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    case PE_FrameMenu:
        painter->setPen(frameColour());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        return;
    case PE_PanelMenuBar:
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

QSize FlatMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                      const QWidget* widget) const
{
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem) {
        const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        // Separators get a fixed height of 7, which leaves room for the single line drawn across
        // the middle.
        if (mi && mi->menuItemType == QStyleOptionMenuItem::Separator)
            return QSize(s.width() + 50, 7);
        // Room for the caption at 22 pixels, the shortcut and the margins.
        if (mi) {
            const QStringList parts = mi->text.split(QLatin1Char('\t'));
            const QFontMetrics fm(mi->font);
            // The shortcut follows a tab in the item text. With a caption of 80 pixels and a
            // shortcut of 40, this gives 22 + 80 + 24 + 40 + 24 = 190. A base width of 130 would
            // become 180, so 190 wins. The accelerator marks are removed before measuring because
            // they are not drawn.
            const int need = 22 + fm.horizontalAdvance(withoutAccelerators(parts.value(0)))
                + (parts.size() > 1 ? 24 + fm.horizontalAdvance(parts.value(1)) : 0) + 24;
            s.setWidth(qMax(s.width() + 50, need));
            // For a font height of 16 and a base height of 18 this gives 20 + 4 = 24: the text
            // starts 4 pixels down and has 4 left below it.
            s.setHeight(qMax(s.height(), fm.height() + 4) + 4);
        }
    }
    return s;
}

int FlatMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_MenuPanelWidth:
        // Leaves exactly the one pixel that the frame drawn in drawPrimitive takes up.
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return 1;
    case PM_MenuBarItemSpacing:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

void FlatMenuStyle::drawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* /*widget*/) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!mi)
        return;
    const QRect r = mi->rect;
    const bool selected = mi->state & State_Selected;
    painter->save();
    // A separator is never highlighted, even when it is the current item.
    if (selected && mi->menuItemType != QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, selectedColour());
        painter->setPen(frameColour());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        painter->fillRect(r, itemColour());
    }

    const QStringList parts = mi->text.split(QLatin1Char('\t'));
    const QString caption = withoutAccelerators(parts.value(0));
    // An ordinary item whose caption is just "-" is drawn as a line too, though sizeFromContents
    // still gives it the height of a normal row. This branch returns early, so it restores the
    // painter itself.
    if (mi->menuItemType == QStyleOptionMenuItem::Separator || caption == QLatin1String("-")) {
        const int y = r.top() + r.height() / 2;
        painter->setPen(separatorColour());
        painter->drawLine(r.left() + 2, y, r.right() - 2, y);
        painter->restore();
        return;
    }

    const bool enabled = mi->state & State_Enabled;
    const QColor text = enabled ? QColor(Qt::black) : frameColour();
    painter->setFont(mi->font);
    const QFontMetrics fm(mi->font);
    const QRect textRect(r.left() + 22, r.top() + 4, r.width() - 26, fm.height());
    painter->setPen(text);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, caption);
    // The shortcut is aligned to the right, 4 pixels from the edge. A submenu item gives up 10
    // more so that the text ends before the arrow.
    if (parts.size() > 1 && !parts.at(1).isEmpty())
        painter->drawText(QRect(r.left(), r.top() + 4, r.width() - 4 - (mi->menuItemType == QStyleOptionMenuItem::SubMenu ? 10 : 0), fm.height()),
                          Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, parts.at(1));

    const bool checked = mi->checkType != QStyleOptionMenuItem::NotCheckable && mi->checked;
    // A checked item shows a dot in place of its icon, as both use the space left of the caption.
    // With a font height of 16 the dot is 8 wide and covers 8 to 16, clear of the text at 22.
    if (checked) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(text);
        const int d = qMax(6, fm.height() / 2);
        painter->drawEllipse(QRectF(r.left() + 8, r.top() + 5 + (fm.height() - d) / 2.0, d, d));
    } else if (!mi->icon.isNull()) {
        // The icon moves one pixel up and left when the item is selected. Its height is cut to fit
        // rows lower than 16 pixels.
        const int off = selected ? 1 : 2;
        const QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        mi->icon.paint(painter, QRect(r.left() + off, r.top() + off, 16, qMin(16, r.height() - off)), Qt::AlignCenter, mode);
    }

    if (mi->menuItemType == QStyleOptionMenuItem::SubMenu) {
        const int cy = r.top() + r.height() / 2;
        const int x = r.right() - 8;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(text);
        painter->drawPolygon(QPolygon({QPoint(x - 3, cy - 4), QPoint(x + 1, cy), QPoint(x - 3, cy + 4)}));
    }
    painter->restore();
}

void FlatMenuStyle::drawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* /*widget*/) const
{
    const auto* mi = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (!mi)
        return;
    painter->save();
    const QRect r = mi->rect;
    // The item counts as hot both under the pointer and while pressed, but a disabled one gets no
    // highlight below.
    const bool hot = (mi->state & State_Selected) || (mi->state & State_Sunken);
    painter->fillRect(r, mi->palette.color(QPalette::Button));
    if (hot && (mi->state & State_Enabled)) {
        const QRect inner = r.adjusted(2, 2, -2, -2);
        painter->fillRect(inner, selectedColour());
        painter->setPen(frameColour());
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(inner.adjusted(0, 0, -1, -1));
    }
    painter->setFont(mi->font);
    painter->setPen((mi->state & State_Enabled) ? QColor(Qt::black) : frameColour());
    painter->drawText(QRect(r.left() + 7, r.top() + 3, r.width() - 7, r.height() - 3),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, withoutAccelerators(mi->text));
    painter->restore();
}

// Reaches the descendants of the window at any depth, but not the window itself, nor menus created
// later or owned elsewhere. A null window is ignored.
void ApplyOwnerDrawMenus(QWidget* window)
{
    if (!window)
        return;
    FlatMenuStyle* style = flatMenuStyle();
    for (QMenuBar* bar : window->findChildren<QMenuBar*>())
        bar->setStyle(style);
    for (QMenu* menu : window->findChildren<QMenu*>())
        menu->setStyle(style);
}

namespace {

// Gives every menu the flat look as it is first polished, whichever window
// made it and whenever: the pop-up menus of the lists and dialogs, the
// edit fields' own menus, menus made after the window was shown.
class MenuPolisher : public QObject
{
public:
    using QObject::QObject;

protected:
    // Sees the events of every object in the main thread, so the cheap type test comes first. A
    // menu that already has the shared style is left alone, which spares it another style change.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto* menu = qobject_cast<QMenu*>(watched)) {
                FlatMenuStyle* style = flatMenuStyle();
                if (menu->style() != style)
                    menu->setStyle(style);
            }
        }
        // Returning false lets the menu handle its own polish event; true would swallow it.
        return false;
    }
};

}

void InstallOwnerDrawMenus()
{
    static MenuPolisher* polisher = nullptr;
    // A repeated call does nothing, so the filter is installed once. A call before the application
    // exists also returns, but leaves the pointer null, so a later call can still succeed.
    if (polisher || !qApp)
        return;
    polisher = new MenuPolisher(qApp);
    qApp->installEventFilter(polisher);
}
