// The record list: clients by name with their hidden codes, a double-click
// that opens the client (or sales person) for change, and the list built
// again when that window closes.
#include "Drive.h"
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/masters/frmView.h"
#include "screens/session/frmMain.h"
#include "ui/Grid.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Three clients inserted neither in name order nor in code order (codes 7, 3, 12), so the list's
// order can only come from sorting by name; the values are code, name, phone, mobile, address and
// city, as the client window shows them later.
void Clients(TestDb& t)
{
    t.exec("INSERT INTO mstClient VALUES (7,'Zeta','0471 555','','Main Road','Pune')");
    // This client has no address and no city, so its list row shows just the comma that joins the
    // two.
    t.exec("INSERT INTO mstClient VALUES (3,'Alpha','9847','98470','','')");
    t.exec("INSERT INTO mstClient VALUES (12,'Mu','22','33','Beach Road','Kollam')");
}

// Leaves exactly three sales persons: code 1 with role 'A', the login that init uses, and codes 2
// and 3 with role 'U'; the values are code, name, post, user id, password, division and role.
void SalesPersons(TestDb& t)
{
    // Emptying the table first keeps codes from clashing and makes the row inserted next the only
    // one with code 1.
    t.exec("DELETE FROM mstExecutive"); // the row of the login
    t.exec("INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','adminpw',"
           "'Head','A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Vinod','Sales','vinod','vinodpw','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Anita Rao','Manager','anita','anitapw','North',"
           "'U')");
}

// The data rows of the grid, each as its visible cells joined by "|".
QStringList Rows(Grid* g)
{
    // Row 0 holds the headings and column 0 the hidden code, so both loops start at 1; a client
    // row comes out as, for example, "Mu|Beach Road,Kollam|22".
    QStringList rows;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 1; c < g->cols(); ++c)
            cells << g->textMatrix(r, c);
        rows << cells.join(u'|');
    }
    return rows;
}

// Compares the whole first visible cell, untrimmed, and gives the first matching row, or -1 when
// no row matches.
int RowOf(Grid* g, const QString& name)
{
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 1) == name)
            return r;
    return -1;
}

// The view mode is set in the setup callback that open runs, so the window knows the mode when it
// opens.
frmView* OpenList(WindowTest& t, const QString& mode)
{
    // The mode is captured by value, so the callback holds its own copy of the string.
    return t.open<frmView>([mode](frmView* w) { w->strViewMode = mode; });
}

} // namespace

// Every test function starts from init with a new harness, logged in as the administrator, so no
// row, window or message carries over from one test to the next.
class TestRecordList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void clientsByName();
    void cellsAsStored();
    void doubleClickOpensThatClient();
    void renamedClientTakesItsPlace();
    void closedWithoutSavingRebuildsTheList();
    void emptyListIgnoresDoubleClick();
    void salesPersonList();
    void salesPersonDoubleClickOpensThePerson();
    void viewItemsByRole_data();
    void viewItemsByRole();

private:
    // Created in init and released in cleanup, so it lasts for one test function only.
    std::unique_ptr<WindowTest> m_t;
};

void TestRecordList::init()
{
    m_t = std::make_unique<WindowTest>();
    // Logs in as code 1 with role "A", which matches the administrator row that SalesPersons
    // keeps.
    m_t->logIn(1, QStringLiteral("A"));
}

void TestRecordList::cleanup()
{
    // Ends the harness before the next init builds a new one.
    m_t.reset();
}

void TestRecordList::clientsByName()
{
    Clients(m_t->db);
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    QCOMPARE(w->windowTitle(), QStringLiteral("ViewClient"));
    auto* g = Child<Grid>(w, "grdView");
    // Four columns: the hidden code in column 0 and three visible ones.
    QCOMPARE(g->cols(), 4);
    QCOMPARE(g->textMatrix(0, 1).trimmed(), QStringLiteral("Name"));
    QCOMPARE(g->textMatrix(0, 2).trimmed(), QStringLiteral("Address"));
    QCOMPARE(g->textMatrix(0, 3).trimmed(), QStringLiteral("Phone"));
    // Sorted by name: Alpha, then Mu, then Zeta; the address cell joins address and city with a
    // comma, and the phone cell shows the phone but not the mobile.
    QCOMPARE(Rows(g), (QStringList{"Alpha|,|9847", "Mu|Beach Road,Kollam|22",
                                   "Zeta|Main Road,Pune|0471 555"}));
    // The codes travel with the rows, hidden.
    QCOMPARE(g->colWidth(0), 0);
    // Either way of hiding column 0 is accepted.
    QVERIFY(g->isColumnHidden(0) || g->columnWidth(0) == 0);
    // Alpha's code 3 is on row 1 and Zeta's code 7 on row 3, so each code moved with its row when
    // the list was sorted.
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("3"));
    QCOMPARE(g->textMatrix(3, 0), QStringLiteral("7"));
    // Building the list shows no message box.
    QVERIFY(m_t->messages.isEmpty());
}

