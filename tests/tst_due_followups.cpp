// The follow-ups due on the main window: which rows each role sees and in
// what order, the counts, and the list read again when a follow-up is
// recorded through it or an enquiry is registered.
#include "Drive.h"
#include "TypeDate.h"
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/enquiry/frmViewHistory.h"
#include "screens/session/DueFollowUps.h"
#include "screens/session/frmMain.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// The day the tests take as today.
const QDate Today(2024, 3, 15);

// Sales persons 2 (Anita Rao) and 3 (Binu Paul), administrator 1; 4
// (Chitra) has no enquiries, 5 (Dev) has the role "a", which is not the
// administrator's. Enquiries by their current record (follow-up date):
//   1 Anita, Apex,   Pending 14/03/2024 (yesterday; an older record 01/03)
//   2 Anita, Zenith, Pending 15/03/2024 (today)
//   3 Anita, Apex,   Pending 16/03/2024 (tomorrow; an older record 10/03)
//   4 Anita, Apex,   Closed  10/03/2024
//   5 Binu,  Zenith, Pending 14/03/2024 (yesterday)
//   6 Binu,  Apex,   Pending 15/03/2024 (today)
//   7 Binu,  Zenith, Pending 01/02/2024 (43 days overdue)
//   8 Binu,  Apex,   Dropped 15/03/2024
void Fixture(TestDb& t)
{
    // Dev's role is a lower-case "a", which the tests treat as an ordinary user, not the
    // administrator "A".
    t.exec("INSERT INTO mstExecutive (exeCode,exeName,exeRole) VALUES (1,'Office Admin','A'),"
           "(2,'Anita Rao','U'),(3,'Binu Paul','U'),(4,'Chitra','U'),(5,'Dev','a')");
    t.exec("INSERT INTO mstClient (cltCode,cltName,cltAddress,cltCity) VALUES "
           "(1,'Apex','MG Road','Kochi'),(2,'Zenith','Beach Road','Kollam')");
    t.exec("INSERT INTO mstService (srNo,Name,Type) VALUES (1,'AMC','SR'),(2,'Corporate','SG')");
    // Every enquiry is registered on 01/01/2024 with a follow-up on 01/03/2024, 10 percent and
    // 1000. Any other value shown in the list must therefore come from a status record.
    auto enquiry = [&](int code, int exe, int client, const char* type, const char* service) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqType,enqService,"
                              "enqSegment,enqExeCode,enqCltCode,enqRequirment,enqAction,"
                              "enqFollowdate,enqPercentage,enqComments,enqAmount) VALUES "
                              "(%1,#01/01/2024#,'%2','%3','Corporate',%4,%5,'Need %1','Called',"
                              "#01/03/2024#,10,'',1000)")
                   .arg(code)
                   .arg(QLatin1String(type), QLatin1String(service))
                   .arg(exe)
                   .arg(client));
    };
    // In this fixture, key "F" marks an enquiry's current status record and "P" marks an older
    // one. The date is given day first inside # delimiters, so it goes through the dialect's date
    // rewrite.
    auto status = [&](int code, const char* follow, const char* status, const char* key,
                      int percent, int amount) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus (enqCode,enqFollDate,enqAction,"
                              "enqStatus,enqKey,enqReason,enqPercentage,enqAmount) VALUES "
                              "(%1,#%2#,'','%3','%4','note',%5,%6)")
                   .arg(code)
                   .arg(QLatin1String(follow), QLatin1String(status), QLatin1String(key))
                   .arg(percent)
                   .arg(amount));
    };
    enquiry(1, 2, 1, "Telephone", "AMC");
    status(1, "01/03/2024", "Pending", "P", 10, 1000);
    status(1, "14/03/2024", "Pending", "F", 40, 2500);
    enquiry(2, 2, 2, "Email", "Networking");
    status(2, "15/03/2024", "Pending", "F", 60, 90000);
    enquiry(3, 2, 1, "Walk In", "AMC");
    status(3, "10/03/2024", "Pending", "P", 10, 1000);
    status(3, "16/03/2024", "Pending", "F", 20, 1000);
    enquiry(4, 2, 1, "Telephone", "AMC");
    status(4, "10/03/2024", "Closed", "F", 100, 1000);
    enquiry(5, 3, 2, "Telephone", "AMC");
    status(5, "14/03/2024", "Pending", "F", 30, 5000);
    enquiry(6, 3, 1, "Email", "AMC");
    status(6, "15/03/2024", "Pending", "F", 50, 7000);
    enquiry(7, 3, 2, "Tender", "Networking");
    status(7, "01/02/2024", "Pending", "F", 70, 12000);
    enquiry(8, 3, 1, "Email", "AMC");
    status(8, "15/03/2024", "Dropped", "F", 0, 0);
}

