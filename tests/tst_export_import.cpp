// Export of every table as CSV files, and import of clients from a CSV file:
// the CSV reader and writer, the export's formats, the import's checks and
// its all-or-nothing write, and the tool's two commands.
#include "TestDb.h"
#include "ToolRun.h"
#include "data/ClientImport.h"
#include "data/Csv.h"
#include "data/DbError.h"
#include "data/Export.h"
#include "data/Recordset.h"
#include "data/SqlText.h"

#include <QProcess>
#include <QtTest>

using Lines = QList<qsizetype>;

// Checks, with Qt Test, the CSV reader and writer, the export of every table to a folder, the
// import of clients, and the tool's export and import commands. Each data-driven check pairs a
// _data slot that adds named rows with a slot that reads them through QFETCH and runs once per
// row. Database checks build their own TestDb, seed it with SQL and compare whole client tables
// through clients(), so one difference in any cell fails the check. Import checks look at the
// returned problems (line numbers and reasons), the count added, the codes given, and that no row
// was written and no transaction is left open. Tool checks call RunTool and look at its exit code
// and its out and err text.
class TestExportImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvRoundTrip_data();
    void csvRoundTrip();
    void csvReadsLinesOfRecords();
    void csvRefusesBrokenText_data();
    void csvRefusesBrokenText();

    void exportText_data();
    void exportText();
    void exportWritesEveryTableWithoutPassword();
    void exportRoundTripOfAwkwardText();

    void exportedClientsImportIntoEmptyDatabase();
    void importTakesHeaderInAnyOrderAndCase();
    void importRefusesBadRowsWhole_data();
    void importRefusesBadRowsWhole();
    void importRefusesBadHeader_data();
    void importRefusesBadHeader();
    void importRollsBackWhenTheDatabaseFails();

    void toolExportsAndImports();
    void toolRefusesAndReports();

private:
    // Every client, one line per client, in code order.
    static QStringList clients(TestDb& t)
    {
        QStringList rows;
        data::Recordset rs(QStringLiteral("SELECT cltCode,cltName,cltPhone,cltMobile,cltAddress,"
                                          "cltCity FROM mstClient ORDER BY cltCode"),
                           t.db());
        // The loop stops at eof, so an empty table gives an empty list rather than an error.
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.text(i);
            // Columns are joined by '|', so NULL or empty columns show as bars side by side: a
            // client with only code, name and phone reads "7|Seven|7|||".
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, not an error, so callers see the
        // failure only through their own comparisons.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        // True only when the file opens and every byte is written; a short write counts as
        // failure.
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
};

// A text with a comma, a quote, line breaks and letters outside ASCII comes
// back from the reader exactly as it was written.
const QString Awkward = QStringLiteral("Émile, \"Ñandú\"\r\nSøn\nStraße\rÿ");

void TestExportImport::csvRoundTrip_data()
{
    QTest::addColumn<QStringList>("fields");
    // The empty third field must survive as a field of its own, not vanish at the end of the
    // record.
    QTest::newRow("plain") << QStringList{"a", "b c", ""};
    QTest::newRow("awkward") << QStringList{Awkward, "x"};
    QTest::newRow("quotes only") << QStringList{"\"", "\"\"", ","};
    QTest::newRow("breaks") << QStringList{"\n", "\r\n", "\r", "end\n"};
    QTest::newRow("empty last") << QStringList{"a", ""};
    // A record of one empty field must come back as a list holding one empty string, the same
    // shape the reader gives a blank line.
    QTest::newRow("one empty") << QStringList{""};
    // Neither the writer nor the reader trims blanks; trimming is done only by the client import.
    QTest::newRow("blanks kept") << QStringList{"  lead", "trail  "};
}

