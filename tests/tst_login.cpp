// Login and the main window, driven through the real widgets.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmMain.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/Toolbar.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Installs an end handler that only counts its calls, so closing the main window or pressing Close
// does not end the test run. The destructor installs an empty handler at scope exit. It must be
// created before the action that ends the program, as at 226 and 280.
struct Ended {
    int calls = 0;
    Ended()
    {
        modAdmin::SetEndHandler([this](int) { ++calls; });
    }
    ~Ended() { modAdmin::SetEndHandler({}); }
};

// Inserts one executive whose post is always 'Post' and whose division is always 'North'. The
// first arg() fills %1 with the code, and the four-argument arg() then fills %2 to %5 in a single
// pass.
void addPerson(TestDb& t, int code, const QString& name, const QString& uid, const QString& pw,
               const QString& role)
{
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exePost,exeUID,exePassword,"
                          "exeDivision,exeRole) VALUES (%1,'%2','Post','%3','%4','North','%5')")
               .arg(code)
               .arg(name, uid, pw, role));
}

// Returns the keys of the visible buttons in toolbar order. Buttons are numbered from 1 to
// buttonCount, not from 0. The window must have a Toolbar child named tbrKorvane.
QStringList visibleToolbarKeys(frmMain* main)
{
    auto* bar = main->findChild<Toolbar*>(QStringLiteral("tbrKorvane"));
    QStringList keys;
    for (int i = 1; i <= bar->buttonCount(); ++i)
        if (bar->button(i)->isVisible())
            keys << bar->button(i)->key();
    return keys;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void check_data();
    void check();
    void failingLookUpKeepsWindowOpen();
    void apostropheKeyIsIgnored();
    void exitEndsWithoutQuestion();
    void mainWindowExitQuestions_data();
    void mainWindowExitQuestions();
    void mainWindowMenusAndToolbar();
    void closingMainWindowEndsProgram();
    void mainWindowOpensWindows_data();
    void mainWindowOpensWindows();

private:
    // Built in init and dropped in cleanup, so every test function gets its own database and its
    // own message and window recorders.
    std::unique_ptr<WindowTest> m_t;
};

// Nobody is logged in: the tests log in through the window.
void TestLogin::init()
{
    m_t = std::make_unique<WindowTest>();
    // Code 1 has role 'A'. Code 3 has lower-case role 'a', and the "role a is a user" row expects
    // it to get the four user buttons, so the role check tells upper case from lower case.
    addPerson(m_t->db, 1, QStringLiteral("Boss"), QStringLiteral("admin"),
              QStringLiteral("Secret1"), QStringLiteral("A"));
    addPerson(m_t->db, 2, QStringLiteral("Anita Rao"), QStringLiteral("anita"),
              QStringLiteral("pw"), QStringLiteral("U"));
    addPerson(m_t->db, 3, QStringLiteral("Lower Admin"), QStringLiteral("lower"),
              QStringLiteral("pw"), QStringLiteral("a"));
}

void TestLogin::cleanup()
{
    // The WindowTest is destroyed after each test, before the next init builds a fresh one.
    m_t.reset();
}

void TestLogin::check_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message"); // empty: logged in
    // Whether a failed login clears both fields and puts focus back in the user ID field.
    QTest::addColumn<bool>("fieldsEmptied");
    // The expected modAdmin::CurrentExeCode after the click; it stays 0 when no executive matched.
    QTest::addColumn<int>("exeCode");
    // Ten buttons for an administrator, four for a user, and 0 when the login fails.
    QTest::addColumn<int>("visibleButtons");
    QTest::newRow("administrator") << "admin"
                                   << "Secret1"
                                   << "" << false << 1 << 10;
    QTest::newRow("user") << "anita"
                          << "pw"
                          << "" << false << 2 << 4;
    // Blanks around both entries are trimmed before the look-up, so "  anita " with " pw  " logs
    // in as code 2.
    QTest::newRow("blanks trimmed") << "  anita "
                                    << " pw  "
                                    << "" << false << 2 << 4;
    QTest::newRow("role a is a user") << "lower"
                                      << "pw"
                                      << "" << false << 3 << 4;
    // The user ID match tells upper case from lower case. This row expects CurrentExeCode to be 1
    // although the login fails with "Invalid User ID" and both fields are emptied.
    QTest::newRow("login in capitals") << "ADMIN"
                                       << "Secret1"
                                       << "Invalid User ID" << true << 1 << 0;
    QTest::newRow("password in other case") << "admin"
                                            << "secret1"
                                            << "Invalid Password!" << true << 1 << 0;
    // An unknown pair, two empty fields and a pasted apostrophe all give "User Doesnot exist!".
    // The fields keep their text and CurrentExeCode stays 0.
    QTest::newRow("unknown pair") << "nobody"
                                  << "x"
                                  << "User Doesnot exist!" << false << 0 << 0;
    QTest::newRow("both empty") << ""
                                << ""
                                << "User Doesnot exist!" << false << 0 << 0;
    QTest::newRow("pasted apostrophe") << "o'neil"
                                       << "x"
                                       << "User Doesnot exist!" << false << 0 << 0;
}

