// The sales person window, driven through its real widgets.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmMain.h"
#include "ui/ListBox.h"
#include "ui/Tag.h"
#include "ui/Toolbar.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

using Window = frmMstMarketingExecutive;

namespace {

// Inserts one executive row straight into the table, so each test starts from rows it knows. The
// code goes in through the first arg() as %1, and the multi-argument arg() then fills %2 to %7 in
// one pass, so a value that itself contains "%3" is not substituted again. An empty QString, as
// noCodeBeyondTheLoginRange passes for post and division, is stored as ''.
void addPerson(TestDb& t, int code, const QString& name, const QString& post, const QString& uid,
               const QString& pw, const QString& division, const QString& role)
{
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exePost,exeUID,exePassword,"
                          "exeDivision,exeRole) VALUES (%1,'%2','%3','%4','%5','%6','%7')")
               .arg(code)
               .arg(name, post, uid, pw, division, role));
}

using Where = std::source_location;

// The default argument is evaluated where the helper is called, so `where` names the test line
// that asked for the field and is handed on to Child for its report.
QLineEdit* field(QWidget* w, const char* name, const Where& where = Where::current())
{
    return Child<QLineEdit>(w, name, where);
}

// Same lookup as field(), for the window's pick lists.
ListBox* list(QWidget* w, const char* name, const Where& where = Where::current())
{
    return Child<ListBox>(w, name, where);
}

// Same lookup as field(), for buttons such as cmdOK and cmdClose.
QPushButton* button(QWidget* w, const char* name, const Where& where = Where::current())
{
    return Child<QPushButton>(w, name, where);
}

// Menu entries are QActions, which are QObjects rather than widgets, and Child finds them by
// object name all the same.
QAction* menuItem(QWidget* w, const char* name, const Where& where = Where::current())
{
    return Child<QAction>(w, name, where);
}

// The window has one toolbar, always looked up under the name tbrExecutive.
Toolbar* toolbar(QWidget* w, const Where& where = Where::current())
{
    return Child<Toolbar>(w, QStringLiteral("tbrExecutive"), where);
}

// Name, post, user ID, password, division and role of one row, "|"-joined.
QString person(int code, const Where& where = Where::current())
{
    // The lambda runs inside FailOnDbError with the caller's location. For the seed row 3 the
    // result is "Bala Krishnan|Sales Executive|bala|pw3|South|U", and an empty column leaves two
    // bars together, as in "D'Souza|ONeil|d'souza|a'b||U".
    return FailOnDbError(where, [code] {
        data::Recordset rs(QStringLiteral("SELECT exeName,exePost,exeUID,exePassword,exeDivision,"
                                          "exeRole FROM mstExecutive WHERE exeCode=") +
                               QString::number(code),
                           modAdmin::DbConnection);
        // An unknown code gives an empty string rather than a failure, so a test can also compare
        // against "".
        if (rs.eof())
            return QString();
        QStringList values;
        // Walks the columns in SELECT order, so the joined text always lists the six values in the
        // order shown above.
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.text(i);
        return values.join(u'|');
    });
}

// Every row, in code order.
QStringList everyone(const Where& where = Where::current())
{
    // `where` is captured by reference and passed to each nested person() call, so a database
    // error anywhere reports the test line that asked for the snapshot.
    return FailOnDbError(where, [&where] {
        data::Recordset rs(QStringLiteral("SELECT exeCode FROM mstExecutive ORDER BY exeCode"),
                           modAdmin::DbConnection);
        QStringList rows;
        // Each entry reads "code:" plus person(), e.g. "2:Anna Maria|Accountant|anna|pw2|North|U".
        // Comparing two snapshots therefore catches an added, removed or changed row.
        for (; !rs.eof(); rs.moveNext())
            rows << rs.text(0) + u':' + person(int(rs.field(0).toLongLong()), where);
        return rows;
    });
}

// Copies the list's texts in display order, so a test can compare the whole list with one
// QCOMPARE.
QStringList entries(const ListBox* l)
{
    QStringList texts;
    for (int i = 0; i < l->listCount(); ++i)
        texts << l->list(i);
    return texts;
}

// Gives an empty name when no widget has focus, so a comparison fails with readable text instead
// of dereferencing null.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// The key event goes to the given widget itself, which lets a test press Enter on a list or button
// it has just named.
void enter(QWidget* w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Replaces a field's text the way a user would: select all, type over it.
void retype(QLineEdit* f, const QString& text)
{
    f->setFocus();
    f->selectAll();
    // Backspace on the full selection removes it in one key event, so the window's handlers see
    // the field empty before the new letters arrive. Tests rely on this, for example to see a pick
    // list hide and reappear.
    QTest::keyClick(f, Qt::Key_Backspace);
    QTest::keyClicks(f, text);
}

} // namespace

