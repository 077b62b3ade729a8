// The follow-up window: recording a follow-up through its widgets, the
// date check, the view-only use, and the save as one transaction.
#include "TestEngine.h"
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "screens/enquiry/FollowUpSave.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Enquiry 7 (registered 10/01/2024, 40 %, 150000) with its first status
// record, and enquiry 8 with one of its own that no follow-up of 7 touches.
void Fixture(TestDb& t)
{
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345','MG Road','Kochi')");
    // Enquiry 7 with its status record keyed 'F'; the tests expect a saved follow-up to leave one
    // 'F' record per enquiry and turn the older one into 'P'.
    t.exec("INSERT INTO trnEnquiryRegister VALUES (7,#10/01/2024#,'Telephone','AMC','Corporate',"
           "2,1,'Annual maintenance','Sent quotation',#25/01/2024#,40,'first call',150000)");
    t.exec("INSERT INTO trnEnquiryStatus VALUES (7,#25/01/2024#,'Sent quotation','Pending','F',"
           "'first call',40,150000)");
    // Enquiry 8 with its own 'F' record, which the tests expect to stay as it is after follow-ups
    // of 7.
    t.exec("INSERT INTO trnEnquiryRegister VALUES (8,#11/01/2024#,'Telephone','AMC','Corporate',"
           "2,1,'Other','Called',#26/01/2024#,10,'',10)");
    t.exec("INSERT INTO trnEnquiryStatus VALUES (8,#26/01/2024#,'Called','Pending','F','',10,10)");
}

// The window as the status list fills it for enquiry 7.
frmViewHistory* OpenFilled(WindowTest& t)
{
    // Opens the window filled as the status list would fill it: client "Apex" with code 1 in its
    // tag, amount 150000, percent 40, Pending checked, and one grid row for enquiry 7, whose code
    // is the grid's tag.
    return t.open<frmViewHistory>([](frmViewHistory* f) {
        f->txtClient->setText(QStringLiteral("Apex"));
        SetTag(f->txtClient, QStringLiteral("1"));
        f->txtAmount->setText(QStringLiteral("150000"));
        f->grdView->setRows(1);
        SetTag(f->grdView, QStringLiteral("7"));
        // The row's fields are tab-separated across the grid's five columns, the first of which
        // has width 0.
        f->grdView->addItem(QStringLiteral("7\t25/01/2024\tfirst call\tPending\t40"));
        f->optPending->setChecked(true);
        f->txtPercent->setText(QStringLiteral("40"));
    });
}

// Every column is kept as the text Recordset::text gives, so dates compare as "dd/mm/yyyy"
// strings.
struct StatusRow {
    QString follow, status, key, reason, action, percent, amount;
};

// Reads the status records of enquiry code in the order StatusRecordOrder() gives; where defaults
// to the caller's location, so FailOnDbError reports a database error at the line that called
// Records.
QList<StatusRow> Records(TestDb& t, int code,
                         const std::source_location& where = std::source_location::current())
{
    return FailOnDbError(where, [&] {
        QList<StatusRow> out;
        data::Recordset rs(
            QStringLiteral("SELECT * FROM trnEnquiryStatus WHERE enqCode=%1 ORDER BY %2")
                .arg(code)
                .arg(StatusRecordOrder()),
            t.db());
        for (; !rs.eof(); rs.moveNext())
            out << StatusRow{
                rs.text(QStringLiteral("enqFollDate")), rs.text(QStringLiteral("enqStatus")),
                rs.text(QStringLiteral("enqKey")),      rs.text(QStringLiteral("enqReason")),
                rs.text(QStringLiteral("enqAction")),   rs.text(QStringLiteral("enqPercentage")),
                rs.text(QStringLiteral("enqAmount"))};
        return out;
    });
}

// Joins the key letters in record order, so "PF" means an older 'P' record followed by the current
// 'F' one.
QString Keys(const QList<StatusRow>& rows)
{
    QString keys;
    for (const StatusRow& r : rows)
        keys += r.key;
    return keys;
}

} // namespace

class TestViewHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAsDesigned();
    void followUpThroughTheKeyboard();
    void statusAndTexts_data();
    void statusAndTexts();
    void threeFollowUpsGiveFourRecords();
    void invalidDate_data();
    void invalidDate();
    void failingInsertKeepsCurrentRecord();
    void viewOnly();
    void closeSavesNothing();
    void saveWithoutEnquiryIsRefused();
};

