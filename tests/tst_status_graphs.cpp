// The three status graphs: a sales person's status records month by month,
// one status for every sales person side by side, and the firm's three
// statuses; the scratch table rptGraph they fill, the charts they draw, a
// name with an apostrophe, and the windows opened from the main window.
#include "Drive.h"
#include "StatementTrace.h"
#include "WindowTest.h"
#include "data/Recordset.h"
#include "screens/analysis/frmExeGraph.h"
#include "screens/analysis/frmGraphExecutive.h"
#include "screens/analysis/frmGraphStatusYear.h"
#include "screens/session/frmMain.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"

#include "ui/MonthNames.h"
#include <QAction>
#include <QChart>
#include <QGroupBox>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <QtTest>
#include <memory>

namespace {

// Adds four executives: an admin with role 'A' and three sales persons with role 'U'. The
// apostrophe in Binu's name is doubled for SQL.
void SalesPersons(TestDb& t)
{
    t.exec(
        "INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head','A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Binu O''Neil','Sales','binu','binu','North','U')");
    t.exec(
        "INSERT INTO mstExecutive VALUES (4,'Chitra Nair','Sales','chitra','chitra','East','U')");
}

// Enquiries with their status records, oldest first (the last current):
//   Anita (2):  1 Mar 2003 Pending, Pending, Closed    2 Mar 2004 Pending
//               3 Jan 2004 Pending, Dropped            4 Dec 2003 Closed
//   Binu (3):  10 Mar 2003 Pending, Closed            11 Feb 2004 Dropped
//   Chitra (4): none
// So Pending 5, Closed 3, Dropped 2 status records in all.
void Fixture(TestDb& t)
{
    SalesPersons(t);
    // Adds one register row for the given executive, dated dd/mm/yyyy inside #...#; every other
    // column is fixed.
    const auto enquiry = [&](int code, const char* date, int exe) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (%1,#%2#,'Telephone','AMC',"
                              "'Corporate',%3,1,'Need','Called',#%2#,10,'',100)")
                   .arg(code)
                   .arg(QLatin1String(date))
                   .arg(exe));
    };
    // Adds one status row for each list entry, marking the last 'F' and the earlier ones 'P'. All
    // are dated 01/01/2005, so only the enquiry's date puts a record in a month.
    const auto statuses = [&](int code, const QStringList& list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (%1,#01/01/2005#,'Called',"
                                  "'%2','%3','',50,100)")
                       .arg(code)
                       .arg(list[i],
                            i + 1 == list.size() ? QStringLiteral("F") : QStringLiteral("P")));
    };
    // 10/03/2003 and 31/03/2004 are in different years but the same month. 29/02/2004 is a leap
    // day.
    enquiry(1, "10/03/2003", 2);
    statuses(1, {"Pending", "Pending", "Closed"});
    enquiry(2, "31/03/2004", 2);
    statuses(2, {"Pending"});
    enquiry(3, "01/01/2004", 2);
    statuses(3, {"Pending", "Dropped"});
    enquiry(4, "31/12/2003", 2);
    statuses(4, {"Closed"});
    enquiry(10, "15/03/2003", 3);
    statuses(10, {"Pending", "Closed"});
    enquiry(11, "29/02/2004", 3);
    statuses(11, {"Dropped"});
}

// Returns each rptGraph row in read order, with its cells joined by '|'. NULL cells come out
// empty, for example "Pending|5||".
QStringList Rows(TestDb& t, const QString& columns)
{
    QStringList rows;
    data::Recordset rs(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM rptGraph"),
                       t.db());
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cells << rs.text(i);
        rows << cells.join(u'|');
    }
    return rows;
}

// A chart row as "label:v1,v2,v3".
QString ChartRow(const Chart* chart, int row)
{
    QStringList values;
    for (int c = 1; c <= chart->columnCount(); ++c)
        values << QString::number(chart->value(row, c));
    return chart->rowLabel(row) + QLatin1Char(':') + values.join(u',');
}

QStringList ColumnLabels(const Chart* chart)
{
    QStringList labels;
    for (int c = 1; c <= chart->columnCount(); ++c)
        labels << chart->columnLabel(c);
    return labels;
}

// The column order all three graphs use.
const QStringList kStatuses{QStringLiteral("Pending"), QStringLiteral("Closed"),
                            QStringLiteral("Dropped")};

} // namespace

