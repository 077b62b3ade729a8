// The PostgreSQL schema and the dialect's PostgreSQL rendering against a
// throw-away server: the rows that translated statements select.
#include "PgServer.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QtTest>
#include <libpq-fe.h>

namespace {

// Translates the program's dialect to PostgreSQL with a fixed date, so the result does not depend
// on the day the tests run.
QString pg(const QString& sql)
{
    return data::translateSql(sql, QDate(2026, 12, 10), data::Engine::PostgreSQL);
}

// The outcome of one raw libpq call: rows stay empty when ok is false, and error then holds the
// server's message.
struct Result {
    bool ok = false;
    QString error;
    QStringList rows; // columns joined by '|'
};

} // namespace

class TestPgSchema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void selects_data();
    void selects();
    void lookUpsUseTheirIndexes_data();
    void lookUpsUseTheirIndexes();
    void constraintsHold_data();
    void constraintsHold();
    void servicesAreNumbered();

private:
    Result query(const QString& sql);

    PgServer m_server;
    // A raw libpq connection opened in initTestCase and finished in cleanupTestCase. query runs
    // every statement on it, so session settings such as DateStyle carry over between test
    // functions.
    PGconn* m_conn = nullptr;
};

Result TestPgSchema::query(const QString& sql)
{
    Result r;
    PGresult* res = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(res);
    // A query that returns rows and a statement without rows both count as success; any other
    // status is an error.
    r.ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    if (!r.ok)
        r.error = QString::fromUtf8(PQresultErrorMessage(res));
    // Rows are read only on success. PQgetvalue gives an empty string for NULL, so a NULL field
    // and empty text look the same in rows.
    for (int row = 0; r.ok && row < PQntuples(res); ++row) {
        QStringList fields;
        for (int col = 0; col < PQnfields(res); ++col)
            fields << QString::fromUtf8(PQgetvalue(res, row, col));
        r.rows << fields.join(QLatin1Char('|'));
    }
    // The result is freed on every path, including errors.
    PQclear(res);
    return r;
}

void TestPgSchema::initTestCase()
{
    QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    m_conn = PQconnectdb(m_server.connectionInfo().toUtf8().constData());
    // PQconnectdb returns a connection object even when it fails, so the status is checked before
    // any query.
    QVERIFY2(PQstatus(m_conn) == CONNECTION_OK, PQerrorMessage(m_conn));
    // The date literals must not depend on how the server reads dates.
    QVERIFY(query(QStringLiteral("SET DateStyle = 'German, DMY'")).ok);
    // Schema statements are sent one at a time, so a failure names the statement that broke.
    for (const QString& statement : data::Schema::postgresStatements()) {
        const Result r = query(statement);
        QVERIFY2(r.ok, qPrintable(statement + QLatin1Char('\n') + r.error));
    }
    // The rows cover what selects checks: Telephone and telephone differ only in case, there are
    // accented names and a literal percent sign, row 6 has a NULL follow date, row 7 is the leap
    // day, row 4 is the only follow date after 2029, and row 8 is a_b, backslash, c.
    const char* rows[] = {"1,#05/Jan/2004#,'Telephone',50,#10/Jan/2004#",
                          "2,#05/Jun/2004#,'telephone',20,#10/Jun/2004#",
                          "3,#07/Jan/2005#,'Åsa Öberg',90,#10/Jan/2005#",
                          "4,#01/Mar/2006#,'Email',100,#01/Mar/2030#",
                          "5,#01/Mar/2007#,'50% off',10,#01/Mar/2007#",
                          "6,#01/Mar/2008#,'Walk-in',10,NULL",
                          "7,#29/Feb/2008#,'Élan',80,#01/Mar/2008#",
                          "8,#31/Dec/2008#,'a_b\\c',79,#01/Jan/2009#"};
    for (const char* row : rows) {
        // Each row goes through pg(), so the dialect's # dates and its quoting are tested, not
        // hand-written PostgreSQL.
        const Result r = query(pg(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,"
                                                 "enqType,enqPercentage,enqFollowdate) VALUES (%1)")
                                      .arg(QString::fromUtf8(row))));
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    // Enough status records, with statistics, for the planner to choose
    // between the indexes as it would on a real database.
    const Result filled = query(QStringLiteral(
        "INSERT INTO trnEnquiryStatus (enqCode, enqFollDate, enqKey, enqStatus, enqPercentage, "
        "enqAmount) SELECT g, DATE '2020-01-01' + g % 2000, CASE WHEN g % 3 = 0 THEN 'F' ELSE "
        "'P' END, CASE WHEN g % 2 = 0 THEN 'Pending' ELSE 'Closed' END, g % 101, g "
        "FROM generate_series(1, 20000) g"));
    // g runs from 1 to 20000: every third row has key F, every even row is Pending, the dates
    // spread over 2000 days from 2020-01-01, and the percentages run from 0 to 100.
    QVERIFY2(filled.ok, qPrintable(filled.error));
    // ANALYZE gathers the statistics that the planner uses in lookUpsUseTheirIndexes.
    QVERIFY(query(QStringLiteral("ANALYZE")).ok);
}

