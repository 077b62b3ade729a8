// The client window in both modes, driven through its widgets.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "screens/masters/ClientSave.h"
#include "screens/masters/frmClient.h"
#include "ui/ListBox.h"
#include "ui/Tag.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Opens a frmClient the way the openers do and keeps its fields and buttons, found by object name,
// so tests can drive it like a user. The QPointer shows whether the window has already deleted
// itself.
struct Client {
    QPointer<frmClient> f;
    QLineEdit* txtName;
    QLineEdit* txtPhone;
    QLineEdit* txtMobile;
    QLineEdit* txtAddress;
    QLineEdit* txtCity;
    QPushButton* cmdOK;
    QPushButton* cmdClose;

    // As the openers do it: mode, then (record list) ShowClient, then show.
    Client(WindowTest& t, const QString& mode, qint32 code = -1)
    {
        // The mode is set first, then ShowClient runs only for a code of 0 or more; the default -1
        // loads no record.
        f = t.open<frmClient>([&](frmClient* w) {
            w->strCltFormMode = mode;
            if (code >= 0)
                w->ShowClient(code);
        });
        txtName = Child<QLineEdit>(f, "txtName");
        txtPhone = Child<QLineEdit>(f, "txtPhone");
        txtMobile = Child<QLineEdit>(f, "txtMobile");
        txtAddress = Child<QLineEdit>(f, "txtAddress");
        txtCity = Child<QLineEdit>(f, "txtCity");
        cmdOK = Child<QPushButton>(f, "cmdOK");
        cmdClose = Child<QPushButton>(f, "cmdClose");
    }
    // Deleting a null QPointer does nothing, so a window that closed and deleted itself is not
    // deleted twice.
    ~Client() { delete f; }
    void ok() { QTest::mouseClick(cmdOK, Qt::LeftButton); }
};

} // namespace

// init gives every test two clients, codes 1 and 40000, and an administrator session as row 1;
// cleanup drops them.
class TestClient : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void captionsFromMode_data();
    void captionsFromMode();
    void enterChain();
    void checks_data();
    void checks();
    void phoneOnCreate_data();
    void phoneOnCreate();
    void createdOutsideRegisterStaysOpen();
    void apostrophes();
    void modify();
    void modifyClientDeletedMeanwhile();
    void showUnknownClient();
    void refusedInsertKeepsWindow();
    void closeSavesNothing();
    void nameTakenByAnotherProgramMeanwhile();

private:
    std::unique_ptr<WindowTest> m_t;
};

void TestClient::init()
{
    m_t = std::make_unique<WindowTest>();
    // Code 40000 lies above 32767, so codes needing more than 16 bits are exercised, and the next
    // free code becomes 40001.
    m_t->db.exec(
        QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,cltAddress,"
                       "cltCity) VALUES (1,'Apex Traders','0484 2345','','MG Road','Kochi'),"
                       "(40000,'Blue Star','555','98470 12345','Beach Road','Calicut')"));
    m_t->logIn(1, QStringLiteral("A"));
}

void TestClient::cleanup()
{
    m_t.reset();
}

void TestClient::captionsFromMode_data()
{
    // clang-format off
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("button");
    QTest::newRow("create") << "CREATE" << "Create Client" << "Create";
    QTest::newRow("modify") << "MODIFY" << "Modify Client" << "Modify";
    // clang-format on
}

void TestClient::captionsFromMode()
{
    QFETCH(QString, mode);
    QFETCH(QString, caption);
    QFETCH(QString, button);
    Client c(*m_t, mode);
    QCOMPARE(c.f->windowTitle(), caption);
    QCOMPARE(c.cmdOK->text(), button);
    // 40001 follows the highest code 40000; the row count plus one would be 3.
    QCOMPARE(Tag(c.txtName), QStringLiteral("40001")); // the next free code
    QCOMPARE(c.f->focusWidget(), c.txtName);
}

