// The order a database file gives the rows of a query that names none,
// made explicit for a server.
#include "data/ImplicitOrder.h"

#include <QtTest>

// Each row pairs a query with the exact text data::WithImplicitOrder must return, so spacing
// counts as well as words.
class TestImplicitOrder : public QObject {
    Q_OBJECT

private slots:
    void orderOfTheFile_data();
    void orderOfTheFile();
};

void TestImplicitOrder::orderOfTheFile_data()
{
    // The query handed to data::WithImplicitOrder, written as it would be sent.
    QTest::addColumn<QString>("sql");
    // The exact text expected back, which is the unchanged query whenever no order is added.
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("services of a type, by name")
        << "SELECT No,Name FROM mstService WHERE Type='SG'"
        << "SELECT No,Name FROM mstService WHERE Type='SG' ORDER BY lower(Type), lower(Name), No";
    // The ordering is appended after the query text as it stands: the trailing blank of "mstClient
    // " plus the added " ORDER BY" gives the double space in the expected text.
    QTest::newRow("client pick-list, by name")
        << "SELECT cltCode,cltName FROM mstClient "
        << "SELECT cltCode,cltName FROM mstClient  ORDER BY lower(cltName), cltCode";
    // Here exeCode alone is the order, with no lower() term in front of it.
    QTest::newRow("sales persons but the administrator, by code")
        << "SELECT exeCode,exeName FROM mstExecutive WHERE exeRole <>'A'"
        << "SELECT exeCode,exeName FROM mstExecutive WHERE exeRole <>'A' ORDER BY exeCode";
    // No ORDER BY is added and the text comes back byte for byte, trailing blank included.
    QTest::newRow("a table without row numbers keeps its order")
        << "SELECT * FROM rptGraph " << "SELECT * FROM rptGraph ";
    // The table's alias prefixes every ordering term, giving lower(a.cltName) and then a.cltCode.
    QTest::newRow("an alias qualifies the order")
        << "SELECT a.cltName FROM mstClient a WHERE a.cltName LIKE 'B*'"
        << "SELECT a.cltName FROM mstClient a WHERE a.cltName LIKE 'B*' ORDER BY lower(a.cltName), a.cltCode";
    // A query with an ORDER BY of its own comes back unchanged.
    QTest::newRow("its own order is kept")
        << "SELECT cltName FROM mstClient ORDER BY cltCode DESC"
        << "SELECT cltName FROM mstClient ORDER BY cltCode DESC";
    // A query over two tables is returned unchanged.
    QTest::newRow("a join is left to the server")
        << "SELECT cltName FROM mstClient, trnEnquiryRegister WHERE cltCode=enqCltCode"
        << "SELECT cltName FROM mstClient, trnEnquiryRegister WHERE cltCode=enqCltCode";
    // An aggregate query is returned unchanged.
    QTest::newRow("an aggregate is left alone")
        << "SELECT COUNT(*) FROM mstClient" << "SELECT COUNT(*) FROM mstClient";
    // DISTINCT becomes a GROUP BY lower(column) inside a subquery named korvane_distinct, with
    // MIN(0) as the korvane_k column. The outer query then orders by lower(type) NULLS FIRST.
    QTest::newRow("distinct over an index: each value once, in its order")
        << "SELECT distinct(enqType) as type FROM trnEnquiryRegister"
        << "SELECT type FROM (SELECT MIN(enqType) AS type, MIN(0) AS korvane_k FROM trnEnquiryRegister "
           "GROUP BY lower(enqType)) korvane_distinct ORDER BY lower(type) NULLS FIRST";
    // With no index, korvane_k is MIN(exeCode) for each group and the outer query orders by it.
    // The rest of the input, lower-case keywords included, is copied into the subquery unchanged.
    QTest::newRow("distinct without an index: first row of each first")
        << "select distinct(exepost) as post from mstexecutive where exeRole<>'A'"
        << "SELECT post FROM (SELECT MIN(exepost) AS post, MIN(exeCode) AS korvane_k from mstexecutive "
           "where exeRole<>'A' GROUP BY lower(exepost)) korvane_distinct ORDER BY korvane_k";
    // DISTINCT over enqExeCode is not rewritten.
    QTest::newRow("distinct of a number is left alone")
        << "SELECT DISTINCT enqExeCode FROM trnEnquiryRegister"
        << "SELECT DISTINCT enqExeCode FROM trnEnquiryRegister";
    // A query the function cannot place in any table is returned as given.
    QTest::newRow("text the file engine cannot read is left alone")
        << "SELECT nothing FROM nowhere" << "SELECT nothing FROM nowhere";
    // clang-format on
}

void TestImplicitOrder::orderOfTheFile()
{
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    // The comparison is exact on the string, so any change to spacing or letter case in the
    // rewrite fails the test.
    QCOMPARE(data::WithImplicitOrder(sql), expected);
}

QTEST_GUILESS_MAIN(TestImplicitOrder)
#include "tst_implicit_order.moc"
