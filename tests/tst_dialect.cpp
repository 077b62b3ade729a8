// The SQL dialect: translation on its own and the same cases against a
// real database.
#include "TestDb.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlDialect.h"

#include <QtTest>
#include <sqlite3.h>

// A test slot that has a _data slot runs once for each row that slot adds.
class TestDialect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void translation_data();
    void translation();
    void dateLiteral_data();
    void dateLiteral();
    void twoDigitYearNearestToday_data();
    void twoDigitYearNearestToday();
    void againstDatabase_data();
    void againstDatabase();
    void impossibleDateIsAnError_data();
    void impossibleDateIsAnError();
    void likeMatch_data();
    void likeMatch();
    void yearConditionReadsOneYearOfAnIndex();
};

// Each row is SQL in the program's dialect and the text expected from translateSql, with 10 Dec
// 2026 taken as today.
void TestDialect::translation_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "SELECT * FROM mstClient"
                           << "SELECT * FROM mstClient";
    // A #day/Mon/yy# literal becomes a quoted ISO date; with this reference date, 04 reads as
    // 2004.
    QTest::newRow("short month") << "WHERE d=#05/Jan/04#"
                                 << "WHERE d='2004-01-05'";
    QTest::newRow("long year") << "WHERE d=#05/Jan/2004#"
                               << "WHERE d='2004-01-05'";
    // Numeric dates read day first: 05/06/2004 is 5 June.
    QTest::newRow("numeric day first") << "WHERE d=#05/06/2004#"
                                       << "WHERE d='2004-06-05'";
    QTest::newRow("day above 12") << "WHERE d=#25/12/2004#"
                                  << "WHERE d='2004-12-25'";
    // A '#' inside quoted text is left alone, doubled quotes included; only literals outside
    // quotes are translated.
    QTest::newRow("hash inside text kept") << "WHERE n='No #1' AND d=#01/01/2000#"
                                           << "WHERE n='No #1' AND d='2000-01-01'";
    // Literal bounds given in the wrong order are swapped. As written, SQLite's BETWEEN 100 AND 80
    // would match nothing.
    QTest::newRow("reversed numbers") << "WHERE p BETWEEN 100 AND 80"
                                      << "WHERE p BETWEEN 80 AND 100";
    QTest::newRow("ordered numbers") << "WHERE p BETWEEN 0 AND 29"
                                     << "WHERE p BETWEEN 0 AND 29";
    QTest::newRow("reversed dates") << "WHERE d BETWEEN #31/12/2004# AND #01/01/2004#"
                                    << "WHERE d BETWEEN '2004-01-01' AND '2004-12-31'";
    QTest::newRow("negative bound") << "WHERE p BETWEEN 5 AND -5"
                                    << "WHERE p BETWEEN -5 AND 5";
    // Column bounds cannot be ordered during translation, so min and max order them when the query
    // runs.
    QTest::newRow("column bounds") << "WHERE p BETWEEN a AND b"
                                   << "WHERE p BETWEEN min(a,b) AND max(a,b)";
    // The AND that belongs to BETWEEN is told apart from the AND that follows it.
    QTest::newRow("between and more") << "WHERE p BETWEEN 79 AND 60 AND k='F'"
                                      << "WHERE p BETWEEN 60 AND 79 AND k='F'";
    QTest::newRow("quote in text") << "WHERE n='O''Brien #2#'"
                                   << "WHERE n='O''Brien #2#'";
    // YEAR(column)=number gains a range on the column itself: for 2024 that is >='2024-01-01' and
    // <'2025-01-01', which an index on the column can use. The parentheses keep the three parts
    // one condition next to OR or NOT.
    QTest::newRow("year bounded") << "WHERE YEAR(ER.enqDate)=2024"
                                  << "WHERE (YEAR(ER.enqDate)=2024 AND ER.enqDate>='2024-01-01' "
                                     "AND ER.enqDate<'2025-01-01')";
    QTest::newRow("year among conditions")
        << "WHERE a=1 AND year(d) = 999 AND b=2"
        << "WHERE a=1 AND (year(d) = 999 AND d>='0999-01-01' AND d<'1000-01-01') AND b=2";
    // The range is added only when YEAR(...) is compared with = to a plain number that stands
    // alone; in these rows the text is left unchanged.
    QTest::newRow("year in an expression") << "WHERE YEAR(d)=2024+1"
                                           << "WHERE YEAR(d)=2024+1";
    QTest::newRow("year compared further") << "WHERE x=YEAR(d)=2024"
                                           << "WHERE x=YEAR(d)=2024";
    QTest::newRow("year not equal") << "WHERE YEAR(d)>2024"
                                    << "WHERE YEAR(d)>2024";
    QTest::newRow("year of a column") << "WHERE YEAR(d)=y"
                                      << "WHERE YEAR(d)=y";
    QTest::newRow("year selected") << "SELECT YEAR(d) FROM t"
                                   << "SELECT YEAR(d) FROM t";
}