void TestClient::enterChain()
{
    Client c(*m_t, QStringLiteral("CREATE"));
    // Return gives each word a capital first letter and lower-cases the rest before moving focus
    // on, as 'mg ROAD' turning into 'Mg Road' shows below.
    QTest::keyClicks(c.txtName, QStringLiteral("sri LAKSHMI traders"));
    QTest::keyClick(c.txtName, Qt::Key_Return);
    QCOMPARE(c.txtName->text(), QStringLiteral("Sri Lakshmi Traders"));
    QCOMPARE(c.f->focusWidget(), c.txtPhone);
    QTest::keyClicks(c.txtPhone, QStringLiteral("0471 55512"));
    QTest::keyClick(c.txtPhone, Qt::Key_Return);
    QCOMPARE(c.f->focusWidget(), c.txtMobile);
    // Return on an empty mobile field moves on without a message.
    QTest::keyClick(c.txtMobile, Qt::Key_Return);
    QCOMPARE(c.f->focusWidget(), c.txtAddress);
    QTest::keyClicks(c.txtAddress, QStringLiteral("mg ROAD"));
    QTest::keyClick(c.txtAddress, Qt::Key_Return);
    QCOMPARE(c.txtAddress->text(), QStringLiteral("Mg Road"));
    QCOMPARE(c.f->focusWidget(), c.txtCity);
    QTest::keyClicks(c.txtCity, QStringLiteral("kochi"));
    QTest::keyClick(c.txtCity, Qt::Key_Return);
    QCOMPARE(c.txtCity->text(), QStringLiteral("Kochi"));
    // Return on the city field only moves focus to OK. Nothing is saved until Return on OK, as the
    // count of 2 shows.
    QCOMPARE(c.f->focusWidget(), c.cmdOK);
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 2);
    // Return on the OK button saves the new client under code 40001.
    QTest::keyClick(c.cmdOK, Qt::Key_Return);
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=40001")),
             QStringLiteral("Sri Lakshmi Traders"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltAddress FROM mstClient WHERE cltCode=40001")),
             QStringLiteral("Mg Road"));
}

void TestClient::checks_data()
{
    // clang-format off
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("focus");
    // Each row sets name, phone and mobile directly. A refusal gives one message and moves focus
    // to the field named in the last column.
    QTest::newRow("no name") << "" << "" << "" << "Please Enter a Name!" << "txtName";
    // Either number is enough: the 'mobile only' and 'phone only' rows are both saved.
    QTest::newRow("no phone and no mobile") << "New One" << "" << "" << "Please Enter Phone No:!" << "txtPhone";
    // The name check ignores letter case and surrounding blanks, so both rows clash with client 1.
    QTest::newRow("existing name in other case") << "APEX traders" << "1" << "" << "Name already exists" << "txtName";
    QTest::newRow("existing name with blanks") << "  Apex Traders " << "" << "2" << "Name already exists" << "txtName";
    QTest::newRow("mobile only") << "New One" << "" << "98470" << "" << "";
    QTest::newRow("phone only") << "New One" << "22" << "" << "" << "";
    // 'Ap*' is saved although client 1's name starts with 'Ap', so names are compared whole, not
    // as a pattern.
    QTest::newRow("a wildcard is no wildcard") << "Ap*" << "22" << "" << "" << "";
    // Blanks pass the empty-name check and are stored trimmed, unlike the refused empty name of
    // the first row.
    QTest::newRow("blank name stored empty") << "   " << "22" << "" << "" << "";
    // clang-format on
}

void TestClient::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, phone);
    QFETCH(QString, mobile);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Client c(*m_t, QStringLiteral("CREATE"));
    c.txtName->setText(name);
    c.txtPhone->setText(phone);
    c.txtMobile->setText(mobile);
    // Focus is put on the city field first, so the focus check shows the window moved it to the
    // field at fault.
    c.txtCity->setFocus();
    c.ok();
    if (message.isEmpty()) {
        QVERIFY(m_t->messages.isEmpty());
        QCOMPARE(
            m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=40001")),
            name.trimmed());
    } else {
        QCOMPARE(m_t->messages.texts(), QStringList{message});
        QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
        QCOMPARE(c.f->focusWidget()->objectName(), focus);
        // A refusal writes no row; only the two from init remain.
        QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 2);
    }
}

void TestClient::phoneOnCreate_data()
{
    // clang-format off
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("storedPhone");
    QTest::addColumn<QString>("storedMobile");
    // On create the phone keeps only its digits, drops the leading zero and ends at a dash. '0471
    // 55512' gives '047155512', then '47155512'; '555-0199' gives '555'; '+1 555' gives '1555'.
    // The untouched mobile is stored as '0'.
    QTest::newRow("blanks and leading zero") << "0471 55512" << "47155512" << "0";
    QTest::newRow("stops at the dash") << "555-0199" << "555" << "0";
    QTest::newRow("plus sign") << "+1 555" << "1555" << "0";
    QTest::newRow("three groups") << "022 555 0199" << "225550199" << "0";
    // clang-format on
}