void TestExportImport::csvRoundTrip()
{
    QFETCH(QStringList, fields);
    // A second record follows the first, so a missing or extra record end would merge or split
    // them and the count of 2 below would fail.
    const QByteArray bytes = (data::CsvRecord(fields) + data::CsvRecord({"next"})).toUtf8();
    const QList<data::CsvRow> rows = data::ReadCsv(bytes);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].fields, fields);
    // Line numbers start at 1.
    QCOMPARE(rows[0].line, 1);
    QCOMPARE(rows[1].fields, QStringList{"next"});
    // Quoting only where needed.
    QCOMPARE(data::CsvField(QStringLiteral("Émile Søn")), QStringLiteral("Émile Søn"));
    // A comma or a quote forces quoting, and each inner quote is doubled: a,"b" becomes "a,""b""".
    // Letters outside ASCII and spaces do not force quoting.
    QCOMPARE(data::CsvField(QStringLiteral("a,\"b\"")), QStringLiteral("\"a,\"\"b\"\"\""));
}

void TestExportImport::csvReadsLinesOfRecords()
{
    // BOM, a quoted field over three lines, LF, CR and CR LF line ends, an
    // empty line and no line break at the end.
    const QByteArray text = "\xEF\xBB\xBFh1,h2\r\n"
                            "\"one\r\ntwo\nthree\",x\n"
                            "a,b\r"
                            "\r\n"
                            "c,\"\"\r\n"
                            "last,\"q\"\"\"";
    const QList<data::CsvRow> rows = data::ReadCsv(text);
    QCOMPARE(rows.size(), 6);
    QCOMPARE(rows[0].fields, (QStringList{"h1", "h2"}));
    QCOMPARE(rows[1].line, 2);
    QCOMPARE(rows[1].fields, (QStringList{"one\r\ntwo\nthree", "x"}));
    QCOMPARE(rows[2].line, 5);
    QCOMPARE(rows[2].fields, (QStringList{"a", "b"}));
    QCOMPARE(rows[3].line, 6);
    // A blank line is a record of one empty field, not a skipped line.
    QCOMPARE(rows[3].fields, QStringList{""});
    QCOMPARE(rows[4].line, 7);
    QCOMPARE(rows[4].fields, (QStringList{"c", ""}));
    QCOMPARE(rows[5].line, 8);
    QCOMPARE(rows[5].fields, (QStringList{"last", "q\""}));
    // Empty input gives no rows and does not throw.
    QVERIFY(data::ReadCsv(QByteArray()).isEmpty());
}

void TestExportImport::csvRefusesBrokenText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("what");
    QTest::newRow("open quote") << QByteArray("a,b\n\"never\nclosed,x\n") << qsizetype(2)
                                << QStringLiteral("not closed");
    QTest::newRow("quote inside") << QByteArray("a,b\n\"x\ny\",z\n5\" screen,b\n") << qsizetype(4)
                                  << QStringLiteral("quote inside");
    QTest::newRow("after quote") << QByteArray("a,b\n\"x\"y,z\n") << qsizetype(2)
                                 << QStringLiteral("after the closing quote");
    QTest::newRow("not utf-8") << QByteArray("a,b\nc,d\nLatin \xE9t\xE9,x\n") << qsizetype(3)
                               << QStringLiteral("not UTF-8");
}

void TestExportImport::csvRefusesBrokenText()
{
    QFETCH(QByteArray, text);
    QFETCH(qsizetype, line);
    QFETCH(QString, what);
    try {
        // The result is not used; only whether it throws matters.
        data::ReadCsv(text);
        QFAIL("no error");
    } catch (const data::CsvError& e) {
        QCOMPARE(e.line(), line);
        QVERIFY2(e.description().contains(what), qPrintable(e.description()));
        // Every message starts with "line N:" before the reason.
        QVERIFY(e.description().startsWith(QStringLiteral("line %1:").arg(line)));
    }
}

