/*
 * Paints the program's icons, a small status mark and the logo in code, so no image files are read
 * here. A table maps each icon name to a function that draws on a 32 by 32 canvas, using a few
 * shared shapes such as a person, a box or an arrow; render() scales that canvas to the wanted
 * pixel size. icon() looks a name up, renders it at several sizes and keeps the result in a cache
 * shared by all callers. The program icon and the logo bypass the table and work in their own
 * unit, derived from the size asked for. All of it needs a running GUI application and belongs on
 * the GUI thread, since it builds QPixmaps and the cache has no lock.
 */
#include "base/ui/Artwork.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace Artwork {
namespace {

// Every glyph is drawn on a 32 by 32 canvas.
const QColor kInk(0x33, 0x3D, 0x4A);
// Changing one of these recolours every glyph that names it. The program icon and the logo spell
// out their blue gradient as numbers and don't follow kBlue, but the chest on both is filled with
// kOrange and does follow it.
const QColor kBlue(0x2F, 0x6D, 0xB5);
const QColor kGreen(0x2E, 0x8B, 0x57);
const QColor kRed(0xC6, 0x39, 0x2F);
const QColor kOrange(0xE0, 0x8A, 0x1E);
const QColor kPaper(0xFA, 0xFA, 0xF5);
const QColor kYellow(0xF4, 0xC4, 0x30);

// Round caps carry a line half its width beyond its end points, so glyph coordinates have to leave
// that margin to the canvas edge. The cross of "delete", 4.5 wide and drawn between 8 and 24,
// really reaches from about 5.75 to 26.25.
QPen pen(const QColor& c, double w = 2.5)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double w = 3)
{
    p.setPen(pen(c, w));
    p.drawLine(from, to);
    // The helper line runs backwards, from the tip to the tail, so both barbs start at the tip.
    // setAngle() turns a line about its first point and keeps its length, which leaves each barb 7
    // units long and 35 degrees off the shaft. For an arrow from (14, 22) to (29, 22) the angle is
    // 180, and the barbs at 215 and 145 degrees end near (23.3, 26) and (23.3, 18).
    const QLineF line(to, from);
    QLineF a = line;
    a.setLength(7);
    a.setAngle(line.angle() + 35);
    QLineF b = line;
    b.setLength(7);
    b.setAngle(line.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// The point given is roughly the figure's middle: the head reaches 11.5 units above it, the
// shoulders end 10 below and 9 to each side, all times scale. At (16, 17) with scale 1.3 the
// figure fills about 4.3 to 27.7 across and 2 to 30 down, close to the largest that fits. It
// leaves its own brush set and no pen, so a caller that draws on must set both.
void person(QPainter& p, QPointF at, double scale, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(at.x(), at.y() - 7 * scale), 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    body.moveTo(at.x() - 9 * scale, at.y() + 10 * scale);
    body.quadTo(at.x() - 9 * scale, at.y() - 1 * scale, at.x(), at.y() - 1 * scale);
    body.quadTo(at.x() + 9 * scale, at.y() - 1 * scale, at.x() + 9 * scale, at.y() + 10 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

// The lid line follows the box's height, but the clasp is always 6 by 5 units and starts 2 above
// that line, so a much smaller box would be swamped by it. The paper brush stays set afterwards.
void box(QPainter& p, QRectF r, const QColor& c)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(c);
    p.drawRect(r);
    p.drawLine(QPointF(r.left(), r.top() + r.height() / 3), QPointF(r.right(), r.top() + r.height() / 3));
    p.setBrush(kPaper);
    p.drawRect(QRectF(r.center().x() - 3, r.top() + r.height() / 3 - 2, 6, 5));
}

void page(QPainter& p, QRectF r)
{
    p.setPen(pen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(pen(QColor(0x90, 0x98, 0xA4), 1.5));
    // The grey rules start 5 units below the top edge, come every 4 units and stop more than 3
    // short of the bottom. A page 24 high with its top at 3 gets rules at 8, 12, 16 and 20; the 10
    // high sheet in the printer gets a single one.
    for (double y = r.top() + 5; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
}

void printer(QPainter& p)
{
    // The order builds the depth: the body, from 12 down, covers the lower edge of this sheet,
    // which ends at 13, and the second sheet is then painted over the body as if coming out of it.
    page(p, QRectF(9, 3, 14, 10));
    p.setPen(pen(kInk, 1.5));
    p.setBrush(QColor(0x8C, 0x96, 0xA3));
    p.drawRoundedRect(QRectF(4, 12, 24, 11), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(24, 15.5), 1.5, 1.5);
}

void magnifier(QPainter& p, QPointF c, double r, const QColor& col = kInk)
{
    p.setPen(pen(col, 3));
    p.setBrush(QColor(0xDD, 0xEE, 0xFF));
    p.drawEllipse(c, r, r);
    // 0.7 is close to the cosine of 45 degrees, so the handle begins on the rim at the lower right
    // and runs outwards from there. With centre (13, 13) and radius 8 it goes from 18.6 to 26.6 on
    // both axes.
    p.drawLine(QPointF(c.x() + r * 0.7, c.y() + r * 0.7), QPointF(c.x() + r * 1.7, c.y() + r * 1.7));
}

void letters(QPainter& p, const QString& text, const QRectF& r, const QColor& c, int pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("Sans Serif"));
    // A size in pixels is measured in canvas units here and grows with the painter's scale. A
    // point size would also depend on the resolution of the device, and the letters would no
    // longer fit their rectangles.
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

void envelope(QPainter& p, QRectF r)
{
    p.setPen(pen(kInk, 1.8));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.drawLine(r.topLeft(), QPointF(r.center().x(), r.center().y() + 1));
    p.drawLine(r.topRight(), QPointF(r.center().x(), r.center().y() + 1));
}

void globe(QPainter& p, QPointF c, double r)
{
    p.setPen(pen(kBlue, 2));
    p.setBrush(QColor(0xD6, 0xE8, 0xFA));
    p.drawEllipse(c, r, r);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

void tool(QPainter& p, const QColor& c)
{
    // A spanner laid across the canvas.
    p.setPen(pen(c, 5));
    p.drawLine(QPointF(9, 23), QPointF(21, 11));
    p.setPen(pen(c, 2));
    p.setBrush(c);
    QPainterPath head;
    head.addEllipse(QPointF(23, 9), 6, 6);
    QPainterPath notch;
    notch.addRect(QRectF(22, 1, 4, 8));
    // The notch spans 22 to 26 across and runs from above the head down to the height of its
    // centre at 9, so subtracting it opens the jaw at the top. The handle is drawn first and its
    // end disappears under the head.
    p.drawPath(head.subtracted(notch));
}

using Glyph = std::function<void(QPainter&)>;

// The table is built on the first call and lives until the program ends, so references and
// iterators into it stay valid. The functions capture nothing and get a fresh painter each time:
// they may leave pen, brush and font in any state, but must set what they need themselves. Later
// shapes cover earlier ones, so the order of calls inside an entry matters.
const QHash<QString, Glyph>& glyphs()
{
    static const QHash<QString, Glyph> all = {
        {QStringLiteral("refresh"), [](QPainter& p) {
             p.setPen(pen(kGreen, 3.5));
             p.setBrush(Qt::NoBrush);
             // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
             // This one starts at 40 degrees and sweeps 280, leaving a gap of 80 degrees on the
             // right; the triangle below sits on its upper end, near (23.7, 9.6).
             p.drawArc(QRectF(6, 6, 20, 20), 40 * 16, 280 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({QPointF(20, 4), QPointF(28, 9), QPointF(20, 14)}));
         }},
        {QStringLiteral("store"), [](QPainter& p) {
             box(p, QRectF(3, 15, 12, 12), QColor(0xD9, 0xA8, 0x62));
             box(p, QRectF(17, 15, 12, 12), QColor(0xD9, 0xA8, 0x62));
             box(p, QRectF(10, 3, 12, 12), QColor(0xE8, 0xBE, 0x7C));
         }},
        {QStringLiteral("workers"), [](QPainter& p) {
             person(p, QPointF(11, 16), 0.95, QColor(0x7A, 0x8A, 0x9E));
             person(p, QPointF(20, 18), 1.05, kBlue);
         }},
        {QStringLiteral("worker"), [](QPainter& p) { person(p, QPointF(16, 17), 1.3, kBlue); }},
        {QStringLiteral("group"), [](QPainter& p) {
             person(p, QPointF(8, 17), 0.8, QColor(0x7A, 0x8A, 0x9E));
             person(p, QPointF(24, 17), 0.8, QColor(0x7A, 0x8A, 0x9E));
             // The middle figure comes last so that it stands in front: it spans 7 to 25 across
             // and overlaps the grey ones on both sides.
             person(p, QPointF(16, 19), 1.0, kGreen);
         }},
        {QStringLiteral("movements"), [](QPainter& p) {
             page(p, QRectF(5, 3, 18, 24));
             arrow(p, QPointF(14, 22), QPointF(29, 22), kOrange, 3);
         }},
        {QStringLiteral("print"), [](QPainter& p) { printer(p); }},
        {QStringLiteral("preview"), [](QPainter& p) {
             page(p, QRectF(4, 3, 17, 23));
             magnifier(p, QPointF(19, 18), 6);
         }},
        {QStringLiteral("excel"), [](QPainter& p) {
             p.setPen(pen(kGreen, 1.5));
             p.setBrush(QColor(0xE8, 0xF5, 0xEC));
             p.drawRect(QRectF(4, 4, 24, 24));
             for (double x : {12.0, 20.0})
                 p.drawLine(QPointF(x, 4), QPointF(x, 28));
             for (double y : {10.0, 16.0, 22.0})
                 p.drawLine(QPointF(4, y), QPointF(28, y));
             p.fillRect(QRectF(4.8, 4.8, 22.4, 5), kGreen);
         }},
        {QStringLiteral("html"), [](QPainter& p) {
             globe(p, QPointF(16, 13), 9);
             letters(p, QStringLiteral("</>"), QRectF(0, 20, 32, 12), kInk, 10);
         }},
        {QStringLiteral("fontUp"), [](QPainter& p) {
             letters(p, QStringLiteral("A"), QRectF(0, 4, 22, 26), kInk, 22);
             letters(p, QStringLiteral("+"), QRectF(18, 0, 14, 16), kGreen, 16);
         }},
        {QStringLiteral("fontDown"), [](QPainter& p) {
             letters(p, QStringLiteral("A"), QRectF(0, 8, 20, 22), kInk, 16);
             letters(p, QStringLiteral("–"), QRectF(18, 0, 14, 16), kRed, 16);
         }},
        {QStringLiteral("settings"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0x9A, 0xA6, 0xB4));
             QPainterPath gear;
             for (int i = 0; i < 8; ++i) {
                 QTransform t;
                 // The rotation acts on the tooth before the shift does, so each tooth turns about
                 // the origin and is then moved to the centre of the canvas. With i = 2 the tooth
                 // that pointed up from (16, 16) points to the right and ends at x = 29.
                 t.translate(16, 16);
                 t.rotate(i * 45);
                 gear.addPolygon(t.map(QPolygonF(QRectF(-3, -13, 6, 6))));
             }
             gear.addEllipse(QPointF(16, 16), 9, 9);
             // Each tooth reaches 2 units into the disc, from radius 9 down to 7. Under the
             // default odd-even rule those overlaps would become holes; with the winding rule they
             // count as inside. The rule has to be set before simplified(), which merges
             // everything into one outline so that the pen draws no edges inside the gear.
             gear.setFillRule(Qt::WindingFill);
             p.drawPath(gear.simplified());
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(16, 16), 3.5, 3.5);
         }},
        {QStringLiteral("help"), [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawEllipse(QPointF(16, 16), 13, 13);
             letters(p, QStringLiteral("?"), QRectF(0, 0, 32, 32), Qt::white, 20);
         }},
        {QStringLiteral("info"), [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawEllipse(QPointF(16, 16), 13, 13);
             letters(p, QStringLiteral("i"), QRectF(0, 0, 32, 32), Qt::white, 20);
         }},
        {QStringLiteral("web"), [](QPainter& p) { globe(p, QPointF(16, 16), 12); }},
        {QStringLiteral("news"), [](QPainter& p) {
             p.setPen(pen(kOrange, 1.5));
             p.setBrush(kYellow);
             QPolygonF star;
             for (int i = 0; i < 10; ++i) {
                 // Outer points at radius 13 alternate with inner ones at 6, in steps of 36
                 // degrees. Taking off 90 puts the first at the top, at (16, 4), and the next near
                 // (19.5, 12.1). The centre is at 17 and not 16 because a five-pointed star
                 // reaches less far down than up: its lowest points are near 27.5.
                 const double r = i % 2 ? 6 : 13;
                 const double a = (i * 36 - 90) * 3.14159265 / 180;
                 star << QPointF(16 + r * std::cos(a), 17 + r * std::sin(a));
             }
             p.drawPolygon(star);
         }},
        {QStringLiteral("mail"), [](QPainter& p) { envelope(p, QRectF(3, 8, 26, 17)); }},
        {QStringLiteral("email"), [](QPainter& p) {
             envelope(p, QRectF(2, 6, 22, 15));
             arrow(p, QPointF(16, 26), QPointF(30, 26), kOrange, 2.5);
         }},
        {QStringLiteral("exit"), [](QPainter& p) {
             p.setPen(pen(kInk, 2));
             p.setBrush(QColor(0xC9, 0xA2, 0x7E));
             p.drawRect(QRectF(5, 3, 14, 26));
             arrow(p, QPointF(14, 16), QPointF(29, 16), kRed, 3);
         }},
        {QStringLiteral("new"), [](QPainter& p) {
             page(p, QRectF(5, 3, 17, 23));
             p.setPen(pen(kGreen, 4));
             p.drawLine(QPointF(23, 17), QPointF(23, 29));
             p.drawLine(QPointF(17, 23), QPointF(29, 23));
         }},
        {QStringLiteral("edit"), [](QPainter& p) {
             page(p, QRectF(4, 3, 17, 23));
             p.setPen(pen(kOrange, 4));
             p.drawLine(QPointF(14, 27), QPointF(27, 10));
             p.setPen(pen(kInk, 1.5));
             p.drawLine(QPointF(12, 29), QPointF(14, 27));
         }},
        {QStringLiteral("delete"), [](QPainter& p) {
             p.setPen(pen(kRed, 4.5));
             p.drawLine(QPointF(8, 8), QPointF(24, 24));
             p.drawLine(QPointF(24, 8), QPointF(8, 24));
         }},
        {QStringLiteral("search"), [](QPainter& p) { magnifier(p, QPointF(13, 13), 8); }},
        {QStringLiteral("filter"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kBlue);
             p.drawPolygon(QPolygonF({QPointF(4, 5), QPointF(28, 5), QPointF(19, 16), QPointF(19, 27),
                                      QPointF(13, 23), QPointF(13, 16)}));
         }},
        {QStringLiteral("card"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xFF, 0xF4, 0xD6));
             p.drawRect(QRectF(3, 6, 26, 20));
             // The 1.5 wide frame reaches 0.75 units inwards, so a band inset by 0.8 colours the
             // head of the card without painting over the frame.
             p.fillRect(QRectF(3.8, 6.8, 24.4, 4), kOrange);
             p.setPen(pen(QColor(0x90, 0x98, 0xA4), 1.2));
             for (double y : {15.0, 19.0, 23.0})
                 p.drawLine(QPointF(6, y), QPointF(26, y));
         }},
        {QStringLiteral("issue"), [](QPainter& p) {
             // Direction and colour tell the related glyphs apart: "issue" points right in orange,
             // "return" left in blue, and "exchange" both ways in green. The variants "issueOne",
             // "takeBack" and "exchangeOne" keep the same code under a spanner in place of a box.
             // A new glyph of this family should follow it, as at 16 pixels little else can be
             // told apart.
             box(p, QRectF(2, 12, 14, 14), QColor(0xD9, 0xA8, 0x62));
             arrow(p, QPointF(15, 10), QPointF(29, 10), kOrange);
         }},
        {QStringLiteral("issueOne"), [](QPainter& p) {
             tool(p, kInk);
             arrow(p, QPointF(14, 28), QPointF(29, 28), kOrange, 2.5);
         }},
        {QStringLiteral("return"), [](QPainter& p) {
             box(p, QRectF(16, 12, 14, 14), QColor(0xD9, 0xA8, 0x62));
             arrow(p, QPointF(17, 10), QPointF(3, 10), kBlue);
         }},
        {QStringLiteral("exchange"), [](QPainter& p) {
             arrow(p, QPointF(4, 11), QPointF(27, 11), kGreen);
             arrow(p, QPointF(28, 22), QPointF(5, 22), kGreen);
         }},
        {QStringLiteral("transfer"), [](QPainter& p) {
             person(p, QPointF(7, 19), 0.7, QColor(0x7A, 0x8A, 0x9E));
             person(p, QPointF(25, 19), 0.7, kBlue);
             arrow(p, QPointF(10, 7), QPointF(23, 7), kOrange, 2.5);
         }},
        {QStringLiteral("receipt"), [](QPainter& p) {
             box(p, QRectF(5, 14, 22, 14), QColor(0xD9, 0xA8, 0x62));
             arrow(p, QPointF(16, 2), QPointF(16, 14), kBlue);
         }},
        {QStringLiteral("scrap"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xB8, 0xC0, 0xCA));
             p.drawPolygon(QPolygonF({QPointF(8, 9), QPointF(24, 9), QPointF(22, 29), QPointF(10, 29)}));
             p.drawRect(QRectF(5, 5, 22, 4));
             p.drawRect(QRectF(13, 2, 6, 3));
             p.setPen(pen(kInk, 1.2));
             for (double x : {13.0, 16.0, 19.0})
                 p.drawLine(QPointF(x, 12), QPointF(x, 26));
         }},
        {QStringLiteral("post"), [](QPainter& p) {
             page(p, QRectF(4, 3, 18, 24));
             p.setPen(pen(kGreen, 4));
             p.drawPolyline(QPolygonF({QPointF(13, 21), QPointF(19, 27), QPointF(30, 12)}));
         }},
        {QStringLiteral("inspected"), [](QPainter& p) {
             // A gauge's dial with a green tick: the device passed.
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(13, 15), 10, 10);
             p.drawLine(QPointF(13, 15), QPointF(18, 9));
             p.setPen(pen(kGreen, 4));
             p.drawPolyline(QPolygonF({QPointF(16, 24), QPointF(21, 29), QPointF(30, 17)}));
         }},
        {QStringLiteral("jumpWorker"), [](QPainter& p) {
             person(p, QPointF(21, 17), 1.0, kBlue);
             arrow(p, QPointF(2, 24), QPointF(11, 24), kOrange, 2.5);
         }},
        {QStringLiteral("jumpItem"), [](QPainter& p) {
             box(p, QRectF(14, 8, 15, 15), QColor(0xD9, 0xA8, 0x62));
             arrow(p, QPointF(2, 24), QPointF(12, 24), kOrange, 2.5);
         }},
        {QStringLiteral("serial"), [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(kInk);
             const double bars[] = {3, 2, 1, 3, 1, 2, 1, 1, 3, 2, 1, 2};
             double x = 3;
             // Even entries are bars and odd ones the gaps between them, each followed by a
             // further 0.6. The last bar starts at 3 + 19 + 10 * 0.6 = 28 and is 1 wide, so the
             // ink runs from 3 to 29 and stands centred on the canvas. The limit 12 is the length
             // of the array, and the two must change together.
             for (int i = 0; i < 12; ++i) {
                 if (i % 2 == 0)
                     p.drawRect(QRectF(x, 6, bars[i], 16));
                 x += bars[i] + 0.6;
             }
             letters(p, QStringLiteral("123"), QRectF(0, 21, 32, 11), kInk, 9, false);
         }},
        {QStringLiteral("label"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF({QPointF(3, 10), QPointF(20, 10), QPointF(29, 17), QPointF(20, 24), QPointF(3, 24)}));
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(20, 17), 2, 2);
         }},
        {QStringLiteral("history"), [](QPainter& p) {
             p.setPen(pen(kInk, 2));
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(16, 16), 12, 12);
             p.setPen(pen(kBlue, 2.5));
             p.drawLine(QPointF(16, 16), QPointF(16, 8));
             p.drawLine(QPointF(16, 16), QPointF(22, 19));
         }},
        {QStringLiteral("wear"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kBlue);
             p.drawPolygon(QPolygonF({QPointF(11, 4), QPointF(21, 4), QPointF(29, 10), QPointF(25, 15),
                                      QPointF(22, 13), QPointF(22, 28), QPointF(10, 28), QPointF(10, 13),
                                      QPointF(7, 15), QPointF(3, 10)}));
         }},
        {QStringLiteral("takeBack"), [](QPainter& p) {
             tool(p, kInk);
             arrow(p, QPointF(29, 28), QPointF(14, 28), kBlue, 2.5);
         }},
        {QStringLiteral("takeBackAll"), [](QPainter& p) {
             box(p, QRectF(14, 4, 15, 15), QColor(0xD9, 0xA8, 0x62));
             arrow(p, QPointF(29, 26), QPointF(4, 26), kBlue, 3);
             arrow(p, QPointF(12, 12), QPointF(3, 12), kBlue, 2.5);
         }},
        {QStringLiteral("exchangeOne"), [](QPainter& p) {
             tool(p, kInk);
             arrow(p, QPointF(3, 28), QPointF(15, 28), kGreen, 2.2);
             arrow(p, QPointF(29, 28), QPointF(17, 28), kGreen, 2.2);
         }},
        {QStringLiteral("whoHas"), [](QPainter& p) {
             person(p, QPointF(12, 17), 1.0, kBlue);
             letters(p, QStringLiteral("?"), QRectF(17, 0, 15, 22), kOrange, 20);
         }},
        {QStringLiteral("warning"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF({QPointF(16, 3), QPointF(30, 28), QPointF(2, 28)}));
             letters(p, QStringLiteral("!"), QRectF(0, 8, 32, 22), kInk, 17);
         }},
        {QStringLiteral("picture"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xD6, 0xE8, 0xFA));
             p.drawRect(QRectF(3, 6, 26, 20));
             p.setPen(Qt::NoPen);
             p.setBrush(kGreen);
             // The hills stay within 4 to 28 across and end at 25, just inside the frame's inner
             // edge, so the frame drawn before them remains whole.
             p.drawPolygon(QPolygonF({QPointF(4, 25), QPointF(13, 14), QPointF(20, 21), QPointF(23, 18), QPointF(28, 25)}));
             p.setBrush(kYellow);
             p.drawEllipse(QPointF(22, 11), 2.5, 2.5);
         }},
        {QStringLiteral("archive"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xE8, 0xBE, 0x7C));
             p.drawRect(QRectF(4, 10, 24, 18));
             p.drawRect(QRectF(2, 5, 28, 6));
             p.setPen(pen(kInk, 2));
             p.drawLine(QPointF(12, 16), QPointF(20, 16));
         }},
        {QStringLiteral("database"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0xB8, 0xD4, 0xF0));
             QPainterPath body;
             body.moveTo(6, 8);
             body.lineTo(6, 25);
             // The arc goes on from the left side's lower end at (6, 25), dips through the bottom
             // and comes out at (26, 25), where the right side starts. The path is left open, so
             // no line is drawn across the top; the ellipse painted last closes it as the lid.
             body.arcTo(QRectF(6, 21, 20, 8), 180, 180);
             body.lineTo(26, 8);
             p.drawPath(body);
             p.drawEllipse(QRectF(6, 4, 20, 8));
         }},
        {QStringLiteral("codes"), [](QPainter& p) {
             page(p, QRectF(5, 3, 22, 26));
             p.setPen(pen(kBlue, 2));
             for (double y : {9.0, 15.0, 21.0})
                 p.drawLine(QPointF(8, y), QPointF(11, y));
         }},
        {QStringLiteral("report"), [](QPainter& p) {
             page(p, QRectF(5, 3, 22, 26));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawRect(QRectF(9, 19, 3, 7));
             p.drawRect(QRectF(14, 14, 3, 12));
             p.drawRect(QRectF(19, 17, 3, 9));
         }},
        {QStringLiteral("users"), [](QPainter& p) {
             person(p, QPointF(12, 17), 1.0, kBlue);
             p.setPen(pen(kOrange, 2.5));
             // person() leaves its blue brush set; without this the ring of the key would be a
             // filled disc.
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(24, 10), 4, 4);
             p.drawLine(QPointF(24, 14), QPointF(24, 27));
             p.drawLine(QPointF(24, 22), QPointF(28, 22));
         }},
        {QStringLiteral("log"), [](QPainter& p) {
             page(p, QRectF(6, 3, 20, 26));
             p.setPen(pen(kGreen, 2));
             for (double y : {9.0, 15.0, 21.0})
                 p.drawPolyline(QPolygonF({QPointF(8, y), QPointF(9.5, y + 2), QPointF(12, y - 2)}));
         }},
        {QStringLiteral("sql"), [](QPainter& p) {
             p.setPen(pen(kInk, 1.5));
             p.setBrush(QColor(0x2B, 0x33, 0x3E));
             p.drawRoundedRect(QRectF(2, 5, 28, 22), 3, 3);
             letters(p, QStringLiteral("SQL"), QRectF(2, 5, 28, 22), QColor(0x9C, 0xE0, 0x9C), 10);
         }},
        {QStringLiteral("undo"), [](QPainter& p) {
             p.setPen(pen(kBlue, 3.5));
             p.setBrush(Qt::NoBrush);
             // Starts at the bottom and sweeps 230 degrees anticlockwise, up the right side and
             // over the top to 140 degrees, near (10.1, 11.2). The triangle there points left.
             p.drawArc(QRectF(8, 8, 18, 18), -90 * 16, 230 * 16);
             p.setPen(Qt::NoPen);
             p.setBrush(kBlue);
             p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(12, 5), QPointF(12, 16)}));
         }},
        {QStringLiteral("refreshItems"), [](QPainter& p) {
             box(p, QRectF(3, 12, 16, 16), QColor(0xD9, 0xA8, 0x62));
             p.setPen(pen(kGreen, 3));
             p.setBrush(Qt::NoBrush);
             p.drawArc(QRectF(16, 3, 13, 13), 40 * 16, 280 * 16);
         }},
        {QStringLiteral("interface"), [](QPainter& p) {
             person(p, QPointF(10, 18), 0.9, kBlue);
             arrow(p, QPointF(18, 10), QPointF(30, 10), kOrange, 2.5);
             arrow(p, QPointF(30, 20), QPointF(18, 20), kOrange, 2.5);
         }},
    };
    return all;
}

