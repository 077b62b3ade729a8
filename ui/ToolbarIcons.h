#pragma once

#include <QIcon>
#include <QString>

// The picture of a main-window toolbar button, by the button's key
// ("EXECUTIVE", "CHANGE LOGIN", "ENQUIRY", "ENQUIRY STATUS", "ENQUIRY HISTORY",
// "PERFORMANCE ANALYSIS", "GRAPH", "YEARLY ANALYSIS", "SALES PIPELINE",
// "EXIT"). The icons are drawn in code at whatever size is asked for; an
// unknown key gives a null icon.
QIcon ToolbarIcon(const QString& key);

// The program's icon: its windows' icon and the picture of the About box.
QIcon ProgramIcon();
