// Target versus achieved, driven through its real widgets: the scratch
// table it writes and the chart it draws from it.
#include "Drive.h"
#include "TargetRows.h"
#include "WindowTest.h"
#include "app/CurrentDate.h"
#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "screens/analysis/frmTargetVSAcheived.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using Where = std::source_location;

// Matches the date fixed in init, so only enquiries registered in 2024 count as this year's.
constexpr int Year = 2024;

// One status record of an enquiry: its status text, its key and its amount.
struct Status {
    const char* status;
    const char* key;
    int amount;
};

// An enquiry registered on date by exe, with its status records oldest
// first.
void addEnquiry(TestDb& t, int code, const QDate& date, int exe, const QList<Status>& statuses,
                const Where& where = Where::current())
{
    // Dates are written as dd/MM/yyyy between # marks in the SQL text. Every status record gets
    // the registration day as its follow date.
    const QString day = date.toString(QStringLiteral("dd/MM/yyyy"));
    // Client 1 and a register amount of 0. Any actual amount in the results therefore comes from
    // the status records.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqExeCode,enqCltCode,"
                          "enqAmount) VALUES (%1,#%2#,%3,1,0)")
               .arg(code)
               .arg(day)
               .arg(exe),
           where);
    // Status records are inserted in list order, all with the same follow date, so "oldest first"
    // rests on insertion order alone.
    for (const Status& s : statuses)
        t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus (enqCode,enqFollDate,enqStatus,enqKey,"
                              "enqAmount) VALUES (%1,#%2#,'%3','%4',%5)")
                   .arg(code)
                   .arg(day)
                   .arg(QLatin1String(s.status), QLatin1String(s.key))
                   .arg(s.amount),
               where);
}

// The rows of rptTarget as "month:exe:target:actuals", by month.
QStringList scratchRows(const Where& where = Where::current())
{
    // Like targets in tst_target.cpp, the query runs inside FailOnDbError with the caller's
    // location.
    return FailOnDbError(where, [] {
        data::Recordset rs(QStringLiteral("SELECT Month,ExeCode,Traget,Actuals FROM rptTarget "
                                          "ORDER BY Month"),
                           modAdmin::DbConnection);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext())
            rows << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3)}.join(u':');
        return rows;
    });
}

// The chart's rows as "label:first:second".
QStringList chartRows(const Chart* c)
{
    QStringList rows;
    // Chart rows and columns count from 1. Column 1 holds the target and column 2 the actual
    // amount, as columnLabel shows.
    for (int r = 1; r <= c->rowCount(); ++r)
        rows << QStringLiteral("%1:%2:%3")
                    .arg(c->rowLabel(r))
                    .arg(c->value(r, 1))
                    .arg(c->value(r, 2));
    return rows;
}

} // namespace

// init and cleanup run around every test function, so the scratch table, targets and enquiries
// never carry over between them.
class TestTargetVsAchieved : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensWithAllMonths();
    void allMonthsWithoutTargetsOrClosings();
    void closedAmountsOfTheYearCompared_data();
    void closedAmountsOfTheYearCompared();
    void oneMonthTakesThisYearsTarget();
    void columnCaptionsPerView();
    void checks_data();
    void checks();

private:
    frmTargetVSAcheived* open();
    // Chooses the sales person and the month by their texts and presses OK.
    void show(frmTargetVSAcheived* w, const QString& person, const QString& month);

    std::unique_ptr<WindowTest> m_t;
};

void TestTargetVsAchieved::init()
{
    // Today is fixed at 15 June of Year for the hidden year field and for which enquiries count as
    // this year's.
    modAdmin::SetToday(QDate(Year, 6, 15));
    m_t = std::make_unique<WindowTest>();
    m_t->logIn(1, QStringLiteral("A"));
    AddTargetPeople(m_t->db);
}

void TestTargetVsAchieved::cleanup()
{
    m_t.reset();
    modAdmin::SetToday(QDate());
}

frmTargetVSAcheived* TestTargetVsAchieved::open()
{
    return m_t->open<frmTargetVSAcheived>();
}