void TestDialect::translation()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // A fixed today makes two-digit years read the same on any day.
    QCOMPARE(data::translateSql(sql, QDate(2026, 12, 10)), expected);
}

void TestDialect::dateLiteral_data()
{
    // Each row is the text between the hashes and the date it reads as; an invalid QDate means the
    // text is refused.
    QTest::addColumn<QString>("body");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("04 is 2004") << "05/Jan/04" << QDate(2004, 1, 5);
    // With today in 2026, 75 reads 49 years ahead as 2075 and 77 reads 49 years back as 1977.
    QTest::newRow("30 is 2030") << "05/Jan/30" << QDate(2030, 1, 5);
    QTest::newRow("75 is 2075") << "01/Feb/75" << QDate(2075, 2, 1);
    QTest::newRow("77 is 1977") << "01/Feb/77" << QDate(1977, 2, 1);
    QTest::newRow("month name any case") << "5/DEC/2026" << QDate(2026, 12, 5);
    QTest::newRow("leap day") << "29/02/2004" << QDate(2004, 2, 29);
    // 31 February and month 13 are refused rather than rolled over into the next month or year.
    QTest::newRow("impossible") << "31/02/2004" << QDate();
    QTest::newRow("month 13") << "01/13/2004" << QDate();
    QTest::newRow("not a date") << "hello" << QDate();
    // A year must have two digits or four.
    QTest::newRow("three-digit year") << "01/01/204" << QDate();
}

void TestDialect::dateLiteral()
{
    QFETCH(QString, body);
    QFETCH(QDate, expected);
    QCOMPARE(data::parseDateLiteral(body, QDate(2026, 12, 10)), expected);
}

void TestDialect::twoDigitYearNearestToday_data()
{
    // The year written with two digits, as years from this one, and the year
    // it is read as: the hundred years from 50 back to 49 ahead.
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    QTest::newRow("this year") << 0 << 0;
    QTest::newRow("49 ahead") << 49 << 49;
    // Exactly 50 years either way reads as the past.
    QTest::newRow("50 ahead is 50 back") << 50 << -50;
    QTest::newRow("51 ahead is 49 back") << 51 << -49;
    QTest::newRow("49 back") << -49 << -49;
    QTest::newRow("50 back") << -50 << -50;
    // 51 years back is more than 50, so it reads as 49 ahead.
    QTest::newRow("51 back is 49 ahead") << -51 << 49;
}

// Against today's date, as the program reads its dates. The last day of
// the year keeps the 50-year case nearer in the past by the date as well.
void TestDialect::twoDigitYearNearestToday()
{
    QFETCH(int, written);
    QFETCH(int, read);
    const int year = QDate::currentDate().year();
    const QString body =
        QStringLiteral("31/Dec/%1").arg((year + written) % 100, 2, 10, QLatin1Char('0'));
    const QDate expected(year + read, 12, 31);
    // Without a reference date, parseDateLiteral reads against today.
    QCOMPARE(data::parseDateLiteral(body), expected);

    TestDb t;
    // The same literal goes through an INSERT. The stored date reads back in dd/MM/yyyy form, and
    // a four-digit literal of the expected year finds the row.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate) VALUES (1,#%1#)")
               .arg(body));
    QCOMPARE(t.scalar(QStringLiteral("SELECT enqDate FROM trnEnquiryRegister")),
             expected.toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(
        t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister WHERE enqDate=#31/Dec/%1#")
                    .arg(year + read)),
        1);
}

