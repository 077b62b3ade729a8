// korvane-tool: creates Korvane database files, runs one statement against
// them, upgrades, copies and restores them, exports their tables and imports
// clients; creates the tables on a database server and moves a file onto
// it. The program itself never creates a database.
#include "data/Backup.h"
#include "data/ClientImport.h"
#include "data/Connection.h"
#include "data/CopyTables.h"
#include "data/DbError.h"
#include "data/DemoData.h"
#include "data/Export.h"
#include "data/PgConnection.h"
#include "data/Recordset.h"
#include "data/Schema.h"
#include "data/ServerSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <functional>

namespace {

// Prints the command summary to standard error and gives exit status 2, the status of every
// argument mistake; 1 is left for database errors and refused imports.
int usage()
{
    std::fputs("Usage:\n"
               "  korvane-tool create NAME LOGIN PASSWORD [FILE]   new database with one "
               "administrator\n"
               "  korvane-tool demo [FILE]                         new database with demo data\n"
               "  korvane-tool sql STATEMENT [FILE]                run one statement, print "
               "rows tab-separated\n"
               "  korvane-tool upgrade [FILE]                      bring an older file to this "
               "program's schema\n"
               "  korvane-tool backup [FILE] [DEST]                verified copy (DEST defaults "
               "to backups/ beside FILE)\n"
               "  korvane-tool restore BACKUP [FILE]               put a verified backup in "
               "place of FILE\n"
               "  korvane-tool export [FILE] DIR                   every table as DIR/TABLE.csv\n"
               "  korvane-tool import-clients CSV [FILE]           add the clients of a CSV file\n"
               "  korvane-tool --server SETTINGS create NAME LOGIN PASSWORD\n"
               "  korvane-tool --server SETTINGS demo\n"
               "  korvane-tool --server SETTINGS sql STATEMENT\n"
               "  korvane-tool --server SETTINGS import-clients CSV\n"
               "  korvane-tool --server SETTINGS export DIR\n"
               "  korvane-tool --server SETTINGS copy [FILE]       every row of FILE onto the "
               "server\n"
               "FILE defaults to Korvane.MDB beside the program. SETTINGS is a server file "
               "(as Korvane.server):\nthe tables are made in its database, which must have "
               "none, or used there.\n",
               stderr);
    return 2;
}

// Korvane.MDB in the program's own folder rather than the current directory, so the default does
// not depend on where the tool is started.
QString defaultFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Korvane.MDB");
}