void TestExportImport::exportText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // NULL becomes a null string, which the writer puts as an empty field.
    QTest::newRow("null") << QVariant() << QString();
    QTest::newRow("whole") << QVariant(qlonglong(140000)) << QStringLiteral("140000");
    // A double with no fraction prints as the integer would, with no ".0".
    QTest::newRow("whole double") << QVariant(140000.0) << QStringLiteral("140000");
    QTest::newRow("negative") << QVariant(-2.5) << QStringLiteral("-2.5");
    // Numbers never use exponent form: 1e20 is spelled out as 1 followed by twenty zeros, and
    // 1.5e-7 as 0.00000015.
    QTest::newRow("large") << QVariant(1e20) << QStringLiteral("100000000000000000000");
    QTest::newRow("small") << QVariant(0.00000015) << QStringLiteral("0.00000015");
    // 0.1 comes out in its shortest form, not as a long binary expansion.
    QTest::newRow("fraction") << QVariant(0.1) << QStringLiteral("0.1");
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << QStringLiteral("2024-02-29");
    // Text passes through unchanged, trailing zero kept.
    QTest::newRow("text") << QVariant(QStringLiteral("12.50")) << QStringLiteral("12.50");
}

void TestExportImport::exportText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(data::ExportText(value), text);
}

void TestExportImport::exportWritesEveryTableWithoutPassword()
{
    TestDb t(false);
    // The password gets a value that no other cell holds, so a byte search of every file below can
    // show it was left out.
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,exeRole) "
                          "VALUES (1,'Boss','boss','Zq7secrt','A')"));
    // The # date literals are read day first: #29/02/2024# can only be 29 February, and it comes
    // out below as 2024-02-29.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqType,enqExeCode,"
                          "enqCltCode,enqFollowdate,enqPercentage,enqAmount) VALUES "
                          "(1,#05/01/2024#,'Call',1,1,#29/02/2024#,2.5,140000.0)"));
    // Columns left out stay NULL and must export as empty cells.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqAmount) VALUES "
                          "(2,#31/12/1999#,1E20)"));
    // A table the program does not know is exported too.
    // A server spells an unquoted name in lower case.
    const QString extra = t.db().server() ? QStringLiteral("znotes") : QStringLiteral("zNotes");
    // The table is made outside the program's own set, so the export's list of tables cannot be
    // just requiredTables().
    t.db().executeNative(QStringLiteral("CREATE TABLE %1 (n INTEGER, note TEXT)").arg(extra));
    t.db().executeNative(QStringLiteral("INSERT INTO %1 VALUES (1, 'kept')").arg(extra));

    QTemporaryDir dir;
    // Neither "out" nor "out/new" exists yet; the export has to create both.
    const QString folder = dir.path() + QStringLiteral("/out/new");
    const QList<data::ExportedTable> tables = data::ExportTables(t.db(), folder);
    QStringList names;
    for (const data::ExportedTable& e : tables)
        names << e.table;
    QStringList expected = data::Connection::requiredTables();
    expected << extra;
    // Compared as sets, so the order of export does not matter; the count of .csv files on the
    // next line still catches files beyond these.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()),
             QSet<QString>(expected.cbegin(), expected.cend()));
    QCOMPARE(QDir(folder).entryList({"*.csv"}, QDir::Files).size(), expected.size());
    // The export leaves no transaction open on the connection.
    QVERIFY(!t.db().inTransaction());

    // No password anywhere, and the other columns of the sales persons kept.
    QDirIterator it(folder, {"*.csv"}, QDir::Files);
    while (it.hasNext())
        QVERIFY2(!readFile(it.next()).contains("Zq7secrt"), qPrintable(it.filePath()));
    const QList<data::CsvRow> exe = data::ReadCsv(readFile(folder + "/mstExecutive.csv"));
    QCOMPARE(exe[0].fields,
             (QStringList{"exeCode", "exeName", "exePost", "exeUID", "exeDivision", "exeRole"}));
    // NULL exePost and exeDivision come out as empty fields.
    QCOMPARE(exe[1].fields, (QStringList{"1", "Boss", "", "boss", "", "A"}));

    // Dates yyyy-mm-dd, numbers plain, NULL empty.
    const QList<data::CsvRow> enq = data::ReadCsv(readFile(folder + "/trnEnquiryRegister.csv"));
    QCOMPARE(enq.size(), 3);
    const QStringList head = enq[0].fields;
    auto cell = [&](int row, const char* column) {
        // Cells are looked up by header name, so column order in the file does not matter; a
        // missing column gives index -1, and value() then gives an empty string.
        return enq[row].fields.value(head.indexOf(QLatin1String(column)));
    };
    QCOMPARE(cell(1, "enqDate"), QStringLiteral("2024-01-05"));
    QCOMPARE(cell(1, "enqFollowdate"), QStringLiteral("2024-02-29"));
    QCOMPARE(cell(1, "enqPercentage"), QStringLiteral("2.5"));
    QCOMPARE(cell(1, "enqAmount"), QStringLiteral("140000"));
    QCOMPARE(cell(2, "enqDate"), QStringLiteral("1999-12-31"));
    QCOMPARE(cell(2, "enqAmount"), QStringLiteral("100000000000000000000"));
    QCOMPARE(cell(2, "enqFollowdate"), QString());
    QCOMPARE(cell(2, "enqExeCode"), QString());
    // Exact bytes: each record ends with CR LF and plain values are not quoted.
    QCOMPARE(readFile(folder + "/" + extra + ".csv"), QByteArray("n,note\r\n1,kept\r\n"));
    // An empty table still has its header line.
    QCOMPARE(readFile(folder + "/rptTarget.csv"), QByteArray("Month,ExeCode,Traget,Actuals\r\n"));
}