void TestViewHistory::windowAsDesigned()
{
    WindowTest t;
    // Built directly rather than through open(), so the checks see the window before any filling.
    std::unique_ptr<frmViewHistory> f(new frmViewHistory);
    QCOMPARE(f->windowTitle(), QStringLiteral("View History"));
    QVERIFY(f->testAttribute(Qt::WA_DeleteOnClose));
    QCOMPARE(f->grdView->cols(), 5);
    // Column 0 has width 0, so the enquiry code in it is not seen.
    QCOMPARE(f->grdView->colWidth(0), 0);
    QCOMPARE(f->grdView->textMatrix(0, 1).trimmed(), QStringLiteral("Follow Date"));
    QCOMPARE(f->grdView->textMatrix(0, 2).trimmed(), QStringLiteral("Action"));
    QVERIFY(f->optPending->isChecked());
    QCOMPARE(f->mskFDate2->text(), QStringLiteral("__/__/____"));
    QCOMPARE(f->txtPercent->maxLength(), 3);
    QCOMPARE(f->txtPhone->maxLength(), 15);
    QCOMPARE(f->cmdOK->text(), QStringLiteral("&OK"));
    QCOMPARE(f->cmdClose->text(), QStringLiteral("&Close"));
    // Each named child must exist; QVERIFY2 prints the name that is missing.
    for (const char* name :
         {"fra1",          "txtClient", "txtAddress", "txtPhone",    "txtMobile",  "txtReq",
          "txtAction",     "mskODate",  "mskFDate",   "fraStstus",   "optPending", "optClosed",
          "optDropped",    "mskFDate2", "txtPercent", "txtAmount",   "txtReason",  "grdView",
          "cmdOK",         "cmdClose",  "lblClient",  "lblAddress",  "lblPhone",   "lblMobile",
          "lblRequirment", "lblAction", "lblOrigin",  "lblFollDate", "lblPercent", "lblAmount",
          "lblReason"})
        QVERIFY2(f->findChild<QWidget*>(QLatin1String(name)), name);
}

void TestViewHistory::followUpThroughTheKeyboard()
{
    WindowTest t;
    Fixture(t.db);
    QPointer<frmViewHistory> f = OpenFilled(t);
    f->txtReason->setFocus();
    QTest::keyClicks(f->txtReason, QStringLiteral("client wants a demo"));
    // Enter in the reason proper-cases it and moves focus on; each later Enter moves to the next
    // field, ending on OK.
    QTest::keyClick(f->txtReason, Qt::Key_Return);
    QCOMPARE(f->txtReason->text(), QStringLiteral("Client Wants A Demo"));
    QVERIFY(f->mskFDate2->hasFocus());
    f->mskFDate2->setCursorPosition(0);
    // The digits go into the mask from its first position, giving 20/02/2024.
    QTest::keyClicks(f->mskFDate2, QStringLiteral("20022024"));
    QTest::keyClick(f->mskFDate2, Qt::Key_Return);
    QVERIFY(f->txtPercent->hasFocus());
    f->txtPercent->selectAll();
    QTest::keyClicks(f->txtPercent, QStringLiteral("75"));
    QTest::keyClick(f->txtPercent, Qt::Key_Return);
    QVERIFY(f->txtAmount->hasFocus());
    f->txtAmount->selectAll();
    QTest::keyClicks(f->txtAmount, QStringLiteral("1,25,000"));
    QTest::keyClick(f->txtAmount, Qt::Key_Return);
    QVERIFY(f->cmdOK->hasFocus());
    QVERIFY(f->isVisible()); // Enter only moved the focus
    // Enter on OK saves; the window deletes itself on close, so the QPointer going null shows it
    // closed.
    QTest::keyClick(f->cmdOK, Qt::Key_Return);
    QTRY_VERIFY(!f);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));

    const QList<StatusRow> rows = Records(t.db, 7);
    QCOMPARE(Keys(rows), QStringLiteral("PF"));
    // The earlier record keeps its follow date and action and only its key turns to 'P'.
    QCOMPARE(rows[0].follow, QStringLiteral("25/01/2024"));
    QCOMPARE(rows[0].action, QStringLiteral("Sent quotation"));
    const StatusRow& now = rows[1];
    QCOMPARE(now.follow, QStringLiteral("20/02/2024"));
    QCOMPARE(now.status, QStringLiteral("Pending"));
    QCOMPARE(now.reason, QStringLiteral("Client Wants A Demo"));
    QCOMPARE(now.action, QString());
    QCOMPARE(now.percent, QStringLiteral("75"));
    QCOMPARE(now.amount, QStringLiteral("1")); // the numeric value of "1,25,000"
    // Enquiry 8's record is left as 'F'.
    QCOMPARE(Keys(Records(t.db, 8)), QStringLiteral("F"));
}