// Fits a value into one tab-separated output field: tabs and line feeds become spaces, so a value
// can neither split a row nor add a column.
QString cell(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// Prints a database error with the tool's prefix and gives exit status 1, so a handler can end
// with return failed(e).
int failed(const data::Error& e)
{
    std::fprintf(stderr, "korvane-tool: %s\n", e.description().toUtf8().constData());
    return 1;
}

// The server of --server, or none: the commands then work on files.
struct Target {
    // Connection string read from the settings file; empty means the commands work on files.
    QString conninfo;
    bool isServer() const { return !conninfo.isEmpty(); }
};

// Creates the tables (on the server, or as a new file), fills them, and
// takes everything away again when the filling fails.
void createAndFill(data::Connection& db, const Target& target, const QString& file,
                   const std::function<void()>& fill)
{
    // The target decides where the empty tables are made: in the server database of the settings,
    // or as a new file keyed with the shared database password.
    if (target.isServer())
        db.createServer(target.conninfo);
    else
        db.createFile(file, data::Connection::databasePassword());
    // Anything fill throws, not only data::Error, undoes the creation and is then rethrown
    // unchanged for the caller to report.
    try {
        fill();
    } catch (...) {
        // Only a server connection has tables to drop; a failure to drop them is printed rather
        // than thrown, so the original failure is still the one rethrown.
        if (db.server()) {
            try {
                db.server()->dropSchema();
            } catch (const data::Error& e) {
                std::fprintf(stderr, "korvane-tool: the tables made could not be taken away: %s\n",
                             e.description().toUtf8().constData());
            }
        }
        // Closed before the file is removed, so the file is no longer in use; on a server the
        // database itself stays and only its tables were dropped.
        db.close();
        if (!target.isServer())
            QFile::remove(file);
        throw;
    }
}

// export [FILE] DIR
int exportTables(const QStringList& args, const Target& target)
{
    // With a server the arguments are only export DIR (size 2); with files an optional FILE comes
    // between them (size 3). E.g. export out takes the default file and the folder out.
    if (args.size() < 2 || args.size() > (target.isServer() ? 2 : 3))
        return usage();
    const QString file = args.size() == 3 ? args[1] : defaultFile();
    const QString folder = args.back();
    try {
        data::Connection db;
        if (target.isServer())
            db.openServer(target.conninfo);
        else
            db.openFile(file, data::Connection::databasePassword());
        // Writes one file per table into the folder and returns each file name with its row count,
        // printed below.
        const QList<data::ExportedTable> tables = data::ExportTables(db, folder);
        for (const data::ExportedTable& t : tables)
            std::printf("%s\t%lld row(s)\n", QFile::encodeName(t.file).constData(),
                        static_cast<long long>(t.rows));
        // The total names a server by its display name and a file by its absolute path, the same
        // choice the other commands make.
        std::printf(
            "Exported %lld table(s) of %s.\n", static_cast<long long>(tables.size()),
            qPrintable(target.isServer() ? db.displayName() : QFileInfo(file).absoluteFilePath()));
        return 0;
    } catch (const data::Error& e) {
        return failed(e);
    }
}

// import-clients CSV [FILE]
int importClients(const QStringList& args, const Target& target)
{
    // Same shape as export, with CSV fixed at args[1] and the optional FILE after it.
    if (args.size() < 2 || args.size() > (target.isServer() ? 2 : 3))
        return usage();
    const QString csv = args[1];
    const QString file = args.size() == 3 ? args[2] : defaultFile();
    try {
        data::Connection db;
        if (target.isServer())
            db.openServer(target.conninfo);
        else
            db.openFile(file, data::Connection::databasePassword());
        const data::ClientImportResult result = data::ImportClientsFile(db, csv);
        // Any listed problem refuses the file: each is printed with its CSV line number and the
        // exit status is 1.
        if (!result.problems.isEmpty()) {
            std::fprintf(stderr,
                         "korvane-tool: %s is refused, no client was added; %lld row(s) to "
                         "correct:\n",
                         qPrintable(csv), static_cast<long long>(result.problems.size()));
            for (const data::ImportProblem& p : result.problems)
                std::fprintf(stderr, "  line %lld: %s\n", static_cast<long long>(p.line),
                             p.reason.toUtf8().constData());
            return 1;
        }
        // A CSV with no clients is still a success; otherwise firstCode..lastCode gives the codes
        // the new clients received.
        if (result.added == 0)
            std::printf("No clients in %s; nothing added.\n", qPrintable(csv));
        else
            std::printf("Added %d client(s) to %s, codes %d to %d.\n", result.added,
                        qPrintable(target.isServer() ? db.displayName()
                                                     : QFileInfo(file).absoluteFilePath()),
                        result.firstCode, result.lastCode);
        return 0;
    } catch (const data::Error& e) {
        return failed(e);
    }
}

} // namespace