void TestPgSchema::cleanupTestCase()
{
    // The connection is finished before the server stops.
    PQfinish(m_conn);
    m_conn = nullptr;
    m_server.stop();
}

void TestPgSchema::selects_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("codes");
    // 'TELEPHONE' matches both Telephone and telephone, codes 1 and 2.
    QTest::newRow("equal ignores case") << "enqType = 'TELEPHONE'"
                                        << "1,2";
    QTest::newRow("equal ignores non-ASCII case") << "enqType = 'élan'"
                                                  << "7";
    // A column qualified by the alias ER, with no spaces around =, must translate the same way.
    QTest::newRow("equal ignores non-ASCII case, upper") << "ER.enqType='ÅSA ÖBERG'"
                                                         << "3";
    // Both <> and != are accepted; removing codes 1, 2 and 7 leaves 3, 4, 5, 6 and 8.
    QTest::newRow("not equal ignores case") << "enqType <> 'TELEPHONE' AND enqType != 'élan'"
                                            << "3,4,5,6,8";
    QTest::newRow("like ignores case") << "enqType LIKE 'tele*'"
                                       << "1,2";
    QTest::newRow("like ignores non-ASCII case") << "enqType LIKE 'ÉL*'"
                                                 << "7";
    // ? stands for exactly one character, so '?mail' matches Email.
    QTest::newRow("like question mark") << "enqType LIKE '?mail'"
                                        << "4";
    QTest::newRow("like without wildcard is equality") << "enqType LIKE 'EMAIL'"
                                                       << "4";
    // Only '50% off' has neither an e nor an a in any case, so the answer is code 5.
    QTest::newRow("not like") << "NOT enqType LIKE '*e*' AND enqType NOT LIKE '*a*'"
                              << "5";
    // An empty list means no rows. If % were a wildcard, '5%' would match '50% off'.
    QTest::newRow("percent is a plain character") << "enqType LIKE '100%'"
                                                  << "";
    QTest::newRow("percent is no wildcard") << "enqType LIKE '5%'"
                                            << "";
    QTest::newRow("percent matched literally") << "enqType LIKE '50%*'"
                                               << "5";
    // 'e_ail' would match Email if _ were a wildcard.
    QTest::newRow("underscore is a plain character") << "enqType LIKE 'e_ail'"
                                                     << "";
    // The C++ text is A, underscore, B, backslash, C, and it matches row 8 only if both the
    // underscore and the backslash are taken literally.
    QTest::newRow("underscore and backslash matched literally") << "enqType LIKE 'A_B\\C'"
                                                                << "8";
    QTest::newRow("date, four-digit year") << "enqDate = #05/Jan/2004#"
                                           << "1";
    // #05/06/2004# is 5 June 2004, read day first, which gives code 2.
    QTest::newRow("date, numeric month, day first") << "enqDate = #05/06/2004#"
                                                    << "2";
    QTest::newRow("leap day") << "enqDate = #29/02/2008#"
                              << "7";
    QTest::newRow("date later than") << "enqFollowdate > #01/Jan/2029#"
                                     << "4";
    // The two-digit year 04 reads as 2004, and the reversed bounds still match the rows of 5
    // January and 5 June 2004.
    QTest::newRow("reversed date range") << "enqDate BETWEEN #31/Dec/04# AND #01/Jan/04#"
                                         << "1,2";
    QTest::newRow("ordered date range") << "enqDate BETWEEN #01/Jan/04# AND #31/Dec/04#"
                                        << "1,2";
    // The reversed bounds 100 and 80 take the percentages 90, 100 and 80, which are codes 3, 4 and
    // 7.
    QTest::newRow("reversed number range") << "enqPercentage BETWEEN 100 AND 80"
                                           << "3,4,7";
    // Between 60 and 79 only 79, code 8, falls; the 80 of code 7 lies just outside.
    QTest::newRow("reversed band") << "enqPercentage BETWEEN 79 AND 60"
                                   << "8";
    QTest::newRow("ordered number range") << "enqPercentage BETWEEN 80 AND 100"
                                          << "3,4,7";
    // January appears in 2004 and 2005, codes 1 and 3.
    QTest::newRow("month over several years") << "MONTH(enqDate) = 1"
                                              << "1,3";
    QTest::newRow("year of a date") << "YEAR(enqDate) = 2004"
                                    << "1,2";
    QTest::newRow("month and year") << "MONTH(ER.enqDate)=1 AND YEAR(ER.enqDate)=2005"
                                    << "3";
    // A lower-case day( must translate as DAY( does; 31 December is code 8 and 29 February is code
    // 7.
    QTest::newRow("day") << "DAY(enqDate)=31 OR day(enqDate)=29"
                         << "7,8";
    // YEAR of a NULL date is NULL, so only code 6 matches.
    QTest::newRow("year of no date") << "YEAR(enqFollowdate) IS NULL"
                                     << "6";
    // The letter l in any case leaves 1, 2, 4, 6 and 7; the reversed range from 2005 to 2008 keeps
    // 4, 6 and 7; March keeps 4 and 6.
    QTest::newRow("all together")
        << "enqType LIKE '*L*' AND enqDate BETWEEN #31/12/2008# AND #01/01/2005# AND "
           "MONTH(enqDate)=3"
        << "4,6";
}