void TestExportImport::exportRoundTripOfAwkwardText()
{
    TestDb t(false);
    // data::Quote turns the texts holding quotes, commas and line breaks into SQL literals.
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,cltAddress,"
                          "cltCity) VALUES (1,") +
           data::Quote(Awkward) + QStringLiteral(",'0471 55512','',") +
           data::Quote(QStringLiteral("1, \"Rose\" Villa")) + QStringLiteral(",'Kraków')"));
    QTemporaryDir dir;
    data::ExportTables(t.db(), dir.path());
    const QByteArray bytes = readFile(dir.path() + "/mstClient.csv");
    QVERIFY(bytes.contains("Kraków")); // UTF-8 as it stands
    const QList<data::CsvRow> rows = data::ReadCsv(bytes);
    QCOMPARE(rows.size(), 2);
    // Every cell survives export and reading back, the empty mobile and the quoted address
    // included.
    QCOMPARE(rows[1].fields,
             (QStringList{"1", Awkward, "0471 55512", "", "1, \"Rose\" Villa", "Kraków"}));
}

void TestExportImport::exportedClientsImportIntoEmptyDatabase()
{
    TestDb from(false);
    // The rows cover a comma in an address, a quote doubled for SQL, quotes inside text, letters
    // outside ASCII and empty phone columns.
    const QStringList inserts{
        "(1,'Apex Traders','4842300900','9846000000','10, Beach Road','Chennai')",
        "(2," + data::Quote(Awkward) + ",'0471 55512','','','')",
        "(3,'O''Brien & Sons','','98 460','\"Main\" St','Cork')",
        "(4,'Zoë Ålander','1','2','Ünter den Linden 3','Berlin')"};
    for (const QString& values : inserts)
        from.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,"
                                 "cltAddress,cltCity) VALUES ") +
                  values);
    QTemporaryDir dir;
    data::ExportTables(from.db(), dir.path());

    TestDb to(false);
    // The file is the export's output as it stands, so the import must take the table's own column
    // names as its header.
    const data::ClientImportResult r =
        data::ImportClientsFile(to.db(), dir.path() + "/mstClient.csv");
    QVERIFY(r.problems.isEmpty());
    QCOMPARE(r.added, 4);
    // Into an empty database the codes start at 1 and run to 4, matching the source codes, so the
    // two client lists compare equal including codes.
    QCOMPARE(r.firstCode, 1);
    QCOMPARE(r.lastCode, 4);
    QCOMPARE(clients(to), clients(from));
    QVERIFY(!to.db().inTransaction());
}