void TestRecordList::cellsAsStored()
{
    // Letters outside ASCII come through whole; a tab inside a value (a
    // pasted one) becomes a blank instead of shifting the cells after it.
    m_t->db.exec(QStringLiteral("INSERT INTO mstClient VALUES (40000,'Ärne Öst Exports','+91 80',"
                                "'','Ring Road\tEast','Bengaluru')"));
    m_t->db.exec(
        QStringLiteral("INSERT INTO mstClient VALUES (5,'Étoile','5','','Quai 2','Kochi')"));
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    auto* g = Child<Grid>(w, "grdView");
    // Letters outside ASCII arrive whole, and the tab inside the address turns into a blank.
    QCOMPARE(Rows(g),
             (QStringList{QStringLiteral("Ärne Öst Exports|Ring Road East,Bengaluru|+91 80"),
                          QStringLiteral("Étoile|Quai 2,Kochi|5")}));
    // Code 40000 is beyond the signed 16-bit range, yet it reads back unchanged.
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("40000"));
    // A code beyond 16 bits opens its client all the same.
    g->setRow(1);
    QVERIFY(w->grdView_DblClick());
    // The newest client window shows the name of client 40000, so the code made it through the
    // handler intact.
    QCOMPARE(Child<QLineEdit>(m_t->windows.last<frmClient>(), "txtName")->text(),
             QStringLiteral("Ärne Öst Exports"));
}

void TestRecordList::doubleClickOpensThatClient()
{
    Clients(m_t->db);
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    auto* g = Child<Grid>(w, "grdView");
    // Mu is found by name, which does not depend on its position in the sorted list.
    DoubleClickRow(g, RowOf(g, QStringLiteral("Mu")));
    auto* c = m_t->windows.last<frmClient>();
    QVERIFY(c);
    QVERIFY(c->isVisible());
    // The title and the OK button's caption both show that the window is in modify mode.
    QCOMPARE(c->windowTitle(), QStringLiteral("Modify Client"));
    QCOMPARE(Child<QPushButton>(c, "cmdOK")->text(), QStringLiteral("Modify"));
    QCOMPARE(Child<QLineEdit>(c, "txtName")->text(), QStringLiteral("Mu"));
    QCOMPARE(Child<QLineEdit>(c, "txtPhone")->text(), QStringLiteral("22"));
    QCOMPARE(Child<QLineEdit>(c, "txtMobile")->text(), QStringLiteral("33"));
    QCOMPARE(Child<QLineEdit>(c, "txtAddress")->text(), QStringLiteral("Beach Road"));
    QCOMPARE(Child<QLineEdit>(c, "txtCity")->text(), QStringLiteral("Kollam"));
    // Two windows are shown, the list and the client window, so the list stays open underneath.
    QCOMPARE(m_t->windows.shown().size(), 2);
}