void TestTargetVsAchieved::show(frmTargetVSAcheived* w, const QString& person, const QString& month)
{
    // Both choices are made by text; checks relies on an empty text leaving a box unchosen. The
    // press is a mouse click on OK, not a key.
    auto* cboExecutive = Child<ComboBox>(w, QStringLiteral("cboExecutive"));
    auto* cboMonth = Child<ComboBox>(w, QStringLiteral("cboMonth"));
    cboExecutive->setListIndex(EntryIndex(cboExecutive, person));
    cboMonth->setListIndex(EntryIndex(cboMonth, month));
    QTest::mouseClick(Child<QPushButton>(w, QStringLiteral("cmdOK")), Qt::LeftButton);
}

void TestTargetVsAchieved::opensWithAllMonths()
{
    frmTargetVSAcheived* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("TARGET V/S ACHEIVED"));
    auto* cboMonth = Child<ComboBox>(w, QStringLiteral("cboMonth"));
    // <ALL> comes first with item data 0, so each month's list index equals its number: March is
    // at 3 and December at 12 carries 12.
    QCOMPARE(cboMonth->listCount(), 13);
    // <ALL> is chosen when the window opens, and no sales person is.
    QCOMPARE(cboMonth->listIndex(), 0);
    QCOMPARE(cboMonth->list(0), QStringLiteral("<ALL>"));
    QCOMPARE(cboMonth->itemData(0), 0);
    QCOMPARE(cboMonth->list(3), QStringLiteral("March"));
    QCOMPARE(cboMonth->itemData(12), 12);
    auto* cboExecutive = Child<ComboBox>(w, QStringLiteral("cboExecutive"));
    QCOMPARE(cboExecutive->listCount(), 2);
    QCOMPARE(cboExecutive->listIndex(), -1);
    auto* txtYear = Child<QLineEdit>(w, QStringLiteral("txtYear"));
    QCOMPARE(txtYear->text(), QString::number(Year));
    QVERIFY(!txtYear->isVisible());
    QVERIFY(m_t->messages.isEmpty());
}

void TestTargetVsAchieved::allMonthsWithoutTargetsOrClosings()
{
    // Another person's figures are not this one's.
    AddTarget(m_t->db, 1, 3, 3, 50000, Year);
    addEnquiry(m_t->db, 1, QDate(Year, 3, 5), 3, {{"Closed", "F", 3000}});
    m_t->db.exec(QStringLiteral("INSERT INTO rptTarget (Month,ExeCode,Traget,Actuals) VALUES "
                                "(5,9,1,1)"));
    frmTargetVSAcheived* w = open();
    show(w, QStringLiteral("Anna Mathew"), QStringLiteral("<ALL>"));
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QStringList expected;
    for (int m = 1; m <= 12; ++m)
        expected << QStringLiteral("%1:2:0:0").arg(m);
    // Twelve rows, one per month, even with no target and no closing. The seeded row is no longer
    // there, so the scratch table is emptied before it is written.
    QCOMPARE(scratchRows(), expected);

    auto* chart = Child<Chart>(w, QStringLiteral("chtTarget"));
    QCOMPARE(chart->rowCount(), 12);
    QCOMPARE(chart->columnCount(), 2);
    QStringList labels;
    for (int r = 1; r <= 12; ++r) {
        labels << chart->rowLabel(r);
        QCOMPARE(chart->value(r, 1), 0.0);
        QCOMPARE(chart->value(r, 2), 0.0);
    }
    // The all-months view labels months with short names, though June and July are written in
    // full.
    QCOMPARE(labels, QStringList({"Jan", "Feb", "Mar", "Apr", "May", "June", "July", "Aug", "Sep",
                                  "Oct", "Nov", "Dec"}));
    QCOMPARE(chart->columnLabel(1), QStringLiteral("Target"));
    QCOMPARE(chart->columnLabel(2), QStringLiteral("Actuals"));
    QCOMPARE(chart->titleText(), QStringLiteral("Target V/S Actuals for Anna Mathew"));
    QVERIFY(chart->showLegend());
}