void TestLogin::check()
{
    QFETCH(QString, uid);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(bool, fieldsEmptied);
    QFETCH(int, exeCode);
    QFETCH(int, visibleButtons);
    QPointer<frmLogin> login = new frmLogin;
    login->show();
    QVERIFY(QTest::qWaitForWindowExposed(login));
    auto* txtUID = Child<QLineEdit>(login, "txtUID");
    auto* txtPassword = Child<QLineEdit>(login, "txtPassword");
    txtUID->setText(uid); // pasted: the key filter does not see it
    txtPassword->setText(password);
    QTest::mouseClick(Child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
    // Checked on both outcomes, before the branch.
    QCOMPARE(modAdmin::CurrentExeCode, exeCode);
    if (message.isEmpty()) {
        QVERIFY(m_t->messages.isEmpty());
        // The main window opened by the login is the last window the WindowTest recorded.
        auto* main = m_t->windows.last<frmMain>();
        QVERIFY(main);
        QCOMPARE(main->windowTitle(), QStringLiteral("KORVANE"));
        // QTRY_VERIFY is needed because the login window is destroyed later through the event
        // loop, not at once.
        QTRY_VERIFY(!login);
        QCOMPARE(visibleToolbarKeys(main).size(), visibleButtons);
        // Only the user rows pin the exact four keys; the administrator set is checked in full in
        // mainWindowMenusAndToolbar.
        if (visibleButtons == 4)
            QCOMPARE(visibleToolbarKeys(main),
                     (QStringList{"CHANGE LOGIN", "ENQUIRY", "ENQUIRY STATUS", "EXIT"}));
        // These menu entries are visible exactly when all ten toolbar buttons are, that is for an
        // administrator.
        for (const char* name :
             {"mnuMExecutive", "mnuTarget", "mnuEHistory", "mnuAnalysis", "mnuGraphicalAnalysis"})
            QCOMPARE(main->findChild<QAction*>(QLatin1String(name))->isVisible(),
                     visibleButtons == 10);
        // These menu entries are visible for both roles.
        for (const char* name :
             {"mnuCLogin", "mnuEnquiry", "mnuEStatus", "mnuView", "mnuExit", "mnuOrbel"})
            QVERIFY(main->findChild<QAction*>(QLatin1String(name))->isVisible());
        // Closing the main window calls the end handler, as closingMainWindowEndsProgram shows, so
        // Ended must exist before close().
        Ended ended;
        main->close();
    } else {
        // On failure there is exactly one message, of kind Information, and no window is shown.
        QCOMPARE(m_t->messages.texts(), QStringList{message});
        QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
        QVERIFY(m_t->windows.shown().isEmpty());
        QVERIFY(login && login->isVisible());
        // A field is empty when the login cleared it or when it was typed empty. For "nobody"/"x"
        // both fields keep their text.
        QCOMPARE(txtUID->text().isEmpty(), fieldsEmptied || uid.isEmpty());
        QCOMPARE(txtPassword->text().isEmpty(), fieldsEmptied || password.isEmpty());
        if (fieldsEmptied)
            QTRY_COMPARE(QApplication::focusWidget(), txtUID);
        // A failed login leaves its window open, so the test deletes it.
        delete login;
    }
}

void TestLogin::failingLookUpKeepsWindowOpen()
{
    // Closing the connection makes the look-up query fail. The expected result is one message, no
    // main window, and the login window still shown.
    m_t->db.db().close();
    frmLogin login;
    login.show();
    Child<QLineEdit>(&login, "txtUID")->setText(QStringLiteral("anita"));
    Child<QLineEdit>(&login, "txtPassword")->setText(QStringLiteral("pw"));
    // The slot is called directly rather than through a click.
    login.cmdOK_Click(); // the database is closed: the look-up fails
    QCOMPARE(m_t->messages.count(), 1);
    QVERIFY(m_t->windows.shown().isEmpty());
    QVERIFY(login.isVisible());
}

void TestLogin::apostropheKeyIsIgnored()
{
    frmLogin login;
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    auto* txtUID = Child<QLineEdit>(&login, "txtUID");
    auto* txtPassword = Child<QLineEdit>(&login, "txtPassword");
    txtUID->setFocus();
    // keyClicks passes through the field's key filter, so the apostrophe is dropped; setText in
    // check() goes around the filter.
    QTest::keyClicks(txtUID, QStringLiteral("an'ita"));
    QCOMPARE(txtUID->text(), QStringLiteral("anita"));
    // Enter in the user ID field moves focus to the password field.
    QTest::keyClick(txtUID, Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), txtPassword);
    QTest::keyClicks(txtPassword, QStringLiteral("p'w"));
    QCOMPARE(txtPassword->text(), QStringLiteral("pw"));
    // The password is shown masked and is cut off at 8 characters.
    QCOMPARE(txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(txtPassword->maxLength(), 8);
    QTest::keyClick(txtPassword, Qt::Key_Return); // Enter logs in
    QVERIFY(m_t->windows.last<frmMain>());
    // Code 2 with role 'U' is the second person added in init.
    QCOMPARE(modAdmin::CurrentExeCode, qint16(2));
    QCOMPARE(modAdmin::CurrentRole, QStringLiteral("U"));
    // Ended is created before the main window closes so that closing does not end the test run.
    Ended ended;
    m_t->windows.last()->close();
}

void TestLogin::exitEndsWithoutQuestion()
{
    // Ended exists before the click. Close ends the program exactly once and asks no question.
    Ended ended;
    frmLogin login;
    login.show();
    QTest::mouseClick(Child<QPushButton>(&login, "cmdClose"), Qt::LeftButton);
    QCOMPARE(ended.calls, 1);
    QVERIFY(m_t->messages.isEmpty());
}

void TestLogin::mainWindowExitQuestions_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("yes");
    QTest::newRow("menu, No") << true << false;
    QTest::newRow("menu, Yes") << true << true;
    QTest::newRow("toolbar, No") << false << false;
    QTest::newRow("toolbar, Yes") << false << true;
}