void TestRecordList::renamedClientTakesItsPlace()
{
    Clients(m_t->db);
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    auto* g = Child<Grid>(w, "grdView");
    DoubleClickRow(g, RowOf(g, QStringLiteral("Alpha")));
    // A QPointer becomes null if the window is deleted when it closes, so the checks after closing
    // stay valid.
    QPointer<frmClient> c = m_t->windows.last<frmClient>();
    QVERIFY(c);
    auto* name = Child<QLineEdit>(c, "txtName");
    // Selecting the whole text first makes the typed name replace the old one.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Omega"));
    QTest::mouseClick(Child<QPushButton>(c, "cmdOK"), Qt::LeftButton);
    // Waits until the window is gone, whether it was hidden or deleted.
    QTRY_VERIFY(!c || !c->isVisible());
    QCOMPARE(m_t->db.scalar("SELECT cltName FROM mstClient WHERE cltCode=3"),
             QStringLiteral("Omega"));
    // The list is built again when the window closes: Omega now sorts between Mu and Zeta, so
    // Alpha's row moved from first to second.
    QCOMPARE(Rows(g), (QStringList{"Mu|Beach Road,Kollam|22", "Omega|,|9847",
                                   "Zeta|Main Road,Pune|0471 555"}));
    // The client just changed is the current row.
    QCOMPARE(g->textMatrix(g->row(), 0), QStringLiteral("3"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestRecordList::closedWithoutSavingRebuildsTheList()
{
    Clients(m_t->db);
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    auto* g = Child<Grid>(w, "grdView");
    // The rows as they were before the edit, for comparison after Close.
    const QStringList before = Rows(g);
    DoubleClickRow(g, RowOf(g, QStringLiteral("Zeta")));
    QPointer<frmClient> c = m_t->windows.last<frmClient>();
    QVERIFY(c);
    // Typing into the city changes only the window, not the database.
    QTest::keyClicks(Child<QLineEdit>(c, "txtCity"), QStringLiteral("xyz"));
    // Close leaves without saving, which the unchanged city in the database then confirms.
    QTest::mouseClick(Child<QPushButton>(c, "cmdClose"), Qt::LeftButton);
    QTRY_VERIFY(!c || !c->isVisible());
    QCOMPARE(Rows(g), before);
    QCOMPARE(m_t->db.scalar("SELECT cltCity FROM mstClient WHERE cltCode=7"),
             QStringLiteral("Pune"));

    // What another program stored meanwhile shows after the next return.
    DoubleClickRow(g, RowOf(g, QStringLiteral("Mu")));
    c = m_t->windows.last<frmClient>();
    QVERIFY(c);
    // A row inserted straight into the database while the client window is open, as another
    // program would insert it.
    m_t->db.exec("INSERT INTO mstClient VALUES (20,'Beta','1','','Hill Road','Ooty')");
    // Activating the window lets the Escape key reach it.
    WindowTest::activate(c);
    // Escape closes the window without saving, as Close does.
    QTest::keyClick(Child<QLineEdit>(c, "txtName"), Qt::Key_Escape);
    QTRY_VERIFY(!c || !c->isVisible());
    QVERIFY(w->isVisible());
    // Beta sorts second; rows() counts the heading row plus four clients, which makes 5.
    QCOMPARE(Rows(g).value(1), QStringLiteral("Beta|Hill Road,Ooty|1"));
    QCOMPARE(g->rows(), 5);
}

void TestRecordList::emptyListIgnoresDoubleClick()
{
    frmView* w = OpenList(*m_t, QStringLiteral("CLIENT"));
    auto* g = Child<Grid>(w, "grdView");
    // Even with no clients the grid keeps a heading row and one empty data row.
    QCOMPARE(g->rows(), 2); // the heading and one empty row
    QCOMPARE(g->textMatrix(1, 1), QString());
    // Double-clicking the empty row opens no window and shows no message.
    DoubleClickRow(g, 1);
    QCOMPARE(m_t->windows.shown().size(), 1);
    QVERIFY(m_t->messages.isEmpty());
    // Called directly, the handler reports that it opened nothing.
    QVERIFY(!w->grdView_DblClick());
    QCOMPARE(m_t->windows.shown().size(), 1);
}

void TestRecordList::salesPersonList()
{
    SalesPersons(m_t->db);
    // The mode string is "MARKETING EXECUTIVE", and the title puts "View" straight before the
    // mode's display name, with no space between.
    frmView* w = OpenList(*m_t, QStringLiteral("MARKETING EXECUTIVE"));
    QCOMPARE(w->windowTitle(), QStringLiteral("ViewMarketing Executive"));
    auto* g = Child<Grid>(w, "grdView");
    // The administrator row (code 1) is left out; the rest are sorted by name, and each row shows
    // name, post, division and user id.
    QCOMPARE(Rows(g), (QStringList{"Anita Rao|Manager|North|anita", "Vinod|Sales|South|vinod"}));
    QCOMPARE(g->colWidth(0), 0);
    // The first row's hidden code is 3, the sales person that sorts first.
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("3"));
    // No password anywhere in the list.
    for (int r = 0; r < g->rows(); ++r)
        for (int c = 0; c < g->cols(); ++c)
            QVERIFY(!g->textMatrix(r, c).contains(QLatin1String("pw")));
}

void TestRecordList::salesPersonDoubleClickOpensThePerson()
{
    SalesPersons(m_t->db);
    frmView* w = OpenList(*m_t, QStringLiteral("MARKETING EXECUTIVE"));
    auto* g = Child<Grid>(w, "grdView");
    DoubleClickRow(g, RowOf(g, QStringLiteral("Vinod")));
    QPointer<frmMstMarketingExecutive> e = m_t->windows.last<frmMstMarketingExecutive>();
    QVERIFY(e);
    // The window opened from the list is in MODIFY mode.
    QCOMPARE(e->strFormMode, QStringLiteral("MODIFY"));
    QCOMPARE(e->windowTitle(), QStringLiteral("Modify Sales Person"));
    QCOMPARE(Child<QLineEdit>(e, "txtName")->text(), QStringLiteral("Vinod"));
    QCOMPARE(Child<QLineEdit>(e, "txtPost")->text(), QStringLiteral("Sales"));
    QCOMPARE(Child<QLineEdit>(e, "txtUserID")->text(), QStringLiteral("vinod"));
    // The edit window fills both password fields with the stored password, even though the list
    // never shows it.
    QCOMPARE(Child<QLineEdit>(e, "txtPassword")->text(), QStringLiteral("vinodpw"));
    QCOMPARE(Child<QLineEdit>(e, "txtCPassword")->text(), QStringLiteral("vinodpw"));
    QCOMPARE(Child<QLineEdit>(e, "txtDivision")->text(), QStringLiteral("South"));
    // The name pick-list stays hidden in modify mode.
    QVERIFY(!Child<QWidget>(e, "lstName")->isVisible());

    // A change saved, then the window closed: the list shows it.
    auto* post = Child<QLineEdit>(e, "txtPost");
    post->selectAll();
    QTest::keyClicks(post, QStringLiteral("Area Head"));
    // OK saves without closing the window; only Close, further down, ends it.
    QTest::mouseClick(Child<QPushButton>(e, "cmdOK"), Qt::LeftButton);
    // On failure the message texts are printed joined by "|".
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(m_t->db.scalar("SELECT exePost FROM mstExecutive WHERE exeCode=2"),
             QStringLiteral("Area Head"));
    // The list is built again when the window closes, so the saved post appears in it.
    QTest::mouseClick(Child<QPushButton>(e, "cmdClose"), Qt::LeftButton);
    QTRY_VERIFY(!e || !e->isVisible());
    // value(1) is the second data row; if that row were missing it would give an empty string, and
    // the comparison would fail without reading past the end.
    QCOMPARE(Rows(g).value(1), QStringLiteral("Vinod|Area Head|South|vinod"));
}

void TestRecordList::viewItemsByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("salesPersons");
    // Role "A" sees the sales person list item; role "U" does not.
    QTest::newRow("administrator") << "A" << true;
    QTest::newRow("sales person") << "U" << false;
}

void TestRecordList::viewItemsByRole()
{
    QFETCH(QString, role);
    QFETCH(bool, salesPersons);
    SalesPersons(m_t->db);
    Clients(m_t->db);
    // Logs in again as the seeded person whose role matches: code 1 for "A", code 2 for "U".
    m_t->logIn(role == QLatin1String("A") ? 1 : 2, role);
    frmMain main;
    // Only for the sales person role does the test hide the administrator items.
    if (role != QLatin1String("A"))
        main.HideAdministratorItems();
    QCOMPARE(main.command(QStringLiteral("mnuVMExecutive"))->isVisible(), salesPersons);
    QVERIFY(main.command(QStringLiteral("mnuVClient"))->isVisible());

    // Triggering the client list item opens a list window in CLIENT mode.
    main.command(QStringLiteral("mnuVClient"))->trigger();
    auto* list = m_t->windows.last<frmView>();
    QVERIFY(list);
    QCOMPARE(list->strViewMode, QStringLiteral("CLIENT"));
    // Four rows: the heading and the three clients.
    QCOMPARE(Child<Grid>(list, "grdView")->rows(), 4);
    list->close();
    if (salesPersons) {
        main.command(QStringLiteral("mnuVMExecutive"))->trigger();
        list = m_t->windows.last<frmView>();
        QVERIFY(list);
        QCOMPARE(list->windowTitle(), QStringLiteral("ViewMarketing Executive"));
        // Closing the list before the next trigger keeps windows.last from returning the client
        // list.
        list->close();
    }
}

QTEST_MAIN(TestRecordList)
#include "tst_record_list.moc"