void TestExportImport::importTakesHeaderInAnyOrderAndCase()
{
    TestDb t(false);
    t.exec(
        QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone) VALUES (7,'Seven','7')"));
    // BOM, header in another order and case with blanks around the names,
    // fields trimmed, a row of empty fields and a blank line passed over.
    const QByteArray csv = "\xEF\xBB\xBF City , MOBILE,Name\r\n"
                           "  Kochi ,  98460 ,  Émile Zola  \r\n"
                           ",,\r\n"
                           "\r\n"
                           "Pune,1,\"Smith, \"\"Jr\"\"\"\r\n";
    // ImportClients works on the bytes directly; ImportClientsFile above reads a file first.
    const data::ClientImportResult r = data::ImportClients(t.db(), csv);
    QVERIFY(r.problems.isEmpty());
    QCOMPARE(r.added, 2);
    // Codes continue after the largest, as the client window's do.
    QCOMPARE(r.firstCode, 8);
    QCOMPARE(r.lastCode, 9);
    // Each field is trimmed: "  Kochi " is stored as Kochi, and "  Émile Zola  " as Émile Zola.
    // Émile gets no phone but mobile 98460; the quoted name keeps its comma and one quote from
    // each doubled pair.
    QCOMPARE(clients(t), (QStringList{"7|Seven|7|||", "8|Émile Zola||98460||Kochi",
                                      "9|Smith, \"Jr\"||1||Pune"}));
    // A file with only its header adds nothing.
    QCOMPARE(data::ImportClients(t.db(), "name,phone\r\n").added, 0);
    // The header-only import left the three clients as they were.
    QCOMPARE(t.count("SELECT COUNT(*) FROM mstClient"), 3);
}

void TestExportImport::importRefusesBadRowsWhole_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("reasons");
    // The database holds "Apex Traders" and "Émile Durand". Each file has
    // good rows too; none of them may be written.
    const QByteArray head = "name,phone,mobile,address,city\n";
    QTest::newRow("duplicate in file, letter case")
        << head + "Émile,1,,,\nGood One,2,,,\nÉMILE,3,,,\n\"émile\",4,,,\n"
        << Lines{4, 5} << QStringList{"\"ÉMILE\" is also on line 2", "\"émile\" is also on line 2"};
    QTest::newRow("name in the database")
        << head + "Good One,1,,,\napex TRADERS,2,,,\nÉMILE DURAND,3,,,\n"
        << Lines{3, 4} << QStringList{"exists already (code 1)", "exists already (code 2)"};
    // A name of blanks only counts as blank, like an empty one.
    QTest::newRow("blank name") << head + "Good One,1,,,\n   ,2,,,\n,3,,,\n"
                                << Lines{3, 4}
                                << QStringList{"the name is blank", "the name is blank"};
    QTest::newRow("over-long fields")
        << head + "Good One,1,,,\n" + QByteArray(31, 'n') + ",1,,,\nB,1234567890123,,,\n" +
               "C,1,,,\"" + QByteArray(31, 'c') +
               "\"\nD,1,,,\"Ünter den Linden 3 Berlin 10117\"\n" + "E,1,,\"" + QByteArray(30, 'a') +
               "\",Ünter den Linden 3 Berlin 1011\n"
        << Lines{3, 4, 5, 6}
        << QStringList{
               "the name is longer than 30 characters", "the phone is longer than 12 characters",
               "the city is longer than 30 characters", "the city is longer than 30 characters"};
    // An address and a city do not make up for having neither a phone nor a mobile.
    QTest::newRow("no phone") << head + "Good One,1,,,\nNo Phone,,,Road,City\n"
                              << Lines{3} << QStringList{"neither a phone nor a mobile number"};
    // "Short,1" has 2 fields against the header's 5.
    QTest::newRow("field count") << head + "Good One,1,,,\nShort,1\n"
                                 << Lines{3} << QStringList{"2 field(s) where the header has 5"};
    // Line numbers count the lines of a quoted field that spans several,
    // and one row can be wrong in several ways.
    QTest::newRow("lines after a long field")
        << head + "Good One,1,,\"Flat 2\nRose Villa\nMG Road\",Kochi\n ,,,,\"" +
               QByteArray(31, 'c') + "\"\nGood Two,1,,,\n"
        << Lines{5}
        << QStringList{"the name is blank; neither a phone nor a mobile number; the city is "
                       "longer than 30 characters"};
}

