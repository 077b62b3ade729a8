// korvane-tool: creates Korvane database files, runs one statement against
// them, upgrades, copies and restores them, exports their tables and imports
// clients. The program itself never creates a database.
#include "data/Backup.h"
#include "data/ClientImport.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/DemoData.h"
#include "data/Export.h"
#include "data/Recordset.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

namespace {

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
               "FILE defaults to Korvane.MDB beside the program.\n",
               stderr);
    return 2;
}

QString defaultFile()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Korvane.MDB");
}

QString cell(const QString& s)
{
    QString out = s;
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

int failed(const data::Error& e)
{
    std::fprintf(stderr, "korvane-tool: %s\n", e.description().toUtf8().constData());
    return 1;
}

// export [FILE] DIR
int exportTables(const QStringList& args)
{
    if (args.size() < 2 || args.size() > 3)
        return usage();
    const QString file = args.size() == 3 ? args[1] : defaultFile();
    const QString folder = args.back();
    try {
        data::Connection db;
        db.openFile(file, data::Connection::databasePassword());
        const QList<data::ExportedTable> tables = data::ExportTables(db, folder);
        for (const data::ExportedTable& t : tables)
            std::printf("%s\t%lld row(s)\n", QFile::encodeName(t.file).constData(),
                        static_cast<long long>(t.rows));
        std::printf("Exported %lld table(s) of %s.\n", static_cast<long long>(tables.size()),
                    qPrintable(QFileInfo(file).absoluteFilePath()));
        return 0;
    } catch (const data::Error& e) {
        return failed(e);
    }
}

// import-clients CSV [FILE]
int importClients(const QStringList& args)
{
    if (args.size() < 2 || args.size() > 3)
        return usage();
    const QString csv = args[1];
    const QString file = args.size() == 3 ? args[2] : defaultFile();
    try {
        data::Connection db;
        db.openFile(file, data::Connection::databasePassword());
        const data::ClientImportResult result = data::ImportClientsFile(db, csv);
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
        if (result.added == 0)
            std::printf("No clients in %s; nothing added.\n", qPrintable(csv));
        else
            std::printf("Added %d client(s) to %s, codes %d to %d.\n", result.added,
                        qPrintable(QFileInfo(file).absoluteFilePath()), result.firstCode,
                        result.lastCode);
        return 0;
    } catch (const data::Error& e) {
        return failed(e);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    if (command == QLatin1String("export"))
        return exportTables(args);
    if (command == QLatin1String("import-clients"))
        return importClients(args);
    const QString key = data::Connection::databasePassword();
    try {
        data::Connection db;
        if (command == QLatin1String("create")) {
            if (args.size() < 4 || args.size() > 5)
                return usage();
            const QString name = args[1].trimmed(), login = args[2].trimmed(),
                          password = args[3].trimmed();
            if (name.isEmpty() || name.size() > 30 || login.isEmpty() || login.size() > 10 ||
                password.isEmpty() || password.size() > 8) {
                std::fputs("korvane-tool: the name takes 1 to 30 characters, the login 1 to 10, "
                           "the password 1 to 8.\n",
                           stderr);
                return 2;
            }
            const QString file = args.size() == 5 ? args[4] : defaultFile();
            db.createFile(file, key);
            try {
                data::AddAdministrator(db, name, login, password);
            } catch (...) {
                db.close();
                QFile::remove(file);
                throw;
            }
            std::printf("Created %s with the administrator %s.\n",
                        qPrintable(QFileInfo(file).absoluteFilePath()), qPrintable(login));
            return 0;
        }
        if (command == QLatin1String("demo")) {
            if (args.size() > 2)
                return usage();
            const QString file = args.size() == 2 ? args[1] : defaultFile();
            db.createFile(file, key);
            try {
                data::FillDemoData(db);
            } catch (...) {
                db.close();
                QFile::remove(file);
                throw;
            }
            std::printf("Created %s with demo data.\n",
                        qPrintable(QFileInfo(file).absoluteFilePath()));
            return 0;
        }
        if (command == QLatin1String("sql")) {
            if (args.size() < 2 || args.size() > 3)
                return usage();
            db.openFile(args.size() == 3 ? args[2] : defaultFile(), key);
            data::Recordset rs(args[1], db);
            if (rs.fieldCount() > 0) {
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
            } else {
                std::printf("%d row(s) affected.\n", sqlite3_changes(db.handle()));
            }
            return 0;
        }
        if (command == QLatin1String("upgrade")) {
            if (args.size() > 2)
                return usage();
            const QString file = args.size() == 2 ? args[1] : defaultFile();
            db.openFile(file, key);
            if (db.upgradeBackup().isEmpty())
                std::printf("%s has schema version %d; nothing to upgrade.\n", qPrintable(file),
                            db.openedVersion());
            else
                std::printf("Upgraded %s from schema version %d to %d. The copy made before "
                            "is %s.\n",
                            qPrintable(file), qMax(db.openedVersion(), 1), data::Schema::Version,
                            qPrintable(db.upgradeBackup()));
            for (const QString& note : db.upgradeNotes())
                std::printf("%s\n", qPrintable(note));
            return 0;
        }
        if (command == QLatin1String("backup")) {
            if (args.size() > 3)
                return usage();
            const QString file = args.size() >= 2 ? args[1] : defaultFile();
            QString dest = args.size() == 3 ? args[2] : QString();
            if (dest.isEmpty()) {
                const QString folder = data::Backup::folderFor(file);
                QDir().mkpath(folder);
                dest = data::Backup::freeName(
                    folder + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
                    QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss")) +
                    QStringLiteral(".MDB"));
            } else if (QFileInfo(dest).isDir()) {
                dest = QDir(dest).filePath(QFileInfo(file).fileName());
            }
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
    return usage();
}
