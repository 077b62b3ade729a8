// Change of login: the user's own row loaded, the password check, the
// refusals of blank and taken login names (also for the sales person
// window), the unique key of the database, and the new pair at the next
// login.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/SqlText.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/session/frmChangeLogin.h"
#include "screens/session/frmLogin.h"
#include "screens/session/frmMain.h"
#include "ui/Toolbar.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Login name and password read back from one mstExecutive row, compared field by field with what a
// window should have written.
struct Pair {
    QString uid;
    QString password;
};

// Runs two scalar queries on one shared tail; for code 2 the tail reads ' FROM mstExecutive WHERE
// exeCode=2'. Callers pass the exeCode of a row set up in init.
Pair StoredPair(TestDb& t, int code)
{
    const QString where = QStringLiteral(" FROM mstExecutive WHERE exeCode=%1").arg(code);
    return {t.scalar(QStringLiteral("SELECT exeUID") + where),
            t.scalar(QStringLiteral("SELECT exePassword") + where)};
}

// Types into a field as a user does, replacing its text.
void Retype(QLineEdit* field, const QString& text)
{
    // Focus comes first, so the key events land where a user's would and the window's own key
    // handling sees them.
    field->setFocus();
    field->selectAll();
    // Select-all and Backspace clear the field through a key event rather than clear(). An empty
    // text then types nothing, which the refusal rows with blank fields rely on.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// QtTest runs init before and cleanup after each test slot, and each _data slot feeds its rows to
// the slot of the same name. So every test starts on a new WindowTest holding rows 1 to 4, logged
// in as row 2 unless it logs in again.
class TestChangeLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensWithTheUsersRow();
    void okAtOnceRewritesTheSamePair();
    void changeTakesEffectAtNextLogin();
    void refusals_data();
    void refusals();
    void failingUpdateKeepsWhatWasTyped();
    void enterChainAndApostrophe();
    void openedByEveryUser_data();
    void openedByEveryUser();
    void salesPersonWindowRefusesTakenLogin_data();
    void salesPersonWindowRefusesTakenLogin();
    void databaseKeepsLoginNamesUnique_data();
    void databaseKeepsLoginNamesUnique();

private:
    frmChangeLogin* open();
    std::unique_ptr<WindowTest> m_t;
};

// Anita (2) changes her login; Binu (3) and Ärne (4) are her colleagues.
void TestChangeLogin::init()
{
    m_t = std::make_unique<WindowTest>();
    // Row 1 has role 'A' and serves as the administrator in later tests; its login is also one of
    // the names refused as taken.
    m_t->db.exec("INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin',"
                 "'Head','A')");
    m_t->db.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','Pw1',"
                 "'South','U')");
    m_t->db.exec("INSERT INTO mstExecutive VALUES (3,'Binu Paul','Sales','binu','binu',"
                 "'North','U')");
    // QStringLiteral keeps the letters outside ASCII intact. Row 4 lets the taken-name checks be
    // tried with a case change that ASCII-only folding would not match.
    m_t->db.exec(QStringLiteral("INSERT INTO mstExecutive VALUES (4,'Ärne Öst','Sales','ärne',"
                                "'arne','North','U')"));
    // Row 2 with role 'U' is the session every test starts in, and the window is expected to load
    // this row.
    m_t->logIn(2, QStringLiteral("U"));
}

void TestChangeLogin::cleanup()
{
    m_t.reset();
}

frmChangeLogin* TestChangeLogin::open()
{
    return m_t->open<frmChangeLogin>();
}

void TestChangeLogin::opensWithTheUsersRow()
{
    frmChangeLogin* w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Change Login"));
    auto* name = Child<QLineEdit>(w, "txtName");
    QCOMPARE(name->text(), QStringLiteral("Anita Rao"));
    QVERIFY(name->isReadOnly());
    QCOMPARE(Child<QLineEdit>(w, "txtUID")->text(), QStringLiteral("anita"));
    // Both password fields come filled with the stored password, masked; that is why pressing OK
    // at once rewrites the same pair.
    for (const char* field : {"txtPassword", "txtConfirm"}) {
        auto* f = Child<QLineEdit>(w, field);
        QCOMPARE(f->text(), QStringLiteral("Pw1"));
        QCOMPARE(f->echoMode(), QLineEdit::Password);
    }
    QCOMPARE(QApplication::focusWidget(), Child<QLineEdit>(w, "txtUID"));
    // Typing into the name changes nothing.
    QTest::keyClicks(name, QStringLiteral("x"));
    QCOMPARE(name->text(), QStringLiteral("Anita Rao"));
}

