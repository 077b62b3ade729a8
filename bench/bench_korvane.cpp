// The benchmark: builds a large database and times what a user waits for,
// each operation against the same query work through the engine's C API.
//
//   bench_korvane [--small] [--runs N] [--seed N] [--db FILE] [--reuse]
//                 [--clients N] [--enquiries N] [--sales-persons N]
//                 [--scale N] [--program-folder DIR]
//                 [--server CONNINFO | --server-auto]
#include "bench/Harness.h"

#include "PgServer.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <cstdio>

namespace {

// The handler that was installed before ours, kept at startup so that messages passing the filter
// still reach it; when it is null, the text goes straight to stderr instead.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform's note about size hints says nothing about the
// program; every other message passes.
void dropPlatformNoise(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The match is on the text alone, so a message of any type that mentions this hint is dropped,
    // warnings and errors included.
    if (text.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// The generator in a process of its own (this program with
// --generate-only): its memory does not count in the benchmark's peak.
bench::GeneratorResult generateInChild(const QString& path, const bench::GeneratorOptions& g)
{
    // The child is this same executable, started with --generate-only and the generator's sizes.
    // Scale is not passed, because main applies it to the sizes before they get here, so the child
    // builds the same database the options describe.
    QProcess child;
    // The child's stderr is forwarded to ours, so its error text shows up. Its stdout stays
    // captured for the result line.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--generate-only"), path, QStringLiteral("--seed"),
                 QString::number(g.seed), QStringLiteral("--clients"), QString::number(g.clients),
                 QStringLiteral("--enquiries"), QString::number(g.enquiries),
                 QStringLiteral("--sales-persons"), QString::number(g.salesPersons),
                 QStringLiteral("--years"), QString::number(g.years), QStringLiteral("--last-day"),
                 g.lastDay.toString(Qt::ISODate)});
    // This waits without a timeout. A crash, or the exit code 1 that the child returns on a
    // DbError, becomes a DbError here.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        throw data::DbError(
            QStringLiteral("The generator failed (exit code %1).").arg(child.exitCode()));
    // The child prints one line of nine space-separated fields in the order of the printf in main.
    // Trimming drops the newline, and any other field count means the output can't be read.
    const QStringList f =
        QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
    if (f.size() != 9)
        throw data::DbError(QStringLiteral("The generator gave no result."));
    bench::GeneratorResult r;
    // Fields are read by position in the printf's order. A field that doesn't parse gives 0 or an
    // invalid date, with no error.
    r.executives = f[0].toLongLong();
    r.clients = f[1].toLongLong();
    r.services = f[2].toLongLong();
    r.enquiries = f[3].toLongLong();
    r.statusRecords = f[4].toLongLong();
    r.targets = f[5].toLongLong();
    r.seconds = f[6].toDouble();
    r.firstDay = QDate::fromString(f[7], Qt::ISODate);
    r.lastDay = QDate::fromString(f[8], Qt::ISODate);
    return r;
}

// A new database on a throw-away server; returns its connection parameters.
QString startServer(PgServer& server, QTextStream& out)
{
    // Flushing makes the note appear before start() runs.
    out << "starting a throw-away PostgreSQL server\n";
    out.flush();
    if (!server.start())
        throw data::DbError(server.error());
    // These are the admin parameters. The plain connection is used only to create the database and
    // is closed at the end of the block.
    const QString admin = server.connectionInfo();
    {
        data::PgConnection plain;
        plain.openPlain(admin);
        plain.executeNative(QStringLiteral("CREATE DATABASE korvane_bench"));
    }
    QString conninfo = admin;
    // The returned parameters differ from the admin ones only in this substring. If the admin text
    // holds no "dbname=postgres", they stay the same.
    conninfo.replace(QStringLiteral("dbname=postgres"), QStringLiteral("dbname=korvane_bench"));
    return conninfo;
}

} // namespace