// Starts at row 1 because row 0 holds the headings.
QStringList Column(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

// The column of the grid whose heading is that text.
int ColumnOf(const Grid* g, const QString& heading)
{
    // Headings are compared trimmed; the result is -1 when no heading matches.
    for (int c = 0; c < g->cols(); ++c)
        if (g->textMatrix(0, c).trimmed() == heading)
            return c;
    return -1;
}

// For an absent heading, returns a one-item marker list so that QCOMPARE fails with a readable
// difference instead of reading column -1.
QStringList Column(const Grid* g, const QString& heading)
{
    const int col = ColumnOf(g, heading);
    if (col < 0)
        return {QStringLiteral("<no column %1>").arg(heading)};
    return Column(g, col);
}

// The main window of the logged-in user, shown, with its list counting
// from the tests' today.
std::unique_ptr<frmMain> ShowMain()
{
    // The unique_ptr owns the window, so deleting on close is turned off to prevent a second
    // delete. Today is set before show so the first read already counts from it.
    auto main = std::make_unique<frmMain>();
    main->setAttribute(Qt::WA_DeleteOnClose, false);
    main->dueFollowUps()->setToday(Today);
    main->show();
    // A window that never becomes active only warns; later focus checks will then show the
    // failure.
    if (!QTest::qWaitForWindowActive(main.get()))
        qWarning("the main window did not become active");
    return main;
}

} // namespace

class TestDueFollowUps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listByRole_data();
    void listByRole();
    void rowShowsTheCurrentRecord();
    void ordinaryUserSeesOnlyOwn_data();
    void ordinaryUserSeesOnlyOwn();
    void nothingDue();
    void recordedFollowUpLeavesTheList_data();
    void recordedFollowUpLeavesTheList();
    void closedWithoutSavingKeepsTheRow();
    void registeredEnquiryAppearsWhenRegisterCloses();
    void followUpFromStatusListLeavesWhenListCloses();

private:
    // A fresh test environment for each test function: it is built in init with the fixture loaded
    // and destroyed in cleanup.
    std::unique_ptr<WindowTest> m_t;
};

void TestDueFollowUps::init()
{
    m_t = std::make_unique<WindowTest>();
    Fixture(m_t->db);
    // The program would end when a main window closes.
    modAdmin::SetEndHandler([](int) {});
}

void TestDueFollowUps::cleanup()
{
    // The environment is reset before the end handler is cleared, so windows closed during
    // teardown still reach the no-op handler.
    m_t.reset();
    modAdmin::SetEndHandler({});
}

void TestDueFollowUps::listByRole_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("follow");
    QTest::addColumn<QStringList>("late");
    QTest::addColumn<QStringList>("salesPersons");
    QTest::addColumn<QString>("heading");
    // Anita sees enquiry 1 (1 day late) and enquiry 2 (due today). Enquiry 3 is due tomorrow and
    // enquiry 4 is closed, so neither appears.
    QTest::newRow("Anita") << 2 << "U" << QStringList{"1", "2"}
                           << QStringList{"14/03/2024", "15/03/2024"} << QStringList{"1", "0"}
                           << QStringList{} << "Follow-ups due: 1 today, 1 overdue";
    // Enquiry 7 is 43 days overdue: 29 days of February 2024 plus 14 days of March. The dropped
    // enquiry 8 is not listed.
    QTest::newRow("Binu") << 3 << "U" << QStringList{"7", "5", "6"}
                          << QStringList{"01/02/2024", "14/03/2024", "15/03/2024"}
                          << QStringList{"43", "1", "0"} << QStringList{}
                          << "Follow-ups due: 1 today, 2 overdue";
    // The administrator sees everyone's rows, earliest follow date first. Rows with equal dates
    // come in code order here: 1 before 5, and 2 before 6.
    QTest::newRow("administrator")
        << 1 << "A" << QStringList{"7", "1", "5", "2", "6"}
        << QStringList{"01/02/2024", "14/03/2024", "14/03/2024", "15/03/2024", "15/03/2024"}
        << QStringList{"43", "1", "1", "0", "0"}
        << QStringList{"Binu Paul", "Anita Rao", "Binu Paul", "Anita Rao", "Binu Paul"}
        << "Follow-ups due: 2 today, 3 overdue";
}

