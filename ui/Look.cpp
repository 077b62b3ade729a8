/*
 * Builds the application style on Fusion by overriding drawing hooks. Line-edit panels, focus
 * rectangles, item-view frames, push buttons and combo boxes all draw their focus through one
 * drawFocusFrame, and read-only line edits get a grey base. Menu bar items that carry both an icon
 * and a caption are drawn and sized by their caption alone. Free functions give the backdrop
 * colours, paint one into a window's palette, and install the style once per application.
 */
#include "ui/Look.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace ui {
namespace {

// drawFocusFrame insets by half this width so the stroke stays inside the rect: 2.5 gives 1.25 on
// each side.
constexpr qreal FocusPen = 2.5;

// Fusion, with a focus frame of its own colour (Fusion's is a thin line in
// the highlight colour, which vanishes on the blue backdrops) and grey
// read-only fields.
class KorvaneStyle : public QProxyStyle {
public:
    KorvaneStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element == PE_PanelLineEdit) {
            // A read-only edit that is not inside a combo box gets the grey base. It returns
            // before the focus frame, so read-only fields never show one.
            if (const auto* edit = qobject_cast<const QLineEdit*>(widget);
                edit && edit->isReadOnly() && !qobject_cast<const QComboBox*>(edit->parent())) {
                QStyleOption grey(*option);
                grey.palette.setColor(QPalette::Base, QColor(226, 231, 236));
                QProxyStyle::drawPrimitive(element, &grey, painter, widget);
                return;
            }
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // Edits inside a combo box skip the frame here because drawComplexControl frames the
            // whole combo box.
            if ((option->state & State_HasFocus) && widget &&
                !qobject_cast<const QComboBox*>(widget->parent()))
                drawFocusFrame(painter, option->rect);
            return;
        }
        if (element == PE_FrameFocusRect) {
            // Buttons, option buttons, lists and grids.
            if (qobject_cast<const QAbstractItemView*>(widget))
                return; // the view draws its frame below
            drawFocusFrame(painter, option->rect);
            return;
        }
        if (element == PE_Frame || element == PE_FrameLineEdit) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            // A focused item view gets the frame around its own outer frame, which is why
            // PE_FrameFocusRect skips views.
            if ((option->state & State_HasFocus) && qobject_cast<const QAbstractItemView*>(widget))
                drawFocusFrame(painter, option->rect);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // A menu bar item shows its caption: a command's action carries the
        // toolbar's icon too, which the menu bar would show instead.
        if (element == CE_MenuBarItem) {
            // Only items with both an icon and a caption are changed; icon-only or caption-only
            // items draw as usual.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && !item->icon.isNull() && !item->text.isEmpty()) {
                QStyleOptionMenuItem captionOnly(*item);
                captionOnly.icon = QIcon();
                QProxyStyle::drawControl(element, &captionOnly, painter, widget);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
        // A push button's focus frame goes round the whole button.
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFocusFrame(painter, option->rect);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (control == CC_ComboBox && (option->state & State_HasFocus))
            drawFocusFrame(painter, option->rect);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override
    {
        // The menu bar measured the item by its icon; it shows the caption.
        if (type == CT_MenuBarItem) {
            // The size is measured from the caption, with mnemonics shown, so the item is as wide
            // as the text it now draws.
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
                item && !item->icon.isNull() && !item->text.isEmpty())
                return QProxyStyle::sizeFromContents(
                    type, option, item->fontMetrics.size(Qt::TextShowMnemonic, item->text), widget);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override
    {
        // Room for the frame around a focused item view's cells.
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
            return qMax(2, QProxyStyle::pixelMetric(metric, option, widget));
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    static void drawFocusFrame(QPainter* painter, const QRect& rect)
    {
        // save and restore keep the antialiasing, pen and brush from leaking into the caller's
        // later drawing.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QPen pen(FocusColour(), FocusPen);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const qreal inset = FocusPen / 2;
        // Corners are rounded with a 3-pixel radius on both axes.
        painter->drawRoundedRect(QRectF(rect).adjusted(inset, inset, -inset, -inset), 3, 3);
        painter->restore();
    }
};

} // namespace

QColor BackdropColour(Backdrop backdrop)
{
    // Style, and any value not listed, gives an invalid QColor.
    switch (backdrop) {
    case Backdrop::Master:
        return QColor(0, 159, 204);
    case Backdrop::Client:
        return QColor(0, 153, 204);
    case Backdrop::Login:
        return QColor(54, 108, 162);
    case Backdrop::Style:
        break;
    }
    return {};
}

void PaintBackdrop(QWidget* window, Backdrop backdrop)
{
    // A null window or Style leaves the palette untouched.
    if (!window || backdrop == Backdrop::Style)
        return;
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, BackdropColour(backdrop));
    window->setPalette(pal);
    // Without auto-fill, the Window colour would not be painted behind the widget.
    window->setAutoFillBackground(true);
}

QColor FocusColour()
{
    return QColor(255, 170, 0);
}

void EnsureLook()
{
    // The check for this style already being installed is what makes later calls do nothing;
    // without an application object there is nothing to style.
    if (!qApp || dynamic_cast<KorvaneStyle*>(QApplication::style()))
        return;
    QApplication::setStyle(new KorvaneStyle); // owned by the application
}

} // namespace ui
