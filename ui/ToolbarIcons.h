#pragma once

#include <QIcon>
#include <QString>

// The picture of a main-window toolbar button, by the button's key.
QIcon ToolbarIcon(const QString& key);