void TestDueFollowUps::listByRole()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, follow);
    QFETCH(QStringList, late);
    QFETCH(QStringList, salesPersons);
    QFETCH(QString, heading);
    m_t->logIn(qint16(user), role);
    const auto main = ShowMain();
    DueFollowUps* due = main->dueFollowUps();
    Grid* grid = Child<Grid>(main.get(), QStringLiteral("grdDue"));
    // No message box may appear while the list loads.
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(Column(grid, 0), codes);
    QCOMPARE(Column(grid, QStringLiteral("Follow Date")), follow);
    QCOMPARE(Column(grid, QStringLiteral("Days Overdue")), late);
    QCOMPARE(Child<QLabel>(main.get(), QStringLiteral("lblDue"))->text(), heading);
    // The two counts together cover every listed row.
    QCOMPARE(due->dueToday() + due->overdue(), codes.size());
    QVERIFY(grid->isVisible());
    // The code is hidden; the sales person is named for an administrator only.
    QCOMPARE(grid->colWidth(0), 0);
    if (salesPersons.isEmpty())
        QCOMPARE(ColumnOf(grid, QStringLiteral("Sales Person")), -1);
    else
        QCOMPARE(Column(grid, QStringLiteral("Sales Person")), salesPersons);
    // Enter works at once: the first row is current and the grid has the focus.
    QCOMPARE(grid->row(), 1);
    QCOMPARE(QApplication::focusWidget(), grid);
}

void TestDueFollowUps::rowShowsTheCurrentRecord()
{
    m_t->logIn(2, QStringLiteral("U"));
    const auto main = ShowMain();
    Grid* grid = main->dueFollowUps()->grdDue;
    QCOMPARE(Column(grid, QStringLiteral("Client")), (QStringList{"Apex", "Zenith"}));
    QCOMPARE(Column(grid, QStringLiteral("Type")), (QStringList{"Telephone", "Email"}));
    QCOMPARE(Column(grid, QStringLiteral("Service")), (QStringList{"AMC", "Networking"}));
    // Percentage and amount of the latest follow-up, not as first registered.
    QCOMPARE(Column(grid, QStringLiteral("%")), (QStringList{"40", "60"}));
    QCOMPARE(Column(grid, QStringLiteral("Amount")), (QStringList{"2500", "90000"}));
}

void TestDueFollowUps::ordinaryUserSeesOnlyOwn_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::newRow("Anita") << 2 << "U";
    QTest::newRow("Binu") << 3 << "U";
    QTest::newRow("no enquiries") << 4 << "U";
    // The lower-case role is not taken as the administrator's, so Dev sees only his own rows,
    // which number none.
    QTest::newRow("role in lower case") << 5 << "a";
    QTest::newRow("unknown user") << 99 << "U";
}

void TestDueFollowUps::ordinaryUserSeesOnlyOwn()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    m_t->logIn(qint16(user), role);
    // Every pending enquiry of everyone is due, so that only the user filter
    // keeps the others' out.
    const QDate later(2030, 1, 1);
    // A list without a main window. Setting today before show means it reads once with the later
    // date.
    DueFollowUps list;
    list.setToday(later);
    list.show();
    const QStringList codes = Column(list.grdDue, 0);
    // Counts the user's current pending records with no date condition. Because 2030 makes every
    // one of them due, this number must equal the list's length.
    const int own = m_t->db.count(
        QStringLiteral("SELECT count(*) FROM trnEnquiryRegister ER,trnEnquiryStatus ES WHERE "
                       "ER.enqCode=ES.enqCode AND enqKey='F' AND enqStatus='Pending' AND "
                       "enqExeCode=") +
        QString::number(user));
    QCOMPARE(codes.size(), own);
    for (const QString& code : codes)
        QCOMPARE(
            m_t->db.scalar(
                QStringLiteral("SELECT enqExeCode FROM trnEnquiryRegister WHERE enqCode=") + code),
            QString::number(user));
    QCOMPARE(ColumnOf(list.grdDue, QStringLiteral("Sales Person")), -1);
}

void TestDueFollowUps::nothingDue()
{
    m_t->logIn(1, QStringLiteral("A"));
    DueFollowUps list;
    list.setToday(QDate(2024, 1, 31)); // the day before the earliest
    list.show();
    QCOMPARE(list.lblDue->text(), QStringLiteral("No follow-ups due today."));
    // Only the heading row remains, and the grid is hidden when there is nothing due.
    QCOMPARE(list.grdDue->rows(), 1);
    QVERIFY(!list.grdDue->isVisible());
    // A later day is read again at once.
    list.setToday(QDate(2024, 2, 1));
    // On 1 February only enquiry 7 is due, and it is due that day, so it counts as today rather
    // than overdue.
    QCOMPARE(Column(list.grdDue, 0), QStringList{"7"});
    QCOMPARE(list.lblDue->text(), QStringLiteral("Follow-ups due: 1 today, 0 overdue"));
    QVERIFY(list.grdDue->isVisible());
}

