// The sales pipeline: the four probability bands of one month's open
// enquiries in both modes, written to the scratch table and drawn; only
// the current status record of an enquiry counts; the open amount and
// weighted value; the checks; the modes set by the main window.
#include "Drive.h"
#include "StatementTrace.h"
#include "WindowTest.h"
#include "app/Modes.h"
#include "data/Recordset.h"
#include "screens/analysis/frmSalesPipeLine.h"
#include "screens/session/frmMain.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Band captions, highest band first, each ending in an open bracket. The form writes a band's
// Range as caption, amount and closing bracket, so an empty band reads "100-80  []" and one
// holding 1700 reads "100-80  [1700]".
const QStringList kLabels{QStringLiteral("100-80  ["), QStringLiteral("80-60   ["),
                          QStringLiteral("60-30   ["), QStringLiteral("30-0    [")};

// Executive 1 has role 'A' and is the one Open logs in as; executives 2 and 3 have role 'U' and
// are the only two the window lists as sales persons.
void SalesPersons(TestDb& t)
{
    t.exec(
        "INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head','A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Binu Paul','Sales','binu','binu','North','U')");
}

// The dd/mm/yyyy date goes between # delimiters and is used twice, as the enquiry date and as the
// later date column; exe is the executive code the enquiry belongs to.
void Enquiry(TestDb& t, int code, const char* date, int exe)
{
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (%1,#%2#,'Telephone','AMC',"
                          "'Corporate',%3,1,'Need','Called',#%2#,10,'',100)")
               .arg(code)
               .arg(QLatin1String(date))
               .arg(exe));
}

// The fixture marks an enquiry's last, current record with key 'F' and any earlier ones with 'P'.
// The last two columns take the percentage and the amount that decide the band and the sums.
void Status(TestDb& t, int code, const char* status, const char* key, double percent, double amount)
{
    t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (%1,#01/01/2005#,'Called','%2','%3',"
                          "'',%4,%5)")
               .arg(code)
               .arg(QLatin1String(status), QLatin1String(key))
               .arg(percent)
               .arg(amount));
}

// Anita's (2) enquiries registered in March, of 2003 and 2004, and Binu's
// (3) one; status records oldest first, the last one current:
//   1  80% 1000         2  79% 2000        3  60% 300 (2004)
//   4  59% 400          5  30% 500 (2004)  6  29% 600
//   7 100% 700          8   0% 800
//   9  pending three times: 90% 100, 90% 200, now 70% 1000
//  10  pending 90% 5000, now Closed        11  dropped 50% 900
//  12  80% 4000 but registered in April
//  20  Binu: 85% 10000
void Fixture(TestDb& t)
{
    SalesPersons(t);
    // These enquiries each get one pending 'F' record. All of them are in March and belong to
    // sales person 2, except 12 (April) and 20 (sales person 3).
    const struct {
        int code;
        const char* date;
        int exe;
        double percent, amount;
    } open[] = {{1, "05/03/2003", 2, 80, 1000},  {2, "06/03/2003", 2, 79, 2000},
                {3, "07/03/2004", 2, 60, 300},   {4, "08/03/2003", 2, 59, 400},
                {5, "09/03/2004", 2, 30, 500},   {6, "10/03/2003", 2, 29, 600},
                {7, "11/03/2003", 2, 100, 700},  {8, "31/03/2003", 2, 0, 800},
                {12, "01/04/2003", 2, 80, 4000}, {20, "15/03/2003", 3, 85, 10000}};
    for (const auto& e : open) {
        Enquiry(t, e.code, e.date, e.exe);
        Status(t, e.code, "Pending", "F", e.percent, e.amount);
    }
    // Enquiry 9 has two older 'P' records at 90%. Only its last record, at 70% and 1000, may be
    // counted, and only once.
    Enquiry(t, 9, "12/03/2003", 2);
    Status(t, 9, "Pending", "P", 90, 100);
    Status(t, 9, "Pending", "P", 90, 200);
    Status(t, 9, "Pending", "F", 70, 1000);
    // Enquiries 10 and 11 were pending earlier but their current record is Closed or Dropped, so
    // neither is open any more.
    Enquiry(t, 10, "13/03/2003", 2);
    Status(t, 10, "Pending", "P", 90, 5000);
    Status(t, 10, "Closed", "F", 90, 5000);
    Enquiry(t, 11, "14/03/2003", 2);
    Status(t, 11, "Pending", "P", 50, 900);
    Status(t, 11, "Dropped", "F", 50, 900);
}

