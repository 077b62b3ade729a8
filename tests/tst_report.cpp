// The report control: reading layout files and rendering every row of the
// layout's table, in its order, into a PDF with page frames.
#include "PdfText.h"
#include "TestDb.h"
#include "app/ModAdmin.h"
#include "data/SqlText.h"
#include "ui/ReportControl.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each column line has four parts split by '|'. The second names the field, since the
// unknown-field test reports it. The third is the width and the fourth the alignment, as the
// bad-layout rows show.
const char* const kMinimalLayout = "table = rptEnquiryStatus\n"
                                   "column = No | No | 10 | right\n";

// KORVANE_BIN_DIR is fixed at build time, so this reads the layout file that ships beside the
// program rather than a copy made for the test.
QString shippedLayout()
{
    return QStringLiteral(KORVANE_BIN_DIR "/rptEnquiryStatus.rpt");
}

// Truncate replaces any earlier content, so each test sees exactly the bytes it passes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Text checks need pdftotext on the PATH. When it is missing, the tests still render the PDF and
// check its page count, then skip only the text checks.
bool havePdfText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The origin day is 1 + no % 28 in March, zero-padded: no = 1 gives 02/Mar/2024 and no = 28 gives
// 01/Mar/2024. Client and requirement pass through data::Quote, so a name like O'Brien stays one
// literal. The follow date is always 15/Apr/2024 and the requirement defaults to empty.
void insertRow(TestDb& t, int no, const QString& client, const QString& requirement = {})
{
    t.exec(QStringLiteral("INSERT INTO rptEnquiryStatus(No,Origin,Service,Client,Address,City,"
                          "Requirment,Phone,Follow,Status,Action)VALUES(%1,#%2/Mar/2024#,'AMC',")
               .arg(no)
               .arg(1 + no % 28, 2, 10, QLatin1Char('0')) +
           data::Quote(client) + QStringLiteral(",'Main Road','Kochi',") +
           data::Quote(requirement) + QStringLiteral(",'4712345',#15/Apr/2024#,'Pending','Call')"));
}

} // namespace

class TestReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shippedLayoutIsBesideTheProgram();
    void badLayouts_data();
    void badLayouts();
    void missingLayoutNamesTheFile();
    void unknownFieldNamesTheFileAndColumn();
    void rowsRenderInOrderWithPageFrame();
    void manyRowsGiveNumberedPagesWithHeadings();
    void emptyTableGivesEmptyReport();
    void fileDestinationWritesPdfWithoutDialog();
};

void TestReport::shippedLayoutIsBesideTheProgram()
{
    const ReportLayout layout = ReportLayout::read(shippedLayout());
    QCOMPARE(layout.table, QStringLiteral("rptEnquiryStatus"));
    QCOMPARE(layout.order, QStringLiteral("No"));
    QCOMPARE(layout.orientation, QPageLayout::Landscape);
    QCOMPARE(layout.dateFormat, QStringLiteral("dd/MMM/yyyy"));
    QStringList fields;
    for (const ReportColumn& c : layout.columns)
        fields << c.field;
    // The fields keep the table's spelling "Requirment", and Phone comes before it, as the shipped
    // file lists them.
    QCOMPARE(fields, QStringList({"No", "Origin", "Service", "Client", "Address", "City", "Phone",
                                  "Requirment", "Follow", "Status", "Action"}));
    // The first column, No, is right-aligned.
    QCOMPARE(layout.columns.front().alignment, Qt::AlignRight);
}

void TestReport::badLayouts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("unknown setting")
        << QByteArray("table = rptEnquiryStatus\ncolour = red\ncolumn = No|No|10|left\n")
        << "line 2: unknown setting \"colour\"";
    QTest::newRow("no equals sign")
        << QByteArray("table = rptEnquiryStatus\n\n# note\ncolumn No|No|10|left\n")
        << "line 4: expected";
    QTest::newRow("width no number")
        << QByteArray("table = rptEnquiryStatus\ncolumn = No | No | wide | left\n")
        << "line 2: the width";
    QTest::newRow("bad alignment")
        << QByteArray("table = rptEnquiryStatus\ncolumn = No | No | 10 | middle\n")
        << "line 2: the alignment";
    QTest::newRow("too few parts")
        << QByteArray("table = rptEnquiryStatus\ncolumn = No | No\n") << "line 2: a column is";
    QTest::newRow("bad orientation")
        << QByteArray("orientation = sideways\ntable = rptEnquiryStatus\ncolumn = No|No|10|left\n")
        << "line 1: orientation";
    // A table value that is not a plain name is refused while the layout is read, before it could
    // reach any query.
    QTest::newRow("table not a name")
        << QByteArray("table = rptEnquiryStatus; DROP TABLE mstClient\ncolumn = No|No|10|left\n")
        << "line 1: \"rptEnquiryStatus; DROP TABLE mstClient\" is not a table";
    QTest::newRow("no table") << QByteArray("column = No | No | 10 | left\n") << "names no table";
    QTest::newRow("no column") << QByteArray("table = rptEnquiryStatus\n") << "has no column";
    // The encoding fault is reported even though this layout also has no column, so the encoding
    // is checked before the settings.
    QTest::newRow("not utf-8") << QByteArray("title = \xff\xfe\ntable = x\n") << "not UTF-8";
}

