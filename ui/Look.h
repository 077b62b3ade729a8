#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The colours the program paints windows with; a window keeps the colour of
// its style unless it names one of these.
enum class Backdrop {
    Style,  // the style's own window colour
    Master, // 0, 159, 204: the master windows and the enquiry register
    Client, // 0, 153, 204: the client window and the About box
    Login   // 54, 108, 162: the login window
};
QColor BackdropColour(Backdrop backdrop);
// Paints a window (or a panel) with the backdrop colour; Style leaves it as is.
void PaintBackdrop(QWidget* window, Backdrop backdrop);

// The colour of the focus frame: it stands out on every backdrop and on
// the white of a field.
QColor FocusColour();

// Installs the program's look once for the whole application: the Fusion
// style with a clear focus frame around the focused field, drop-down list,
// list, grid or button, and read-only fields drawn grey, as fields that
// cannot be typed into. Later calls do nothing.
void EnsureLook();

} // namespace ui