void TestTargetVsAchieved::closedAmountsOfTheYearCompared_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QStringList>("scratch");
    QTest::addColumn<QStringList>("chart");
    // March: this year's 50000, not last year's 40000, and 3500 from enquiry 1's 3000 plus enquiry
    // 2's 500. April: 20000 against 0. December: 2000 from the enquiry of 31 December.
    QTest::newRow("all months") << "<ALL>"
                                << QStringList{"1:3:0:0",     "2:3:0:0",  "3:3:50000:3500",
                                               "4:3:20000:0", "5:3:0:0",  "6:3:0:0",
                                               "7:3:0:0",     "8:3:0:0",  "9:3:0:0",
                                               "10:3:0:0",    "11:3:0:0", "12:3:0:2000"}
                                << QStringList{"Jan:0:0",     "Feb:0:0", "Mar:50000:3500",
                                               "Apr:20000:0", "May:0:0", "June:0:0",
                                               "July:0:0",    "Aug:0:0", "Sep:0:0",
                                               "Oct:0:0",     "Nov:0:0", "Dec:0:2000"};
    // The one-month view writes a single scratch row and labels its chart row with the full month
    // name.
    QTest::newRow("one month") << "March" << QStringList{"3:3:50000:3500"}
                               << QStringList{"March:50000:3500"};
    QTest::newRow("last day of the year")
        << "December" << QStringList{"12:3:0:2000"} << QStringList{"December:0:2000"};
}

// Ravi's closings: this year's count by the month of registration; an
// earlier year's, a still pending enquiry's and the amount of a superseded
// Pending record do not.
void TestTargetVsAchieved::closedAmountsOfTheYearCompared()
{
    QFETCH(QString, month);
    QFETCH(QStringList, scratch);
    QFETCH(QStringList, chart);
    TestDb& t = m_t->db;
    // Targets of March last year and this year and of April this year for exeCode 3, and one for
    // exeCode 2 that must not show.
    AddTarget(t, 1, 3, 3, 40000, Year - 1);
    AddTarget(t, 2, 3, 3, 50000, Year);
    AddTarget(t, 3, 4, 3, 20000, Year);
    AddTarget(t, 4, 3, 2, 99000, Year);
    // Only the later Closed amount 3000 counts, not the superseded Pending 1000.
    addEnquiry(t, 1, QDate(Year, 3, 5), 3, {{"Pending", "P", 1000}, {"Closed", "F", 3000}});
    // Closed in April, registered in March.
    addEnquiry(t, 2, QDate(Year, 3, 31), 3, {{"Pending", "P", 400}, {"Closed", "F", 500}});
    // Closed, but registered last year or next year, so neither counts.
    addEnquiry(t, 3, QDate(Year - 1, 3, 10), 3, {{"Closed", "F", 9000}});
    addEnquiry(t, 4, QDate(Year + 1, 3, 10), 3, {{"Closed", "F", 8000}});
    // Key F alone does not count: a Pending or Dropped status leaves April's actual at 0.
    addEnquiry(t, 5, QDate(Year, 4, 2), 3, {{"Pending", "F", 7000}});
    addEnquiry(t, 6, QDate(Year, 4, 3), 3, {{"Pending", "P", 100}, {"Dropped", "F", 100}});
    // Closed in March of this year, but by exeCode 2.
    addEnquiry(t, 7, QDate(Year, 3, 20), 2, {{"Closed", "F", 5000}});
    addEnquiry(t, 8, QDate(Year, 12, 31), 3, {{"Closed", "F", 2000}});
    // The first day of next year is outside; the last day of this year (enquiry 8) is inside.
    addEnquiry(t, 9, QDate(Year + 1, 1, 1), 3, {{"Closed", "F", 6000}});

    frmTargetVSAcheived* w = open();
    show(w, QStringLiteral("Ravi Kumar"), month);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(scratchRows(), scratch);
    QCOMPARE(chartRows(Child<Chart>(w, QStringLiteral("chtTarget"))), chart);
}