// The mode reaches the window through the callback given to open, so each test can open the same
// form in firm or executive-wise mode.
frmSalesPipeLine* Open(WindowTest& t, const QString& mode)
{
    t.logIn(1, QStringLiteral("A"));
    return t.open<frmSalesPipeLine>([&](frmSalesPipeLine* w) { w->strPipeLineMode = mode; });
}

// Month (and sales person), then OK by Enter as the keyboard goes.
void Run(frmSalesPipeLine* w, const QString& month, const QString& executive = {})
{
    ChooseByKeys(w->cboMonth, month);
    QTest::keyClick(w->cboMonth, Qt::Key_Return);
    // The sales-person list is shown only in executive-wise mode. With no executive given, its
    // current entry is kept, which is the first sales person, code 2.
    if (w->cboExecutive->isVisible()) {
        QVERIFY(w->cboExecutive->hasFocus());
        if (!executive.isEmpty())
            ChooseByKeys(w->cboExecutive, executive);
        QTest::keyClick(w->cboExecutive, Qt::Key_Return);
        QVERIFY(w->cmdOK->hasFocus());
        QTest::keyClick(w->cmdOK, Qt::Key_Return);
    } else {
        // No sales person in the firm's pipeline: Enter goes on to OK.
        QVERIFY(w->cmdOK->hasFocus());
        QTest::keyClick(w->cmdOK, Qt::Key_Return);
    }
}

// The scratch table as "No|Month|Range|Total" lines, in table order.
QStringList Rows(TestDb& t)
{
    // Every column is read as text, so an empty band's amount comes back as an empty field between
    // the brackets.
    QStringList rows;
    data::Recordset rs(QStringLiteral("SELECT No,Month,Range,Total FROM rptSalesPipeLine"), t.db());
    for (; !rs.eof(); rs.moveNext())
        rows << QStringLiteral("%1|%2|%3|%4").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3));
    return rows;
}

// no is the executive code in executive-wise mode and the month number in firm mode, as the
// callers pass it. Each band pair gives the amount text put inside the brackets and the count
// written to Total. For example, Expected(2, 3, {{"1700", 2}, …}) starts with "2|3|100-80
// [1700]|2". bands needs four entries.
QStringList Expected(int no, int month, const QList<std::pair<QString, int>>& bands)
{
    QStringList rows;
    for (int b = 0; b < 4; ++b)
        rows << QStringLiteral("%1|%2|%3%4]|%5")
                    .arg(no)
                    .arg(month)
                    .arg(kLabels[b], bands[b].first)
                    .arg(bands[b].second);
    return rows;
}

} // namespace

// init gives each test, and each data row, a fresh WindowTest, and cleanup destroys it. Database
// rows, the logged-in user and collected messages therefore never carry over from one test to the
// next.
class TestSalesPipeline : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_t = std::make_unique<WindowTest>(); }
    void cleanup() { m_t.reset(); }

    void windowAsLoaded_data();
    void windowAsLoaded();
    void bandsOfTheMonth_data();
    void bandsOfTheMonth();
    void bandBorders_data();
    void bandBorders();
    void monthWithoutOpenEnquiries_data();
    void monthWithoutOpenEnquiries();
    void chartShowsTheBands_data();
    void chartShowsTheBands();
    void openAmountAndWeightedValue_data();
    void openAmountAndWeightedValue();
    void refillAndReadBackInOneTransaction();
    void failureIsReportedAndUndone();
    void checks_data();
    void checks();
    void modesFromTheMainWindow();
    void enlargedChartTakesTheRoom();

