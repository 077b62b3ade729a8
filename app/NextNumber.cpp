#include "app/ModAdmin.h"

#include "data/NextNumber.h"

#include <QCoreApplication>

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

qint32 NextNumber(const QString& table, const QString& column)
{
    return data::NextNumber(DbConnection, table, column);
}

} // namespace modAdmin