void TestReport::badLayouts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.rpt"));
    writeFile(path, text);
    try {
        ReportLayout::read(path);
        QFAIL("the layout was accepted");
    } catch (const ReportError& e) {
        // Besides the fragment, each error must name the file in the platform's separator style,
        // so a user can find it.
        QVERIFY2(e.description().contains(expected), qPrintable(e.description()));
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)),
                 qPrintable(e.description()));
    }
}

// No layout file is written into the fresh folder, so the named path does not exist.
void TestReport::missingLayoutNamesTheFile()
{
    TestDb t;
    ReportControl report(modAdmin::DbConnection);
    const QString path = t.folder() + QStringLiteral("/rptEnquiryStatus.rpt");
    report.setReportFileName(path);
    try {
        report.renderToPdf(t.folder() + QStringLiteral("/out.pdf"));
        QFAIL("a missing layout was accepted");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)),
                 qPrintable(e.description()));
    }
    // The error comes before any output is written, so no PDF is left behind.
    QVERIFY(!QFile::exists(t.folder() + QStringLiteral("/out.pdf")));
}

// "Clientname" is not a column of rptEnquiryStatus, so load() is refused; the error quotes the
// field and names the file.
void TestReport::unknownFieldNamesTheFileAndColumn()
{
    TestDb t;
    const QString path = t.folder() + QStringLiteral("/r.rpt");
    writeFile(path,
              "table = rptEnquiryStatus\norder = No\ncolumn = Who | Clientname | 30 | left\n");
    ReportControl report(modAdmin::DbConnection);
    report.setReportFileName(path);
    try {
        report.load();
        QFAIL("an unknown column was accepted");
    } catch (const ReportError& e) {
        QVERIFY2(e.description().contains(QStringLiteral("\"Clientname\"")),
                 qPrintable(e.description()));
        QVERIFY2(e.description().contains(QDir::toNativeSeparators(path)),
                 qPrintable(e.description()));
    }
}