void TestClient::phoneOnCreate()
{
    QFETCH(QString, phone);
    QFETCH(QString, storedPhone);
    QFETCH(QString, storedMobile);
    Client c(*m_t, QStringLiteral("CREATE"));
    // Typed without Return, so the phone is shaped on OK.
    QTest::keyClicks(c.txtName, QStringLiteral("Nova"));
    QTest::keyClicks(c.txtPhone, phone);
    c.ok();
    QVERIFY(m_t->messages.isEmpty());
    const QString where = QStringLiteral(" FROM mstClient WHERE cltName='Nova'");
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltPhone") + where), storedPhone);
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltMobile") + where), storedMobile);
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltCode") + where), QStringLiteral("40001"));
}

// Not asked by the register, a created client leaves the window open; the
// same name a second time is refused, so no second row.
void TestClient::createdOutsideRegisterStaysOpen()
{
    Client c(*m_t, QStringLiteral("CREATE"));
    c.txtName->setText(QStringLiteral("Nova"));
    c.txtPhone->setText(QStringLiteral("1"));
    c.ok();
    QVERIFY(m_t->messages.isEmpty());
    QVERIFY(c.f && c.f->isVisible());
    // The Tag is still 40001 after the save, so the second OK tries the same name again and is
    // refused, leaving three rows.
    QCOMPARE(Tag(c.txtName), QStringLiteral("40001"));
    c.ok();
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Name already exists")});
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 3);
}

void TestClient::apostrophes()
{
    Client c(*m_t, QStringLiteral("CREATE"));
    QTest::keyClicks(c.txtName, QStringLiteral("O'Neil"));
    // The apostrophe key is dropped while typing.
    QCOMPARE(c.txtName->text(), QStringLiteral("ONeil"));
    // Pasted text is not filtered: it is stored as it stands.
    c.txtName->setText(QStringLiteral("O'Neil's Stores"));
    c.txtPhone->setText(QStringLiteral("1"));
    // An address shaped like SQL is stored as plain text, and the counts below show no row was
    // removed.
    c.txtAddress->setText(QStringLiteral("'); DELETE FROM mstClient; --"));
    c.ok();
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=40001")),
             QStringLiteral("O'Neil's Stores"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltAddress FROM mstClient WHERE cltCode=40001")),
             QStringLiteral("'); DELETE FROM mstClient; --"));
    // The name check also matches stored apostrophes under a change of case.
    c.txtName->setText(QStringLiteral("o'neil's stores"));
    c.ok();
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Name already exists")});
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 3);
}

void TestClient::modify()
{
    Client c(*m_t, QStringLiteral("MODIFY"), 40000); // a code above 32767
    QCOMPARE(Tag(c.txtName), QStringLiteral("40000"));
    QCOMPARE(c.txtName->text(), QStringLiteral("Blue Star"));
    QCOMPARE(c.txtPhone->text(), QStringLiteral("555"));
    QCOMPARE(c.txtMobile->text(), QStringLiteral("98470 12345"));
    QCOMPARE(c.txtAddress->text(), QStringLiteral("Beach Road"));
    QCOMPARE(c.txtCity->text(), QStringLiteral("Calicut"));
    // Another client's name is accepted; the numbers are stored as typed.
    c.txtName->setText(QStringLiteral(" apex traders "));
    // Unlike create, modify stores the phone only trimmed, with the blank and the leading zero
    // kept.
    c.txtPhone->setText(QStringLiteral(" 0471 55512 "));
    // A cleared mobile reads back equal to QString(), not the '0' a create stores.
    c.txtMobile->clear();
    c.ok();
    QVERIFY(m_t->messages.isEmpty());
    // A successful modify closes the window and deletes it; QTRY_VERIFY waits until the QPointer
    // turns null.
    QTRY_VERIFY(!c.f);
    const QString where = QStringLiteral(" FROM mstClient WHERE cltCode=40000");
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName") + where),
             QStringLiteral("apex traders"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltPhone") + where),
             QStringLiteral("0471 55512"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltMobile") + where), QString());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltCity") + where), QStringLiteral("Calicut"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=1")),
             QStringLiteral("Apex Traders"));
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 2);
}