void TestChangeLogin::okAtOnceRewritesTheSamePair()
{
    // QPointer turns null if the window deletes itself on close, so the wait below accepts a
    // deleted window as well as a hidden one.
    QPointer<frmChangeLogin> w = open();
    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QTRY_VERIFY(!w || !w->isVisible());
    const Pair stored = StoredPair(m_t->db, 2);
    QCOMPARE(stored.uid, QStringLiteral("anita"));
    QCOMPARE(stored.password, QStringLiteral("Pw1"));
}

void TestChangeLogin::changeTakesEffectAtNextLogin()
{
    QPointer<frmChangeLogin> w = open();
    // Blanks are typed on purpose. '  rao ' is stored as 'rao' and ' New9  ' as 'New9', which then
    // matches the confirmation 'New9', so both values are trimmed before the compare and the save.
    Retype(Child<QLineEdit>(w, "txtUID"), QStringLiteral("  rao "));
    Retype(Child<QLineEdit>(w, "txtPassword"), QStringLiteral(" New9  "));
    Retype(Child<QLineEdit>(w, "txtConfirm"), QStringLiteral("New9"));
    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QTRY_VERIFY(!w || !w->isVisible());
    const Pair stored = StoredPair(m_t->db, 2);
    QCOMPARE(stored.uid, QStringLiteral("rao"));
    QCOMPARE(stored.password, QStringLiteral("New9"));
    // The session stays as it was.
    QCOMPARE(modAdmin::CurrentExeCode, qint16(2));
    QCOMPARE(modAdmin::CurrentRole, QStringLiteral("U"));

    // The old pair no longer logs in; the new one does.
    modAdmin::CurrentExeCode = 0;
    // Logs in through a new frmLogin and counts as success only if the click added a shown window
    // and the last one is frmMain. The count taken before the click keeps windows opened earlier
    // from passing; whatever window is left is closed.
    auto tryLogin = [this](const QString& uid, const QString& password) {
        auto* login = new frmLogin;
        m_t->show(login);
        Child<QLineEdit>(login, "txtUID")->setText(uid);
        Child<QLineEdit>(login, "txtPassword")->setText(password);
        const qsizetype windows = m_t->windows.shown().size();
        QTest::mouseClick(Child<QPushButton>(login, "cmdOK"), Qt::LeftButton);
        const bool in =
            m_t->windows.shown().size() > windows && qobject_cast<frmMain*>(m_t->windows.last());
        if (in)
            m_t->windows.last()->close();
        else
            login->close();
        return in;
    };
    // The old login name now gets the unknown-user message rather than a login.
    QVERIFY(!tryLogin(QStringLiteral("anita"), QStringLiteral("Pw1")));
    QCOMPARE(m_t->messages.last().text, QStringLiteral("User Doesnot exist!"));
    QVERIFY(tryLogin(QStringLiteral("rao"), QStringLiteral("New9")));
    // CurrentExeCode was set to 0 before the tries, so this 2 comes from the successful login with
    // the new pair.
    QCOMPARE(modAdmin::CurrentExeCode, qint16(2));
}

