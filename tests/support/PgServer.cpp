/*
 * Starts a private PostgreSQL cluster for a test and stops it again. start finds the server
 * programs and creates the cluster with initdb. It can put password rules ahead of the others in
 * pg_hba.conf, then starts the server with pg_ctl listening only on a socket in the temporary
 * folder. run executes each program and stores its output in m_error on failure. A detached shell
 * watcher stops the server and removes the folder if this process dies first, and connectionInfo
 * names that socket folder, port and user for libpq.
 */
#include "PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kPort = 5432; // only names the socket file in the private folder
const char* const kUser = "korvane";

// The folder of the server programs: the newest installed version, or PATH.
QString serverBinDir()
{
    // Version folders are sorted numerically, largest first, so 16 is tried before 15. By name
    // alone "9" would sort after "16".
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList sorted = versions;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& v : sorted) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() &&
            QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    // Falls back to the folder of initdb found on PATH, but only if pg_ctl is found too.
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    if (!initdb.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("pg_ctl")).isEmpty())
        return QFileInfo(initdb).absolutePath();
    return {};
}

} // namespace

PgServer::~PgServer()
{
    stop();
}

// Output is merged so m_error carries both streams. A timeout, a crash or a nonzero exit all count
// as failure.
bool PgServer::run(const QString& program, const QStringList& args, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_bin + QLatin1Char('/') + program;
    // As root, runuser starts the program as the postgres user.
    if (m_asPostgresUser)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            path} +
                    args);
    else
        p.start(path, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit ||
        p.exitCode() != 0) {
        // A program still running at the timeout is killed so it does not outlive the call.
        p.kill();
        p.waitForFinished(1000);
        m_error = QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

bool PgServer::start()
{
    m_bin = serverBinDir();
    if (m_bin.isEmpty()) {
        m_error = QStringLiteral("The PostgreSQL server programs (initdb, pg_ctl) are not "
                                 "installed: install postgresql-15 (tools/dev.sh installs it).");
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("No temporary folder for the server: %1").arg(m_dir.errorString());
        return false;
    }
    // The server programs refuse to run as root: give the folder to the
    // postgres system user and run them as that user.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw) {
            m_error = QStringLiteral("Running as root and there is no postgres user to run the "
                                     "server as: install postgresql-15.");
            return false;
        }
        if (chown(QFile::encodeName(m_dir.path()).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            m_error = QStringLiteral("Cannot give %1 to the postgres user.").arg(m_dir.path());
            return false;
        }
        m_asPostgresUser = true;
    }
    // The cluster goes in data inside the temporary folder; the folder itself also holds the
    // socket and server.log.
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // trust lets every role log in without a password unless a line prepended below says
    // otherwise. --no-sync skips flushing, since the cluster is thrown away.
    if (!run(QStringLiteral("initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QLatin1String(kUser),
              QStringLiteral("--auth=trust"), QStringLiteral("--locale=C.UTF-8"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
             60000))
        return false;
    if (!m_passwordRoles.isEmpty()) {
        // The first matching line of pg_hba.conf decides.
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        QByteArray lines;
        // One line per role is prepended; for example, role app gives "local all app
        // scram-sha-256".
        for (const QString& role : m_passwordRoles)
            lines += "local all " + role.toUtf8() + " scram-sha-256\n";
        if (!hba.open(QIODevice::ReadOnly)) {
            m_error = QStringLiteral("Cannot read %1").arg(hba.fileName());
            return false;
        }
        lines += hba.readAll();
        hba.close();
        if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) || hba.write(lines) < 0) {
            m_error = QStringLiteral("Cannot write %1").arg(hba.fileName());
            return false;
        }
    }
    // Only the Unix socket in the folder; no TCP port. Durability is of no
    // use to a server that is removed at the end.
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_dir.path())
                                .arg(kPort);
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data, QStringLiteral("-o"), options, QStringLiteral("-l"),
              m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
              QStringLiteral("-t"), QStringLiteral("20"), QStringLiteral("start")},
             30000)) {
        // pg_ctl's own message is followed by the server log, which holds the server's side of the
        // failure.
        QFile log(m_dir.filePath(QStringLiteral("server.log")));
        if (log.open(QIODevice::ReadOnly))
            m_error += QString::fromLocal8Bit(log.readAll());
        return false;
    }
    // Set only after a successful start, so stop does nothing for a server that never ran.
    m_running = true;
    // A test program that crashes ends without stopping its server: a
    // watcher stops it and removes its folder once this process is gone.
    const QString pgCtl = m_bin + QStringLiteral("/pg_ctl");
    const QString stopCommand =
        (m_asPostgresUser ? QStringLiteral("runuser -u postgres -- ") : QString()) + pgCtl +
        QStringLiteral(" -D '%1' -m immediate stop").arg(data);
    // The watcher checks this process's id with kill -0 each second. Once the process is gone and
    // the data folder still exists, it stops the server at once and removes the whole temporary
    // folder. After a normal end QTemporaryDir has already removed it, so the watcher does
    // nothing.
    QProcess::startDetached(
        QStringLiteral("sh"),
        {QStringLiteral("-c"),
         QStringLiteral("while kill -0 %1 2>/dev/null; do sleep 1; done; if [ -d '%2' ]; then "
                        "%3 >/dev/null 2>&1; rm -rf '%4'; fi")
             .arg(QCoreApplication::applicationPid())
             .arg(data, stopCommand, m_dir.path())});
    return true;
}

void PgServer::stop()
{
    if (!m_running)
        return;
    // Clearing the flag first makes a second call, such as the destructor after an explicit stop,
    // return at once.
    m_running = false;
    // run overwrites m_error on failure; the earlier error is put back so error() still reports
    // what start saw, and a failing stop only warns.
    const QString saved = m_error;
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
              QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")},
             20000))
        qWarning("%s", qPrintable(m_error));
    m_error = saved;
}

QString PgServer::connectionInfo() const
{
    // The host is the folder path, which libpq takes as the socket directory; the port picks the
    // socket file name inside it.
    return QStringLiteral("host=%1 port=%2 user=%3 dbname=postgres")
        .arg(m_dir.path())
        .arg(kPort)
        .arg(QLatin1String(kUser));
}