private:
    std::unique_ptr<WindowTest> m_t;
};

void TestSalesPipeline::windowAsLoaded_data()
{
    QTest::addColumn<QString>("mode");
    // In both modes the sales-person combo is filled; this column says only whether it and its
    // label are visible.
    QTest::addColumn<bool>("executiveShown");
    QTest::newRow("executive wise") << Mode::ExecutiveWise << true;
    QTest::newRow("firm") << Mode::Firm << false;
}

void TestSalesPipeline::windowAsLoaded()
{
    QFETCH(QString, mode);
    QFETCH(bool, executiveShown);
    SalesPersons(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, mode);
    QCOMPARE(w->windowTitle(), QStringLiteral("Sales Pipeline"));
    // The twelve months carry item data 1 to 12, and January is preselected.
    QCOMPARE(w->cboMonth->count(), 12);
    QCOMPARE(w->cboMonth->currentText(), QStringLiteral("January"));
    QCOMPARE(w->cboMonth->itemData(11), 12);
    QCOMPARE(w->cboMonth->itemText(11), QStringLiteral("December"));
    QCOMPARE(w->cboExecutive->count(), 2); // not the administrator
    QCOMPARE(w->cboExecutive->currentText(), QStringLiteral("Anita Rao"));
    // The item data of a sales-person entry is its executive code.
    QCOMPARE(w->cboExecutive->itemData(0), 2);
    QCOMPARE(w->cboExecutive->isVisible(), executiveShown);
    QCOMPARE(Child<QLabel>(w, "lblExecutive")->isVisible(), executiveShown);
    QCOMPARE(w->lblExecutive->text(), QStringLiteral("Sales Person"));
    QCOMPARE(w->lblMonth->text(), QStringLiteral("&Month"));
    QCOMPARE(w->cmdOK->text(), QStringLiteral("&OK"));
    QCOMPARE(w->cmdClose->text(), QStringLiteral("&Close"));
    QVERIFY(Child<QGroupBox>(w, "fraCbo"));
    QVERIFY(Child<Chart>(w, "chtSales"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestSalesPipeline::bandsOfTheMonth_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("executive");
    // For sales person 2 in March: 1 and 7 fall in 100-80 (1000+700=1700); 2, 3 and 9 fall in
    // 80-60 (2000+300+1000=3300); 4 and 5 fall in 60-30 (900); 6 and 8 fall in 30-0 (1400). Only
    // the month is matched, not the year.
    QTest::addColumn<QStringList>("rows");
    // Enquiry 9 counts once with its current 70% and 1000; 10 (closed
    // since) and 11 (dropped since) not at all; 3 and 5 are of 2004.
    QTest::newRow("executive wise")
        << Mode::ExecutiveWise << QStringLiteral("Anita Rao")
        << Expected(2, 3, {{"1700", 2}, {"3300", 3}, {"900", 2}, {"1400", 2}});
    // Sales person 3's only March enquiry, 85% of 10000, fills the top band and leaves the other
    // three empty with count 0.
    QTest::newRow("other sales person")
        << Mode::ExecutiveWise << QStringLiteral("Binu Paul")
        << Expected(3, 3, {{"10000", 1}, {"", 0}, {"", 0}, {"", 0}});
    // Firm mode adds enquiry 20 to the top band (1700+10000=11700, three enquiries). No is the
    // month, 3.
    QTest::newRow("firm") << Mode::Firm << QString()
                          << Expected(3, 3, {{"11700", 3}, {"3300", 3}, {"900", 2}, {"1400", 2}});
}

void TestSalesPipeline::bandsOfTheMonth()
{
    QFETCH(QString, mode);
    QFETCH(QString, executive);
    QFETCH(QStringList, rows);
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, mode);
    Run(w, QStringLiteral("March"), executive);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(Rows(m_t->db), rows);
    // A second OK replaces the rows.
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    // The same four rows come back, not eight, so the scratch table is emptied before each refill.
    QCOMPARE(Rows(m_t->db), rows);
}

void TestSalesPipeline::bandBorders_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<double>("percent");
    QTest::addColumn<int>("band");
    const struct {
        double percent;
        int band;
    } borders[] = {{100, 0}, {80, 0}, {79, 1}, {60, 1}, {59, 2}, {30, 2}, {29, 3}, {0, 3}};
    for (const QString& mode : {Mode::ExecutiveWise, Mode::Firm})
        for (const auto& b : borders)
            QTest::addRow("%s %g", qPrintable(mode), b.percent) << mode << b.percent << b.band;
}