void TestChangeLogin::refusals_data()
{
    // The columns hold the three texts typed, the single message expected, the object name that
    // must hold focus afterwards, and whether the refusal empties both password fields.
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("passwordsEmptied");
    // Password and confirmation are compared with case, so 'secret' against 'SECRET' is refused.
    // The two retype rows are the only ones that empty both passwords and send focus to the first
    // of them.
    QTest::newRow("passwords differ in case") << "anita"
                                              << "secret"
                                              << "SECRET"
                                              << "Please retypr password!"
                                              << "txtPassword" << true;
    QTest::newRow("confirmation empty") << "anita"
                                        << "secret"
                                        << ""
                                        << "Please retypr password!"
                                        << "txtPassword" << true;
    // Rows 3, 1 and 4 are all found as taken. The check ignores letter case and surrounding
    // blanks, so ' Binu  ' clashes with 'binu', 'Admin' with 'admin' and 'ÄRNE' with 'ärne'.
    QTest::newRow("colleague's login") << "binu"
                                       << "pw"
                                       << "pw"
                                       << "User ID already exists!"
                                       << "txtUID" << false;
    QTest::newRow("colleague's login in capitals") << "BINU"
                                                   << "pw"
                                                   << "pw"
                                                   << "User ID already exists!"
                                                   << "txtUID" << false;
    QTest::newRow("colleague's login mixed, with blanks") << " Binu  "
                                                          << "pw"
                                                          << "pw"
                                                          << "User ID already exists!"
                                                          << "txtUID" << false;
    QTest::newRow("administrator's login") << "Admin"
                                           << "pw"
                                           << "pw"
                                           << "User ID already exists!"
                                           << "txtUID" << false;
    QTest::newRow("colleague's login, other case outside ASCII") << QStringLiteral("ÄRNE") << "pw"
                                                                 << "pw"
                                                                 << "User ID already exists!"
                                                                 << "txtUID" << false;
    // An empty login and one of three blanks get the same message, so the login is trimmed before
    // the empty check.
    QTest::newRow("blank login") << ""
                                 << "pw"
                                 << "pw"
                                 << "Please Enter UserID!"
                                 << "txtUID" << false;
    QTest::newRow("login of blanks") << "   "
                                     << "pw"
                                     << "pw"
                                     << "Please Enter UserID!"
                                     << "txtUID" << false;
    // Passwords made only of blanks count as empty, and this refusal leaves both fields as typed.
    QTest::newRow("blank password") << "anita"
                                    << ""
                                    << ""
                                    << "Please Enter a Password!"
                                    << "txtPassword" << false;
    QTest::newRow("password of blanks") << "anita"
                                        << "  "
                                        << " "
                                        << "Please Enter a Password!"
                                        << "txtPassword" << false;
}

void TestChangeLogin::refusals()
{
    QFETCH(QString, uid);
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, passwordsEmptied);
    frmChangeLogin* w = open();
    Retype(Child<QLineEdit>(w, "txtUID"), uid);
    Retype(Child<QLineEdit>(w, "txtPassword"), password);
    Retype(Child<QLineEdit>(w, "txtConfirm"), confirm);
    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    // Exactly one message is shown, and it is informational.
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    QVERIFY(w->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // A field must be empty when the refusal empties passwords or when nothing was typed into it.
    // In 'blank password' the flag is false and both fields were typed empty, so both must read
    // empty.
    QCOMPARE(Child<QLineEdit>(w, "txtPassword")->text().isEmpty(),
             passwordsEmptied || password.isEmpty());
    QCOMPARE(Child<QLineEdit>(w, "txtConfirm")->text().isEmpty(),
             passwordsEmptied || confirm.isEmpty());
    // Where the passwords are kept, the login must stay exactly as typed, blanks and capitals
    // included, for example ' Binu  '.
    if (!passwordsEmptied)
        QCOMPARE(Child<QLineEdit>(w, "txtUID")->text(), uid);
    const Pair stored = StoredPair(m_t->db, 2);
    QCOMPARE(stored.uid, QStringLiteral("anita"));
    QCOMPARE(stored.password, QStringLiteral("Pw1"));
}

void TestChangeLogin::failingUpdateKeepsWhatWasTyped()
{
    // A login name longer than the column takes: the database refuses it.
    frmChangeLogin* w = open();
    auto* uid = Child<QLineEdit>(w, "txtUID");
    uid->setText(QStringLiteral("averylongname"));
    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    // The database error reaches the user as one message that names the exeUID column.
    QCOMPARE(m_t->messages.count(), 1);
    QVERIFY2(m_t->messages.last().text.contains(QLatin1String("exeUID")),
             qPrintable(m_t->messages.last().text));
    QVERIFY(w->isVisible());
    // After the failure the window still holds the typed login and the untouched password, while
    // row 2 keeps its old login.
    QCOMPARE(uid->text(), QStringLiteral("averylongname"));
    QCOMPARE(Child<QLineEdit>(w, "txtPassword")->text(), QStringLiteral("Pw1"));
    QCOMPARE(StoredPair(m_t->db, 2).uid, QStringLiteral("anita"));
    QVERIFY(!modAdmin::DbConnection.inTransaction());
}