void TestLogin::mainWindowExitQuestions()
{
    QFETCH(bool, fromMenu);
    QFETCH(bool, yes);
    // The recorder answers the exit question with the row's choice, and ended.calls shows whether
    // the program was asked to end.
    MsgBox::Recorder messages(yes);
    Ended ended;
    frmMain main;
    main.show();
    if (fromMenu)
        main.findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
    else
        main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"))->clickButton(QStringLiteral("EXIT"));
    // The menu asks "Are you sure to Exit?" with a capital E and the toolbar asks "Are you sure to
    // exit?". Each is compared exactly.
    QCOMPARE(messages.texts(), QStringList{fromMenu ? QStringLiteral("Are you sure to Exit?")
                                                    : QStringLiteral("Are you sure to exit?")});
    QCOMPARE(messages.last().kind, MsgBox::Kind::Confirmation);
    QCOMPARE(ended.calls, yes ? 1 : 0);
    // The window stays visible even after Yes, because the installed handler only counts.
    QVERIFY(main.isVisible());
    // All ten toolbar buttons are still visible after the question.
    QCOMPARE(visibleToolbarKeys(&main).size(), 10);
}

void TestLogin::mainWindowMenusAndToolbar()
{
    frmMain main;
    main.resize(900, 500);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    auto* bar = main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"));
    // The keys and tooltips are parallel lists in toolbar order. Button i+1 matches entry i
    // because buttons are numbered from 1.
    const QStringList keys{"EXECUTIVE",       "CHANGE LOGIN",
                           "ENQUIRY",         "ENQUIRY STATUS",
                           "ENQUIRY HISTORY", "PERFORMANCE ANALYSIS",
                           "GRAPH",           "YEARLY ANALYSIS",
                           "SALES PIPELINE",  "EXIT"};
    const QStringList tips{"Create Sales Person", "Change Login",    "Enquiry",
                           "Enquiry Status",      "Enquiry History", "Performance Analysis",
                           "Graphical Analysis",  "Yearly Analysis", "Sales PipeLine",
                           "End Programe"};
    QCOMPARE(bar->buttonCount(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(bar->button(i + 1)->key(), keys[i]);
        QCOMPARE(bar->button(i + 1)->toolTip(), tips[i]);
    }
    const QList<QPair<QString, QString>> captions{
        {"mnuMExecutive", "Sales Person"},
        {"mnuCLogin", "Change Login"},
        {"mnuEnquiry", "Enquiry"},
        {"mnuTarget", "Target"},
        {"mnuEStatus", "Enquiry Status"},
        {"mnuEHistory", "Enquiry History"},
        {"mnuAnalysis", "Analysis"},
        {"mnuPerformanceAnalysis", "Performance Analysis"},
        {"mnuGraphicalAnalysis", "Graphical Analysis"},
        {"mnuGraphEWise", "Sales Person Wise"},
        {"mnuGraphYear", "Yearly Analysis"},
        {"mnuGraphSW", "Status Wise"},
        {"mnuGraphEW", "Sales Person Wise"},
        {"mnuSPipeline", "Sales PipeLine"},
        {"mnuSPEWise", "Sales Person Wise"},
        {"mnuSPTFirm", "Total Firm"},
        {"mnuGraphTarget", "Target"},
        {"mnuView", "&View"},
        {"mnuVMExecutive", "&Sales Person"},
        {"mnuVClient", "&Client"},
        {"mnuExit", "Exit"},
        {"mnuOrbel", "Orbel"}};
    // Every listed action must exist, and a missing one is reported by name. The & access-key
    // markers are removed from both sides before comparing.
    for (const auto& [name, caption] : captions) {
        auto* action = main.findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        // The captions carry access keys ("&Sales Person"); the text shown is the caption.
        QCOMPARE(QString(action->text()).remove(QLatin1Char('&')),
                 QString(caption).remove(QLatin1Char('&')));
    }
    // View > Sales Person lists the sales persons, for administrators only.
    auto* viewSalesPersons = main.findChild<QAction*>(QStringLiteral("mnuVMExecutive"));
    QVERIFY(viewSalesPersons->isEnabled());
    // The action is marked by its adminOnly property but is enabled here.
    QVERIFY(viewSalesPersons->property("adminOnly").toBool());
    // fraLine spans the window's width. After a resize its width is checked with QTRY because the
    // new layout takes effect through events.
    auto* line = main.findChild<QFrame*>(QStringLiteral("fraLine"));
    QCOMPARE(line->width(), main.width());
    main.resize(700, 500);
    QTRY_COMPARE(line->width(), 700);
}

void TestLogin::closingMainWindowEndsProgram()
{
    // This recorder is given no answer. Closing the window directly must ask no question at all,
    // unlike the Exit command.
    MsgBox::Recorder messages;
    Ended ended;
    auto* main = new frmMain;
    main->show();
    main->close();
    QCOMPARE(ended.calls, 1);
    QVERIFY(messages.isEmpty());
}

void TestLogin::mainWindowOpensWindows_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("toolbarKey");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("mode");
    // The mode column is checked only for frmMstMarketingExecutive, through the cast at 430; the
    // other rows leave it empty.
    QTest::newRow("sales person") << "mnuMExecutive"
                                  << "EXECUTIVE"
                                  << "frmMstMarketingExecutive"
                                  << "CREATE";
    QTest::newRow("enquiry register") << "mnuEnquiry"
                                      << "ENQUIRY"
                                      << "frmEnquiryRegister"
                                      << "";
    QTest::newRow("enquiry status") << "mnuEStatus"
                                    << "ENQUIRY STATUS"
                                    << "frmEnquiryStatus"
                                    << "";
}

void TestLogin::mainWindowOpensWindows()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, toolbarKey);
    QFETCH(QString, window);
    QFETCH(QString, mode);
    MsgBox::Recorder messages;
    frmMain main;
    main.show();
    // Each command is run from the menu and then from the toolbar. A fresh Modal::Recorder for
    // each pass means shown() counts only that pass's window.
    for (bool fromMenu : {true, false}) {
        Modal::Recorder windows;
        if (fromMenu)
            main.findChild<QAction*>(menuItem)->trigger();
        else
            QVERIFY(
                main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"))->clickButton(toolbarKey));
        QCOMPARE(windows.shown().size(), 1);
        QWidget* opened = windows.last();
        QCOMPARE(opened->objectName(), window);
        // A modal window passes even if it is not visible yet; any other window must be visible.
        QVERIFY(opened->isModal() || opened->isVisible());
        if (auto* exe = qobject_cast<frmMstMarketingExecutive*>(opened))
            QCOMPARE(exe->strFormMode, mode);
        // The window is closed before the next pass so the next recorder starts empty.
        opened->close();
    }
    // Any message fails the test, with every message text joined by '|' in the report.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('|'))));
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
