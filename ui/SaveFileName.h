#pragma once

#include <QString>

class QWidget;

namespace ui {

// Asks for the name of a file to save, in the save dialog: the suggested
// name preselected, the suffix added to a name typed without one. Empty
// when the user cancels.
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filter, const QString& suffix);

} // namespace ui
