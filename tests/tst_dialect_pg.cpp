// The SQL dialect rendered for PostgreSQL, as text (no server needed).
#include "data/DbError.h"
#include "data/SqlDialect.h"

#include <QtTest>

namespace {

// Translates with a fixed today of 10 December 2026, so two-digit years resolve the same way on
// every run. For example, "77" becomes 1977, which is 49 years away, rather than 2077, which is 51
// years away.
QString pg(const QString& sql)
{
    return data::translateSql(sql, QDate(2026, 12, 10), data::Engine::PostgreSQL);
}

} // namespace

// A data-driven test. Each test slot is paired with a _data slot whose rows QtTest feeds in
// through QFETCH.
class TestDialectPg : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void translation_data();
    void translation();
    void refused_data();
    void refused();
    void likePattern_data();
    void likePattern();
};

// Each row pairs input SQL with the exact PostgreSQL text expected, so spacing and case in the
// output count as much as the rewrite itself.
void TestDialectPg::translation_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "SELECT * FROM mstClient"
                           << "SELECT * FROM mstClient";
    // A #dd/Mon/yy# literal becomes an ISO DATE literal, and "04" resolves to 2004 because that is
    // nearest to the fixed today.
    QTest::newRow("short month") << "WHERE d=#05/Jan/04#"
                                 << "WHERE d=DATE '2004-01-05'";
    QTest::newRow("long year") << "WHERE d=#05/Jan/2004#"
                               << "WHERE d=DATE '2004-01-05'";
    // An all-numeric date is read day first: 05/06 is 5 June, not 6 May.
    QTest::newRow("numeric day first") << "WHERE d=#05/06/2004#"
                                       << "WHERE d=DATE '2004-06-05'";
    QTest::newRow("two-digit year nearest today") << "VALUES (#01/Feb/77#)"
                                                  << "VALUES (DATE '1977-02-01')";
    // A # inside a quoted string is text, not the start of a date, so only the unquoted literal is
    // rewritten.
    QTest::newRow("hash inside text kept") << "WHERE n='No #1' AND d=#01/01/2000#"
                                           << "WHERE n='No #1' AND d=DATE '2000-01-01'";
    // When both bounds are number literals, the bounds are swapped in the text so the low one
    // comes first.
    QTest::newRow("reversed numbers") << "WHERE p BETWEEN 100 AND 80"
                                      << "WHERE p BETWEEN 80 AND 100";
    QTest::newRow("reversed dates") << "WHERE d BETWEEN #31/12/2004# AND #01/01/2004#"
                                    << "WHERE d BETWEEN DATE '2004-01-01' AND DATE '2004-12-31'";
    // When the order of the bounds cannot be known from the text, SYMMETRIC is inserted instead of
    // swapping. The next rows show that this covers columns, text literals and mixed kinds, that
    // the keyword's case is kept, and that an existing SYMMETRIC is not doubled.
    QTest::newRow("column bounds") << "WHERE p BETWEEN a AND b"
                                   << "WHERE p BETWEEN SYMMETRIC a AND b";
    QTest::newRow("text bounds") << "WHERE n BETWEEN 'b' AND 'A'"
                                 << "WHERE n BETWEEN SYMMETRIC 'b' AND 'A'";
    QTest::newRow("mixed bounds") << "WHERE p BETWEEN 5 AND #01/01/2004#"
                                  << "WHERE p BETWEEN SYMMETRIC 5 AND DATE '2004-01-01'";
    QTest::newRow("not between") << "WHERE p NOT between a AND b+1"
                                 << "WHERE p NOT between SYMMETRIC a AND b+1";
    QTest::newRow("already symmetric") << "WHERE p BETWEEN SYMMETRIC 1 AND 2"
                                       << "WHERE p BETWEEN SYMMETRIC 1 AND 2";
    // The result is cast to integer so comparisons and reads see a whole number, not EXTRACT's
    // numeric.
    QTest::newRow("month") << "WHERE MONTH(ER.enqDate)=3"
                           << "WHERE CAST(EXTRACT(MONTH FROM ER.enqDate) AS integer)=3";
    // A YEAR condition of its own is also bounded to the year's dates, so
    // that a date index reads one year.
    QTest::newRow("year, any case, blank before (")
        << "WHERE year (enqDate) = 2024"
        << "WHERE (CAST(EXTRACT(YEAR FROM enqDate) AS integer) = 2024 AND enqDate>=DATE "
           "'2024-01-01' AND enqDate<DATE '2025-01-01')";
    // Only the YEAR comparison is wrapped and bounded; its neighbours stay as written. The upper
    // bound is the next New Year, exclusive: 2024 gives >= 2024-01-01 and < 2025-01-01.
    QTest::newRow("year of a qualified column, with more conditions")
        << "WHERE ER.enqExeCode=5 AND YEAR(ER.enqDate)=2024 AND MONTH(ER.enqDate)=3"
        << "WHERE ER.enqExeCode=5 AND (CAST(EXTRACT(YEAR FROM ER.enqDate) AS integer)=2024 AND "
           "ER.enqDate>=DATE '2024-01-01' AND ER.enqDate<DATE '2025-01-01') AND "
           "CAST(EXTRACT(MONTH FROM ER.enqDate) AS integer)=3";
    // The right side is not a lone number, so no date range can be derived and the comparison is
    // only cast.
    QTest::newRow("year compared further is not bounded")
        << "WHERE YEAR(d)=2024+1"
        << "WHERE CAST(EXTRACT(YEAR FROM d) AS integer)=2024+1";
    // A text column compared with a literal gets lower() on both sides, while cltCode against a
    // number is untouched. This shows that the column's type, not the operator, decides the
    // rewrite.
    QTest::newRow("text ordered against a literal")
        << "WHERE cltName >= 'a' AND cltName<'M' AND exeName<='z' AND cltCode > 3"
        << "WHERE lower(cltName) >= lower('a') AND lower(cltName)<lower('M') AND "
           "lower(exeName)<=lower('z') AND cltCode > 3";
    // The file orders a text column without regard to case.
    QTest::newRow("order by a text column")
        << "SELECT * FROM mstExecutive WHERE exeCode>1 ORDER BY exeName DESC, exeCode"
        << "SELECT * FROM mstExecutive WHERE exeCode>1 ORDER BY lower(exeName) DESC, exeCode";
    QTest::newRow("order by a qualified text column in a sub-query")
        << "SELECT * FROM (SELECT C.cltName FROM mstClient C ORDER BY C.cltName LIMIT 3) d "
           "ORDER BY 1"
        << "SELECT * FROM (SELECT C.cltName FROM mstClient C ORDER BY lower(C.cltName) LIMIT 3) "
           "d ORDER BY 1";
    // An ORDER BY term that is already an expression is not wrapped a second time.
    QTest::newRow("order by an expression is left alone")
        << "SELECT cltName FROM mstClient ORDER BY lower(cltName), cltCode"
        << "SELECT cltName FROM mstClient ORDER BY lower(cltName), cltCode";
    // Under SELECT DISTINCT, PostgreSQL requires ORDER BY expressions to appear in the select
    // list, so lower(cltCity) would be rejected.
    QTest::newRow("order under distinct is left alone")
        << "SELECT DISTINCT cltCity FROM mstClient ORDER BY cltCity"
        << "SELECT DISTINCT cltCity FROM mstClient ORDER BY cltCity";
    QTest::newRow("year selected is not bounded")
        << "SELECT YEAR(d) FROM t"
        << "SELECT CAST(EXTRACT(YEAR FROM d) AS integer) FROM t";
    QTest::newRow("day of a nested call")
        << "SELECT DAY(coalesce(a, (b))) FROM t"
        << "SELECT CAST(EXTRACT(DAY FROM coalesce(a, (b))) AS integer) FROM t";
    // MONTH not followed by a parenthesis is a column name, not the function, and is kept.
    QTest::newRow("column named month") << "SELECT Month, G.Month FROM rptGraph G"
                                        << "SELECT Month, G.Month FROM rptGraph G";
    QTest::newRow("text equality") << "SELECT * FROM mstExecutive WHERE exeUID='Åsa'"
                                   << "SELECT * FROM mstExecutive WHERE lower(exeUID)=lower('Åsa')";
    QTest::newRow("qualified text column")
        << "WHERE ES.enqKey = 'F' AND ES.enqStatus='Pending'"
        << "WHERE lower(ES.enqKey) = lower('F') AND lower(ES.enqStatus)=lower('Pending')";
    QTest::newRow("inequality")
        << "WHERE exeRole <> 'A' OR exeRole!='U'"
        << "WHERE lower(exeRole) <> lower('A') OR lower(exeRole)!=lower('U')";
    QTest::newRow("in parentheses") << "WHERE (exeRole='a')"
                                    << "WHERE (lower(exeRole)=lower('a'))";
    // enqCode is a number column, so a quoted value compared with it stays as written.
    QTest::newRow("number column untouched") << "WHERE enqCode='5'"
                                             << "WHERE enqCode='5'";
    // The SET assignments keep the exact case given; only the WHERE comparison is lowered.
    QTest::newRow("assignment untouched")
        << "UPDATE mstClient SET cltName='Öz', cltCity='X' WHERE cltName='öz'"
        << "UPDATE mstClient SET cltName='Öz', cltCity='X' WHERE lower(cltName)=lower('öz')";
    // The right side is an expression, not a lone literal, so the comparison is left alone.
    QTest::newRow("literal inside an expression") << "WHERE exeName = 'a' || exeUID"
                                                  << "WHERE exeName = 'a' || exeUID";
    // The file compares a text column's order without regard to case too.
    QTest::newRow("ordering comparison") << "WHERE exeName >= 'M'"
                                         << "WHERE lower(exeName) >= lower('M')";
    QTest::newRow("ordering comparison of a number column") << "WHERE exeCode >= '3'"
                                                            << "WHERE exeCode >= '3'";
    // Month is a number column in at least one table, so an unqualified Month is not treated as
    // text.
    QTest::newRow("order by a name that is a number in some table")
        << "SELECT Month FROM rptTarget ORDER BY Month"
        << "SELECT Month FROM rptTarget ORDER BY Month";
    // Access wildcards become standard ones: * becomes %, and ? becomes _ in the next row.
    QTest::newRow("like") << "WHERE cltName LIKE 'ab*'"
                          << "WHERE lower(cltName) LIKE lower('ab%')";
    QTest::newRow("not like") << "WHERE cltName NOT LIKE '?b'"
                              << "WHERE lower(cltName) NOT LIKE lower('_b')";
    // The left side is an expression that cannot take lower() in place, so ILIKE is used. The
    // pattern '50%*' becomes '50\%%': the literal % is escaped and * becomes the wildcard.
    QTest::newRow("like of an expression") << "WHERE cltName || cltCity LIKE '50%*'"
                                           << "WHERE cltName || cltCity ILIKE '50\\%%'";
    QTest::newRow("quote doubled in pattern") << "WHERE cltName LIKE 'O''B*'"
                                              << "WHERE lower(cltName) LIKE lower('O''B%')";
    // Trailing terminators, and the whitespace between them, are dropped; the space before the
    // first semicolon stays.
    QTest::newRow("terminator dropped") << "DELETE FROM rptGraph ; ;\n"
                                        << "DELETE FROM rptGraph ";
    QTest::newRow("semicolon inside text kept") << "WHERE cltName='a;b'"
                                                << "WHERE lower(cltName)=lower('a;b')";
    // The line comment becomes a single space up to its newline, hence the two spaces. Its
    // apostrophe and semicolon neither open text nor end the statement.
    QTest::newRow("comment dropped") << "SELECT 1 -- it's; DROP TABLE x\n"
                                     << "SELECT 1  \n";
    // Combines the rewrites: the reversed two-digit-year dates are swapped once resolved (03
    // becomes 2003, 04 becomes 2004), alongside lower() and the MONTH cast.
    QTest::newRow("all together")
        << "SELECT COUNT(*) FROM trnEnquiryRegister ER,trnEnquiryStatus ES WHERE "
           "ER.enqCode=ES.enqCode AND enqKey='F' AND ER.enqDate BETWEEN #01/Jan/04# AND "
           "#31/Dec/03# AND MONTH(ER.enqDate)=1"
        << "SELECT COUNT(*) FROM trnEnquiryRegister ER,trnEnquiryStatus ES WHERE "
           "ER.enqCode=ES.enqCode AND lower(enqKey)=lower('F') AND ER.enqDate BETWEEN "
           "DATE '2003-12-31' AND DATE '2004-01-01' AND CAST(EXTRACT(MONTH FROM ER.enqDate) AS "
           "integer)=1";
}