void TestViewHistory::statusAndTexts_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("typedReason");
    QTest::addColumn<QString>("pastedReason");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("storedPercent");
    // An apostrophe typed into the reason is dropped, so "O'Neil" is stored as "ONeil".
    QTest::newRow("closed, typed apostrophe dropped") << "optClosed"
                                                      << "O'Neil ordered"
                                                      << ""
                                                      << "100"
                                                      << "Closed"
                                                      << "ONeil ordered"
                                                      << "100";
    // Set by setText, the apostrophe is kept; the save trims the blanks around the reason.
    QTest::newRow("dropped, pasted apostrophe kept, blanks trimmed") << "optDropped"
                                                                     << ""
                                                                     << "  client's budget cut  "
                                                                     << "0"
                                                                     << "Dropped"
                                                                     << "client's budget cut"
                                                                     << "0";
    // A percent that is not a number, "ab", is stored as 0.
    QTest::newRow("pending, empty reason, percent no number") << "optPending"
                                                              << ""
                                                              << ""
                                                              << "ab"
                                                              << "Pending"
                                                              << ""
                                                              << "0";
    // "2.5" is stored as it is, so the percent is not rounded to a whole number.
    QTest::newRow("fraction of a percent") << "optPending"
                                           << ""
                                           << ""
                                           << "2.5"
                                           << "Pending"
                                           << ""
                                           << "2.5";
}

void TestViewHistory::statusAndTexts()
{
    QFETCH(QString, option);
    QFETCH(QString, typedReason);
    QFETCH(QString, pastedReason);
    QFETCH(QString, percent);
    QFETCH(QString, status);
    QFETCH(QString, reason);
    QFETCH(QString, storedPercent);
    WindowTest t;
    Fixture(t.db);
    QPointer<frmViewHistory> f = OpenFilled(t);
    // The radio button is found by object name and clicked, as a user would.
    QTest::mouseClick(Child<QRadioButton>(f, option), Qt::LeftButton);
    if (!typedReason.isEmpty())
        QTest::keyClicks(f->txtReason, typedReason);
    if (!pastedReason.isEmpty())
        f->txtReason->setText(pastedReason);
    // Date and percent are set directly; only the way the reason arrives, typed or pasted, varies
    // by row.
    f->mskFDate2->setText(QStringLiteral("01/03/2024"));
    f->txtPercent->setText(percent);
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!f);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    const QList<StatusRow> rows = Records(t.db, 7);
    QCOMPARE(Keys(rows), QStringLiteral("PF"));
    QCOMPARE(rows[1].status, status);
    QCOMPARE(rows[1].reason, reason);
    QCOMPARE(rows[1].percent, storedPercent);
    QCOMPARE(rows[1].amount, QStringLiteral("150000")); // the shown amount, untouched
}

void TestViewHistory::threeFollowUpsGiveFourRecords()
{
    WindowTest t;
    Fixture(t.db);
    const QStringList dates{"01/02/2024", "15/02/2024", "01/03/2024"};
    // Each pass opens a fresh window filled for enquiry 7 and saves one follow-up date.
    for (const QString& date : dates) {
        QPointer<frmViewHistory> f = OpenFilled(t);
        f->mskFDate2->setText(date);
        f->cmdOK->click();
        QTRY_VERIFY(!f);
    }
    QVERIFY(t.messages.isEmpty());
    const QList<StatusRow> rows = Records(t.db, 7);
    // Each save turns the current 'F' into 'P' and adds a new 'F', so three saves give "PPPF":
    // four records, one current, the newest.
    QCOMPARE(Keys(rows), QStringLiteral("PPPF"));
    QCOMPARE(rows.back().follow, QStringLiteral("01/03/2024"));
    QCOMPARE(t.db.count("SELECT COUNT(*) FROM trnEnquiryStatus WHERE enqCode=7 AND enqKey='F'"), 1);
}

void TestViewHistory::invalidDate_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("blank") << "";
    // "120" leaves the mask half filled; "31022024" fills it as 31/02/2024, a day February 2024
    // lacks.
    QTest::newRow("half typed") << "120";
    QTest::newRow("impossible") << "31022024";
}

void TestViewHistory::invalidDate()
{
    QFETCH(QString, typed);
    WindowTest t;
    Fixture(t.db);
    QPointer<frmViewHistory> f = OpenFilled(t);
    f->mskFDate2->setFocus();
    f->mskFDate2->setCursorPosition(0);
    QTest::keyClicks(f->mskFDate2, typed);
    // Focus is moved away first so the test can see the refused save bring it back to the date
    // field.
    f->txtReason->setFocus();
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    QCOMPARE(t.messages.texts(), QStringList{"Please Enter a valid Date!"});
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY(f->mskFDate2->hasFocus());
    // No record is added and the existing 'F' stays.
    QCOMPARE(Keys(Records(t.db, 7)), QStringLiteral("F"));
    // The window stays open after the refusal, so the test deletes it.
    delete f;
}

