// The service / segment window, opened from the enquiry register's
// "<NEW>" entries and on its own.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/masters/frmServices.h"
#include "ui/ComboBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

// Each test gets a fresh harness from init holding one user-role executive, the service Software
// (type SR, code 1), the segment Retail (type SG, code 2) and the client Apex. cleanup drops all
// of it, so the next free srNo is 3 in every test.
class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void createdFromRegister_data();
    void createdFromRegister();
    void nameOfEitherKindRefused_data();
    void nameOfEitherKindRefused();
    void closeStoresNothing_data();
    void closeStoresNothing();
    void codeTakenWhenSaving();
    void emptyNameAccepted();
    void openedAloneStaysOpen();

private:
    // Opens the register and presses Enter in the named box on "<NEW>".
    frmServices* openFromRegister(const char* box);
    // Finds a combo by object name in the register that openFromRegister opened. It only works
    // after that call, because m_register is null until then.
    ComboBox* box(const char* name) const { return Child<ComboBox>(m_register, name); }

    // m_t owns the harness: database, recorded messages and the list of opened windows. m_register
    // is a QPointer, so it turns null if the register window is deleted.
    std::unique_ptr<WindowTest> m_t;
    QPointer<frmEnquiryRegister> m_register;
};

void TestServices::init()
{
    // A new harness for each test keeps rows and windows from one test out of the next.
    m_t = std::make_unique<WindowTest>();
    m_t->db.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeRole) VALUES "
                                "(2,'Anita','U')"));
    // One row of each type gives the refusal tests a name of either kind to clash with, and makes
    // 2 the highest code.
    m_t->db.exec(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES "
                                "(1,'Software','SR'),(2,'Retail','SG')"));
    m_t->db.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (1,'Apex')"));
    // Both windows need a logged-in user; this logs in as code 1 with role "A".
    m_t->logIn(1, QStringLiteral("A"));
}

void TestServices::cleanup()
{
    // Destroying the harness also removes the windows it opened.
    m_t.reset();
}

frmServices* TestServices::openFromRegister(const char* name)
{
    m_register = m_t->open<frmEnquiryRegister>();
    ComboBox* b = box(name);
    // Focus comes first so that the key press reaches the box as a user's would.
    b->setFocus();
    // Enter on the box's "<NEW>" entry makes the register open frmServices.
    QTest::keyClick(b, Qt::Key_Return);
    // This is null if no frmServices opened, which the callers check.
    auto* f = m_t->windows.last<frmServices>();
    if (f)
        WindowTest::activate(f);
    return f;
}

void TestServices::createdFromRegister_data()
{
    // clang-format off
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("next"); // where the register's focus goes
    // Each box gives its own caption, its own stored Type, and its own next focus in the register:
    // the segment box moves on to cboExecutive, the service box to cboSegment.
    QTest::newRow("segment") << "cboSegment" << "CREATE SEGMENT" << "SG" << "cboExecutive";
    QTest::newRow("service") << "cboService" << "CREATE SERVICE" << "SR" << "cboSegment";
    // clang-format on
}

void TestServices::createdFromRegister()
{
    QFETCH(QString, boxName);
    QFETCH(QString, caption);
    QFETCH(QString, type);
    QFETCH(QString, next);
    // A QPointer lets the test see the window delete itself after OK.
    QPointer<frmServices> f = openFromRegister(qPrintable(boxName));
    QVERIFY(f);
    // The register sets this shared flag while the window it opened is up; it must be cleared
    // again once the save is done.
    QVERIFY(modAdmin::FromEnquiryRegister);
    QCOMPARE(f->windowTitle(), caption);
    QCOMPARE(m_register->focusWidget()->objectName(), next);
    auto* txtName = Child<QLineEdit>(f, "txtName");
    // "sOH'O" followed by Enter comes out as "Soho": the apostrophe is dropped, the first letter
    // is capitalised and the rest are lowered, and focus moves on to cmdOK.
    QTest::keyClicks(txtName, QStringLiteral("sOH'O"));
    QTest::keyClick(txtName, Qt::Key_Return);
    QCOMPARE(txtName->text(), QStringLiteral("Soho"));
    auto* cmdOK = Child<QPushButton>(f, "cmdOK");
    QCOMPARE(f->focusWidget(), cmdOK);
    QTest::keyClick(cmdOK, Qt::Key_Return);
    // No message means the duplicate check passed.
    QVERIFY(m_t->messages.isEmpty());
    // QTRY waits, because the window closes through the event loop.
    QTRY_VERIFY(!f);
    QVERIFY(!modAdmin::FromEnquiryRegister);
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT Type FROM mstService WHERE Name='Soho'")), type);
    // 3 is the highest existing code, 2, plus one.
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT srNo FROM mstService WHERE Name='Soho'")),
             QStringLiteral("3"));
    ComboBox* b = box(qPrintable(boxName));
    // The new name is added as the box's last entry and is selected there.
    QCOMPARE(b->list(b->listCount() - 1), QStringLiteral("Soho"));
    QCOMPARE(b->listIndex(), b->listCount() - 1);

    // The next enquiry carries the new name, with a choice in the other box.
    box(type == QLatin1String("SG") ? "cboService" : "cboSegment")->setListIndex(1);
    Child<QLineEdit>(m_register, "txtType")->setText(QStringLiteral("Email"));
    auto* txtClient = Child<QLineEdit>(m_register, "txtClient");
    txtClient->setText(QStringLiteral("Apex"));
    // The client's code 1 goes in the tag beside its text and matches the Apex row made in init.
    SetTag(txtClient, QStringLiteral("1"));
    Child<MaskEdBox>(m_register, "mskFDate")->setText(QStringLiteral("01/02/2030"));
    QTest::mouseClick(Child<QPushButton>(m_register, "cmdOK"), Qt::LeftButton);
    QVERIFY(m_t->messages.isEmpty());
    // The column checked depends on which box created the name.
    const QString column =
        type == QLatin1String("SG") ? QStringLiteral("enqSegment") : QStringLiteral("enqService");
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT ") + column +
                            QStringLiteral(" FROM trnEnquiryRegister")),
             QStringLiteral("Soho"));
}