// Dispatches on the command after an optional --server SETTINGS prefix; exit status 0 on success,
// 1 on a database error, 2 on a usage error.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    Target target;
    // --server needs SETTINGS and a command, so at least 3 arguments; the two are then dropped so
    // every command sees the same argument list as with files.
    if (!args.isEmpty() && args[0] == QLatin1String("--server")) {
        if (args.size() < 3)
            return usage();
        try {
            // A settings file that cannot be read ends the tool before any command runs.
            target.conninfo = data::ServerSettings::readFile(args[1]);
        } catch (const data::Error& e) {
            return failed(e);
        }
        args = args.mid(2);
    }
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    // import-clients and export handle both targets themselves, so they are dispatched before the
    // server-only checks below.
    if (command == QLatin1String("import-clients"))
        return importClients(args, target);
    if (command == QLatin1String("export"))
        return exportTables(args, target);
    // Apart from these and the two above, every command (upgrade, backup, restore) works on files
    // only, and copy is the one command that requires a server.
    static const QStringList serverCommands{QStringLiteral("create"), QStringLiteral("demo"),
                                            QStringLiteral("sql"), QStringLiteral("copy")};
    if (target.isServer() && !serverCommands.contains(command)) {
        std::fprintf(stderr, "korvane-tool: %s works on database files only.\n",
                     qPrintable(command));
        return 2;
    }
    if (!target.isServer() && command == QLatin1String("copy")) {
        std::fputs("korvane-tool: copy needs --server SETTINGS.\n", stderr);
        return 2;
    }
    // Each file opened below uses the same database password that createAndFill gives new files.
    const QString key = data::Connection::databasePassword();
    try {
        data::Connection db;
        if (command == QLatin1String("create")) {
            if (args.size() < 4 || args.size() > 5)
                return usage();
            const QString name = args[1].trimmed(), login = args[2].trimmed(),
                          password = args[3].trimmed();
            // Lengths are checked after trimming: a 31-character name or a 9-character password is
            // refused with status 2 before any database is made.
            if (name.isEmpty() || name.size() > 30 || login.isEmpty() || login.size() > 10 ||
                password.isEmpty() || password.size() > 8) {
                std::fputs("korvane-tool: the name takes 1 to 30 characters, the login 1 to 10, "
                           "the password 1 to 8.\n",
                           stderr);
                return 2;
            }
            // A server takes no FILE argument, so a fifth argument is a usage error there.
            if (target.isServer() && args.size() == 5)
                return usage();
            const QString file = args.size() == 5 ? args[4] : defaultFile();
            // The administrator is added inside createAndFill, so failing to add it takes the new
            // file or server tables away again.
            createAndFill(db, target, file,
                          [&] { data::AddAdministrator(db, name, login, password); });
            std::printf("Created %s with the administrator %s.\n",
                        qPrintable(target.isServer() ? db.displayName()
                                                     : QFileInfo(file).absoluteFilePath()),
                        qPrintable(login));
            return 0;
        }
        if (command == QLatin1String("demo")) {
            // demo takes only an optional FILE, and nothing at all with a server.
            if (args.size() > (target.isServer() ? 1 : 2))
                return usage();
            const QString file = args.size() == 2 ? args[1] : defaultFile();
            createAndFill(db, target, file, [&] { data::FillDemoData(db); });
            std::printf("Created %s with demo data.\n",
                        qPrintable(target.isServer() ? db.displayName()
                                                     : QFileInfo(file).absoluteFilePath()));
            return 0;
        }
        // copy always runs with a server target, so createAndFill never removes FILE here; the
        // file is only read.
        if (command == QLatin1String("copy")) {
            if (args.size() > 2)
                return usage();
            const QString file = args.size() == 2 ? args[1] : defaultFile();
            data::Connection source;
            // The source is opened before any server table is made, so an unreadable file fails
            // with the server unchanged.
            source.openFile(file, key);
            QList<data::CopiedTable> copied;
            createAndFill(db, target, file, [&] { copied = data::CopyTables(source, db); });
            // Summed in 64 bits from the per-table counts printed above the total.
            qint64 rows = 0;
            for (const data::CopiedTable& t : copied) {
                std::printf("%s\t%lld row(s)\n", qPrintable(t.table),
                            static_cast<long long>(t.rows));
                rows += t.rows;
            }
            std::printf("Copied %lld row(s) of %s to the %s; every table's rows counted in "
                        "both.\n",
                        static_cast<long long>(rows),
                        qPrintable(QFileInfo(file).absoluteFilePath()),
                        qPrintable(db.displayName()));
            return 0;
        }
        if (command == QLatin1String("sql")) {
            if (args.size() < 2 || args.size() > (target.isServer() ? 2 : 3))
                return usage();
            if (target.isServer())
                db.openServer(target.conninfo);
            else
                db.openFile(args.size() == 3 ? args[2] : defaultFile(), key);
            // Only statements that start with select, in any case and after leading blanks, are
            // read as rows; any other is executed and its affected row count printed.
            if (!args[1].trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
                std::printf("%d row(s) affected.\n", db.execute(args[1]));
                return 0;
            }
            // Output is a line of field names, then one line per row, every field passed through
            // cell so the tab layout holds.
            data::Recordset rs(args[1], db);
            {
                QStringList heading;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    heading << cell(rs.fieldName(i));
                std::printf("%s\n", heading.join(QLatin1Char('\t')).toUtf8().constData());
                for (; !rs.eof(); rs.moveNext()) {
                    QStringList row;
                    for (int i = 0; i < rs.fieldCount(); ++i)
                        row << cell(rs.text(i));
                    std::printf("%s\n", row.join(QLatin1Char('\t')).toUtf8().constData());
                }
            }
            return 0;
        }
        if (command == QLatin1String("upgrade")) {
            if (args.size() > 2)
                return usage();
            const QString file = args.size() == 2 ? args[1] : defaultFile();
            // The command does no more than open the file; upgradeBackup is empty when the opening
            // found nothing to upgrade and otherwise names the copy kept from before.
            db.openFile(file, key);
            // qMax(..., 1) reports any opened version below 1 as version 1 in the message.
            if (db.upgradeBackup().isEmpty())
                std::printf("%s has schema version %d; nothing to upgrade.\n", qPrintable(file),
                            db.openedVersion());
            else
                std::printf("Upgraded %s from schema version %d to %d. The copy made before "
                            "is %s.\n",
                            qPrintable(file), qMax(db.openedVersion(), 1), data::Schema::Version,
                            qPrintable(db.upgradeBackup()));
            // Notes recorded during the opening are printed whether or not an upgrade took place.
            for (const QString& note : db.upgradeNotes())
                std::printf("%s\n", qPrintable(note));
            return 0;
        }
        if (command == QLatin1String("backup")) {
            if (args.size() > 3)
                return usage();
            // No arguments back up the default file; backup FILE takes the default destination;
            // backup FILE DEST gives both.
            const QString file = args.size() >= 2 ? args[1] : defaultFile();
            QString dest = args.size() == 3 ? args[2] : QString();
            // Without DEST the copy goes into Backup::folderFor(file), created if needed, under
            // the file's base name followed by the current date and time, passed through
            // Backup::freeName.
            if (dest.isEmpty()) {
                const QString folder = data::Backup::folderFor(file);
                QDir().mkpath(folder);
                dest = data::Backup::freeName(
                    folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
                    QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")) +
                    QStringLiteral(".MDB"));
            } else if (QFileInfo(dest).isDir()) {
                // A DEST that is an existing folder receives the copy under the source's own file
                // name.
                dest = QDir(dest).filePath(QFileInfo(file).fileName());
            }
            // Backup::copy works from the opened connection's handle rather than from the file
            // path.
            db.openFile(file, key);
            data::Backup::copy(db.handle(), dest, key);
            std::printf("Copied %s to %s and verified the copy.\n", qPrintable(file),
                        qPrintable(QFileInfo(dest).absoluteFilePath()));
            return 0;
        }
        if (command == QLatin1String("restore")) {
            if (args.size() < 2 || args.size() > 3)
                return usage();
            const QString file = args.size() == 3 ? args[2] : defaultFile();
            // The returned name is where the replaced FILE was kept, or empty when none was kept,
            // in which case the message says nothing of it.
            const QString replaced =
                data::Backup::restore(args[1], file, key, QDateTime::currentDateTime());
            std::printf("Restored %s from %s.", qPrintable(file), qPrintable(args[1]));
            if (!replaced.isEmpty())
                std::printf(" The replaced file is kept as %s.", qPrintable(replaced));
            std::printf("\n");
            return 0;
        }
    } catch (const data::Error& e) {
        return failed(e);
    }
    // A command matching none of the names above, such as a misspelt one, ends as a usage error.
    return usage();
}
