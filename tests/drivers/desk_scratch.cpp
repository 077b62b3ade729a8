// One desk printing over and over on a database server: fills the
// printout's and the charts' scratch tables with rows of its own marker,
// as the printout and the charts do, commits, reads them back and reports
// any row that is not its own.
//
//   desk_scratch SERVERFILE MARKER SECONDS
//
// Lines written: "ready", then "mixed <table> <rows> <foreign>" for each
// read that found other rows than its own, and "rounds <N>" at the end.
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/ServerSettings.h"
#include "data/SqlText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <cstdio>

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: desk_scratch SERVERFILE MARKER SECONDS\n");
        return 2;
    }
    const QString marker = args[2];
    const qint64 seconds = args[3].toLongLong();
    data::Connection db;
    try {
        db.openServer(data::ServerSettings::readFile(args[1]));
        Say(QStringLiteral("ready"));
        constexpr int Rows = 20;
        qint64 rounds = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000) {
            {
                data::Transaction tx(db);
                db.execute(QStringLiteral("DELETE FROM rptEnquiryStatus"));
                db.execute(QStringLiteral("DELETE FROM rptGraph"));
                for (int i = 1; i <= Rows; ++i) {
                    db.execute(QStringLiteral("INSERT INTO rptEnquiryStatus (No,Client) VALUES "
                                              "(%1,%2)")
                                   .arg(i)
                                   .arg(data::Quote(marker)));
                    db.execute(QStringLiteral("INSERT INTO rptGraph (Name,Pending) VALUES (%1,%2)")
                                   .arg(data::Quote(marker))
                                   .arg(i));
                }
                tx.commit();
            }
            // Read back after the commit and a pause, as the printed report
            // is while it lays out its pages.
            QThread::msleep(20);
            for (const char* table : {"rptEnquiryStatus", "rptGraph"}) {
                const QString column =
                    QLatin1String(qstrcmp(table, "rptGraph") == 0 ? "Name" : "Client");
                data::Recordset all(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table),
                                    db);
                data::Recordset foreign(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 <> %3")
                                            .arg(QLatin1String(table), column, data::Quote(marker)),
                                        db);
                const qint64 rows = all.field(0).toLongLong();
                const qint64 others = foreign.field(0).toLongLong();
                if (rows != Rows || others != 0)
                    Say(QStringLiteral("mixed %1 %2 %3")
                            .arg(QLatin1String(table))
                            .arg(rows)
                            .arg(others));
            }
            ++rounds;
        }
        Say(QStringLiteral("rounds %1").arg(rounds));
    } catch (const data::DbError& e) {
        std::fprintf(stderr, "desk_scratch: %s\n", e.description().toUtf8().constData());
        return 1;
    }
    return 0;
}
