/*
 * Paints single menu items through the shared flat style into off-screen images and judges them by
 * their pixels, because the style's output is visible nowhere else. Further tests check that the
 * same style object ends up on the menus of one window and, once installed for the program, on
 * pop-ups created before or after that. The last test drives the splash window's fade by hand,
 * then lets a second one run on its own timers. Areas and thresholds in the pixel tests belong to
 * the 240 by 24 item built by the helper, so a changed layout means changing them together.
 */
#include "app/ui/OwnerDrawMenus.h"
#include "app/ui/Tfrm_Logo.h"

#include <QImage>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QTest>

namespace {

// The rectangle starts at 0,0 and the image has its size, so item coordinates are image
// coordinates. A new QImage holds undefined pixels; the white fill gives any spot the style leaves
// unpainted a fixed colour.
QImage paintItem(const QStyleOptionMenuItem& option)
{
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    flatMenuStyle()->drawMenuItem(&option, &p, nullptr);
    return image;
}

// A checked item is made Exclusive, a radio item, which is what the bullet test relies on. The
// icon is plain red so that its pixels can be told from text and background.
QStyleOptionMenuItem item(const QString& text, bool enabled, bool checked, bool withIcon)
{
    QStyleOptionMenuItem o;
    o.rect = QRect(0, 0, 240, 24);
    o.text = text;
    o.menuItemType = QStyleOptionMenuItem::Normal;
    o.checkType = checked ? QStyleOptionMenuItem::Exclusive : QStyleOptionMenuItem::NotCheckable;
    o.checked = checked;
    o.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    o.font = QFont();
    o.palette = QPalette();
    if (withIcon) {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        o.icon = QIcon(red);
    }
    return o;
}

// QRect's right and bottom are the last pixels inside, hence the <= in both loops: QRect(2, 2, 16,
// 16) covers 2 to 17 each way, 256 pixels. The area must lie within the image.
int count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& test)
{
    int n = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            n += test(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

bool reddish(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }

}

class TestMenusAndSplash : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void menuItems()
    {
        // A disabled item: grey text, and still its image and shortcut.
        const QImage disabled = paintItem(item(QStringLiteral("Selejt\tF9"), false, false, true));
        // The icon area has 256 pixels; more than 100 off the background colour means that an
        // image was drawn there.
        QVERIFY(count(disabled, QRect(2, 2, 16, 16), [](QColor c) { return c != FlatMenuStyle::itemColour(); }) > 100);
        // Columns 22 to 171: right of the image and left of the shortcut, so the counts below see
        // the caption alone.
        const QRect caption(22, 0, 150, 24);
        QVERIFY(count(disabled, caption, [](QColor c) { return c.lightness() < 200; }) > 10);
        // 0x70 is the border between grey and dark text. The disabled caption may have no pixel
        // below it, while the same caption enabled must have more than five.
        QCOMPARE(count(disabled, caption, [](QColor c) { return c.lightness() < 0x70; }), 0);
        const QImage enabled = paintItem(item(QStringLiteral("Selejt	F9"), true, false, true));
        QVERIFY(count(enabled, caption, [](QColor c) { return c.lightness() < 0x70; }) > 5);
        QVERIFY(count(disabled, QRect(200, 0, 36, 24), [](QColor c) { return c.lightness() < 180; }) > 5);
        QCOMPARE(disabled.pixelColor(230, 1), FlatMenuStyle::itemColour());

        // A checked radio item shows the bullet instead of its image.
        const QImage checked = paintItem(item(QStringLiteral("Csoportok\tF12"), true, true, true));
        // The item was given the red icon, so not one reddish pixel in the left 22 columns means
        // the image was left out.
        QCOMPARE(count(checked, QRect(0, 0, 22, 24), reddish), 0);
        QVERIFY(count(checked, QRect(8, 5, 10, 14), [](QColor c) { return c.lightness() < 60; }) > 10);

        // "-" draws only the separator line.
        QStyleOptionMenuItem sep = item(QStringLiteral("-"), true, true, true);
        const QImage line = paintItem(sep);
        QCOMPARE(line.pixelColor(120, 12), FlatMenuStyle::separatorColour());
        QCOMPARE(line.pixelColor(1, 12), FlatMenuStyle::itemColour());
        // Enabled, checked and icon are all set on this item, yet just two colours may occur, so
        // neither text, bullet nor image has been drawn.
        QCOMPARE(count(line, line.rect(), [](QColor c) {
                     return c != FlatMenuStyle::itemColour() && c != FlatMenuStyle::separatorColour();
                 }), 0);

        // The item under the mouse: tan with a grey frame.
        QStyleOptionMenuItem hot = item(QStringLiteral("Kiadás\tF4"), true, false, false);
        // Added to the state with |= so that the item stays enabled.
        hot.state |= QStyle::State_Selected;
        const QImage selected = paintItem(hot);
        QCOMPARE(selected.pixelColor(0, 0), FlatMenuStyle::frameColour());
        QCOMPARE(selected.pixelColor(5, 2), FlatMenuStyle::selectedColour());
    }

    // The four cases differ in how they hang on the window: the bar itself, a menu in it, a
    // submenu, and a pop-up that is merely a child of the window. Comparing pointers demands the
    // one shared style object, not an equal one.
    void applyReachesEveryMenu()
    {
        QMainWindow w;
        QMenu* file = w.menuBar()->addMenu(QStringLiteral("Rekordok"));
        QMenu* sub = file->addMenu(QStringLiteral("Kiadott szerszámok"));
        auto* popup = new QMenu(&w);
        ApplyOwnerDrawMenus(&w);
        for (QWidget* m : std::initializer_list<QWidget*>{w.menuBar(), file, sub, popup})
            QCOMPARE(m->style(), static_cast<QStyle*>(flatMenuStyle()));
    }

    // Every other window's pop-up menus too, made before or after.
    void everyWindowsMenusOnceInstalled()
    {
        QDialog other;
        auto* early = new QMenu(&other);
        early->addAction(QStringLiteral("Excelbe"));
        InstallOwnerDrawMenus();
        auto* late = new QMenu(&other);
        late->addAction(QStringLiteral("Bezár"));
        for (QMenu* m : {early, late}) {
            // The style is checked after the menu is shown, for the early and the late one alike.
            // popup() returns at once, unlike exec(), so the test can go on.
            m->popup(QPoint(10, 10));
            QCOMPARE(m->style(), static_cast<QStyle*>(flatMenuStyle()));
            m->hide();
        }
    }

    void splashFadesOutAndFreesItself()
    {
        // QPointer turns null when the window is deleted, which makes the self-deletion
        // observable.
        QPointer<Tfrm_Logo> logo = Tfrm_Logo::showSplash();
        QVERIFY(logo->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(logo->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(logo->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(logo->alpha(), 255);
        // Each step takes 10 off: 255 - 22 * 10 = 35, still above the limit of 33, so the window
        // must be visible until the next step.
        for (int i = 0; i < 22; ++i)
            logo->fadeStep();
        QCOMPARE(logo->alpha(), 35);
        QVERIFY(logo->isVisible());
        logo->fadeStep(); // 25: at 33 or less it closes
        QVERIFY(!logo->isVisible());
        // Delete-on-close is carried out later by the event loop, so the test has to wait here,
        // while the window is already hidden above.
        QTRY_VERIFY(logo.isNull());

        // Left alone, it is gone after 777 ms and 23 steps of 21 ms.
        QPointer<Tfrm_Logo> timed = Tfrm_Logo::showSplash();
        QTRY_VERIFY_WITH_TIMEOUT(timed.isNull(), 5000);
    }
};

QTEST_MAIN(TestMenusAndSplash)
#include "tst_MenusAndSplash.moc"