// init gives each test a fresh harness, and each test seeds its own rows.
class TestStatusGraphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_t = std::make_unique<WindowTest>(); }
    void cleanup() { m_t.reset(); }

    void executiveGraphWindow();
    void executiveGraphByMonth_data();
    void executiveGraphByMonth();
    void executiveGraphWithoutSalesPersons();
    void yearlyExecutiveGraphWindow();
    void yearlyExecutiveGraphSwitchesStatus();
    void yearlyExecutiveGraphWithoutSalesPersons();
    void statusGraphCounts();
    void statusGraphOfEmptyTable();
    void scratchTableInOneTransaction_data();
    void scratchTableInOneTransaction();
    void openedFromMainWindow_data();
    void openedFromMainWindow();

private:
    std::unique_ptr<WindowTest> m_t;
};

void TestStatusGraphs::executiveGraphWindow()
{
    SalesPersons(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmGraphExecutive>();
    QCOMPARE(w->windowTitle(), QStringLiteral("Executive Wise Analysis"));
    // Only the three sales persons are listed; the admin is left out, and Anita Rao is selected
    // first.
    QCOMPARE(w->cboExecutive->count(), 3);
    QCOMPARE(w->cboExecutive->currentText(), QStringLiteral("Anita Rao"));
    QCOMPARE(w->lblExecutive->text(), QStringLiteral("&Executive"));
    QCOMPARE(w->cmdOK->text(), QStringLiteral("&OK"));
    QCOMPARE(w->cmdClose->text(), QStringLiteral("&Close"));
    // The frame only has to exist.
    QVERIFY(Child<QFrame>(w, "shpExe"));
    Chart* chart = Child<Chart>(w, "chtExecutive");
    QCOMPARE(chart->columnCount(), 3);
    QCOMPARE(chart->rowCount(), 12);
    QCOMPARE(chart->rowAxisTitle(), QStringLiteral("Month"));
    QCOMPARE(chart->valueAxisTitle(), QStringLiteral("Enquiry"));
    QTest::mouseClick(w->cmdClose, Qt::LeftButton);
    QTRY_VERIFY(!w->isVisible());
}

void TestStatusGraphs::executiveGraphByMonth_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("months"); // "label:pending,closed,dropped" of months not 0
    // Enquiries of March 2003 and March 2004 both count under Mar; every
    // status record counts under its own status.
    QTest::newRow("sales person") << QStringLiteral("Anita Rao") << 2
                                  << QStringList{QStringLiteral("Jan:1,0,1"),
                                                 QStringLiteral("Mar:3,1,0"),
                                                 QStringLiteral("Dec:0,1,0")};
    QTest::newRow("name with an apostrophe")
        << QStringLiteral("Binu O'Neil") << 3
        << QStringList{QStringLiteral("Feb:0,0,1"), QStringLiteral("Mar:1,1,0")};
    // With no enquiries, all twelve months are zero.
    QTest::newRow("no enquiries") << QStringLiteral("Chitra Nair") << 4 << QStringList{};
}

void TestStatusGraphs::executiveGraphByMonth()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QStringList, months);
    Fixture(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmGraphExecutive>();
    // Chooses the sales person by typing the name into the combo.
    ChooseByKeys(w->cboExecutive, name);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));

    // The scratch table: twelve rows of the sales person, month as text.
    QStringList expected;
    const Chart* chart = w->chtExecutive;
    // Every month, 1 to 12, is checked; months missing from the data row default to 0,0,0.
    for (int m = 1; m <= 12; ++m) {
        QString p = QStringLiteral("0"), c = p, d = p;
        for (const QString& month : months)
            if (month.startsWith(ui::ChartMonthLabels()[m - 1] + QLatin1Char(':'))) {
                const QStringList v = month.section(u':', 1).split(u',');
                p = v[0], c = v[1], d = v[2];
            }
        // Each expected row reads Name|exeCode|Month|Pending|Closed|Dropped, with the month as its
        // number.
        expected << QStringLiteral("%1|%2|%3|%4|%5|%6").arg(name).arg(code).arg(m).arg(p, c, d);
        // The chart: Jan to Dec, columns Pending, Closed, Dropped.
        QCOMPARE(ChartRow(chart, m),
                 ui::ChartMonthLabels()[m - 1] + QStringLiteral(":%1,%2,%3").arg(p, c, d));
    }
    QCOMPARE(Rows(m_t->db, QStringLiteral("Name,exeCode,Month,Pending,Closed,Dropped")), expected);
    QCOMPARE(chart->rowCount(), 12);
    QCOMPARE(ColumnLabels(chart), kStatuses);
    // The title carries the name unchanged, apostrophe included.
    QCOMPARE(chart->titleText(), QStringLiteral("Enquiry Analysis for ") + name);
    QVERIFY(chart->showLegend());
    QVERIFY(chart->chart()->legend()->isVisible());
}