// Main parses options, then either acts as the generator child and exits, or builds the harness
// options and runs the benchmark. It returns 0 on success, 1 on a DbError and 2 on conflicting
// server options.
int main(int argc, char* argv[])
{
    // Headless: the windows are built and driven without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable has to be set before QApplication is built, or it has no effect.
    QApplication app(argc, argv);
    previousHandler = qInstallMessageHandler(dropPlatformNoise);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Times the operations a Korvane user waits for."));
    p.addHelpOption();
    const QCommandLineOption small(QStringLiteral("small"),
                                   QStringLiteral("A tiny database (seconds)."));
    const QCommandLineOption runs(QStringLiteral("runs"),
                                  QStringLiteral("Runs per operation (default 7)."),
                                  QStringLiteral("n"), QStringLiteral("7"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the generator."),
                                  QStringLiteral("n"));
    const QCommandLineOption db(QStringLiteral("db"),
                                QStringLiteral("Database file to write (kept afterwards)."),
                                QStringLiteral("file"));
    const QCommandLineOption reuse(QStringLiteral("reuse"),
                                   QStringLiteral("Use the file given with --db if it exists."));
    const QCommandLineOption clients(QStringLiteral("clients"),
                                     QStringLiteral("Number of clients."), QStringLiteral("n"));
    const QCommandLineOption enquiries(QStringLiteral("enquiries"),
                                       QStringLiteral("Number of enquiries."), QStringLiteral("n"));
    const QCommandLineOption folder(
        QStringLiteral("program-folder"),
        QStringLiteral("Folder with the report layouts (default ../bin)."), QStringLiteral("dir"));
    const QCommandLineOption persons(QStringLiteral("sales-persons"),
                                     QStringLiteral("Number of sales persons."),
                                     QStringLiteral("n"));
    const QCommandLineOption scale(
        QStringLiteral("scale"),
        QStringLiteral("Times the clients, enquiries and years (default 1)."), QStringLiteral("n"),
        QStringLiteral("1"));
    const QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("Run on this empty PostgreSQL database (libpq parameters)."),
        QStringLiteral("conninfo"));
    const QCommandLineOption serverAuto(
        QStringLiteral("server-auto"),
        QStringLiteral("Run on a throw-away PostgreSQL server started for the run."));
    // Used by the benchmark itself to run the generator in a child process.
    QCommandLineOption generateOnly(QStringLiteral("generate-only"), QStringLiteral("Internal."),
                                    QStringLiteral("file"));
    generateOnly.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption years(QStringLiteral("years"), QStringLiteral("Internal."),
                             QStringLiteral("n"));
    years.setFlags(QCommandLineOption::HiddenFromHelp);
    QCommandLineOption lastDay(QStringLiteral("last-day"), QStringLiteral("Internal."),
                               QStringLiteral("date"));
    lastDay.setFlags(QCommandLineOption::HiddenFromHelp);
    p.addOptions({small, runs, seed, db, reuse, clients, enquiries, persons, scale, folder, server,
                  serverAuto, generateOnly, years, lastDay});
    p.process(app);

    bench::HarnessOptions o;
    // The small preset replaces every generator option and sets 3 runs. Options checked after it
    // override it, so --small --runs 5 runs each operation 5 times.
    if (p.isSet(small)) {
        o.generator = bench::GeneratorOptions::small();
        o.runs = 3;
    }
    if (p.isSet(runs))
        o.runs = qMax(1, p.value(runs).toInt());
    if (p.isSet(seed))
        o.generator.seed = p.value(seed).toUInt();
    if (p.isSet(clients))
        o.generator.clients = qMax(1, p.value(clients).toInt());
    if (p.isSet(enquiries))
        o.generator.enquiries = qMax(1, p.value(enquiries).toInt());
    if (p.isSet(persons))
        o.generator.salesPersons = qBound(1, p.value(persons).toInt(), 32000);
    // The child generator gets the scaled sizes and no factor.
    if (p.isSet(scale) && !p.isSet(generateOnly))
        o.generator.scale(qBound(1, p.value(scale).toInt(), 1000));
    // --years and --last-day are hidden, so normally only the parent sets them, on the child's
    // command line.
    if (p.isSet(years))
        o.generator.years = qMax(1, p.value(years).toInt());
    if (p.isSet(lastDay))
        o.generator.lastDay = QDate::fromString(p.value(lastDay), Qt::ISODate);
    // In child mode the generator writes the given file and prints the result line that
    // generateInChild parses. A failure goes to stderr with exit code 1, which the parent turns
    // into a DbError.
    if (p.isSet(generateOnly)) {
        try {
            const bench::GeneratorResult r = bench::Generate(p.value(generateOnly), o.generator);
            std::printf("%lld %lld %lld %lld %lld %lld %.3f %s %s\n",
                        static_cast<long long>(r.executives), static_cast<long long>(r.clients),
                        static_cast<long long>(r.services), static_cast<long long>(r.enquiries),
                        static_cast<long long>(r.statusRecords), static_cast<long long>(r.targets),
                        r.seconds, qPrintable(r.firstDay.toString(Qt::ISODate)),
                        qPrintable(r.lastDay.toString(Qt::ISODate)));
            return 0;
        } catch (const data::DbError& e) {
            std::fprintf(stderr, "bench_korvane: %s\n", qPrintable(e.description()));
            return 1;
        }
    }
    // The harness calls this to build the database, so generation runs out of process.
    o.generate = generateInChild;
    // This stays empty when --db isn't given.
    o.dbPath = p.value(db);
    o.reuse = p.isSet(reuse);
    // The program and its report layouts are built into ../bin.
    o.programFolder = p.isSet(folder)
                          ? p.value(folder)
                          : QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"))
                                .absolutePath();

    QTextStream out(stdout);
    // The conflict is rejected before any server is started or database built.
    if (p.isSet(server) && p.isSet(serverAuto)) {
        std::fprintf(stderr, "bench_korvane: --server and --server-auto exclude each other\n");
        return 2;
    }
    // The value is empty without --server, and is replaced below when --server-auto starts a
    // server of its own.
    o.server = p.value(server);
    // It is declared outside the try so the server outlives the whole run and is torn down only
    // when main returns. It exists even when no server is started.
    PgServer throwAway; // stopped and removed when the run ends
    try {
        if (p.isSet(serverAuto))
            o.server = startServer(throwAway, out);
        // Any DbError, whether from starting the server, creating the database, generating or
        // running, ends up in the catch below with exit code 1.
        bench::Harness(o, out).run();
    } catch (const data::DbError& e) {
        // Flushing here keeps the report lines already written ahead of the error on the terminal.
        out.flush();
        std::fprintf(stderr, "bench_korvane: %s\n", qPrintable(e.description()));
        return 1;
    }
    return 0;
}