void TestSalesPipeline::bandBorders()
{
    QFETCH(QString, mode);
    QFETCH(double, percent);
    QFETCH(int, band);
    SalesPersons(m_t->db);
    // The single enquiry is dated July 2004 and belongs to sales person 2, who is also the default
    // selection in executive-wise mode.
    Enquiry(m_t->db, 1, "20/07/2004", 2);
    Status(m_t->db, 1, "Pending", "F", percent, 250);
    frmSalesPipeLine* w = Open(*m_t, mode);
    Run(w, QStringLiteral("July"));
    // Every band except the expected one stays empty with count 0.
    QList<std::pair<QString, int>> bands(4, {QString(), 0});
    bands[band] = {QStringLiteral("250"), 1};
    // No is 7 (July) in firm mode and 2 (the sales person) otherwise.
    QCOMPARE(Rows(m_t->db), Expected(mode == Mode::Firm ? 7 : 2, 7, bands));
}

void TestSalesPipeline::monthWithoutOpenEnquiries_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("executive wise") << Mode::ExecutiveWise;
    QTest::newRow("firm") << Mode::Firm;
}

void TestSalesPipeline::monthWithoutOpenEnquiries()
{
    QFETCH(QString, mode);
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, mode);
    // The fixture has nothing in June, yet four rows are still written, with empty amounts and
    // zero counts.
    Run(w, QStringLiteral("June"));
    QCOMPARE(Rows(m_t->db),
             Expected(mode == Mode::Firm ? 6 : 2, 6, QList<std::pair<QString, int>>(4, {{}, 0})));
    // Chart rows are numbered from 1. Each label still closes its bracket and each value is 0.
    QCOMPARE(w->chtSales->rowCount(), 4);
    for (int r = 1; r <= 4; ++r) {
        QCOMPARE(w->chtSales->rowLabel(r), kLabels[r - 1] + QStringLiteral("]"));
        QCOMPARE(w->chtSales->value(r, 1), 0.0);
    }
}

void TestSalesPipeline::chartShowsTheBands_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("title");
    // Executive-wise titles name the selected sales person, here the default first one; firm
    // titles name only the month.
    QTest::newRow("executive wise")
        << Mode::ExecutiveWise
        << QStringLiteral("Sales PipeLine of Anita Rao for the Month - March");
    QTest::newRow("firm") << Mode::Firm
                          << QStringLiteral("Sales PipeLine for the Month of - March");
}

void TestSalesPipeline::chartShowsTheBands()
{
    QFETCH(QString, mode);
    QFETCH(QString, title);
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, mode);
    Run(w, QStringLiteral("March"));
    Chart* chart = w->chtSales;
    QCOMPARE(chart->titleText(), title);
    QCOMPARE(chart->rowCount(), 4);
    QCOMPARE(chart->columnCount(), 1);
    // Each chart row mirrors a scratch-table row: Range becomes the label and Total, the enquiry
    // count, becomes the value.
    const QStringList rows = Rows(m_t->db);
    for (int r = 1; r <= 4; ++r) {
        const QStringList cells = rows[r - 1].split(u'|');
        QCOMPARE(chart->rowLabel(r), cells[2]);
        QCOMPARE(chart->value(r, 1), cells[3].toDouble());
    }
    // And so it is drawn: one bar per band, under its label.
    chart->refresh();
    // After refresh the drawn chart holds one bar set with one value per band.
    QCOMPARE(chart->series()->barSets().size(), 1);
    QBarSet* bars = chart->series()->barSets().first();
    QCOMPARE(bars->count(), 4);
    // The second band holds three enquiries in both modes: 2, 3 and 9.
    QCOMPARE(bars->at(1), 3.0);
    QCOMPARE(chart->chart()->title(), title);
}