void TestDialectPg::translation()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    QCOMPARE(pg(sql), expected);
}

// Each row must make translateSql throw data::DbError rather than return text.
void TestDialectPg::refused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("second statement") << "DELETE FROM rptGraph; DROP TABLE mstClient";
    // Empty statements between terminators do not hide the second statement.
    QTest::newRow("second statement after a terminator") << "SELECT 1;;SELECT 2";
    // 31 February does not exist, so the date cannot be converted and the statement is refused.
    QTest::newRow("impossible date") << "WHERE d=#31/02/2004#";
    QTest::newRow("unclosed date") << "WHERE d=#31/01/2004";
    // Forms the server ends elsewhere than the dialect: a quote after a
    // backslash, a $-quoted text.
    QTest::newRow("escaped text") << "SELECT E'\\'' ; DROP TABLE x; --'";
    QTest::newRow("dollar quote") << "SELECT $$'$$; DROP TABLE x; --'";
    QTest::newRow("unterminated comment") << "SELECT 1 /* x";
}

void TestDialectPg::refused()
{
    QFETCH(QString, sql);
    QVERIFY_THROWS_EXCEPTION(data::DbError, pg(sql));
}

// Checks the pattern conversion on its own. Literal %, _ and backslash gain a backslash escape,
// and * and ? become wildcards.
void TestDialectPg::likePattern_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("wildcards") << "a*b?"
                               << "a%b_";
    QTest::newRow("percent and underscore literal") << "100%_x"
                                                    << "100\\%\\_x";
    // In C++ source this is c:\dir, and the expected text is c:\\dir with the backslash doubled.
    QTest::newRow("backslash literal") << "c:\\dir"
                                       << "c:\\\\dir";
    QTest::newRow("non-ASCII kept") << "Å*"
                                    << "Å%";
}

void TestDialectPg::likePattern()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(data::standardLikePattern(pattern), expected);
}

QTEST_GUILESS_MAIN(TestDialectPg)
#include "tst_dialect_pg.moc"