void TestDialect::againstDatabase_data()
{
    // Each row is a WHERE condition and the enqCode list, in order, that it must return from the
    // six rows inserted in againstDatabase.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("codes");
    QTest::newRow("reversed number range") << "enqPercentage BETWEEN 100 AND 80"
                                           << "3,4";
    QTest::newRow("ordered number range") << "enqPercentage BETWEEN 80 AND 100"
                                          << "3,4";
    // Both dates are in 2004, which selects codes 1 and 2 however the bounds are ordered.
    QTest::newRow("reversed date range") << "enqDate BETWEEN #31/Dec/04# AND #01/Jan/04#"
                                         << "1,2";
    QTest::newRow("four-digit year") << "enqDate = #05/Jan/2004#"
                                     << "1";
    QTest::newRow("numeric month, day first") << "enqDate = #05/06/2004#"
                                              << "2";
    QTest::newRow("month over several years") << "MONTH(enqDate) = 1"
                                              << "1,3";
    QTest::newRow("year of a date") << "YEAR(enqDate) = 2004"
                                    << "1,2";
    QTest::newRow("month of one year") << "MONTH(enqDate)=1 AND YEAR(enqDate)=2005"
                                       << "3";
    QTest::newRow("year in any case") << "year(enqDate)=2007"
                                      << "5";
    // Row 6 has no follow date, so YEAR of it is NULL.
    QTest::newRow("year of no date") << "YEAR(enqFollowdate) IS NULL"
                                     << "6";
    QTest::newRow("year or another") << "YEAR(enqDate)=2004 OR enqCode=5"
                                     << "1,2,5";
    QTest::newRow("not of a year") << "NOT YEAR(enqDate)=2004"
                                   << "3,4,5,6";
    QTest::newRow("year of a later date") << "YEAR(enqFollowdate)=2030"
                                          << "4";
    QTest::newRow("equal ignores case") << "enqType = 'TELEPHONE'"
                                        << "1,2";
    QTest::newRow("equal ignores non-ASCII case") << "enqType = 'åsa öberg'"
                                                  << "3";
    QTest::newRow("like ignores case") << "enqType LIKE 'tele*'"
                                       << "1,2";
    QTest::newRow("like question mark") << "enqType LIKE '?mail'"
                                        << "4";
    // % is not a wildcard here: '100%' matches only that exact text, and no row has it.
    QTest::newRow("percent is a plain character") << "enqType LIKE '100%'"
                                                  << "";
    // % matches the character in '50% off' and * matches the rest.
    QTest::newRow("percent matched literally") << "enqType LIKE '50%*'"
                                               << "5";
    QTest::newRow("underscore is a plain character") << "enqType LIKE 'e_ail'"
                                                     << "";
    // Row 4's follow date, written with a four-digit 2030, stays in 2030.
    QTest::newRow("follow date 2030 kept") << "enqFollowdate > #01/Jan/2029#"
                                           << "4";
}

void TestDialect::againstDatabase()
{
    QFETCH(QString, where);
    QFETCH(QString, codes);
    TestDb t;
    // Each row gives the code, enquiry date, type, percentage and follow date. The # literals are
    // translated on insert.
    const char* rows[] = {"1,#05/Jan/2004#,'Telephone',50,#10/Jan/2004#",
                          "2,#05/Jun/2004#,'telephone',20,#10/Jun/2004#",
                          "3,#07/Jan/2005#,'Åsa Öberg',90,#10/Jan/2005#",
                          "4,#01/Mar/2006#,'Email',100,#01/Mar/2030#",
                          "5,#01/Mar/2007#,'50% off',10,#01/Mar/2007#",
                          "6,#01/Mar/2008#,'Walk-in',10,NULL"};
    for (const char* r : rows)
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqType,"
                              "enqPercentage,enqFollowdate) VALUES (%1)")
                   .arg(QString::fromUtf8(r)));
    data::Recordset rs(QStringLiteral("SELECT enqCode FROM trnEnquiryRegister WHERE ") + where +
                           QStringLiteral(" ORDER BY enqCode"),
                       t.db());
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs.text(0);
    QCOMPARE(got.join(QLatin1Char(',')), codes);
}

