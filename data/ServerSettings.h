#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace data {

// The database server a program uses instead of the database file: a
// text file beside the program (ServerFileName) holding libpq connection
// parameters, "key=value" separated by spaces or lines, "#" starting a
// comment line. For example:
//
//   host=db.office.lan port=5432 dbname=korvane user=korvane_desk
//   sslmode=verify-full sslrootcert=/etc/korvane/office-ca.crt
//
// The role's password is never in it: libpq reads it from the password
// file (~/.pgpass, or the one PGPASSFILE names).
namespace ServerSettings {

inline QString ServerFileName()
{
    return QStringLiteral("Korvane.server");
}

// The parameters of a server file, checked (see checked()); a file that
// cannot be read raises a DbError naming it.
QString readFile(const QString& path);

// The parameters given in a libpq connection text, by keyword ("host",
// "dbname"); a text libpq cannot read raises a DbError beginning with
// source ("The server file '...' cannot be read: ...").
QHash<QByteArray, QString> parameters(const QString& conninfo, const QString& source);

// Checks connection parameters and returns them as the program uses them.
// A DbError says what is wrong when they hold a password or a service name,
// name no database, or reach a server on another machine without
// verify-full TLS (verify-full is added when no TLS mode is given).
QString checked(const QString& conninfo, const QString& source);

} // namespace ServerSettings
} // namespace data