void TestStatusGraphs::executiveGraphWithoutSalesPersons()
{
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmGraphExecutive>();
    QCOMPARE(w->cboExecutive->count(), 0);
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Select Executive!")});
    // The window refuses before writing anything to rptGraph.
    QCOMPARE(m_t->db.count("SELECT COUNT(*) FROM rptGraph"), 0);
}

void TestStatusGraphs::yearlyExecutiveGraphWindow()
{
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmExeGraph>();
    QCOMPARE(w->windowTitle(), QStringLiteral("EXECUTIVE WISE ANALYSIS [YEARLY]"));
    QCOMPARE(w->fraStatus->title(), QStringLiteral("&Status"));
    // A new window starts with Pending selected.
    QVERIFY(w->optPending->isChecked());
    QCOMPARE(w->optClosed->text(), QStringLiteral("Closed"));
    QCOMPARE(w->optDropped->text(), QStringLiteral("Dropped"));
    QCOMPARE(w->chtExecutive->rowAxisTitle(), QStringLiteral("Executive"));
    QCOMPARE(w->chtExecutive->valueAxisTitle(), QStringLiteral("Enquiry"));
    QCOMPARE(w->mnuAction->title(), QStringLiteral("Action"));
    QTest::mouseClick(w->optDropped, Qt::LeftButton);
    QVERIFY(w->optDropped->isChecked() && !w->optPending->isChecked());
    // Closed by its menu item; the next one starts at Pending again.
    w->mnuClose->trigger();
    QTRY_VERIFY(!w->isVisible());
    auto* again = m_t->open<frmExeGraph>();
    QVERIFY(again->optPending->isChecked());
    QVERIFY(!again->optDropped->isChecked());
}

void TestStatusGraphs::yearlyExecutiveGraphSwitchesStatus()
{
    Fixture(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmExeGraph>();
    // The totals per sales person: Anita has Pending 4 (3 in March, 1 in January), Closed 2 and
    // Dropped 1. Binu has 1 of each, and Chitra has none.
    const QStringList table{QStringLiteral("Anita Rao|2|4|2|1"),
                            QStringLiteral("Binu O'Neil|3|1|1|1"),
                            QStringLiteral("Chitra Nair|4|0|0|0")};
    // Each case gives the option to pick, the footnote to expect, and the values expected in the
    // chart's single row, in the order Anita, Binu, Chitra.
    const struct {
        QRadioButton* option;
        const char* footnote;
        QList<double> values;
    } cases[] = {{w->optPending, "Pending", {4, 1, 0}},
                 {w->optDropped, "Dropped", {1, 1, 0}},
                 {w->optClosed, "Closed", {2, 1, 0}},
                 {w->optPending, "Pending", {4, 1, 0}}};
    for (const auto& c : cases) {
        QTest::mouseClick(c.option, Qt::LeftButton);
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
        // All three counts are kept whatever the option.
        QCOMPARE(Rows(m_t->db, QStringLiteral("Name,exeCode,Pending,Closed,Dropped")), table);
        const Chart* chart = w->chtExecutive;
        // The chart has one row, with each sales person as a column holding the count for the
        // chosen status.
        QCOMPARE(chart->rowCount(), 1);
        QCOMPARE(ColumnLabels(chart),
                 (QStringList{QStringLiteral("Anita Rao"), QStringLiteral("Binu O'Neil"),
                              QStringLiteral("Chitra Nair")}));
        for (int col = 1; col <= 3; ++col)
            QCOMPARE(chart->value(1, col), c.values[col - 1]);
        // The footnote names the chosen status.
        QCOMPARE(chart->footnoteText(), QLatin1String(c.footnote));
        QVERIFY(chart->showLegend());
    }
}

void TestStatusGraphs::yearlyExecutiveGraphWithoutSalesPersons()
{
    // Only the admin exists; unlike frmGraphExecutive, this window shows no message.
    m_t->db.exec(
        "INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head','A')");
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmExeGraph>();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.count("SELECT COUNT(*) FROM rptGraph"), 0);
    // The chart is not touched.
    QCOMPARE(w->chtExecutive->columnCount(), 1);
    QCOMPARE(w->chtExecutive->columnLabel(1), QStringLiteral("C1"));
    QVERIFY(w->chtExecutive->footnoteText().isEmpty());
}