void TestPgSchema::selects()
{
    QFETCH(QString, where);
    QFETCH(QString, codes);
    // ORDER BY makes the joined codes comparable as one string.
    const QString sql = pg(QStringLiteral("SELECT enqCode FROM trnEnquiryRegister ER WHERE ") +
                           where + QStringLiteral(" ORDER BY enqCode;"));
    const Result r = query(sql);
    QVERIFY2(r.ok, qPrintable(sql + QLatin1Char('\n') + r.error));
    // Each row holds one column, so joining with commas gives a list such as 1,2, or an empty
    // string when no rows match.
    QCOMPARE(r.rows.join(QLatin1Char(',')), codes);
}

void TestPgSchema::lookUpsUseTheirIndexes_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("index");
    QTest::newRow("name prefix") << "SELECT cltCode FROM mstClient WHERE cltName LIKE 'ab*'"
                                 << "ixClientName";
    QTest::newRow("login name") << "SELECT exeCode FROM mstExecutive WHERE exeUID='Bob'"
                                << "ixExecutiveUID";
    // #15/Jan/20# reads as 15 January 2020, within the generated follow dates.
    QTest::newRow("follow-ups due")
        << "SELECT enqCode FROM trnEnquiryStatus WHERE enqKey='F' AND enqStatus='Pending' AND "
           "enqFollDate <= #15/Jan/20# ORDER BY enqFollDate"
        << "ixStatusDue";
    // The reversed BETWEEN 79 AND 60 must still translate into a range that the index on open
    // percentages can use.
    QTest::newRow("pipeline band")
        << "SELECT SUM(enqAmount) FROM trnEnquiryStatus WHERE enqKey='F' AND "
           "enqStatus='Pending' AND enqPercentage BETWEEN 79 AND 60"
        << "ixStatusOpenPercentage";
}