void TestDueFollowUps::recordedFollowUpLeavesTheList_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("next");
    // The new follow date is either today with the status closed, or a week later with it pending.
    // Either way enquiry 5 no longer qualifies as due and pending. TypeDate takes the digits as
    // ddmmyyyy.
    QTest::newRow("double-click, closed") << false << "Closed"
                                          << "15032024";
    QTest::newRow("Enter, pending next week") << true << "Pending"
                                              << "22032024";
}

void TestDueFollowUps::recordedFollowUpLeavesTheList()
{
    QFETCH(bool, byEnter);
    QFETCH(QString, status);
    QFETCH(QString, next);
    m_t->logIn(3, QStringLiteral("U"));
    const auto main = ShowMain();
    Grid* grid = main->dueFollowUps()->grdDue;
    QCOMPARE(Column(grid, 0), (QStringList{"7", "5", "6"}));

    // The second row: enquiry 5.
    if (byEnter) {
        grid->setFocus();
        // Down moves from the first row, which starts out current, to the second before Enter
        // opens it.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    } else {
        DoubleClickRow(grid, 2);
    }
    // The history window opened last. QPointer becomes null if the window is deleted, which the
    // later QTRY_VERIFY relies on.
    QPointer<frmViewHistory> f = m_t->windows.last<frmViewHistory>();
    QVERIFY(f);
    QVERIFY(f->isVisible());
    // The grid's tag carries the enquiry code, 5 here.
    QCOMPARE(Tag(f->grdView), QStringLiteral("5"));
    QCOMPARE(f->txtClient->text(), QStringLiteral("Zenith"));
    QCOMPARE(f->txtAddress->text(), QStringLiteral("Beach Road, Kollam"));
    QVERIFY(f->cmdOK->isEnabled());
    QVERIFY(f->optPending->isChecked());
    // 30 is the percentage from enquiry 5's current status record.
    QCOMPARE(f->txtPercent->text(), QStringLiteral("30"));

    WindowTest::activate(f);
    // The option button is found by name: "opt" followed by the status, as in optClosed.
    f->findChild<QRadioButton*>(QStringLiteral("opt") + status)->click();
    TypeDate(f->mskFDate2, next);
    f->txtReason->setText(QStringLiteral("Spoke to the manager"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // Closing may complete later in the event loop, so this waits until the window is gone or
    // hidden.
    QTRY_VERIFY(!f || !f->isVisible());
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    // Enquiry 5's current record now carries the chosen status.
    QCOMPARE(m_t->db.scalar(QStringLiteral(
                 "SELECT enqStatus FROM trnEnquiryStatus WHERE enqCode=5 AND enqKey='F'")),
             status);

    // Read again as the window closed: the row is gone, the counts follow.
    QCOMPARE(Column(grid, 0), (QStringList{"7", "6"}));
    // Enquiry 6 remains due today and enquiry 7 remains overdue.
    QCOMPARE(main->dueFollowUps()->lblDue->text(),
             QStringLiteral("Follow-ups due: 1 today, 1 overdue"));
    // The row that took its place is current.
    QCOMPARE(grid->row(), 2);
}

void TestDueFollowUps::closedWithoutSavingKeepsTheRow()
{
    m_t->logIn(2, QStringLiteral("U"));
    const auto main = ShowMain();
    Grid* grid = main->dueFollowUps()->grdDue;
    // Row 2 current; a new overdue enquiry arrives meanwhile.
    DoubleClickRow(grid, 2);
    QPointer<frmViewHistory> f = m_t->windows.last<frmViewHistory>();
    QVERIFY(f);
    // Moving enquiry 3 to 13/03 makes it the earliest overdue enquiry, so it takes the first row
    // when the list is read again.
    m_t->db.exec("UPDATE trnEnquiryStatus SET enqFollDate=#13/03/2024# WHERE enqCode=3 AND "
                 "enqKey='F'");
    WindowTest::activate(f);
    // Escape closes the window without saving.
    QTest::keyClick(f->txtReason, Qt::Key_Escape);
    QTRY_VERIFY(!f || !f->isVisible());
    // Enquiry 2 still has a single status record, so nothing was written.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT count(*) FROM trnEnquiryStatus WHERE "
                                          "enqCode=2")),
             1);
    // Read again: the enquiry chosen (2) stays current where it now stands.
    QCOMPARE(Column(grid, 0), (QStringList{"3", "1", "2"}));
    QCOMPARE(grid->row(), 3);
}