void TestSalesPipeline::openAmountAndWeightedValue_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("text");
    // Anita's open enquiries of March, each once at its current amount and
    // percentage: 7300 in all, weighted 800+1580+180+236+150+174+700+0+700.
    QTest::newRow("executive wise")
        << Mode::ExecutiveWise << QStringLiteral("March")
        << QStringLiteral("Open amount: 7,300.00      Weighted value: 4,520.00");
    // Firm mode adds enquiry 20: 7300+10000=17300 open, and 4520+8500=13020 weighted. Both sums
    // use thousands separators and two decimals.
    QTest::newRow("firm") << Mode::Firm << QStringLiteral("March")
                          << QStringLiteral(
                                 "Open amount: 17,300.00      Weighted value: 13,020.00");
    // A month with nothing open still shows both sums, as 0.00.
    QTest::newRow("nothing open") << Mode::Firm << QStringLiteral("June")
                                  << QStringLiteral("Open amount: 0.00      Weighted value: 0.00");
}

void TestSalesPipeline::openAmountAndWeightedValue()
{
    QFETCH(QString, mode);
    QFETCH(QString, month);
    QFETCH(QString, text);
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, mode);
    // The label stays empty until OK has computed the sums; it is then shown.
    QVERIFY(w->lblForecast->text().isEmpty());
    Run(w, month);
    QCOMPARE(w->lblForecast->text(), text);
    QVERIFY(w->lblForecast->isVisible());
}

void TestSalesPipeline::refillAndReadBackInOneTransaction()
{
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, Mode::Firm);
    StatementTrace trace(m_t->db.db());
    Run(w, QStringLiteral("March"));
    QVERIFY(trace.statements().size() > 8);
    // The refill of rptSalesPipeLine must run inside a single transaction. On failure the traced
    // statements are printed one per line.
    QVERIFY2(trace.inOneTransaction(QStringLiteral("rptSalesPipeLine")),
             qPrintable(trace.statements().join(u'\n')));
    // After Run returns no transaction is left open.
    QVERIFY(!m_t->db.db().inTransaction());
}

void TestSalesPipeline::failureIsReportedAndUndone()
{
    Fixture(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, Mode::ExecutiveWise);
    // The first, successful March run gives the rows and title that the failed run must leave in
    // place.
    Run(w, QStringLiteral("March"));
    const QStringList before = Rows(m_t->db);
    const QString title = w->chtSales->titleText();
    // The third band's row cannot be written: the refill fails half way.
    m_t->db.refuseInserts(QStringLiteral("rptSalesPipeLine"), QStringLiteral("disk full"),
                          QStringLiteral("substr(NEW.Range,1,5)='60-30'"));
    Run(w, QStringLiteral("April"));
    // Exactly one message is shown, and it carries the database's error text. The override cursor
    // is restored and the transaction ended.
    QCOMPARE(m_t->messages.count(), 1);
    QVERIFY2(m_t->messages.last().text.contains(QLatin1String("disk full")),
             qPrintable(m_t->messages.last().text));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    QVERIFY(!m_t->db.db().inTransaction());
    // The refill is undone; the chart keeps what it showed.
    QCOMPARE(Rows(m_t->db), before);
    QCOMPARE(w->chtSales->titleText(), title);
    // The first chart label must still be the March one, read from the Range field of the saved
    // rows.
    QCOMPARE(w->chtSales->rowLabel(1), before.first().section(u'|', 2, 2));
}