// Targets of one month in two years: the one-month view takes this year's,
// whichever row the database finds first.
void TestTargetVsAchieved::oneMonthTakesThisYearsTarget()
{
    AddTarget(m_t->db, 1, 3, 3, 40000, Year - 1);
    // Three March targets for one person in consecutive years. The view must pick 50000 whatever
    // the row order, and the actual stays 0.
    AddTarget(m_t->db, 2, 3, 3, 50000, Year);
    AddTarget(m_t->db, 3, 3, 3, 60000, Year + 1);
    frmTargetVSAcheived* w = open();
    show(w, QStringLiteral("Ravi Kumar"), QStringLiteral("March"));
    QCOMPARE(scratchRows(), QStringList{"3:3:50000:0"});
    QCOMPARE(chartRows(Child<Chart>(w, QStringLiteral("chtTarget"))), QStringList{"March:50000:0"});
}

void TestTargetVsAchieved::columnCaptionsPerView()
{
    AddTarget(m_t->db, 1, 5, 2, 10000, Year);
    frmTargetVSAcheived* w = open();
    // One chart object is reused across the three presses below. Its rows go from 12 to 1 and back
    // to 12.
    auto* chart = Child<Chart>(w, QStringLiteral("chtTarget"));
    show(w, QStringLiteral("Anna Mathew"), QStringLiteral("<ALL>"));
    QCOMPARE(chart->rowCount(), 12);
    QCOMPARE(chart->columnLabel(2), QStringLiteral("Actuals"));

    show(w, QStringLiteral("Anna Mathew"), QStringLiteral("May"));
    QCOMPARE(chart->rowCount(), 1);
    QCOMPARE(chart->columnCount(), 2);
    QCOMPARE(chart->columnLabel(1), QStringLiteral("Target"));
    // The second column reads "Actuals" in the all-months view and "Acheived" in the one-month
    // view.
    QCOMPARE(chart->columnLabel(2), QStringLiteral("Acheived"));
    QCOMPARE(chartRows(chart), QStringList{"May:10000:0"});
    QCOMPARE(chart->titleText(), QStringLiteral("Target V/S Actuals for Anna Mathew"));
    QVERIFY(chart->showLegend());

    show(w, QStringLiteral("Ravi Kumar"), QStringLiteral("<ALL>"));
    QCOMPARE(chart->rowCount(), 12);
    QCOMPARE(chart->rowLabel(5), QStringLiteral("May"));
    // exeCode 3 has no May target, so the value after exeCode 2's 10000 is 0, not left over.
    QCOMPARE(chart->value(5, 1), 0.0);
    QCOMPARE(chart->columnLabel(2), QStringLiteral("Actuals"));
    QCOMPARE(chart->titleText(), QStringLiteral("Target V/S Actuals for Ravi Kumar"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestTargetVsAchieved::checks_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The month is checked before the sales person, so with both missing only the month message
    // appears.
    QTest::newRow("no month") << "Ravi Kumar"
                              << ""
                              << "Select a Month!"
                              << "cboMonth";
    QTest::newRow("neither") << ""
                             << ""
                             << "Select a Month!"
                             << "cboMonth";
    QTest::newRow("no sales person") << ""
                                     << "<ALL>"
                                     << "Select Executive!"
                                     << "cboExecutive";
}

void TestTargetVsAchieved::checks()
{
    QFETCH(QString, person);
    QFETCH(QString, month);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // A seeded scratch row that a refused press must leave in place.
    m_t->db.exec(QStringLiteral("INSERT INTO rptTarget (Month,ExeCode,Traget,Actuals) VALUES "
                                "(5,9,1,1)"));
    frmTargetVSAcheived* w = open();
    show(w, person, month);
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    QWidget* focused = QApplication::focusWidget();
    QCOMPARE(focused ? focused->objectName() : QString(), focus);
    // The refused press neither empties nor writes rptTarget, and the chart holds a single row.
    QCOMPARE(scratchRows(), QStringList{"5:9:1:1"});
    QCOMPARE(Child<Chart>(w, QStringLiteral("chtTarget"))->rowCount(), 1);
}

QTEST_MAIN(TestTargetVsAchieved)
#include "tst_target_vs_achieved.moc"