void TestServices::nameOfEitherKindRefused_data()
{
    // clang-format off
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("name");
    // Names are compared without regard to case, after trimming spaces, and across both types. A
    // segment called "software" clashes with the service Software, and " RETAIL " typed as a
    // service clashes with the segment Retail.
    QTest::newRow("segment named as a service") << "cboSegment" << "software";
    QTest::newRow("service named as a segment") << "cboService" << " RETAIL ";
    QTest::newRow("segment of the same name") << "cboSegment" << "Retail";
    // clang-format on
}

void TestServices::nameOfEitherKindRefused()
{
    QFETCH(QString, boxName);
    QFETCH(QString, name);
    QPointer<frmServices> f = openFromRegister(qPrintable(boxName));
    auto* txtName = Child<QLineEdit>(f, "txtName");
    txtName->setText(name);
    QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    // Exactly one message is shown.
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Name already exists")});
    // The window stays open and focus returns to the name, ready for another try.
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->focusWidget(), txtName);
    // Neither the table nor the register's box gains an entry.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstService")), 2);
    QCOMPARE(box(qPrintable(boxName))->listCount(), 2);
}

void TestServices::closeStoresNothing_data()
{
    // clang-format off
    QTest::addColumn<bool>("escape");
    // The Close button and the Esc key must behave the same.
    QTest::newRow("Close") << false;
    QTest::newRow("Esc") << true;
    // clang-format on
}

void TestServices::closeStoresNothing()
{
    QFETCH(bool, escape);
    QPointer<frmServices> f = openFromRegister("cboSegment");
    auto* txtName = Child<QLineEdit>(f, "txtName");
    // A name is typed but never saved.
    txtName->setText(QStringLiteral("Soho"));
    if (escape)
        QTest::keyClick(txtName, Qt::Key_Escape);
    else
        QTest::mouseClick(Child<QPushButton>(f, "cmdClose"), Qt::LeftButton);
    QTRY_VERIFY(!f);
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstService")), 2);
    // The register's box is left on its "<NEW>" entry at index 0, not on a new name.
    QCOMPARE(box("cboSegment")->listIndex(), 0);
    QCOMPARE(box("cboSegment")->list(0), QStringLiteral("<NEW>"));
    QVERIFY(!modAdmin::FromEnquiryRegister); // no request is left standing
}

void TestServices::codeTakenWhenSaving()
{
    QPointer<frmServices> f = openFromRegister("cboService");
    auto* lblName = Child<QLabel>(f, "lblName");
    // The window reserves the code on opening: the highest code plus one, 3, is kept in the tag of
    // lblName.
    QCOMPARE(Tag(lblName), QStringLiteral("3"));
    // Another program takes code 3 meanwhile.
    m_t->db.exec(
        QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (3,'Training','SR')"));
    // The save must see that code 3 is now taken and use 4 without showing any message.
    Child<QLineEdit>(f, "txtName")->setText(QStringLiteral("Support"));
    QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT srNo FROM mstService WHERE Name='Support'")),
             QStringLiteral("4"));
}

void TestServices::emptyNameAccepted()
{
    QPointer<frmServices> f = openFromRegister("cboSegment");
    // OK is pressed with txtName left untouched.
    QTest::mouseClick(Child<QPushButton>(f, "cmdOK"), Qt::LeftButton);
    QVERIFY(m_t->messages.isEmpty());
    // A segment row with an empty name is stored.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstService WHERE Name='' AND "
                                          "Type='SG'")),
             1);
    ComboBox* b = box("cboSegment");
    // The empty name becomes a third entry, at index 2, and is selected.
    QCOMPARE(b->listCount(), 3);
    QCOMPARE(b->listIndex(), 2);
    QCOMPARE(b->list(2), QString());
}

// Not opened by the register: the name is stored, nothing is handed back,
// and a second save takes a fresh code.
void TestServices::openedAloneStaysOpen()
{
    // Opened directly: the setup lambda sets strServices on the window that open creates.
    QPointer<frmServices> f =
        m_t->open<frmServices>([](frmServices* w) { w->strServices = QStringLiteral("SERVICE"); });
    auto* txtName = Child<QLineEdit>(f, "txtName");
    auto* cmdOK = Child<QPushButton>(f, "cmdOK");
    txtName->setText(QStringLiteral("Support"));
    // Two saves in a row from the same open window.
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    txtName->setText(QStringLiteral("Training"));
    QTest::mouseClick(cmdOK, Qt::LeftButton);
    QVERIFY(m_t->messages.isEmpty());
    // Unlike a window opened from the register, this one stays open after saving.
    QVERIFY(f && f->isVisible());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT srNo FROM mstService WHERE Name='Support'")),
             QStringLiteral("3"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT srNo FROM mstService WHERE Name='Training'")),
             QStringLiteral("4"));
    // The window is still open, so the test deletes it itself.
    delete f;
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