void TestStatusGraphs::statusGraphCounts()
{
    Fixture(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmGraphStatusYear>();
    QCOMPARE(w->windowTitle(), QStringLiteral("STATUS WISE ANALYSIS [YEARLY]"));
    QCOMPARE(w->lblInfo->text(), QStringLiteral("Click View to see graph"));
    QCOMPARE(w->cmdOK->text(), QStringLiteral("&View"));
    QCOMPARE(w->cmdClose->text(), QStringLiteral("&Close"));
    QCOMPARE(w->chtAnalysis->rowAxisTitle(), QStringLiteral("Status"));
    QCOMPARE(w->chtAnalysis->valueAxisTitle(), QStringLiteral("Enquiry"));
    // Viewing twice must give the same rows, so the scratch table is replaced each time, not added
    // to.
    for (int view = 0; view < 2; ++view) {
        QTest::mouseClick(w->cmdOK, Qt::LeftButton);
        QVERIFY(m_t->messages.isEmpty());
        // Each status row fills only its own column; the other two stay NULL and show as empty.
        QCOMPARE(Rows(m_t->db, QStringLiteral("Name,Pending,Closed,Dropped")),
                 (QStringList{QStringLiteral("Pending|5||"), QStringLiteral("Closed||3|"),
                              QStringLiteral("Dropped|||2")}));
        QCOMPARE(ColumnLabels(w->chtAnalysis), kStatuses);
        QCOMPARE(w->chtAnalysis->rowCount(), 1);
        // One unlabeled row holding the three totals.
        QCOMPARE(ChartRow(w->chtAnalysis, 1), QStringLiteral(":5,3,2"));
        QVERIFY(w->chtAnalysis->showLegend());
    }
}

void TestStatusGraphs::statusGraphOfEmptyTable()
{
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmGraphStatusYear>();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // An empty register still gives three rows, each with a count of 0.
    QCOMPARE(Rows(m_t->db, QStringLiteral("Name,Pending,Closed,Dropped")),
             (QStringList{QStringLiteral("Pending|0||"), QStringLiteral("Closed||0|"),
                          QStringLiteral("Dropped|||0")}));
    QCOMPARE(ChartRow(w->chtAnalysis, 1), QStringLiteral(":0,0,0"));
    QCOMPARE(ColumnLabels(w->chtAnalysis), kStatuses);
}

void TestStatusGraphs::scratchTableInOneTransaction_data()
{
    QTest::addColumn<int>("window");
    QTest::newRow("sales person by month") << 0;
    QTest::newRow("sales persons side by side") << 1;
    QTest::newRow("statuses") << 2;
}

void TestStatusGraphs::scratchTableInOneTransaction()
{
    QFETCH(int, window);
    Fixture(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    QPushButton* ok = nullptr;
    // The data index picks which window's OK button is clicked.
    if (window == 0)
        ok = m_t->open<frmGraphExecutive>()->cmdOK;
    else if (window == 1)
        ok = m_t->open<frmExeGraph>()->cmdOK;
    else
        ok = m_t->open<frmGraphStatusYear>()->cmdOK;
    // The trace starts after the window opens, so only the statements run by the click are
    // recorded.
    StatementTrace trace(m_t->db.db());
    QTest::mouseClick(ok, Qt::LeftButton);
    // All rptGraph statements must run within a single transaction, and no transaction may be left
    // open afterwards.
    QVERIFY2(trace.inOneTransaction(QStringLiteral("rptGraph")),
             qPrintable(trace.statements().join(u'\n')));
    QVERIFY(!m_t->db.db().inTransaction());
}

void TestStatusGraphs::openedFromMainWindow_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("window");
    // Each graph has a menu item and a toolbar entry, and both must open the same window.
    QTest::newRow("sales person wise") << "mnuGraphEWise"
                                       << "EXE WISE"
                                       << "frmGraphExecutive";
    QTest::newRow("yearly status wise") << "mnuGraphSW"
                                        << "YS WISE"
                                        << "frmGraphStatusYear";
    QTest::newRow("yearly sales person wise") << "mnuGraphEW"
                                              << "YE WISE"
                                              << "frmExeGraph";
}

void TestStatusGraphs::openedFromMainWindow()
{
    QFETCH(QString, item);
    QFETCH(QString, entry);
    QFETCH(QString, window);
    SalesPersons(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    frmMain main;
    QStringList seen;
    // The handler records the name of each window shown and closes it at once.
    m_t->windows.setHandler([&](QWidget* shown) {
        seen << shown->objectName();
        shown->close();
    });
    main.command(item)->trigger();
    // Picks the entry from the toolbar button's menu.
    main.tbrKorvane_ButtonMenuClick(entry);
    // The window was opened twice: once from the menu and once from the toolbar.
    QCOMPARE(seen, (QStringList{window, window}));
    QVERIFY(m_t->messages.isEmpty());
}

QTEST_MAIN(TestStatusGraphs)
#include "tst_status_graphs.moc"