void TestChangeLogin::enterChainAndApostrophe()
{
    QPointer<frmChangeLogin> w = open();
    auto* uid = Child<QLineEdit>(w, "txtUID");
    // The apostrophe key is swallowed while typing, so 'o'rao' arrives as 'orao'.
    Retype(uid, QStringLiteral("o'rao"));
    QCOMPARE(uid->text(), QStringLiteral("orao"));
    // Return moves focus from login to password to confirmation to OK, as the three focus checks
    // show.
    QTest::keyClick(uid, Qt::Key_Return);
    auto* password = Child<QLineEdit>(w, "txtPassword");
    QCOMPARE(QApplication::focusWidget(), password);
    // The password field drops the apostrophe too: 'n'ew' is stored as 'new' and so matches the
    // confirmation 'new'.
    QTest::keyClicks(password, QStringLiteral("n'ew"));
    QTest::keyClick(password, Qt::Key_Return);
    auto* confirm = Child<QLineEdit>(w, "txtConfirm");
    QCOMPARE(QApplication::focusWidget(), confirm);
    QTest::keyClicks(confirm, QStringLiteral("new"));
    QTest::keyClick(confirm, Qt::Key_Return);
    auto* ok = Child<QPushButton>(w, "cmdOK");
    QCOMPARE(QApplication::focusWidget(), ok);
    QVERIFY(w->isVisible()); // the move does not save
    QTest::keyClick(ok, Qt::Key_Return);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QTRY_VERIFY(!w || !w->isVisible());
    const Pair stored = StoredPair(m_t->db, 2);
    QCOMPARE(stored.uid, QStringLiteral("orao"));
    QCOMPARE(stored.password, QStringLiteral("new"));
}

void TestChangeLogin::openedByEveryUser_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("byToolbar");
    QTest::newRow("sales person, menu") << "U" << false;
    QTest::newRow("sales person, toolbar") << "U" << true;
    QTest::newRow("administrator, toolbar") << "A" << true;
}

void TestChangeLogin::openedByEveryUser()
{
    QFETCH(QString, role);
    QFETCH(bool, byToolbar);
    // Role 'A' logs in as row 1 and any other role as row 2. The same code picks the row whose
    // login the window must show.
    const int code = role == QLatin1String("A") ? 1 : 2;
    m_t->logIn(qint16(code), role);
    frmMain main;
    // Role 'U' gets the administrator items hidden first, so the rows show the change-login
    // command is still reachable by menu and toolbar afterwards.
    if (role != QLatin1String("A"))
        main.HideAdministratorItems();
    main.show();
    if (byToolbar)
        QVERIFY(main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"))
                    ->clickButton(QStringLiteral("CHANGE LOGIN")));
    else
        main.command(QStringLiteral("mnuCLogin"))->trigger();
    auto* w = m_t->windows.last<frmChangeLogin>();
    QVERIFY(w);
    QCOMPARE(Child<QLineEdit>(w, "txtUID")->text(), StoredPair(m_t->db, code).uid);
    w->close();
}

void TestChangeLogin::salesPersonWindowRefusesTakenLogin_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("uid");
    QTest::addColumn<QString>("message"); // empty: saved
    // In CREATE the taken-name check folds letter case, also outside ASCII: 'BINU' clashes with
    // row 3 and 'Ärne' with row 4.
    QTest::newRow("create, colleague's login in capitals") << "CREATE"
                                                           << "BINU"
                                                           << "User ID already exists!";
    QTest::newRow("create, other case outside ASCII")
        << "CREATE" << QStringLiteral("Ärne") << "User ID already exists!";
    QTest::newRow("create, a new login") << "CREATE"
                                         << "chitra"
                                         << "";
    QTest::newRow("modify, colleague's login") << "MODIFY"
                                               << "Binu"
                                               << "User ID already exists!";
    // Modifying row 2 to 'Anita' changes only the case of its own 'anita' and must be saved, so
    // the check leaves out the row being changed.
    QTest::newRow("modify, keeping one's own") << "MODIFY"
                                               << "Anita"
                                               << "";
}