void TestPgSchema::lookUpsUseTheirIndexes()
{
    QFETCH(QString, sql);
    QFETCH(QString, index);
    // With sequential scans discouraged, the planner takes an index wherever one fits, so the plan
    // shows whether the named index can serve the statement.
    QVERIFY(query(QStringLiteral("SET enable_seqscan = off")).ok);
    const Result r = query(QStringLiteral("EXPLAIN ") + pg(sql));
    // The setting is reset before any QVERIFY, which returns early on failure, so later tests on
    // this shared connection get the normal planner.
    query(QStringLiteral("RESET enable_seqscan"));
    QVERIFY2(r.ok, qPrintable(r.error));
    const QString plan = r.rows.join(QLatin1Char('\n'));
    // The index name is matched without case because PostgreSQL stores unquoted names in lower
    // case.
    QVERIFY2(plan.contains(index, Qt::CaseInsensitive), qPrintable(plan));
}

void TestPgSchema::constraintsHold_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    // The second name has 31 characters, one more than the 30 allowed.
    QTest::newRow("text too long")
        << "INSERT INTO mstClient (cltCode, cltName) VALUES (1, 'Ann')"
        << "INSERT INTO mstClient (cltCode, cltName) VALUES (2, '1234567890123456789012345678901')"
        << "cltName is longer than 30 characters";
    // The names differ only in case, so the unique index uxExecutiveLogin must refuse the second.
    QTest::newRow("login name in another case")
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (1, 'Édith')"
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (2, 'éDITH')"
        << "uxExecutiveLogin";
    // 32768 is one past the largest allowed code, 32767.
    QTest::newRow("code out of range")
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (3, '')"
        << "INSERT INTO mstExecutive (exeCode, exeUID) VALUES (32768, '')"
        << "exeCode must be between 1 and 32767";
}

// The first statement is stored, the second refused with a message that
// names the rule.
void TestPgSchema::constraintsHold()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    // The pair runs inside a transaction that is always rolled back, so nothing stays behind for
    // the other tests, which share this database and clear no tables.
    QVERIFY(query(QStringLiteral("BEGIN")).ok);
    const Result a = query(pg(first));
    QVERIFY2(a.ok, qPrintable(a.error));
    const Result b = query(pg(second));
    // ROLLBACK comes before the checks, which return early on failure, and it also ends the
    // transaction that the refused statement left aborted.
    query(QStringLiteral("ROLLBACK"));
    QVERIFY(!b.ok);
    // Matched without case since the server may report names such as uxExecutiveLogin in lower
    // case.
    QVERIFY2(b.error.contains(message, Qt::CaseInsensitive), qPrintable(b.error));
}

// No of a service is numbered by the database; the statements never give it.
void TestPgSchema::servicesAreNumbered()
{
    // This test, too, runs in a transaction that is rolled back at the end, so the services do not
    // stay.
    QVERIFY(query(QStringLiteral("BEGIN")).ok);
    // These inserts are sent as written, without pg().
    for (int code = 1; code <= 2; ++code)
        QVERIFY(query(QStringLiteral("INSERT INTO mstService (srNo, Name, Type) VALUES "
                                     "(%1, 'Service %1', 'SR')")
                          .arg(code))
                    .ok);
    // Type='sr' finds the rows stored as 'SR' because translated equality ignores case.
    const Result r = query(pg(QStringLiteral("SELECT No, srNo FROM mstService WHERE Type='sr' "
                                             "ORDER BY srNo")));
    query(QStringLiteral("ROLLBACK"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Each row reads as No|srNo, and the test expects No to count from 1 in insert order.
    QCOMPARE(r.rows, (QStringList{QStringLiteral("1|1"), QStringLiteral("2|2")}));
}

QTEST_GUILESS_MAIN(TestPgSchema)
#include "tst_pg_schema.moc"
