/*
 * Draws the toolbar and program icons in code instead of loading images: each drawing is a
 * function that paints with a shared palette and pen onto a 48 by 48 box. ToolbarIcon maps a
 * toolbar key to its drawing and wraps it in a PaintedIconEngine, which scales the box to whatever
 * square Qt asks for, centres it, and lets the style dim it for the disabled mode. Unknown keys
 * get a null icon.
 */
#include "ui/ToolbarIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <array>
#include <utility>

namespace {

// One palette and one stroke for the whole set, drawn on a 48 x 48 box.
const QColor Ink(0x34, 0x49, 0x5e);
const QColor Paper(0xfb, 0xfc, 0xfd);
const QColor Blue(0x3d, 0x8b, 0xd4);
const QColor LightBlue(0xcf, 0xe3, 0xf7);
const QColor Green(0x4c, 0xaf, 0x50);
const QColor Amber(0xf2, 0xa3, 0x3a);
const QColor Red(0xe0, 0x5a, 0x4f);
// Every outline uses round caps and joins at this width unless a drawing passes another width.
constexpr qreal Stroke = 2.5;

QPen Outline(const QColor& color = Ink, qreal width = Stroke)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Shape(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(Outline());
    p.setBrush(fill);
    p.drawPath(path);
}

// closeSubpath joins the last point back to the first, so callers list each corner once.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

void Line(QPainter& p, QPointF from, QPointF to, const QColor& color = Ink, qreal width = Stroke)
{
    p.setPen(Outline(color, width));
    p.drawLine(from, to);
}

void Person(QPainter& p)
{
    QPainterPath body;
    body.moveTo(7, 44);
    body.cubicTo(7, 32, 15, 27, 24, 27);
    body.cubicTo(33, 27, 41, 32, 41, 44);
    body.closeSubpath();
    Shape(p, body, Blue);
    Shape(p, Polygon({{24, 28}, {20.5, 32}, {24, 42}, {27.5, 32}}), Amber); // tie
    QPainterPath head;
    head.addEllipse(QPointF(24, 15), 9, 9);
    Shape(p, head, LightBlue);
}

void Key(QPainter& p)
{
    // Rotates by -35 degrees and scales by 1.12 about the box centre (24, 24): move the centre to
    // the origin, transform, move back.
    p.translate(24, 24);
    p.rotate(-35);
    p.scale(1.12, 1.12); // a thin shape: drawn larger to weigh as much as the others
    p.translate(-24, -24);
    QPainterPath key;
    key.addEllipse(QPointF(13, 24), 9.5, 9.5);
    // The ring and the shaft with its teeth are united into one path so the outline is traced only
    // round the merged shape.
    key = key.united(Polygon({{21, 21},
                              {44, 21},
                              {44, 27},
                              {41, 27},
                              {41, 33},
                              {36, 33},
                              {36, 27},
                              {33, 27},
                              {33, 31},
                              {28, 31},
                              {28, 27},
                              {21, 27}}));
    QPainterPath hole;
    hole.addEllipse(QPointF(10.5, 24), 3.5, 3.5);
    // Subtracting the hole leaves a true gap, so it shows whatever is behind the icon.
    Shape(p, key.subtracted(hole), Amber);
}

void Form(QPainter& p)
{
    Shape(p, Polygon({{8, 4}, {31, 4}, {40, 13}, {40, 44}, {8, 44}}), Paper);
    p.setPen(Outline());
    p.setBrush(Qt::NoBrush);
    // The fold of the cut corner: lines only, so the paper fill shows through.
    p.drawPolyline(QPolygonF({{31, 4}, {31, 13}, {40, 13}}));
    // Three labelled fields to fill in.
    for (const qreal y : {19.0, 28.0, 37.0}) {
        Line(p, {13, y}, {17, y});
        p.setPen(Outline(Blue, 2));
        p.setBrush(LightBlue);
        p.drawRect(QRectF(20.5, y - 3, 15, 6));
    }
}

void StatusList(QPainter& p)
{
    // Rows of a list, each marked with its state's colour.
    const std::array<QColor, 4> states{Green, Amber, Red, Blue};
    for (size_t i = 0; i < states.size(); ++i) {
        const qreal y = 9 + 10 * qreal(i);
        p.setPen(Outline());
        p.setBrush(states[i]);
        p.drawEllipse(QPointF(9, y), 4.5, 4.5);
        Line(p, {18, y}, {43, y}, Ink, 3.5);
    }
}

void Magnifier(QPainter& p)
{
    // The handle is drawn first so the filled lens covers its inner end.
    Line(p, {29.5, 29.5}, {42, 42}, Ink, 7);
    QPainterPath lens;
    lens.addEllipse(QPointF(20, 20), 13, 13);
    Shape(p, lens, LightBlue);
    // The records looked through.
    Line(p, {14, 16}, {26, 16}, Blue, 2.5);
    Line(p, {14, 21}, {26, 21}, Blue, 2.5);
    Line(p, {14, 26}, {22, 26}, Blue, 2.5);
}

void Gauge(QPainter& p)
{
    const QPointF centre(24, 25);
    QPainterPath face;
    face.addEllipse(centre, 20, 20);
    Shape(p, face, Paper);
    // Low, middle and high bands round the dial, open at the bottom.
    const QRectF band(centre.x() - 14, centre.y() - 14, 28, 28);
    // Arc angles are in degrees counter-clockwise from three o'clock, turned into the sixteenths
    // drawArc takes; each band spans 90 degrees from start - 90. Red 225 covers 135..225 (left),
    // Amber 135 covers 45..135 (top), Green 45 covers -45..45 (right), leaving 225..315 at the
    // bottom open.
    const std::array<std::pair<QColor, int>, 3> bands{{{Red, 225}, {Amber, 135}, {Green, 45}}};
    for (const auto& [color, start] : bands) {
        p.setPen(QPen(color, 5, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(band, (start - 90) * 16, 90 * 16);
    }
    // The needle, then a hub over its root, and a base line below the dial.
    Line(p, centre, {33, 14}, Ink, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(centre, 3.5, 3.5);
    Line(p, {18, 38}, {30, 38}, Ink, 3);
}

void Bars(QPainter& p, const QRectF& area, std::initializer_list<qreal> heights)
{
    const std::array<QColor, 3> colors{Blue, Green, Amber};
    // Each value gets an equal slot and its bar takes the middle 70%. Example: width 32 with three
    // heights gives slots of about 10.67, so the first bar spans x 12.6 to 20.1 and, with height
    // 14, y 28 to 42.
    const qreal slot = area.width() / qreal(heights.size());
    size_t i = 0;
    for (const qreal h : heights) {
        const QRectF bar(area.left() + slot * qreal(i) + slot * 0.15, area.bottom() - h, slot * 0.7,
                         h);
        p.setPen(Outline(Ink, 2));
        p.setBrush(colors[i % colors.size()]);
        p.drawRect(bar);
        ++i;
    }
}

void BarChart(QPainter& p)
{
    // Bars stand on the area's bottom edge y = 42, just above the axis at y = 43.
    Bars(p, QRectF(11, 6, 32, 36), {14, 25, 35});
    p.setPen(Outline());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{7, 5}, {7, 43}, {44, 43}}));
}

void YearChart(QPainter& p)
{
    // A calendar page with the year's bars on it.
    QPainterPath page;
    page.addRoundedRect(QRectF(5, 8, 38, 36), 3, 3);
    Shape(p, page, Paper);
    QPainterPath top;
    top.addRoundedRect(QRectF(5, 8, 38, 9), 3, 3);
    // The rounded top band plus a plain rectangle over its lower half squares off its bottom
    // corners; simplified() merges them into one outline.
    top.addRect(QRectF(5, 13, 38, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(Red);
    p.drawPath(top.simplified());
    p.setPen(Outline());
    p.setBrush(Qt::NoBrush);
    // The outline is redrawn after the red band so the band's fill does not cover the page edge.
    p.drawPath(page);
    Line(p, {5, 17}, {43, 17});
    Line(p, {15, 4}, {15, 11}, Ink, 3.5);
    Line(p, {33, 4}, {33, 11}, Ink, 3.5);
    Bars(p, QRectF(10, 21, 28, 19), {7, 12, 18});
}

void Funnel(QPainter& p)
{
    Shape(p, Polygon({{4, 6}, {44, 6}, {37, 17}, {11, 17}}), Blue);
    Shape(p, Polygon({{13, 21}, {35, 21}, {30.5, 31}, {17.5, 31}}), Green);
    Shape(p, Polygon({{19.5, 35}, {28.5, 35}, {27, 44}, {21, 44}}), Amber);
}

void Door(QPainter& p)
{
    QPainterPath frame;
    frame.addRect(QRectF(6, 4, 24, 40));
    Shape(p, frame, Ink); // the open doorway
    Shape(p, Polygon({{6, 4}, {19, 9}, {19, 47}, {6, 44}}), Amber);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(15.5, 27), 1.8, 1.8);
    // The way out.
    Line(p, {23, 25}, {42, 25}, Red, 4.5);
    p.setPen(Outline(Red, 4.5));
    p.setBrush(Qt::NoBrush);
    // The arrow head, drawn as an open polyline so its tip at (43, 25) keeps the round join.
    p.drawPolyline(QPolygonF({{35, 17}, {43, 25}, {35, 33}}));
}

// The program's own picture: a blue tile with a white K and the three
// bands of an enquiry's road (pending, closed, dropped) along its foot.
void Program(QPainter& p)
{
    QPainterPath tile;
    tile.addRoundedRect(QRectF(3, 3, 42, 42), 9, 9);
    Shape(p, tile, Blue);
    Line(p, {16, 10}, {16, 32}, Paper, 5);
    Line(p, {33, 10}, {18, 21}, Paper, 5);
    Line(p, {20, 20}, {33, 32}, Paper, 5);
    Line(p, {11, 39}, {19, 39}, Amber, 4);
    Line(p, {21, 39}, {29, 39}, Green, 4);
    Line(p, {31, 39}, {37, 39}, Red, 4);
}

using Drawing = void (*)(QPainter&);

// Paints its drawing at the size asked for, so the icon is sharp at any
// toolbar size and screen scale.
class PaintedIconEngine : public QIconEngine {
public:
    explicit PaintedIconEngine(Drawing drawing) : m_drawing(drawing) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        // Uses the shorter side so the square drawing keeps its shape; e.g. a 32 by 24 rect gives
        // side 24, an offset of 4 on x, and a scale of 0.5.
        const qreal side = qMin(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / 48, side / 48);
        m_drawing(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap picture(size);
        picture.fill(Qt::transparent);
        {
            // The painter is scoped so it ends before the pixmap is returned or passed to the
            // style.
            QPainter painter(&picture);
            paint(&painter, QRect(QPoint(), size), mode, state);
        }
        // Only a QApplication has a widget style; without one the disabled icon comes back
        // undimmed.
        if (mode == QIcon::Disabled && qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }

    QIconEngine* clone() const override { return new PaintedIconEngine(m_drawing); }
    QString key() const override { return QStringLiteral("KorvanePainted"); }

private:
    Drawing m_drawing;
};

} // namespace

QIcon ToolbarIcon(const QString& key)
{
    // Keys are compared exactly, case included.
    static const std::array<std::pair<const char*, Drawing>, 10> drawings{{
        {"EXECUTIVE", Person},
        {"CHANGE LOGIN", Key},
        {"ENQUIRY", Form},
        {"ENQUIRY STATUS", StatusList},
        {"ENQUIRY HISTORY", Magnifier},
        {"PERFORMANCE ANALYSIS", Gauge},
        {"GRAPH", BarChart},
        {"YEARLY ANALYSIS", YearChart},
        {"SALES PIPELINE", Funnel},
        {"EXIT", Door},
    }};
    for (const auto& [name, drawing] : drawings)
        if (key == QLatin1String(name))
            return QIcon(new PaintedIconEngine(drawing)); // the icon owns its engine
    return {};
}

QIcon ProgramIcon()
{
    return QIcon(new PaintedIconEngine(Program)); // the icon owns its engine
}