// A tool box with its handle and clasp; u is the drawing's unit.
void toolChest(QPainter& p, const QRectF& chest, double u)
{
    // Every measure here, pen widths included, is a multiple of u, so the chest keeps its look at
    // any size. The painter is not scaled, and u is in pixels.
    p.setPen(QPen(QColor(0x14, 0x28, 0x40), u * 0.12));
    p.setBrush(kOrange);
    p.drawRoundedRect(chest, u * 0.3, u * 0.3);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF6, 0xE7, 0xC8), u * 0.28, Qt::SolidLine, Qt::RoundCap));
    // The full ellipse would be centred on the chest's top edge; drawing only the upper 180
    // degrees makes the handle's two ends meet the lid. It rises 0.9 u above the chest, which
    // callers have to leave free.
    p.drawArc(QRectF(chest.center().x() - u * 1.0, chest.top() - u * 0.9, u * 2.0, u * 1.8), 0, 180 * 16);
    p.setPen(QPen(QColor(0x14, 0x28, 0x40), u * 0.1));
    p.drawLine(QPointF(chest.left(), chest.top() + u * 1.3), QPointF(chest.right(), chest.top() + u * 1.3));
    p.setBrush(QColor(0xF6, 0xE7, 0xC8));
    // The clasp spans 1.0 to 1.6 u below the top and is drawn after the lid line at 1.3 u, so it
    // covers the middle of that line.
    p.drawRect(QRectF(chest.center().x() - u * 0.35, chest.top() + u * 1.0, u * 0.7, u * 0.6));
}