// Qt Test runs each private slot as a test, calling init() before and cleanup() after every one. A
// slot ending in _data supplies the rows for the test of the same name, which then runs once per
// row.
class TestSalesPerson : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensPreparedForItsMode();
    void createThroughTheWidgetsAndLogIn();
    void validation_data();
    void validation();
    void passwordsCompareTrimmed();
    void pastedApostropheIsStoredAsTyped();
    void noCodeBeyondTheLoginRange();
    void postAndDivisionPickLists();
    void namePickListOnlyInLookUpModes();
    void modifyLoadsAndSaves();
    void modifyLoadsOnDoubleClick();
    void modifyRefusesAnotherPersonsName();
    void modifyBeforePickWritesNothing();
    void modeSwitches_data();
    void modeSwitches();
    void deletePerson_data();
    void deletePerson();
    void deleteBeforePickDeletesNothing();
    void closeSavesNothing_data();
    void closeSavesNothing();
    void databaseFailuresAreReported();

private:
    // The callback sets strFormMode on the new window. The result is also kept in m_window, so
    // closeSavesNothing can watch the window being deleted.
    Window* open(const QString& mode);
    // Types the first letters into txtName, then Down-arrow and Enter.
    void pick(Window* f, const QString& prefix);
    // Counts every executive row. The seed data from init() makes this 4 before a test changes
    // anything.
    int persons(const Where& where = Where::current())
    {
        return m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstExecutive"), where);
    }

    // Owns the per-test fixture, which carries the database, the recorded message boxes and the
    // open windows. It is rebuilt in init() and destroyed in cleanup().
    std::unique_ptr<WindowTest> m_t;
    // A QPointer turns null when the window is deleted, which is what closeSavesNothing waits for.
    QPointer<Window> m_window;
};

// Seeds codes 1 to 4. Code 1 has role A and is the administrator that pick lists leave out; codes
// 2 to 4 have role U. The highest code is 4, so the window's next code starts at 5.
void TestSalesPerson::init()
{
    m_t = std::make_unique<WindowTest>();
    TestDb& db = m_t->db;
    addPerson(db, 1, QStringLiteral("Admin"), QStringLiteral("Administrator"),
              QStringLiteral("admin"), QStringLiteral("Secret1"), QStringLiteral("Head Office"),
              QStringLiteral("A"));
    addPerson(db, 2, QStringLiteral("Anna Maria"), QStringLiteral("Accountant"),
              QStringLiteral("anna"), QStringLiteral("pw2"), QStringLiteral("North"),
              QStringLiteral("U"));
    addPerson(db, 3, QStringLiteral("Bala Krishnan"), QStringLiteral("Sales Executive"),
              QStringLiteral("bala"), QStringLiteral("pw3"), QStringLiteral("South"),
              QStringLiteral("U"));
    addPerson(db, 4, QStringLiteral("Bhavana"), QStringLiteral("Technician"),
              QStringLiteral("bhav"), QStringLiteral("pw4"), QStringLiteral("Service"),
              QStringLiteral("U"));
    // Bala Krishnan has an enquiry.
    db.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,"
                           "cltAddress,cltCity) VALUES (1,'Sun Traders','1','2','Road','Town')"));
    // This enquiry's enqExeCode is 3, which ties Bala Krishnan to a transaction; deletePerson's
    // "in use" row depends on it.
    db.exec(QStringLiteral(
        "INSERT INTO trnEnquiryRegister (enqCode,enqDate,enqType,enqService,enqSegment,"
        "enqExeCode,enqCltCode,enqRequirment,enqAction,enqFollowdate,enqPercentage,enqComments,"
        "enqAmount) VALUES (1,#05/01/2004#,'Phone','Repair','Retail',3,1,'r','a',#10/01/2004#,"
        "50,'c',1000)"));
    // Logs in as code 1 with role A before any window opens.
    m_t->logIn(1, QStringLiteral("A"));
}

void TestSalesPerson::cleanup()
{
    // Destroying the fixture here gives the next test a fresh database and message log.
    m_t.reset();
}

Window* TestSalesPerson::open(const QString& mode)
{
    // Stores the window in the QPointer as well as returning it, so later checks can tell whether
    // it has been deleted.
    m_window = m_t->open<Window>([&](Window* f) { f->strFormMode = mode; });
    return m_window;
}

// The prefix must match at least one non-administrator name, or the list stays hidden and Enter
// loads nobody. Down moves focus from txtName into lstName, and Enter there loads the highlighted
// person.
void TestSalesPerson::pick(Window* f, const QString& prefix)
{
    QLineEdit* name = field(f, "txtName");
    name->setFocus();
    QTest::keyClicks(name, prefix);
    QTest::keyClick(name, Qt::Key_Down);
    enter(list(f, "lstName"));
}