void TestExportImport::importRefusesBadRowsWhole()
{
    QFETCH(QByteArray, csv);
    QFETCH(Lines, lines);
    QFETCH(QStringList, reasons);
    TestDb t(false);
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone) VALUES "
                          "(1,'Apex Traders','1')"));
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone) VALUES "
                          "(2,'Émile Durand','2')"));
    const QStringList before = clients(t);
    // Bad rows come back in problems rather than as an exception.
    const data::ClientImportResult r = data::ImportClients(t.db(), csv);
    Lines got;
    for (const data::ImportProblem& p : r.problems)
        got << p.line;
    // Problems are listed in line order, one per bad row.
    QCOMPARE(got, lines);
    for (qsizetype i = 0; i < r.problems.size(); ++i)
        QVERIFY2(r.problems[i].reason.contains(reasons[i]), qPrintable(r.problems[i].reason));
    QCOMPARE(r.added, 0);
    // The good rows in each file were not written either.
    QCOMPARE(clients(t), before);
    QVERIFY(!t.db().inTransaction());
}

void TestExportImport::importRefusesBadHeader_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown") << QByteArray("name,phone,email\nA,1,a@b\n")
                             << QStringLiteral("unknown column \"email\"");
    QTest::newRow("no name") << QByteArray("phone,city\n1,Kochi\n")
                             << QStringLiteral("the column name is missing");
    QTest::newRow("twice") << QByteArray("name,phone,Name\nA,1,B\n")
                           << QStringLiteral("the column \"Name\" is named twice");
    QTest::newRow("no phone") << QByteArray("name,city\nA,Kochi\n")
                              << QStringLiteral("phone and mobile are both missing");
    QTest::newRow("empty heading")
        << QByteArray("name,phone,\nA,1,\n") << QStringLiteral("column 3 has no name");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("no header line");
}

void TestExportImport::importRefusesBadHeader()
{
    QFETCH(QByteArray, csv);
    QFETCH(QString, message);
    TestDb t(false);
    try {
        data::ImportClients(t.db(), csv);
        QFAIL("no error");
    } catch (const data::Error& e) {
        QVERIFY2(e.description().contains(message), qPrintable(e.description()));
    }
    // A refused header leaves the table empty.
    QCOMPARE(t.count("SELECT COUNT(*) FROM mstClient"), 0);
}

void TestExportImport::importRollsBackWhenTheDatabaseFails()
{
    TestDb t(false);
    // Inserts of the name Boom fail; that is the third row, after One and Two have gone in.
    t.refuseInserts(QStringLiteral("mstClient"), QStringLiteral("refused by the test"),
                    QStringLiteral("NEW.cltName = 'Boom'"));
    // A database failure escapes as DbError, unlike row faults, which come back in the result.
    QVERIFY_THROWS_EXCEPTION(data::DbError,
                             data::ImportClients(t.db(), "name,phone\nOne,1\nTwo,2\nBoom,3\n"));
    // One and Two are gone too: the whole import was undone, not just the failing row.
    QCOMPARE(t.count("SELECT COUNT(*) FROM mstClient"), 0);
    QVERIFY(!t.db().inTransaction());
}