void TestSalesPipeline::checks_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("salesPersons");
    QTest::addColumn<bool>("noMonth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    for (const QString& mode : {Mode::ExecutiveWise, Mode::Firm}) {
        QTest::addRow("%s no month", qPrintable(mode))
            << mode << true << true << QStringLiteral("Please Select Month!")
            << QStringLiteral("cboMonth");
        // With no executives in the database the list is empty, and OK is refused even in firm
        // mode, where the list is hidden. There no focus is checked.
        QTest::addRow("%s no sales person", qPrintable(mode))
            << mode << false << false << QStringLiteral("Please Select Executive!")
            << (mode == Mode::Firm ? QString() : QStringLiteral("cboExecutive"));
    }
}

void TestSalesPipeline::checks()
{
    QFETCH(QString, mode);
    QFETCH(bool, salesPersons);
    QFETCH(bool, noMonth);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    if (salesPersons)
        SalesPersons(m_t->db);
    // This leftover row must survive: a refused OK writes nothing to the scratch table.
    m_t->db.exec("INSERT INTO rptSalesPipeLine(No,Month,Range,Total) VALUES (9,9,'old',9)");
    frmSalesPipeLine* w = Open(*m_t, mode);
    if (noMonth)
        w->cboMonth->setListIndex(-1);
    // Focus starts on OK, so the later focus check shows where the form moved it.
    w->cmdOK->setFocus();
    QTest::mouseClick(w->cmdOK, Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    if (!focus.isEmpty())
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Nothing was computed.
    QCOMPARE(Rows(m_t->db), QStringList{QStringLiteral("9|9|old|9")});
}

void TestSalesPipeline::modesFromTheMainWindow()
{
    SalesPersons(m_t->db);
    m_t->logIn(1, QStringLiteral("A"));
    frmMain main;
    QStringList seen;
    // Every window the main window shows comes to this handler. It records the window's mode
    // string and whether its list is visible, then closes the window.
    m_t->windows.setHandler([&](QWidget* shown) {
        auto* w = qobject_cast<frmSalesPipeLine*>(shown);
        QVERIFY(w);
        seen << w->strPipeLineMode + (w->cboExecutive->isVisible() ? QStringLiteral(" list")
                                                                   : QStringLiteral(" no list"));
        w->close();
    });
    // The two menu commands and the two toolbar menu entries must each open the window in their
    // mode, in this order. The mode strings read "FIRM" and "EXECUTIVE WISE".
    main.command(QStringLiteral("mnuSPTFirm"))->trigger();
    main.command(QStringLiteral("mnuSPEWise"))->trigger();
    main.tbrKorvane_ButtonMenuClick(QStringLiteral("SPT FIRM"));
    main.tbrKorvane_ButtonMenuClick(QStringLiteral("SPE WISE"));
    QCOMPARE(seen,
             (QStringList{QStringLiteral("FIRM no list"), QStringLiteral("EXECUTIVE WISE list"),
                          QStringLiteral("FIRM no list"), QStringLiteral("EXECUTIVE WISE list")}));
    QVERIFY(m_t->messages.isEmpty());
}

void TestSalesPipeline::enlargedChartTakesTheRoom()
{
    SalesPersons(m_t->db);
    frmSalesPipeLine* w = Open(*m_t, Mode::ExecutiveWise);
    const QSize before = w->chtSales->size();
    const QSize buttonBefore = w->cmdOK->size();
    // The window grows by 300 by 200, and QTRY_VERIFY waits for the layout to follow. The chart
    // must take at least 280 of the width and 180 of the height, while OK keeps its size.
    w->resize(w->width() + 300, w->height() + 200);
    QTRY_VERIFY(w->chtSales->width() >= before.width() + 280);
    QVERIFY(w->chtSales->height() >= before.height() + 180);
    QCOMPARE(w->cmdOK->size(), buttonBefore);
}

QTEST_MAIN(TestSalesPipeline)
#include "tst_sales_pipeline.moc"