// The client was deleted (by another program) after the window loaded it:
// the change is refused with a message, nothing is stored, and the window
// stays open with what was typed.
void TestClient::modifyClientDeletedMeanwhile()
{
    Client c(*m_t, QStringLiteral("MODIFY"), 40000);
    QCOMPARE(c.txtName->text(), QStringLiteral("Blue Star"));
    // The row is deleted directly in the database, past the open window.
    m_t->db.exec(QStringLiteral("DELETE FROM mstClient WHERE cltCode=40000"));
    c.txtCity->setText(QStringLiteral("Madurai"));
    c.ok();
    QCOMPARE(m_t->messages.count(), 1);
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    // Only that the message has text is checked, not its wording.
    QVERIFY(!m_t->messages.last().text.trimmed().isEmpty());
    QTest::qWait(20); // a close would delete the window now
    QVERIFY(c.f && c.f->isVisible());
    QCOMPARE(c.txtName->text(), QStringLiteral("Blue Star"));
    QCOMPARE(c.txtCity->text(), QStringLiteral("Madurai"));
    QVERIFY(!m_t->db.db().inTransaction());
    // Only client 1 remains, so the update brought nothing back as 40000.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 1);
    QCOMPARE(
        m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient WHERE cltCity='Madurai'")), 0);
}

void TestClient::showUnknownClient()
{
    // Code 77 is not in the table. There is no message, the name stays empty, and the Tag keeps
    // the next free code 40001.
    Client c(*m_t, QStringLiteral("MODIFY"), 77);
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(c.txtName->text(), QString());
    QCOMPARE(Tag(c.txtName), QStringLiteral("40001"));
}

void TestClient::refusedInsertKeepsWindow()
{
    // Inserts into mstClient fail with the given text, which must reach the one message shown.
    m_t->db.refuseInserts(QStringLiteral("mstClient"), QStringLiteral("disk is full"));
    Client c(*m_t, QStringLiteral("CREATE"));
    c.txtName->setText(QStringLiteral("Nova"));
    c.txtPhone->setText(QStringLiteral("0471"));
    c.txtCity->setText(QStringLiteral("Kochi"));
    c.ok();
    QCOMPARE(m_t->messages.count(), 1);
    QVERIFY(m_t->messages.last().text.contains(QStringLiteral("disk is full")));
    // The failed insert leaves no open transaction on the application's connection.
    QVERIFY(!modAdmin::DbConnection.inTransaction());
    QVERIFY(c.f && c.f->isVisible());
    QCOMPARE(c.txtName->text(), QStringLiteral("Nova"));
    QCOMPARE(c.txtPhone->text(), QStringLiteral("0471"));
    QCOMPARE(c.txtCity->text(), QStringLiteral("Kochi"));
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 2);

    // With inserts allowed again, the same window with its fields kept saves on the next OK.
    m_t->db.allowInserts(QStringLiteral("mstClient"));
    m_t->messages.clear();
    c.ok();
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltCity FROM mstClient WHERE cltName='Nova'")),
             QStringLiteral("Kochi"));
}

void TestClient::closeSavesNothing()
{
    // One pass closes by Escape and one by the Close button, each on a fresh window over client 1.
    for (bool escape : {false, true}) {
        Client c(*m_t, QStringLiteral("MODIFY"), 1);
        c.txtName->setText(QStringLiteral("Changed"));
        if (escape)
            QTest::keyClick(c.txtName, Qt::Key_Escape);
        else
            QTest::mouseClick(c.cmdClose, Qt::LeftButton);
        // Closing deletes the window; the wait ends when the QPointer is null.
        QTRY_VERIFY(!c.f);
        QVERIFY(m_t->messages.isEmpty());
        QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=1")),
                 QStringLiteral("Apex Traders"));
    }
}

void TestClient::nameTakenByAnotherProgramMeanwhile()
{
    // The window's check passed; before the save another program stored the
    // same name. The save checks again under its write lock.
    TestDb& t = m_t->db;
    // The table is left with only code 1, so the next insert takes code 2.
    t.exec(QStringLiteral("DELETE FROM mstClient"));
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Apex Traders')"));
    ClientInput in;
    in.name = QStringLiteral("apex traders");
    // InsertClientRecord is called past the window's check. A name equal to client 1's under
    // letter case throws data::DbError, leaving one row and no open transaction.
    QVERIFY_THROWS_EXCEPTION(data::DbError, InsertClientRecord(in));
    QCOMPARE(t.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 1);
    QVERIFY(!t.db().inTransaction());
    in.name = QStringLiteral("Bharat Textiles");
    // A new name is stored and the returned code is 2, one above the only stored code.
    QCOMPARE(InsertClientRecord(in), 2);
}

QTEST_MAIN(TestClient)
#include "tst_client.moc"
