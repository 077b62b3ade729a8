/*
 * Finds the program's folder, which is an override when one is set and the application's folder
 * otherwise. It then opens the shared DbConnection on the database file there, or on the server
 * that the server file there names. NextNumber forwards to data::NextNumber on that connection, so
 * OpenDatabase must run first.
 */
#include "app/ModAdmin.h"

#include "data/DbError.h"
#include "data/NextNumber.h"
#include "data/ServerSettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace modAdmin {

namespace {
QString& folderOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    // An empty override counts as none, so SetProgramFolder with an empty text returns to the
    // application folder.
    if (!folderOverride().isEmpty())
        return folderOverride();
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString& folder)
{
    folderOverride() = folder;
}

QString ConnectionString()
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + ProgramFolder() +
           QStringLiteral("/Korvane.MDB;Jet OLEDB:Database Password=") +
           data::Connection::databasePassword();
}

void OpenDatabase()
{
    const QString file = ProgramFolder() + QStringLiteral("/Korvane.MDB");
    const QString server =
        ProgramFolder() + QLatin1Char('/') + data::ServerSettings::ServerFileName();
    const bool hasServer = QFileInfo::exists(server);
    // When both are present, the open is refused before either is touched.
    if (hasServer && QFileInfo::exists(file))
        throw data::DbError(QStringLiteral("Both the database file '%1' and the server file '%2' "
                                           "lie beside the program. Keep the one the office "
                                           "uses and move the other away.")
                                .arg(file, server));
    // With only a server file present, its settings are read and opened; otherwise the file's
    // connection string is used.
    if (hasServer)
        DbConnection.openServer(data::ServerSettings::readFile(server));
    else
        DbConnection.open(ConnectionString(), QString(), QString());
}

qint32 NextNumber(const QString& table, const QString& column)
{
    return data::NextNumber(DbConnection, table, column);
}

} // namespace modAdmin