QPixmap render(const Glyph& g, int size)
{
    QPixmap pm(size, size);
    // A new pixmap holds undefined pixels, so it has to be cleared before anything is drawn with
    // transparency around it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on one unit is a 32nd of the pixmap's side: at size 48 a 2-unit line comes out 3
    // pixels wide. Each size is therefore drawn from the shapes themselves and not resampled.
    p.scale(size / 32.0, size / 32.0);
    // Calling an empty std::function throws std::bad_function_call, so callers must pass a glyph
    // that the table really holds.
    g(p);
    return pm;
}

}

QIcon icon(const QString& name)
{
    static QHash<QString, QIcon> cache;
    const auto cached = cache.constFind(name);
    if (cached != cache.constEnd())
        return *cached;
    QIcon result;
    const auto it = glyphs().constFind(name);
    // An unknown name leaves the icon empty, with no error raised, and that empty icon is cached
    // like any other. A misspelt name therefore shows up only as a missing picture.
    if (it != glyphs().constEnd())
        for (int size : {16, 24, 32, 48})
            result.addPixmap(render(*it, size));
    cache.insert(name, result);
    return result;
}

QPixmap warningMark(bool warning, int size)
{
    if (warning)
        return render(glyphs().value(QStringLiteral("warning")), size);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCE, 0xD6));
    // A grey dot in the middle, 30 percent of the side across: at size 20 it spans 7 to 13. Both
    // states give a pixmap of the same size, so switching between them doesn't shift a layout.
    p.drawEllipse(QRectF(size * 0.35, size * 0.35, size * 0.3, size * 0.3));
    return pm;
}

