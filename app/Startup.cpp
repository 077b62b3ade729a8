#include "app/Startup.h"

#include "app/ModAdmin.h"

#include "data/Backup.h"
#include "data/DbError.h"
#include "data/Schema.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmSplash.h"
#include "ui/MsgBox.h"

#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <thread>

namespace modAdmin {

namespace {

// On a platform without a screen nobody could answer a box.
bool ShowsMessages()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

} // namespace

bool Main()
{
    try {
        OpenDatabase();
    } catch (const data::DbError& e) {
        // Printed too, for a start without a desktop.
        std::fprintf(stderr, "Korvane: %s\n", e.description().toUtf8().constData());
        if (ShowsMessages())
            MsgBox::information(nullptr, e.description());
        return false;
    }
    if (!DbConnection.upgradeBackup().isEmpty()) {
        const QString text =
            (QStringList{QStringLiteral("The database was upgraded to schema version %1. The file "
                                        "as it was is kept at %2.")
                             .arg(data::Schema::Version)
                             .arg(DbConnection.upgradeBackup())} +
             DbConnection.upgradeNotes())
                .join(QLatin1Char('\n'));
        std::fprintf(stderr, "Korvane: %s\n", text.toUtf8().constData());
        if (ShowsMessages())
            MsgBox::information(nullptr, text);
    }
    // The daily copy of a database file is written beside it on a thread of
    // its own; the program stops it when it ends first. A server keeps its
    // own backups.
    static data::Backup::DailyInBackground daily;
    if (!DbConnection.server())
        daily.start(DbConnection.fileName(), data::Connection::databasePassword());

    {
        auto* splash = new frmSplash;
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        splash->close();
    }

    auto* login = new frmLogin;
    login->show();
    return true;
}

} // namespace modAdmin