void TestViewHistory::failingInsertKeepsCurrentRecord()
{
    WindowTest t;
    Fixture(t.db);
    // Every insert into trnEnquiryStatus fails with "disk is full" until allowInserts is called.
    t.db.refuseInserts(QStringLiteral("trnEnquiryStatus"), QStringLiteral("disk is full"));
    QPointer<frmViewHistory> f = OpenFilled(t);
    f->mskFDate2->setText(QStringLiteral("01/03/2024"));
    f->txtReason->setText(QStringLiteral("kept on screen"));
    f->cmdOK->click();
    QCOMPARE(t.messages.count(), 1);
    QVERIFY2(t.messages.last().text.contains(QStringLiteral("disk is full")),
             qPrintable(t.messages.last().text));
    // The update was rolled back with the failed insert.
    const QList<StatusRow> rows = Records(t.db, 7);
    QCOMPARE(Keys(rows), QStringLiteral("F"));
    QCOMPARE(rows[0].follow, QStringLiteral("25/01/2024"));
    // No transaction is left open after the rollback.
    QVERIFY(!t.db.db().inTransaction());
    // The window stays open with what was typed.
    QTest::qWait(20);
    // After a short wait the window is still there: the failed save does not close it, and the
    // typed reason and the grid's enquiry tag remain.
    QVERIFY(f && f->isVisible());
    QCOMPARE(f->txtReason->text(), QStringLiteral("kept on screen"));
    QCOMPARE(Tag(f->grdView), QStringLiteral("7"));

    // Once the fault is gone the same window saves.
    t.db.allowInserts(QStringLiteral("trnEnquiryStatus"));
    // The same window, untouched, saves on the next click, giving "PF".
    f->cmdOK->click();
    QTRY_VERIFY(!f);
    QCOMPARE(Keys(Records(t.db, 7)), QStringLiteral("PF"));
}

void TestViewHistory::viewOnly()
{
    WindowTest t;
    Fixture(t.db);
    QPointer<frmViewHistory> f = OpenFilled(t);
    // OK is disabled, as in view-only use.
    f->cmdOK->setEnabled(false);
    f->txtAmount->setFocus();
    QTest::keyClick(f->txtAmount, Qt::Key_Return);
    // Enter in the amount keeps focus there, since OK, the field after it, is disabled.
    QVERIFY(f->txtAmount->hasFocus());
    // The details are shown, not edited.
    QVERIFY(f->txtClient->isReadOnly());
    // Typing into the read-only client field changes nothing.
    QTest::keyClicks(f->txtClient, QStringLiteral("x"));
    QCOMPARE(f->txtClient->text(), QStringLiteral("Apex"));
    f->cmdClose->click();
    QTRY_VERIFY(!f);
    QCOMPARE(Keys(Records(t.db, 7)), QStringLiteral("F"));
}

void TestViewHistory::closeSavesNothing()
{
    WindowTest t;
    Fixture(t.db);
    QPointer<frmViewHistory> f = OpenFilled(t);
    f->mskFDate2->setText(QStringLiteral("01/03/2024"));
    f->optClosed->setChecked(true);
    // Escape from the reason closes the window even with a date and Closed set, with no record and
    // no message.
    QTest::keyClick(f->txtReason, Qt::Key_Escape);
    QTRY_VERIFY(!f);
    QVERIFY(t.messages.isEmpty());
    QCOMPARE(Keys(Records(t.db, 7)), QStringLiteral("F"));
}

void TestViewHistory::saveWithoutEnquiryIsRefused()
{
    // Without a loaded enquiry the save would add a current record that
    // belongs to no enquiry.
    WindowTest t;
    Fixture(t.db);
    // An input with only a date and a status set, and no enquiry.
    FollowUpInput in;
    in.nextDate = QDate(2024, 3, 1);
    in.status = QStringLiteral("Pending");
    // SaveFollowUp throws DbError and the table keeps its two fixture records.
    QVERIFY_THROWS_EXCEPTION(data::DbError, SaveFollowUp(in));
    QCOMPARE(t.db.count("SELECT COUNT(*) FROM trnEnquiryStatus"), 2);

    // Opened without the filling step, so the window has no enquiry; clicking OK gives one message
    // and adds nothing.
    QPointer<frmViewHistory> f = t.open<frmViewHistory>();
    f->mskFDate2->setText(QStringLiteral("01/03/2024"));
    f->cmdOK->click();
    QCOMPARE(t.messages.count(), 1);
    QCOMPARE(t.db.count("SELECT COUNT(*) FROM trnEnquiryStatus"), 2);
    // The window is still open after the refusal and is deleted here.
    delete f;
}

QTEST_MAIN(TestViewHistory)
#include "tst_view_history.moc"