void TestExportImport::toolExportsAndImports()
{
    QTemporaryDir dir;
    const QString demo = dir.path() + "/demo.MDB";
    const QString fresh = dir.path() + "/fresh.MDB";
    // Both files are made by the tool itself: one with demo data, one new with a single user.
    QCOMPARE(RunTool({"demo", demo}).exit, 0);
    QCOMPARE(RunTool({"create", "Boss", "boss", "pw", fresh}).exit, 0);

    ToolRun r = RunTool({"export", demo, dir.path() + "/out"});
    QCOMPARE(r.exit, 0);
    // The tool's output lists the files it wrote.
    QVERIFY2(r.out.contains("mstClient.csv"), qPrintable(r.out));
    const QByteArray exe = readFile(dir.path() + "/out/mstExecutive.csv");
    QVERIFY(exe.startsWith("exeCode,exeName,exePost,exeUID,exeDivision,exeRole\r\n"));

    r = RunTool({"import-clients", dir.path() + "/out/mstClient.csv", fresh});
    QCOMPARE(r.exit, 0);
    QVERIFY2(r.out.contains("codes 1 to"), qPrintable(r.out));
    data::Connection a, b;
    a.openFile(demo, data::Connection::databasePassword());
    b.openFile(fresh, data::Connection::databasePassword());
    // SELECT * compares every column, code included.
    auto all = [](data::Connection& db) {
        QStringList rows;
        data::Recordset rs(QStringLiteral("SELECT * FROM mstClient ORDER BY cltCode"), db);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList row;
            for (int i = 0; i < rs.fieldCount(); ++i)
                row << rs.text(i);
            rows << row.join(QLatin1Char('|'));
        }
        return rows;
    };
    // Guards against the comparison passing between two empty tables.
    QVERIFY(all(a).size() >= 20);
    QCOMPARE(all(b), all(a));

    // A second import of the same file is refused whole: every name exists.
    r = RunTool({"import-clients", dir.path() + "/out/mstClient.csv", fresh});
    // Any nonzero exit counts as refused here.
    QVERIFY(r.exit != 0);
    QVERIFY2(r.err.contains("line 2: a client named"), qPrintable(r.err));
    QCOMPARE(all(b), all(a));
}

void TestExportImport::toolRefusesAndReports()
{
    QTemporaryDir dir;
    const QString db = dir.path() + "/k.MDB";
    QCOMPARE(RunTool({"create", "Boss", "boss", "pw", db}).exit, 0);
    const QString csv = dir.path() + "/clients.csv";
    QVERIFY(writeFile(csv, "Name,Phone\nÉmile,1\n\"Two\nLines\",2\n ,3\nÉMILE,4\n"));
    ToolRun r = RunTool({"import-clients", csv, db});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains("no client was added"), qPrintable(r.err));
    QVERIFY2(r.err.contains("line 5: the name is blank"), qPrintable(r.err));
    QVERIFY2(r.err.contains("line 6: the name \"ÉMILE\" is also on line 2"), qPrintable(r.err));
    QVERIFY(!r.err.contains("line 3"));
    // The sql command prints the heading and the value on lines of their own; zero rows shows that
    // the valid rows were not written.
    QCOMPARE(RunTool({"sql", "SELECT COUNT(*) AS n FROM mstClient", db}).out,
             QStringLiteral("n\n0\n"));

    QVERIFY(writeFile(csv, "name,phone,fax\nA,1,2\n"));
    r = RunTool({"import-clients", csv, db});
    QCOMPARE(r.exit, 1);
    QVERIFY2(r.err.contains("unknown column \"fax\""), qPrintable(r.err));

    r = RunTool({"import-clients", dir.path() + "/missing.csv", db});
    QCOMPARE(r.exit, 1);
    // When the file is missing, the message names its path.
    QVERIFY2(r.err.contains("missing.csv"), qPrintable(r.err));
    r = RunTool({"export", dir.path() + "/nothere.MDB", dir.path() + "/out"});
    QCOMPARE(r.exit, 1);
    // The output folder is not created when the database cannot be opened.
    QVERIFY(!QFileInfo::exists(dir.path() + "/out"));
    // Wrong argument counts exit with 2, apart from 1 for work that was refused.
    QCOMPARE(RunTool({"export"}).exit, 2);
    QCOMPARE(RunTool({"import-clients"}).exit, 2);
    QCOMPARE(RunTool({"export", "a", "b", "c"}).exit, 2);
}

// Creates a QCoreApplication with no GUI and runs every private slot as a test.
QTEST_GUILESS_MAIN(TestExportImport)
#include "tst_export_import.moc"