void TestDueFollowUps::registeredEnquiryAppearsWhenRegisterCloses()
{
    m_t->logIn(2, QStringLiteral("U"));
    const auto main = ShowMain();
    Grid* grid = main->dueFollowUps()->grdDue;
    QCOMPARE(Column(grid, 0), (QStringList{"1", "2"}));

    // The list is read again only when the register closes, not when the enquiry is saved.
    main->command(QStringLiteral("mnuEnquiry"))->trigger();
    QPointer<frmEnquiryRegister> r = m_t->windows.last<frmEnquiryRegister>();
    QVERIFY(r);
    WindowTest::activate(r);
    Child<ComboBox>(r, QStringLiteral("cboService"))->setListIndex(1);
    Child<ComboBox>(r, QStringLiteral("cboSegment"))->setListIndex(1);
    auto* txtType = Child<QLineEdit>(r, QStringLiteral("txtType"));
    txtType->setFocus();
    QTest::keyClicks(txtType, QStringLiteral("Walk In"));
    auto* txtClient = Child<QLineEdit>(r, QStringLiteral("txtClient"));
    txtClient->setFocus();
    QTest::keyClicks(txtClient, QStringLiteral("Zen"));
    QTest::keyClick(txtClient, Qt::Key_Down); // into the list, on "<New>"
    auto* lstClient = Child<ListBox>(r, QStringLiteral("lstClient"));
    // Moves from "<New>" to the matching client before Return picks it.
    QTest::keyClick(lstClient, Qt::Key_Down);
    QTest::keyClick(lstClient, Qt::Key_Return);
    QCOMPARE(txtClient->text(), QStringLiteral("Zenith"));
    // Today's date, so the new enquiry joins the rows due today.
    TypeDate(Child<MaskEdBox>(r, QStringLiteral("mskFDate")), QStringLiteral("15032024"));
    QTest::mouseClick(Child<QPushButton>(r, QStringLiteral("cmdOK")), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    // The new code is one more than the fixture's highest, 8.
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT max(enqCode) FROM trnEnquiryRegister")),
             QStringLiteral("9"));

    QTest::mouseClick(Child<QPushButton>(r, QStringLiteral("cmdClose")), Qt::LeftButton);
    QTRY_VERIFY(!r || !r->isVisible());
    // Enquiry 9 shares 15/03 with enquiry 2 and follows it in code order.
    QCOMPARE(Column(grid, 0), (QStringList{"1", "2", "9"}));
    QCOMPARE(Column(grid, QStringLiteral("Type")), (QStringList{"Telephone", "Email", "Walk In"}));
    // Two due today (enquiries 2 and 9) and one overdue (enquiry 1).
    QCOMPARE(main->dueFollowUps()->lblDue->text(),
             QStringLiteral("Follow-ups due: 2 today, 1 overdue"));
}

void TestDueFollowUps::followUpFromStatusListLeavesWhenListCloses()
{
    m_t->logIn(2, QStringLiteral("U"));
    const auto main = ShowMain();
    Grid* grid = main->dueFollowUps()->grdDue;
    main->command(QStringLiteral("mnuEStatus"))->trigger();
    QPointer<frmEnquiryStatus> s = m_t->windows.last<frmEnquiryStatus>();
    QVERIFY(s);
    // A follow-up recorded elsewhere while the status list is open.
    m_t->db.exec("UPDATE trnEnquiryStatus SET enqKey='P' WHERE enqCode=1");
    m_t->db.exec("INSERT INTO trnEnquiryStatus (enqCode,enqFollDate,enqStatus,enqReason,enqKey,"
                 "enqPercentage,enqAmount) VALUES (1,#14/03/2024#,'Closed','','F',100,2500)");
    // The database change alone does not refresh the list.
    QCOMPARE(Column(grid, 0), (QStringList{"1", "2"}));
    s->close();
    // Waits until the status window has actually been deleted, which is what triggers the read.
    QTRY_VERIFY(!s);
    QCOMPARE(Column(grid, 0), QStringList{"2"});
}

QTEST_MAIN(TestDueFollowUps)
#include "tst_due_followups.moc"