// Covers the state a freshly opened create window shows before any input.
void TestSalesPerson::opensPreparedForItsMode()
{
    Window* f = open(QStringLiteral("CREATE"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Create Sales Person"));
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    QCOMPARE(f->palette().color(QPalette::Window), QColor(0, 159, 204));
    // The name field's tag holds the code the next saved person will get: the highest existing
    // code plus one. Here that is 4 + 1 = 5; after codes 1 to 4 and 9 it is 10, not the row count
    // plus one.
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("5"));
    for (const char* name : {"lstName", "lstPost", "lstDivision"})
        QVERIFY2(list(f, name)->isHidden(), name);

    // Each field's maxLength bounds what a user can type; the table pairs the field names with the
    // expected limits.
    const struct {
        const char* name;
        int limit;
    } limits[] = {{"txtName", 30},    {"txtPost", 25},     {"txtUserID", 10},
                  {"txtPassword", 8}, {"txtCPassword", 8}, {"txtDivision", 20}};
    for (const auto& l : limits)
        QCOMPARE(field(f, l.name)->maxLength(), l.limit);
    QCOMPARE(field(f, "txtPassword")->echoMode(), QLineEdit::Password);
    QCOMPARE(field(f, "txtCPassword")->echoMode(), QLineEdit::Password);

    Toolbar* bar = toolbar(f);
    QVERIFY(bar);
    // The toolbar holds exactly three buttons, addressed here from index 1.
    QCOMPARE(bar->buttonCount(), 3);
    const QStringList keys{QStringLiteral("CREATE"), QStringLiteral("MODIFY"),
                           QStringLiteral("DELETE")};
    const QStringList tips{QStringLiteral("Create Marketing Executive"),
                           QStringLiteral("Modify Marketing Executive"),
                           QStringLiteral("Delete Marketing Executive")};
    for (int i = 0; i < 3; ++i) {
        // Button indices start at 1, so tips[0] belongs to button(1).
        QCOMPARE(bar->button(i + 1)->key(), keys[i]);
        QCOMPARE(bar->button(i + 1)->toolTip(), tips[i]);
    }

    auto* action = f->findChild<QMenu*>(QStringLiteral("mnuAction"));
    QVERIFY(action);
    QCOMPARE(action->title(), QStringLiteral("&Action"));
    QStringList items;
    // Separators are written as "-" so the whole menu can be compared as one list.
    for (QAction* a : action->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(items, QStringList({QStringLiteral("&Create"), QStringLiteral("&Modify"),
                                 QStringLiteral("&Delete"), QStringLiteral("-"),
                                 QStringLiteral("&Close")}));
    QVERIFY(menuItem(f, "mnuModify")->isEnabled());
}

// Drives a full create through the keyboard, then checks that the new user ID and password are
// accepted at login.
void TestSalesPerson::createThroughTheWidgetsAndLogIn()
{
    Window* f = open(QStringLiteral("CREATE"));
    QLineEdit* name = field(f, "txtName");
    // Every Enter moves on; names, posts and divisions get proper case.
    QTest::keyClicks(name, QStringLiteral("  ravi KUMAR  "));
    enter(name);
    QCOMPARE(focusName(), QStringLiteral("txtPost"));
    QTest::keyClicks(field(f, "txtPost"), QStringLiteral(" field engineer "));
    enter(field(f, "txtPost"));
    QCOMPARE(focusName(), QStringLiteral("txtUserID"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral(" Ravi "));
    enter(field(f, "txtUserID"));
    QCOMPARE(focusName(), QStringLiteral("txtPassword"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("Pw9"));
    enter(field(f, "txtPassword"));
    QCOMPARE(focusName(), QStringLiteral("txtCPassword"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("Pw9"));
    enter(field(f, "txtCPassword"));
    QCOMPARE(focusName(), QStringLiteral("txtDivision"));
    QTest::keyClicks(field(f, "txtDivision"), QStringLiteral("east zone"));
    enter(field(f, "txtDivision"));
    QCOMPARE(focusName(), QStringLiteral("cmdOK"));
    // On the last field, Enter only moved focus to cmdOK, so nothing has been saved yet.
    QCOMPARE(persons(), 4); // Enter only moved the focus
    // Enter on the OK button performs the save.
    enter(button(f, "cmdOK"));

    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(persons(), 5);
    // Every field comes back trimmed; name, post and division are proper-cased. The user ID keeps
    // its typed case, "Ravi", and the role is stored as "U" though none was typed.
    QCOMPARE(person(5), QStringLiteral("Ravi Kumar|Field Engineer|Ravi|Pw9|East Zone|U"));

    // Cleared for the next person, with the next code, in the same mode.
    for (const char* n :
         {"txtName", "txtPost", "txtUserID", "txtPassword", "txtCPassword", "txtDivision"})
        QVERIFY2(field(f, n)->text().isEmpty(), n);
    // After a save the next code moves on from 5 to 6.
    QCOMPARE(Tag(name), QStringLiteral("6"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Create Sales Person"));
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    f->close();

    // The new person logs in at once.
    modAdmin::CurrentExeCode = 0;
    modAdmin::CurrentRole.clear();
    QPointer<frmLogin> login = new frmLogin;
    login->show();
    QTest::keyClicks(Child<QLineEdit>(login, "txtUID"), QStringLiteral("Ravi"));
    QTest::keyClicks(Child<QLineEdit>(login, "txtPassword"), QStringLiteral("Pw9"));
    QTest::mouseClick(Child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    // CurrentExeCode is compared as a 16-bit integer, which is the limit noCodeBeyondTheLoginRange
    // relies on.
    QCOMPARE(modAdmin::CurrentExeCode, qint16(5));
    QCOMPARE(modAdmin::CurrentRole, QStringLiteral("U"));
    // The successful login opens the main window, which the fixture records as its last window.
    auto* main = m_t->windows.last<frmMain>();
    QVERIFY(main);
    delete main;
    delete login.data();
}

// Each row types name, user ID and both passwords, then expects exactly one message, its kind
// (plain or information) and the field that gets focus.
void TestSalesPerson::validation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("focus");

    const QString n = QStringLiteral("New Person");
    const QString u = QStringLiteral("newp");
    const QString p = QStringLiteral("abc");
    // With every field empty, the name check is the one that reports.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "Please Enter Name!" << false << "txtName";
    // A name of blanks alone counts as empty.
    QTest::newRow("only blanks as name")
        << "   " << u << p << p << "Please Enter Name!" << false << "txtName";
    QTest::newRow("no user ID") << n << "" << p << p << "Please Enter UserID!" << false
                                << "txtUserID";
    QTest::newRow("only blanks as user ID")
        << n << "  " << p << p << "Please Enter UserID!" << false << "txtUserID";
    QTest::newRow("no password") << n << u << "" << p << "Please Enter a Password!" << false
                                 << "txtPassword";
    QTest::newRow("only blanks as password")
        << n << u << "  "
        << "  "
        << "Please Enter a Password!" << false << "txtPassword";
    QTest::newRow("no confirmation") << n << u << p << ""
                                     << "Please confirm the Password!" << false << "txtCPassword";
    // The password comparison is case-sensitive. A mismatch is the only failure shown as a plain
    // message, and it sends focus back to txtPassword.
    QTest::newRow("passwords differ in case")
        << n << u << p << "ABC"
        << "Please re-enter passwords!" << true << "txtPassword";
    // Name uniqueness ignores letter case: "bala KRISHNAN" matches row 3.
    QTest::newRow("name taken, other case")
        << "bala KRISHNAN" << u << p << p << "Name already exists!" << false << "txtName";
    // Surrounding blanks are trimmed before the uniqueness check.
    QTest::newRow("name taken, blanks around")
        << " Anna Maria " << u << p << p << "Name already exists!" << false << "txtName";
    // "admin" matches code 1's "Admin". Administrators count as taken names even though the pick
    // lists never show them.
    QTest::newRow("name of an administrator")
        << "admin" << u << p << p << "Name already exists!" << false << "txtName";
    // Every check before the name check runs first.
    QTest::newRow("name taken and no user ID")
        << "Bhavana"
        << "" << p << p << "Please Enter UserID!" << false << "txtUserID";
}

// Runs once per row of validation_data.
void TestSalesPerson::validation()
{
    QFETCH(QString, name);
    QFETCH(QString, uid);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(bool, plain);
    QFETCH(QString, focus);

    Window* f = open(QStringLiteral("CREATE"));
    QTest::keyClicks(field(f, "txtName"), name);
    QTest::keyClicks(field(f, "txtUserID"), uid);
    QTest::keyClicks(field(f, "txtPassword"), password);
    QTest::keyClicks(field(f, "txtCPassword"), confirm);
    // Post is filled last, so the check that it survives the rejected save also covers a field
    // typed after the others.
    QTest::keyClicks(field(f, "txtPost"), QStringLiteral("Clerk"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);

    QCOMPARE(m_t->messages.texts(), QStringList{message});
    // The kind is checked alongside the text because two different message box kinds are in use.
    QCOMPARE(m_t->messages.last().kind, plain ? MsgBox::Kind::Plain : MsgBox::Kind::Information);
    QCOMPARE(focusName(), focus);
    QCOMPARE(persons(), 4);
    // The window is not cleared; only a password mismatch empties both fields.
    QCOMPARE(field(f, "txtName")->text(), name);
    QCOMPARE(field(f, "txtUserID")->text(), uid);
    QCOMPARE(field(f, "txtPost")->text(), QStringLiteral("Clerk"));
    // Only the password mismatch row (plain) expects both password fields emptied; every other
    // rejection leaves them as typed.
    QCOMPARE(field(f, "txtPassword")->text(), plain ? QString() : password);
    QCOMPARE(field(f, "txtCPassword")->text(), plain ? QString() : confirm);
    // A rejected save leaves the next code at 5.
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("5"));
}

// Shows that a confirmation differing only by a trailing blank is accepted.
void TestSalesPerson::passwordsCompareTrimmed()
{
    Window* f = open(QStringLiteral("CREATE"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("Chitra"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral("chitra"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("abc"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("abc "));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    // The stored password is the trimmed "abc".
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT exePassword FROM mstExecutive WHERE exeCode=5")),
             QStringLiteral("abc"));
    // Post and division are optional and stored as empty texts.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeCode=5 AND "
                                          "exePost='' AND exeDivision=''")),
             1);
}

// Typing filters out the apostrophe, but setText bypasses key handling, so the save path itself is
// exercised with apostrophes in the name, user ID and password.
void TestSalesPerson::pastedApostropheIsStoredAsTyped()
{
    Window* f = open(QStringLiteral("CREATE"));
    // Typed, the apostrophe is dropped; pasted, it reaches the field.
    QTest::keyClicks(field(f, "txtPost"), QStringLiteral("O'Neil"));
    // The apostrophe key is dropped, so "O'Neil" typed becomes "ONeil".
    QCOMPARE(field(f, "txtPost")->text(), QStringLiteral("ONeil"));
    field(f, "txtName")->setText(QStringLiteral("D'Souza"));
    field(f, "txtUserID")->setText(QStringLiteral("d'souza"));
    field(f, "txtPassword")->setText(QStringLiteral("a'b"));
    field(f, "txtCPassword")->setText(QStringLiteral("a'b"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    // The name stays "D'Souza", and the division, never filled, is stored as ''.
    QCOMPARE(person(5), QStringLiteral("D'Souza|ONeil|d'souza|a'b||U"));

    // The same name again is found taken.
    field(f, "txtName")->setText(QStringLiteral("d'souza"));
    field(f, "txtUserID")->setText(QStringLiteral("x"));
    field(f, "txtPassword")->setText(QStringLiteral("x"));
    field(f, "txtCPassword")->setText(QStringLiteral("x"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Name already exists!")});
    // Four seeded rows plus D'Souza make 5; the rejected second save added nothing.
    QCOMPARE(persons(), 5);
}

void TestSalesPerson::noCodeBeyondTheLoginRange()
{
    // A login code is held in 16 bits: a person with code 32768 could
    // never log in, so none is created.
    addPerson(m_t->db, 32767, QStringLiteral("Last"), QString(), QStringLiteral("last"),
              QStringLiteral("l"), QString(), QStringLiteral("U"));
    // With 32767 present, the next code would be 32768, so the save must be refused.
    Window* f = open(QStringLiteral("CREATE"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("One Too Many"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral("many"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("m"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("m"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.count(), 1);
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    // The one message names the highest allowed code.
    QVERIFY2(m_t->messages.last().text.contains(QLatin1String("32767")),
             qPrintable(m_t->messages.last().text));
    // Four seeded rows plus the 32767 row make 5.
    QCOMPARE(persons(), 5);
    QCOMPARE(field(f, "txtName")->text(), QStringLiteral("One Too Many"));
}

// Checks that, in create mode, typing in post or division drops down a list of values already in
// use, and how picks from those lists move focus.
void TestSalesPerson::postAndDivisionPickLists()
{
    Window* f = open(QStringLiteral("CREATE"));
    QLineEdit* post = field(f, "txtPost");
    ListBox* posts = list(f, "lstPost");
    post->setFocus();
    QTest::keyClicks(post, QStringLiteral("s"));
    // A single "s" is enough to show the post list, and Sales Executive is its first entry.
    QVERIFY(posts->isVisible());
    QCOMPARE(posts->list(0), QStringLiteral("Sales Executive"));
    // Code 1's post is never offered, since administrators are excluded.
    QVERIFY(!entries(posts).contains(QStringLiteral("Administrator")));
    // Down moves focus from the field into its list.
    QTest::keyClick(post, Qt::Key_Down);
    QCOMPARE(focusName(), QStringLiteral("lstPost"));
    // Enter copies the entry into the field, hides the list and moves on to the next field in the
    // Enter order, txtUserID.
    enter(posts);
    QCOMPARE(post->text(), QStringLiteral("Sales Executive"));
    QVERIFY(posts->isHidden());
    QCOMPARE(focusName(), QStringLiteral("txtUserID"));

    // An administrator's post is not offered; no match hides the list.
    retype(post, QStringLiteral("adm"));
    QVERIFY(posts->isHidden());

    QLineEdit* division = field(f, "txtDivision");
    ListBox* divisions = list(f, "lstDivision");
    division->setFocus();
    QTest::keyClicks(division, QStringLiteral("so"));
    QVERIFY(divisions->isVisible());
    QCOMPARE(divisions->list(0), QStringLiteral("South"));
    // The first entry is selected before the double-click, so the pick does not depend on what a
    // single click would select.
    divisions->setListIndex(0);
    const QRect first = divisions->visualRect(divisions->model()->index(0, 0));
    QTest::mouseDClick(divisions->viewport(), Qt::LeftButton, {}, first.center());
    QCOMPARE(division->text(), QStringLiteral("South"));
    QVERIFY(divisions->isHidden());
    // A division pick moves focus to cmdOK, the next stop after txtDivision.
    QCOMPARE(focusName(), QStringLiteral("cmdOK"));
    // Emptying the field hides the list again.
    retype(division, QStringLiteral("s"));
    QVERIFY(divisions->isVisible());
    // Backspace empties the one-letter field, and an empty field hides the list.
    QTest::keyClick(division, Qt::Key_Backspace);
    QVERIFY(divisions->isHidden());

    // In create mode the name list stays hidden.
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("b"));
    // The name list works only in modify and delete modes.
    QVERIFY(list(f, "lstName")->isHidden());
}

// The mode is switched through the toolbar, so the test also shows that the name list follows a
// mode change.
void TestSalesPerson::namePickListOnlyInLookUpModes()
{
    Window* f = open(QStringLiteral("CREATE"));
    QVERIFY(toolbar(f)->clickButton(QStringLiteral("DELETE")));
    QLineEdit* name = field(f, "txtName");
    ListBox* names = list(f, "lstName");
    name->setFocus();
    // A single "a" is typed into the name field.
    QTest::keyClicks(name, QStringLiteral("a"));
    // From the first match onwards, never an administrator.
    QCOMPARE(entries(names),
             QStringList({QStringLiteral("Anna Maria"), QStringLiteral("Bala Krishnan"),
                          QStringLiteral("Bhavana")}));
    QVERIFY(names->isVisible());
    // Each entry carries its person's code: entry 1 is Bala Krishnan, code 3.
    QCOMPARE(names->itemData(1), 3);
    // A key that changes nothing still hides the list.
    QTest::keyClick(name, '\'');
    QCOMPARE(name->text(), QStringLiteral("a"));
    QVERIFY(names->isHidden());
    retype(name, QStringLiteral("adm"));
    QVERIFY(names->isHidden());
    // A name of blanks alone shows no list.
    retype(name, QStringLiteral("  "));
    QVERIFY(names->isHidden());
    // The post and division lists are not active here.
    QTest::keyClicks(field(f, "txtPost"), QStringLiteral("s"));
    QVERIFY(list(f, "lstPost")->isHidden());
}

// Switches from create to modify with the toolbar, loads a person through the name list, and saves
// changes to that same row.
void TestSalesPerson::modifyLoadsAndSaves()
{
    Window* f = open(QStringLiteral("CREATE"));
    QVERIFY(toolbar(f)->clickButton(QStringLiteral("MODIFY")));
    QCOMPARE(f->strFormMode, QStringLiteral("MODIFY"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Modify Sales Person"));
    QCOMPARE(focusName(), QStringLiteral("txtName"));

    // "ba" puts Bala Krishnan first, so Down and Enter load code 3.
    pick(f, QStringLiteral("ba"));
    QVERIFY(list(f, "lstName")->isHidden());
    // After a pick the tag holds the picked person's code instead of the next free code.
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("3"));
    QCOMPARE(field(f, "txtName")->text(), QStringLiteral("Bala Krishnan"));
    QCOMPARE(field(f, "txtPost")->text(), QStringLiteral("Sales Executive"));
    QCOMPARE(field(f, "txtUserID")->text(), QStringLiteral("bala"));
    QCOMPARE(field(f, "txtPassword")->text(), QStringLiteral("pw3"));
    // Loading fills both password fields with the stored password, so an unchanged pair still
    // passes the confirmation check.
    QCOMPARE(field(f, "txtCPassword")->text(), QStringLiteral("pw3"));
    QCOMPARE(field(f, "txtDivision")->text(), QStringLiteral("South"));
    QCOMPARE(field(f, "txtCPassword")->displayText(), QStringLiteral("***"));
    // The load's own name change does not drop the list down again.
    QVERIFY(list(f, "lstName")->isHidden());

    // The trailing blank is trimmed on save, and in modify mode the post list stays hidden.
    retype(field(f, "txtPost"), QStringLiteral("Area Manager "));
    QVERIFY(list(f, "lstPost")->isHidden());
    retype(field(f, "txtPassword"), QStringLiteral("new1"));
    retype(field(f, "txtCPassword"), QStringLiteral("new1"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);

    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(persons(), 4);
    // The row count is unchanged: the save updated row 3 in place and did not insert a row.
    QCOMPARE(person(3), QStringLiteral("Bala Krishnan|Area Manager|bala|new1|South|U"));
    // Nobody else changed.
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT exePost FROM mstExecutive WHERE exeCode=2")),
             QStringLiteral("Accountant"));
    // After the save the window is empty again and the tag is back to the next free code, 5, so a
    // further OK needs a new pick.
    QVERIFY(field(f, "txtName")->text().isEmpty());
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("5"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Modify Sales Person"));

    // A second OK without a new pick changes nothing.
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("Bala Krishnan"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral("x"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("x"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("x"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    // Typing the full name does not load the person, because only a pick sets the tag, so the save
    // is refused.
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Select a Sales Person")});
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT exeUID FROM mstExecutive WHERE exeCode=3")),
             QStringLiteral("bala"));
}

// Opens directly in modify mode; the title matches the one reached through the toolbar.
void TestSalesPerson::modifyLoadsOnDoubleClick()
{
    Window* f = open(QStringLiteral("MODIFY"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Modify Sales Person"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("bh"));
    ListBox* names = list(f, "lstName");
    QVERIFY(names->isVisible());
    const QRect first = names->visualRect(names->model()->index(0, 0));
    // The single click comes before the double-click, and the double-click on the first entry
    // loads Bhavana, code 4.
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(names->viewport(), Qt::LeftButton, {}, first.center());
    QVERIFY(names->isHidden());
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("4"));
    QCOMPARE(field(f, "txtName")->text(), QStringLiteral("Bhavana"));
    QCOMPARE(field(f, "txtDivision")->text(), QStringLiteral("Service"));
    // Loading through the mouse raises no message.
    QVERIFY(m_t->messages.isEmpty());
}

// Renaming a picked person to another person's name is refused, whatever its letter case.
void TestSalesPerson::modifyRefusesAnotherPersonsName()
{
    Window* f = open(QStringLiteral("MODIFY"));
    pick(f, QStringLiteral("bha"));
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("4"));
    // The name is retyped after the pick, so the tag still holds 4 while the text now matches code
    // 2.
    retype(field(f, "txtName"), QStringLiteral("anna maria"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Name already exists!")});
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT exeName FROM mstExecutive WHERE exeCode=4")),
             QStringLiteral("Bhavana"));

    // A name nobody has is taken over, in the letter case typed.
    m_t->messages.clear();
    retype(field(f, "txtName"), QStringLiteral("Bhavana Devi"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT exeName FROM mstExecutive WHERE exeCode=4")),
             QStringLiteral("Bhavana Devi"));
}

// With nothing picked, OK in modify mode must leave every row exactly as before.
void TestSalesPerson::modifyBeforePickWritesNothing()
{
    Window* f = open(QStringLiteral("MODIFY"));
    // The snapshot covers every column of every row, so any write at all would show up.
    const QStringList before = everyone();
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("Zed"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral("zed"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("z"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("z"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Select a Sales Person")});
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    QCOMPARE(field(f, "txtName")->text(), QStringLiteral("Zed"));
    QCOMPARE(everyone(), before);
}

// Produces six rows, each of the three modes reached once by toolbar and once by menu.
void TestSalesPerson::modeSwitches_data()
{
    QTest::addColumn<QString>("how"); // "toolbar" or "menu"
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");

    for (const QString how : {QStringLiteral("toolbar"), QStringLiteral("menu")}) {
        QTest::newRow(qPrintable(how + QStringLiteral(" create"))) << how << "CREATE"
                                                                   << "Create Sales Person";
        QTest::newRow(qPrintable(how + QStringLiteral(" modify"))) << how << "MODIFY"
                                                                   << "Modify Sales Person";
        QTest::newRow(qPrintable(how + QStringLiteral(" delete"))) << how << "DELETE"
                                                                   << "Delete Sales Person";
    }
}

void TestSalesPerson::modeSwitches()
{
    QFETCH(QString, how);
    QFETCH(QString, key);
    QFETCH(QString, caption);

    // Start from another mode with typed text and a visible list.
    Window* f =
        open(key == QLatin1String("MODIFY") ? QStringLiteral("DELETE") : QStringLiteral("MODIFY"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("b"));
    QVERIFY(list(f, "lstName")->isVisible());
    QTest::keyClicks(field(f, "txtDivision"), QStringLiteral("North"));
    // Adding code 9 behind the window's back shows that a mode switch works out the next code
    // again: 9 + 1 = 10.
    m_t->db.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exePost,exeUID,"
                                "exePassword,exeDivision,exeRole) VALUES (9,'X','','','','','U')"));

    if (how == QLatin1String("toolbar")) {
        QVERIFY(toolbar(f)->clickButton(key));
    } else {
        // Builds the action's object name from the key, e.g. "DELETE" gives "mnu" + "D" + "elete"
        // = "mnuDelete".
        const QString name = QStringLiteral("mnu") + key.at(0) + key.mid(1).toLower();
        QAction* item = f->findChild<QAction*>(name);
        QVERIFY(item);
        QVERIFY(item->isEnabled());
        item->trigger();
    }
    // Every switch clears both fields, hides the name list and returns focus to txtName without a
    // message.
    QCOMPARE(f->strFormMode, key);
    QCOMPARE(f->windowTitle(), caption);
    QVERIFY(field(f, "txtName")->text().isEmpty());
    QVERIFY(field(f, "txtDivision")->text().isEmpty());
    QVERIFY(list(f, "lstName")->isHidden());
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("10"));
    QCOMPARE(focusName(), QStringLiteral("txtName"));
    QVERIFY(m_t->messages.isEmpty());
}

// Code 3 has an enquiry and is refused without a question. Code 4 is free and triggers the
// confirmation question, whose answer comes from the yes column.
void TestSalesPerson::deletePerson_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("kept");

    const QString ask = QStringLiteral("Are you sure to delete?");
    QTest::newRow("in use") << "bal" << 3 << true
                            << QStringList{QStringLiteral("Cannot Delete Record, Already in use!")}
                            << true;
    QTest::newRow("free, Yes") << "bh" << 4 << true << QStringList{ask} << false;
    QTest::newRow("free, No") << "bh" << 4 << false << QStringList{ask} << true;
}

// Runs once per row of deletePerson_data.
void TestSalesPerson::deletePerson()
{
    QFETCH(QString, prefix);
    QFETCH(int, code);
    QFETCH(bool, yes);
    QFETCH(QStringList, messages);
    QFETCH(bool, kept);

    Window* f = open(QStringLiteral("DELETE"));
    QCOMPARE(f->windowTitle(), QStringLiteral("Delete Sales Person"));
    pick(f, prefix);
    QCOMPARE(Tag(field(f, "txtName")), QString::number(code));
    // Sets the answer the fixture gives to the confirmation question in place of a user.
    m_t->messages.setAnswer(yes);
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);

    QCOMPARE(m_t->messages.texts(), messages);
    // Only the confirmation question is a Confirmation box; the refusal for a person in use is an
    // Information box.
    if (messages.first().startsWith(QLatin1String("Are")))
        QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Confirmation);
    else
        QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    const QString count =
        QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeCode=") + QString::number(code);
    // A "No" answer or an in-use refusal keeps the row; only "Yes" on code 4 removes it, leaving 3
    // rows.
    QCOMPARE(m_t->db.count(count), kept ? 1 : 0);
    QCOMPARE(persons(), kept ? 4 : 3);
    // Cleared after either answer; a refusal keeps the picked person.
    QCOMPARE(field(f, "txtName")->text().isEmpty(), messages.first().startsWith(u'A'));
}

// Without a pick, the tag holds the next free code 5, which has no row. The confirmation question
// is still asked, but no row changes.
void TestSalesPerson::deleteBeforePickDeletesNothing()
{
    Window* f = open(QStringLiteral("DELETE"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("Bhavana"));
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Are you sure to delete?")});
    QCOMPARE(persons(), 4);
    QCOMPARE(Tag(field(f, "txtName")), QStringLiteral("5"));
}

// The three ways a user can close the window.
void TestSalesPerson::closeSavesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("Esc") << "esc";
    QTest::newRow("menu") << "menu";
}

void TestSalesPerson::closeSavesNothing()
{
    QFETCH(QString, how);
    Window* f = open(QStringLiteral("CREATE"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("Unsaved"));
    QTest::keyClicks(field(f, "txtUserID"), QStringLiteral("u"));
    QTest::keyClicks(field(f, "txtPassword"), QStringLiteral("u"));
    QTest::keyClicks(field(f, "txtCPassword"), QStringLiteral("u"));
    if (how == QLatin1String("button"))
        QTest::mouseClick(button(f, "cmdClose"), Qt::LeftButton);
    else if (how == QLatin1String("esc"))
        QTest::keyClick(field(f, "txtPassword"), Qt::Key_Escape);
    else
        menuItem(f, "mnuClose")->trigger();
    // The window is hidden as soon as close runs.
    QVERIFY(!f->isVisible());
    // QTRY_VERIFY keeps processing events until the pointer turns null or the wait times out, so a
    // deletion posted to the event loop is also seen.
    QTRY_VERIFY(m_window.isNull()); // closing deletes the window
    QVERIFY(m_t->messages.isEmpty());
    // Neither a message nor a save happens, whichever of the three ways closed the window.
    QCOMPARE(persons(), 4);
}

// Opens in modify mode, brings up the name list, then closes the connection. Each action that
// follows must show exactly one Information message and leave the window usable.
void TestSalesPerson::databaseFailuresAreReported()
{
    Window* f = open(QStringLiteral("MODIFY"));
    QTest::keyClicks(field(f, "txtName"), QStringLiteral("b"));
    QVERIFY(list(f, "lstName")->isVisible());
    // Down moves focus into the list and highlights the first entry while the connection is still
    // open, so the next Enter attempts a real load.
    QTest::keyClick(field(f, "txtName"), Qt::Key_Down);
    modAdmin::DbConnection.close(); // every statement fails from here on

    // Enter in the name list, the toolbar, OK and the post refresh each
    // report the failure and leave the window working.
    enter(list(f, "lstName"));
    QCOMPARE(m_t->messages.count(), 1);
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    QVERIFY(!m_t->messages.last().text.isEmpty());
    // The failed load leaves the post field empty.
    QVERIFY(field(f, "txtPost")->text().isEmpty());

    m_t->messages.clear();
    // The mode switch needs the database for the next code; the message appears, yet the title
    // still changes.
    QVERIFY(toolbar(f)->clickButton(QStringLiteral("CREATE")));
    QCOMPARE(m_t->messages.count(), 1);
    QCOMPARE(f->windowTitle(), QStringLiteral("Create Sales Person"));

    m_t->messages.clear();
    // In create mode, typing in post refreshes its pick list from the database, which fails with
    // one message.
    QTest::keyClicks(field(f, "txtPost"), QStringLiteral("s"));
    QCOMPARE(m_t->messages.count(), 1);

    m_t->messages.clear();
    field(f, "txtName")->setText(QStringLiteral("New"));
    field(f, "txtUserID")->setText(QStringLiteral("new"));
    field(f, "txtPassword")->setText(QStringLiteral("n"));
    field(f, "txtCPassword")->setText(QStringLiteral("n"));
    // The fields are set directly so the save is the only database action left to fail.
    QTest::mouseClick(button(f, "cmdOK"), Qt::LeftButton);
    QCOMPARE(m_t->messages.count(), 1);
    // The failed save does not clear the window.
    QCOMPARE(field(f, "txtName")->text(), QStringLiteral("New"));
    QVERIFY(f->isVisible());
}

// Creates the application object and runs the test slots of TestSalesPerson.
QTEST_MAIN(TestSalesPerson)
#include "tst_sales_person.moc"