void TestChangeLogin::salesPersonWindowRefusesTakenLogin()
{
    QFETCH(QString, mode);
    QFETCH(QString, uid);
    QFETCH(QString, message);
    m_t->logIn(1, QStringLiteral("A"));
    auto* w = m_t->open<frmMstMarketingExecutive>(
        [&mode](frmMstMarketingExecutive* f) { f->strFormMode = mode; });
    // MODIFY loads row 2 into the fields. CREATE needs a name, which the query for the saved login
    // looks up.
    if (mode == QLatin1String("MODIFY"))
        w->ShowExecutive(2);
    else
        Child<QLineEdit>(w, "txtName")->setText(QStringLiteral("Chitra Nair"));
    auto* field = Child<QLineEdit>(w, "txtUserID");
    field->setText(uid);
    Child<QLineEdit>(w, "txtPassword")->setText(QStringLiteral("pw"));
    Child<QLineEdit>(w, "txtCPassword")->setText(QStringLiteral("pw"));
    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
        // Compared exactly: the dialect's = would match any letter case.
        const QString stored =
            mode == QLatin1String("MODIFY")
                ? StoredPair(m_t->db, 2).uid
                : m_t->db.scalar("SELECT exeUID FROM mstExecutive WHERE exeName='Chitra Nair'");
        // The saved login is kept as typed, 'Anita' with its capital, not folded to lower case.
        QCOMPARE(stored, uid);
        return;
    }
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), field);
    // Still four rows and row 2 unchanged, so the refusal wrote nothing.
    QCOMPARE(m_t->db.count("SELECT COUNT(*) FROM mstExecutive"), 4);
    QCOMPARE(StoredPair(m_t->db, 2).uid, QStringLiteral("anita"));
}

void TestChangeLogin::databaseKeepsLoginNamesUnique_data()
{
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("stored");
    // The unique key ignores letter case: 'BINU' is refused as well as 'binu', while 'deepa' is
    // stored.
    QTest::newRow("same letters in capitals") << "BINU" << false;
    QTest::newRow("same name") << "binu" << false;
    QTest::newRow("another name") << "deepa" << true;
    QTest::newRow("a second empty login") << "" << true;
}

void TestChangeLogin::databaseKeepsLoginNamesUnique()
{
    QFETCH(QString, uid);
    QFETCH(bool, stored);
    // What a second program (or a tool) writes past the windows' checks.
    m_t->db.exec("INSERT INTO mstExecutive (exeCode,exeName,exeRole) VALUES (9,'No Login','U')");
    bool refused = false;
    try {
        // The insert goes straight through modAdmin::DbConnection, past any window, with the login
        // quoted by data::Quote, so only the database's own key can refuse it.
        modAdmin::DbConnection.execute(
            QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exeRole) VALUES "
                           "(10,'Second',%1,'U')")
                .arg(data::Quote(uid)));
    } catch (const data::DbError& e) {
        // Only a duplicate-key error counts as the expected refusal; any other error fails with
        // its description.
        refused = e.isDuplicateKey();
        QVERIFY2(refused, qPrintable(e.description()));
    }
    // The insert is refused exactly for the rows not expected to be stored, and row 10 exists
    // exactly for those that are.
    QCOMPARE(refused, !stored);
    QCOMPARE(m_t->db.count("SELECT COUNT(*) FROM mstExecutive WHERE exeCode=10"), stored ? 1 : 0);
    // A server database is checked through pg_indexes and the other kind through sqlite_master;
    // each branch reads the stored definition of the login index.
    if (m_t->db.db().server()) {
        // On a server the key is on the lower-case login name.
        const QString def =
            m_t->db.scalar("SELECT indexdef FROM pg_indexes WHERE indexname='uxexecutivelogin'");
        // The definition must declare UNIQUE and apply lower(, so case folding is part of the key
        // itself.
        QVERIFY2(def.contains(QLatin1String("UNIQUE")) && def.contains(QLatin1String("lower(")),
                 qPrintable(def));
        return;
    }
    // The stored key names nothing of the program's own: only the engine's
    // NOCASE.
    const QString sql = m_t->db.scalar(
        "SELECT sql FROM sqlite_master WHERE type='index' AND name='uxExecutiveLogin'");
    QVERIFY(sql.contains(QLatin1String("UNIQUE")));
    QVERIFY(sql.contains(QLatin1String("COLLATE NOCASE")));
    QVERIFY(!sql.contains(QLatin1String("UNOCASE")));
}

QTEST_MAIN(TestChangeLogin)
#include "tst_change_login.moc"