QPixmap programIcon(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on pixel centres, where it stays sharp and
    // isn't cut off at the border.
    const QRectF r(0.5, 0.5, size - 1, size - 1);
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(0x1F, 0x3B, 0x5C));
    bg.setColorAt(1, QColor(0x2F, 0x6D, 0xB5));
    p.setPen(QPen(QColor(0x14, 0x28, 0x40), 1));
    p.setBrush(bg);
    p.drawRoundedRect(r, size * 0.18, size * 0.18);
    // Six units make up the side, and the chest takes 4.8 of them with 0.6 left on each side. At
    // size 48 u is 8, the chest begins at (4.8, 16.8) and its handle reaches up to about 9.6.
    const double u = size / 6.0;
    toolChest(p, QRectF(u * 0.6, u * 2.1, u * 4.8, u * 3.1), u);
    return pm;
}

QIcon programIcons()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(programIcon(size));
    return icon;
}

QPixmap logo(const QSize& size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0.5, 0.5, size.width() - 1, size.height() - 1);
    QLinearGradient bg(r.topLeft(), r.bottomRight());
    bg.setColorAt(0, QColor(0x1F, 0x3B, 0x5C));
    bg.setColorAt(1, QColor(0x2F, 0x6D, 0xB5));
    p.setPen(QPen(QColor(0x14, 0x28, 0x40), 1));
    p.setBrush(bg);
    p.drawRoundedRect(r, 14, 14);

    // The height alone sets the unit, so a wider logo only gains room on the right. The chest ends
    // at 5.1 u, the texts start at 5.8 and 5.9 u, and their width is what remains after 6.3 u; the
    // logo must be clearly wider than that or the texts get no space.
    const double u = size.height() / 10.0;
    toolChest(p, QRectF(u * 0.9, u * 3.4, u * 4.2, u * 3.6), u);

    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(int(u * 2.2));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF text(u * 5.8, u * 2.2, size.width() - u * 6.3, u * 3.0);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvora"));
    QFont sub(QStringLiteral("Sans Serif"));
    // Keeps the small line readable: below a height of 120 the computed size would fall under 9
    // pixels, for example to 7 at a height of 100.
    sub.setPixelSize(qMax(9, int(u * 0.75)));
    p.setFont(sub);
    p.setPen(QColor(0xDC, 0xE8, 0xF5));
    p.drawText(QRectF(u * 5.9, u * 5.2, size.width() - u * 6.3, u * 1.2), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("szerszámraktár-nyilvántartó"));
    p.setPen(QPen(kOrange, u * 0.12));
    // The orange rule runs between the name, whose area ends at 5.2 u, and the small line, which
    // begins there.
    p.drawLine(QPointF(u * 5.9, u * 5.1), QPointF(size.width() - u * 0.8, u * 5.1));
    return pm;
}

}
