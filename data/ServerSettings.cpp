/*
 * Reads and checks the libpq connection parameters for the database server. readFile turns a
 * server file into one connection text and hands it to checked, which parses it with parameters
 * and refuses or completes it. Every refusal is a DbError that begins with the source text the
 * caller gives.
 */
#include "data/ServerSettings.h"

#include "data/DbError.h"

#include <QFile>
#include <QStringList>
#include <libpq-fe.h>

namespace data::ServerSettings {

namespace {

// A host that is this machine: a socket folder, or the loopback names.
bool isLocalHost(const QString& host)
{
    // A leading '/' is a Unix socket folder, and "127." covers every IPv4 loopback address, not
    // only 127.0.0.1.
    return host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@')) ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           host.startsWith(QLatin1String("127.")) || host == QLatin1String("::1");
}

} // namespace

QHash<QByteArray, QString> parameters(const QString& conninfo, const QString& source)
{
    char* error = nullptr;
    // On failure libpq returns null and may allocate an error message, which is copied and then
    // freed before the throw.
    PQconninfoOption* options = PQconninfoParse(conninfo.toUtf8().constData(), &error);
    if (!options) {
        const QString message = error ? QString::fromUtf8(error).simplified() : QString();
        PQfreemem(error);
        throw DbError(QStringLiteral("%1 cannot be read: %2").arg(source, message));
    }
    QHash<QByteArray, QString> given;
    // The option array ends at an entry whose keyword is null. Keywords the text did not set have
    // no value, so only the given ones enter the map.
    for (const PQconninfoOption* o = options; o->keyword; ++o)
        if (o->val)
            given.insert(QByteArray(o->keyword), QString::fromUtf8(o->val));
    PQconninfoFree(options);
    return given;
}

QString checked(const QString& conninfo, const QString& source)
{
    const QHash<QByteArray, QString> given = parameters(conninfo, source);
    const bool password = given.contains("password"), service = given.contains("service");
    const QString sslMode = given.value("sslmode"), database = given.value("dbname");
    QStringList hosts;
    // Both keys may list several hosts separated by commas; empty items are skipped, and every
    // listed host is checked.
    for (const char* key : {"host", "hostaddr"})
        hosts += given.value(key).split(QLatin1Char(','), Qt::SkipEmptyParts);

    if (password)
        throw DbError(QStringLiteral("%1 holds a password. Remove it: the program takes the "
                                     "role's password from the password file (~/.pgpass).")
                          .arg(source));
    if (service)
        throw DbError(QStringLiteral("%1 names a service; give host, port, dbname, user and the "
                                     "TLS settings in it directly.")
                          .arg(source));
    if (database.isEmpty())
        throw DbError(QStringLiteral("%1 names no database (dbname=...).").arg(source));
    QStringList remote;
    for (const QString& host : hosts)
        if (!isLocalHost(host.trimmed()))
            remote << host.trimmed();
    // With no remote host, whether all hosts are local or none is given, the text is returned as
    // is.
    if (remote.isEmpty())
        return conninfo;
    // A remote host with no TLS mode gets verify-full appended: "host=db.lan dbname=k" becomes
    // "host=db.lan dbname=k sslmode=verify-full".
    if (sslMode.isEmpty())
        return conninfo + QStringLiteral(" sslmode=verify-full");
    if (sslMode != QLatin1String("verify-full"))
        throw DbError(QStringLiteral("%1 asks for sslmode=%2 with the server '%3' on another "
                                     "machine. The program reaches such a server only with "
                                     "sslmode=verify-full: encrypted, and the server's "
                                     "certificate checked against the office's root "
                                     "certificate (sslrootcert=...).")
                          .arg(source, sslMode, remote.join(QStringLiteral(", "))));
    return conninfo;
}

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(
            QStringLiteral("Cannot read the server file '%1': %2.").arg(path, file.errorString()));
    QStringList parts;
    // Lines are joined with spaces, so the pairs may be spread over lines. A '#' starts a comment
    // only at the start of a trimmed line; after other text it stays part of that line.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString text = line.trimmed();
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('#')))
            parts << text;
    }
    if (parts.isEmpty())
        throw DbError(QStringLiteral("The server file '%1' is empty.").arg(path));
    return checked(parts.join(QLatin1Char(' ')), QStringLiteral("The server file '%1'").arg(path));
}

} // namespace data::ServerSettings