void TestReport::rowsRenderInOrderWithPageFrame()
{
    TestDb t;
    // Stored out of order; the report lists them by No.
    insertRow(t, 3, QStringLiteral("Gamma Traders"));
    insertRow(t, 1, QStringLiteral("O'Brien Stores"));
    insertRow(t, 2, QStringLiteral("Beta Systems"));

    ReportControl report(modAdmin::DbConnection);
    report.setReportFileName(shippedLayout());
    // The three parameters feed the period line checked below: "Pending enquiries by Date of
    // Origin: 01/Jan/2024 to 31/Dec/2024".
    report.setParameter(QStringLiteral("Filter"), QStringLiteral("Date of Origin"));
    report.setParameter(QStringLiteral("From"), QStringLiteral("01/Jan/2024"));
    report.setParameter(QStringLiteral("To"), QStringLiteral("31/Dec/2024"));

    // Rows come back sorted by the layout's order setting, No. Indexes follow the shipped column
    // list: 0 is No, 1 is Origin and 3 is Client.
    const ReportData loaded = report.load();
    QCOMPARE(loaded.rows.size(), 3);
    QCOMPARE(loaded.rows[0][0], QStringLiteral("1"));
    // No 1 was stored with day 1 + 1 % 28 = 2, and the value is shown in the layout's dd/MMM/yyyy
    // format.
    QCOMPARE(loaded.rows[0][1], QStringLiteral("02/Mar/2024"));
    QCOMPARE(loaded.rows[0][3], QStringLiteral("O'Brien Stores"));
    QCOMPARE(loaded.rows[2][3], QStringLiteral("Gamma Traders"));

    const QString pdf = t.folder() + QStringLiteral("/status.pdf");
    // renderToPdf returns the page count; three rows fit on one page.
    QCOMPARE(report.renderToPdf(pdf), 1);
    QVERIFY(QFile(pdf).size() > 1000);
    if (!havePdfText())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
    const QString text = PdfText(pdf);
    const qsizetype title = text.indexOf(QStringLiteral("Enquiry Status"));
    const qsizetype period = text.indexOf(
        QStringLiteral("Pending enquiries by Date of Origin: 01/Jan/2024 to 31/Dec/2024"));
    // The C locale keeps the month abbreviation English whatever the system locale is, matching
    // the report's own format.
    const QString today =
        QLocale::c().toString(QDate::currentDate(), QStringLiteral("dd/MMM/yyyy"));
    const qsizetype printed = text.indexOf(QStringLiteral("Printed on ") + today);
    const qsizetype heading = text.indexOf(QStringLiteral("Requirement"));
    const qsizetype first = text.indexOf(QStringLiteral("O'Brien Stores"));
    const qsizetype second = text.indexOf(QStringLiteral("Beta Systems"));
    const qsizetype third = text.indexOf(QStringLiteral("Gamma Traders"));
    // Position checks: the title comes before the period and printed lines, the column heading
    // after the period line, and the rows after the heading in No order.
    QVERIFY2(title >= 0 && period > title && printed > title, qPrintable(text));
    QVERIFY2(heading > period && first > heading, qPrintable(text));
    QVERIFY2(first < second && second < third, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("02/Mar/2024")));
    QVERIFY(text.contains(QStringLiteral("15/Apr/2024")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
}

void TestReport::manyRowsGiveNumberedPagesWithHeadings()
{
    TestDb t;
    {
        data::Transaction tx(t.db());
        // All 300 inserts run in one transaction. Every seventh row gets a long requirement that
        // wraps, so rows differ in height across page breaks.
        for (int i = 1; i <= 300; ++i)
            insertRow(t, i, QStringLiteral("Client %1").arg(i, 3, 10, QLatin1Char('0')),
                      i % 7 ? QString()
                            : QStringLiteral("A long requirement that has to wrap onto more "
                                             "lines than one in its column %1")
                                  .arg(i));
        tx.commit();
    }
    ReportControl report(modAdmin::DbConnection);
    report.setReportFileName(shippedLayout());
    const QString pdf = t.folder() + QStringLiteral("/many.pdf");
    const int pages = report.renderToPdf(pdf);
    QVERIFY2(pages > 2, qPrintable(QString::number(pages)));
    if (!havePdfText())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
    // pdftotext separates pages with form feeds; SkipEmptyParts drops the empty piece after the
    // last one, so there is one entry per page.
    const QStringList pageTexts = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pageTexts.size(), pages);
    qsizetype lastPos = -1;
    int seen = 0;
    for (int p = 0; p < pages; ++p) {
        const QString& page = pageTexts[p];
        QVERIFY(page.contains(QStringLiteral("Enquiry Status")));
        QVERIFY(page.contains(QStringLiteral("Requirement")));
        QVERIFY(page.contains(QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages)));
        // Every row appears once, in order, across the pages.
        for (;;) {
            // Names are zero-padded to three digits, so no name is a prefix of another: unpadded,
            // "Client 1" would also match inside "Client 12". The search always looks for the next
            // number, so a missing or duplicated row stops the chain and leaves seen below 300.
            const qsizetype at =
                page.indexOf(QStringLiteral("Client %1").arg(seen + 1, 3, 10, QLatin1Char('0')));
            if (at < 0)
                break;
            QVERIFY(p > 0 || at > lastPos);
            lastPos = at;
            ++seen;
        }
        lastPos = -1;
    }
    QCOMPARE(seen, 300);
}

void TestReport::emptyTableGivesEmptyReport()
{
    TestDb t;
    // The row is inserted and then deleted, so the table exists but has no rows when the report
    // reads it.
    insertRow(t, 1, QStringLiteral("Stale"));
    t.exec(QStringLiteral("DELETE FROM rptEnquiryStatus"));
    ReportControl report(modAdmin::DbConnection);
    report.setReportFileName(shippedLayout());
    QVERIFY(report.load().rows.isEmpty());
    const QString pdf = t.folder() + QStringLiteral("/empty.pdf");
    // An empty table still gives one page with the headings and page frame.
    QCOMPARE(report.renderToPdf(pdf), 1);
    if (!havePdfText())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
    const QString text = PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Requirement")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    // Every inserted row has the city Kochi, so its absence shows that no row was printed.
    QVERIFY(!text.contains(QStringLiteral("Kochi")));
}

void TestReport::fileDestinationWritesPdfWithoutDialog()
{
    TestDb t;
    insertRow(t, 1, QStringLiteral("Alpha"));
    const QString layout = t.folder() + QStringLiteral("/small.rpt");
    writeFile(layout, kMinimalLayout);
    ReportControl report(modAdmin::DbConnection);
    report.setReportFileName(layout);
    // With the File destination, setAction(1) writes straight to the print file name and shows no
    // dialog.
    report.setDestination(ReportControl::Destination::File);
    report.setPrintFileName(t.folder() + QStringLiteral("/no/such/folder/out.pdf"));
    // A folder that does not exist makes the write throw ReportError.
    QVERIFY_THROWS_EXCEPTION(ReportError, report.setAction(1));

    const QString pdf = t.folder() + QStringLiteral("/out.pdf");
    report.setPrintFileName(pdf);
    report.setAction(1);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file starts with the PDF signature, so a real PDF was written at the chosen path.
    QVERIFY(f.read(5) == "%PDF-");
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
