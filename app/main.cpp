/*
 * Names the application, sets its icon and runs Main; if Main fails, the program exits with 1
 * before the event loop.
 */
#include "app/Startup.h"
#include "ui/ToolbarIcons.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korvane"));
    QApplication::setWindowIcon(ProgramIcon());
    if (!modAdmin::Main())
        return 1;
    return QApplication::exec();
}