void TestDialect::impossibleDateIsAnError_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("31 February") << "SELECT * FROM trnEnquiryRegister WHERE enqDate=#31/02/2004#";
    QTest::newRow("unclosed") << "SELECT * FROM trnEnquiryRegister WHERE enqDate=#31/02/2004";
    QTest::newRow("in an insert")
        << "INSERT INTO trnEnquiryRegister (enqCode,enqDate) VALUES (1,#30/Feb/04#)";
}

void TestDialect::impossibleDateIsAnError()
{
    QFETCH(QString, sql);
    TestDb t;
    // execute must throw, and the count of 0 shows the error comes before anything is written, for
    // the unclosed literal as well.
    QVERIFY_THROWS_EXCEPTION(data::DbError, t.db().execute(sql));
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister")), 0);
}

void TestDialect::likeMatch_data()
{
    // Each row is a value, a pattern and whether data::likeMatch must find a match.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("match");
    QTest::newRow("prefix") << "Sales Executive"
                            << "s*" << true;
    // Without *, the pattern must equal the whole value, ignoring case.
    QTest::newRow("no wildcard is equality") << "Manager"
                                             << "MANAGER" << true;
    QTest::newRow("no wildcard, longer value") << "Managers"
                                               << "manager" << false;
    QTest::newRow("star in middle") << "Sales Executive"
                                    << "s*e" << true;
    QTest::newRow("non-ASCII case") << "ÑANDÚ"
                                    << "ñand*" << true;
    QTest::newRow("Korean") << "김민준"
                            << "김*" << true;
    // An empty pattern does not match a non-empty value, while a lone * matches even the empty
    // value.
    QTest::newRow("empty pattern") << "x"
                                   << "" << false;
    QTest::newRow("star only") << ""
                               << "*" << true;
}

void TestDialect::likeMatch()
{
    QFETCH(QString, value);
    QFETCH(QString, pattern);
    QFETCH(bool, match);
    QCOMPARE(data::likeMatch(value, pattern), match);
}

// A sales person's closed amounts of one month of one year read that year
// of the person's dates in the index, not all their years.
void TestDialect::yearConditionReadsOneYearOfAnIndex()
{
    TestDb t;
    // The plan is asked for the translated text, which carries the date range that translateSql
    // adds for YEAR(ER.enqDate)=2024.
    const QByteArray sql =
        ("EXPLAIN QUERY PLAN " +
         data::translateSql(QStringLiteral(
             "SELECT SUM(ES.enqAmount)AS Amount FROM trnEnquiryRegister ER,trnEnquiryStatus ES "
             "WHERE ER.enqCode=ES.enqCode AND ER.enqExeCode=2 AND enqStatus='Closed' AND "
             "MONTH(ER.enqDate)=3 AND YEAR(ER.enqDate)=2024")))
            .toUtf8();
    sqlite3_stmt* stmt = nullptr;
    QCOMPARE(sqlite3_prepare_v2(t.db().handle(), sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
    QStringList plan;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        plan << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)));
    sqlite3_finalize(stmt);
    // This detail means one index search on the person and then the date between the year's
    // bounds. Without the added range, the search could not bound the date.
    QVERIFY2(plan.join(u'|').contains(QStringLiteral("enqExeCode=? AND enqDate>? AND enqDate<?")),
             qPrintable(plan.join(u'|')));
}

QTEST_GUILESS_MAIN(TestDialect)
#include "tst_dialect.moc"
