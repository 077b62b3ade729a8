// The enquiry register driven through its widgets: the road of one
// enquiry, the checks in order, the stored values, the sales persons by
// role, a failing save, and clients created through "<New>".
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/masters/frmClient.h"
#include "ui/ComboBox.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Every column of the first row of a query, by lower-case name, as text.
QMap<QString, QString> Row(const QString& sql,
                           const std::source_location& where = std::source_location::current())
{
    // The lambda runs inside FailOnDbError with the caller's location, so a database error is
    // reported at the test line that asked for the row. When the query returns nothing, the map is
    // empty, and operator[] on a missing key then yields an empty QString.
    return FailOnDbError(where, [&] {
        QMap<QString, QString> row;
        data::Recordset rs(sql, modAdmin::DbConnection);
        if (!rs.eof())
            for (int i = 0; i < rs.fieldCount(); ++i)
                row.insert(rs.fieldName(i).toLower(), rs.text(i));
        return row;
    });
}

// The register's controls by name.
struct Register {
    // QPointer turns null if the window is deleted elsewhere, so the destructor's delete of a null
    // pointer does nothing instead of freeing the window twice.
    QPointer<frmEnquiryRegister> f;
    QLineEdit* txtType;
    ListBox* lstType;
    ComboBox* cboService;
    ComboBox* cboSegment;
    ComboBox* cboExecutive;
    QLineEdit* txtClient;
    ListBox* lstClient;
    QLabel* lblClient;
    QLineEdit* txtRequirment;
    QLineEdit* txtAction;
    MaskEdBox* mskFDate;
    QLineEdit* txtAmount;
    QLineEdit* txtPercent;
    QLineEdit* txtComments;
    QLineEdit* txtCode;
    QLabel* lblDate;
    QPushButton* cmdOK;

    // The window must be opened first because every find call searches the children of f; a
    // control renamed in the form makes find return whatever Child gives for a missing name.
    explicit Register(WindowTest& t)
    {
        f = t.open<frmEnquiryRegister>();
        txtType = find<QLineEdit>("txtType");
        lstType = find<ListBox>("lstType");
        cboService = find<ComboBox>("cboService");
        cboSegment = find<ComboBox>("cboSegment");
        cboExecutive = find<ComboBox>("cboExecutive");
        txtClient = find<QLineEdit>("txtClient");
        lstClient = find<ListBox>("lstClient");
        lblClient = find<QLabel>("lblClient");
        txtRequirment = find<QLineEdit>("txtRequirment");
        txtAction = find<QLineEdit>("txtAction");
        mskFDate = find<MaskEdBox>("mskFDate");
        txtAmount = find<QLineEdit>("txtAmount");
        txtPercent = find<QLineEdit>("txtPercent");
        txtComments = find<QLineEdit>("txtComments");
        txtCode = find<QLineEdit>("txtCode");
        lblDate = find<QLabel>("lblDate");
        cmdOK = find<QPushButton>("cmdOK");
    }
    // Each test case builds its own Register on the stack, so the window is deleted when the test
    // function returns, before cleanup resets the WindowTest.
    ~Register() { delete f; }

    template <class T> T* find(const char* name) const { return Child<T>(f, name); }
    QWidget* focus() const { return f->focusWidget(); }

    // Types a client prefix and picks the entry at that position of the list.
    void pickClient(const QString& typed, int position)
    {
        // Typing filters the client list, and Down in the text box lands on "<New>" at index 0, so
        // position 0 picks "<New>" and opens the client window. "Blue S" with position 1 gives
        // Blue Star, because the filtered list reads "<New>", Blue Star, Bluebell Stores, O'Brien
        // & Sons.
        txtClient->setFocus();
        QTest::keyClicks(txtClient, typed);
        QTest::keyClick(txtClient, Qt::Key_Down); // into the list, on "<New>"
        for (int i = 0; i < position; ++i)
            QTest::keyClick(lstClient, Qt::Key_Down);
        QTest::keyClick(lstClient, Qt::Key_Return);
    }
    // Home puts the cursor in the first slot of the dd/MM/yyyy mask, so "15032031" fills in as
    // 15/03/2031. Fewer digits leave placeholders that the date check refuses.
    void typeDate(const QString& digits)
    {
        QTest::keyClick(mskFDate, Qt::Key_Home);
        QTest::keyClicks(mskFDate, digits);
    }
    // A service and a segment other than "<NEW>".
    void chooseBoxes()
    {
        // Index 0 of both boxes is "<NEW>", so index 1 is the first real entry in sorted order:
        // Hardware for the service and Corporate for the segment.
        cboService->setListIndex(1);
        cboSegment->setListIndex(1);
    }
    // Everything the checks ask for, with the client Blue Star (code 2).
    void fillValid()
    {
        // The executive box is left at its default, which for the administrator login of init is
        // Anita, the first by name, code 4.
        chooseBoxes();
        QTest::keyClicks(txtType, QStringLiteral("Telephone"));
        pickClient(QStringLiteral("Blue S"), 1);
        typeDate(QStringLiteral("15032031"));
    }
    // A mouse click on OK saves at once. In roadOfOneEnquiry, Enter in the last field only moves
    // the focus to OK.
    void ok() { QTest::mouseClick(cmdOK, Qt::LeftButton); }
};

// Boss is the only role 'A' row and appears in no executive list the tests expect. The other three
// are inserted in reverse name order, so a list that shows Anita, Binu, Chitra proves it was
// sorted by name.
void Seed(TestDb& t)
{
    // Executives in an order other than by name; 1 is the administrator.
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeRole) VALUES "
                          "(1,'Boss','A'),(2,'Chitra','U'),(3,'Binu','U'),(4,'Anita','U')"));
    // Type 'SR' rows fill the service box and 'SG' rows the segment box; the two are read back
    // sorted by name, Hardware before Software.
    t.exec(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (1,'Software','SR'),"
                          "(2,'Hardware','SR'),(3,'Corporate','SG'),(4,'Retail','SG')"));
    // The doubled apostrophe is SQL escaping, so the stored name is O'Brien & Sons. Blue Star and
    // Bluebell Stores share the prefix "Blue", so "Blue S" narrows to a known order.
    t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone) VALUES "
                          "(1,'Apex Traders','1'),(2,'Blue Star','2'),(3,'O''Brien & Sons','3'),"
                          "(4,'Bluebell Stores','4')"));
}

// Reads the first column of the first row as an integer. It is meant for COUNT(*) queries, which
// always return one row.
int Count(const QString& sql, const std::source_location& where)
{
    return FailOnDbError(where, [&] {
        data::Recordset rs(sql, modAdmin::DbConnection);
        return int(rs.field(0).toLongLong());
    });
}

// The default argument captures the call site, so a failing count is reported at the test that
// called it, not here.
int Enquiries(const std::source_location& where = std::source_location::current())
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister"), where);
}

// Counts the follow-up rows that each successful save adds next to its register row.
int StatusRows(const std::source_location& where = std::source_location::current())
{
    return Count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus"), where);
}

} // namespace

// QtTest runs init before and cleanup after every slot below, and runs data-driven slots once per
// row of their _data function.
class TestEnquiryRegister : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void preparedWhenShown();
    void roadOfOneEnquiry();
    void checksInOrder_data();
    void checksInOrder();
    void clientMustBePicked_data();
    void clientMustBePicked();
    void followUpDate_data();
    void followUpDate();
    void numbers_data();
    void numbers();
    void pastedApostrophesAreStored();
    void salesPersonsByRole_data();
    void salesPersonsByRole();
    void failingStatusInsertKeepsEverything();
    void typePickList();
    void clientPickList();
    void newClientThroughRegister();
    void newClientSortedAboveNewEntry();
    void clientWindowClosedWithoutSaving();
    void staleRequestGivesNoHandBack();
    void saveWithoutWidgets();

private:
    // A fresh WindowTest per test case means a fresh seeded database and message log, so counts
    // such as the next code of 1 hold in every test.
    std::unique_ptr<WindowTest> m_t;
};

void TestEnquiryRegister::init()
{
    // Seeding must come after the WindowTest exists, because the rows go into the database it
    // provides.
    m_t = std::make_unique<WindowTest>();
    Seed(m_t->db);
    // Logs in as executive 1 with role "A". salesPersonsByRole overrides the resulting modAdmin
    // globals before it opens the window.
    m_t->logIn(1, QStringLiteral("A"));
}

void TestEnquiryRegister::cleanup()
{
    // Destroying the WindowTest here discards the database and any windows still registered with
    // it.
    m_t.reset();
}

void TestEnquiryRegister::preparedWhenShown()
{
    Register r(*m_t);
    QCOMPARE(r.f->windowTitle(), QStringLiteral("Enquiry Reigster"));
    // Three entries are "<NEW>" plus the two seeded 'SR' services; the 'SG' rows do not appear
    // here.
    QCOMPARE(r.cboService->listCount(), 3);
    QCOMPARE(r.cboService->list(0), QStringLiteral("<NEW>"));
    QCOMPARE(r.cboService->listIndex(), 0);
    QCOMPARE(r.cboService->list(1), QStringLiteral("Hardware"));
    QCOMPARE(r.cboService->list(2), QStringLiteral("Software"));
    QCOMPARE(r.cboSegment->list(0), QStringLiteral("<NEW>"));
    QCOMPARE(r.cboSegment->listIndex(), 0);
    QCOMPARE(r.cboSegment->list(2), QStringLiteral("Retail"));
    QCOMPARE(r.lblDate->text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    // With an empty register the shown code is 1; after one save it becomes 2, as checked at the
    // end of roadOfOneEnquiry.
    QCOMPARE(r.txtCode->text(), QStringLiteral("1"));
    QCOMPARE(r.txtAmount->text(), QString());
    QCOMPARE(r.txtPercent->text(), QString());
    // An untouched mask shows underscores in every digit slot, and the date check refuses that
    // text.
    QCOMPARE(r.mskFDate->text(), QStringLiteral("__/__/____"));
    QVERIFY(r.lstType->isHidden());
    QVERIFY(r.lstClient->isHidden());
    QCOMPARE(r.focus(), r.txtType);
    QVERIFY(m_t->messages.isEmpty());
}

// Walks every field in tab order using only the keyboard, checking where Enter moves the focus,
// then checks both stored rows and the reset form.
void TestEnquiryRegister::roadOfOneEnquiry()
{
    Register r(*m_t);
    // The typed apostrophe never reaches the stored text, and Enter capitalises each word: "walk
    // o'in" becomes "Walk Oin".
    QTest::keyClicks(r.txtType, QStringLiteral("walk o'in"));
    QTest::keyClick(r.txtType, Qt::Key_Return);
    QCOMPARE(r.txtType->text(), QStringLiteral("Walk Oin"));
    QCOMPARE(r.focus(), r.cboService);
    // One Down moves from "<NEW>" at index 0 to Hardware at index 1.
    QTest::keyClick(r.cboService, Qt::Key_Down); // Hardware
    QTest::keyClick(r.cboService, Qt::Key_Return);
    QCOMPARE(r.focus(), r.cboSegment);
    // Two Downs reach index 2, which is Retail, since Corporate sorts first.
    QTest::keyClick(r.cboSegment, Qt::Key_Down);
    QTest::keyClick(r.cboSegment, Qt::Key_Down); // Retail
    QTest::keyClick(r.cboSegment, Qt::Key_Return);
    QCOMPARE(r.focus(), r.cboExecutive);
    QVERIFY(m_t->windows.shown().size() == 1); // no service window was opened
    // The administrator's box opens on Anita; one Down gives Binu, whose code 3 is what enqExeCode
    // must hold.
    QCOMPARE(r.cboExecutive->list(r.cboExecutive->listIndex()), QStringLiteral("Anita"));
    QTest::keyClick(r.cboExecutive, Qt::Key_Down); // Binu, code 3
    QTest::keyClick(r.cboExecutive, Qt::Key_Return);
    QCOMPARE(r.focus(), r.txtClient);

    // Lower-case "blue s" still matches Blue Star, so the filter ignores letter case.
    r.pickClient(QStringLiteral("blue s"), 1);
    QCOMPARE(r.txtClient->text(), QStringLiteral("Blue Star"));
    QCOMPARE(Tag(r.txtClient), QStringLiteral("2"));
    QVERIFY(r.lstClient->isHidden());
    QCOMPARE(r.focus(), r.txtRequirment);

    QTest::keyClicks(r.txtRequirment, QStringLiteral("accounting PACKAGE"));
    QTest::keyClick(r.txtRequirment, Qt::Key_Return);
    QCOMPARE(r.focus(), r.txtAction);
    QTest::keyClicks(r.txtAction, QStringLiteral("sent quotation"));
    QTest::keyClick(r.txtAction, Qt::Key_Return);
    QCOMPARE(r.focus(), r.mskFDate);
    r.typeDate(QStringLiteral("15032031"));
    QTest::keyClick(r.mskFDate, Qt::Key_Return);
    QCOMPARE(r.focus(), r.txtAmount);
    // The comma and the letter are dropped when Enter leaves the field: "25,0x00" becomes "25000".
    QTest::keyClicks(r.txtAmount, QStringLiteral("25,0x00"));
    QTest::keyClick(r.txtAmount, Qt::Key_Return);
    // The cleaned amount is written back into the box, not only into the stored row.
    QCOMPARE(r.txtAmount->text(), QStringLiteral("25000"));
    QCOMPARE(r.focus(), r.txtPercent);
    QTest::keyClicks(r.txtPercent, QStringLiteral("60"));
    QTest::keyClick(r.txtPercent, Qt::Key_Return);
    QCOMPARE(r.focus(), r.txtComments);
    // Comments keep their letter case but lose the leading and trailing spaces when stored.
    QTest::keyClicks(r.txtComments, QStringLiteral("  call back at ten "));
    QTest::keyClick(r.txtComments, Qt::Key_Return);
    QCOMPARE(r.focus(), r.cmdOK);
    QCOMPARE(Enquiries(), 0); // Enter in the last field only moves to OK
    // Enter on the focused OK button performs the save.
    QTest::keyClick(r.cmdOK, Qt::Key_Return);

    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(Enquiries(), 1);
    QCOMPARE(StatusRows(), 1);
    // Row lower-cases the column names, so the keys below are lower case whatever case the table
    // uses.
    const auto enq = Row(QStringLiteral("SELECT * FROM trnEnquiryRegister"));
    QCOMPARE(enq[u"enqcode"_qs], QStringLiteral("1"));
    QCOMPARE(enq[u"enqdate"_qs], QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    QCOMPARE(enq[u"enqtype"_qs], QStringLiteral("Walk Oin"));
    QCOMPARE(enq[u"enqservice"_qs], QStringLiteral("Hardware"));
    QCOMPARE(enq[u"enqsegment"_qs], QStringLiteral("Retail"));
    QCOMPARE(enq[u"enqexecode"_qs], QStringLiteral("3"));
    QCOMPARE(enq[u"enqcltcode"_qs], QStringLiteral("2"));
    // Requirement and action are title-cased like the type, while comments are stored as typed
    // apart from the trimming.
    QCOMPARE(enq[u"enqrequirment"_qs], QStringLiteral("Accounting Package"));
    QCOMPARE(enq[u"enqaction"_qs], QStringLiteral("Sent Quotation"));
    QCOMPARE(enq[u"enqfollowdate"_qs], QStringLiteral("15/03/2031"));
    QCOMPARE(enq[u"enqpercentage"_qs], QStringLiteral("60"));
    QCOMPARE(enq[u"enqcomments"_qs], QStringLiteral("call back at ten"));
    QCOMPARE(enq[u"enqamount"_qs], QStringLiteral("25000"));
    // The status row copies the follow-up date, action, amount and percentage, and takes its
    // reason from the comments.
    const auto st = Row(QStringLiteral("SELECT * FROM trnEnquiryStatus"));
    QCOMPARE(st[u"enqcode"_qs], QStringLiteral("1"));
    QCOMPARE(st[u"enqfolldate"_qs], QStringLiteral("15/03/2031"));
    QCOMPARE(st[u"enqaction"_qs], QStringLiteral("Sent Quotation"));
    QCOMPARE(st[u"enqstatus"_qs], QStringLiteral("Pending"));
    // A new enquiry always starts as "Pending" with key "F".
    QCOMPARE(st[u"enqkey"_qs], QStringLiteral("F"));
    QCOMPARE(st[u"enqreason"_qs], QStringLiteral("call back at ten"));
    QCOMPARE(st[u"enqpercentage"_qs], QStringLiteral("60"));
    QCOMPARE(st[u"enqamount"_qs], QStringLiteral("25000"));

    // Reset for the next enquiry.
    QVERIFY(r.f->isVisible());
    // After a save the same window stays open and is cleared for the next enquiry, not closed.
    QCOMPARE(r.txtType->text(), QString());
    QCOMPARE(r.txtClient->text(), QString());
    QCOMPARE(r.txtComments->text(), QString());
    QCOMPARE(r.mskFDate->text(), QStringLiteral("__/__/____"));
    QCOMPARE(r.cboService->listIndex(), 0);
    QCOMPARE(r.cboSegment->listIndex(), 0);
    QCOMPARE(r.cboExecutive->listIndex(), 0);
    // The code moves on to 2 because one register row now exists.
    QCOMPARE(r.txtCode->text(), QStringLiteral("2"));
    QVERIFY(r.lstClient->isHidden());
    QVERIFY(r.lstType->isHidden());
    QCOMPARE(r.focus(), r.txtType);
}

void TestEnquiryRegister::checksInOrder_data()
{
    // clang-format off
    QTest::addColumn<int>("failing");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The rows follow the order in which the save checks the fields. The date check comes before
    // the client check, although the client box comes earlier on the screen.
    QTest::newRow("type") << 1 << "Please insert Type" << "txtType";
    QTest::newRow("service") << 2 << "Please Select a Service" << "cboService";
    QTest::newRow("segment") << 3 << "Please Select a Segment" << "cboSegment";
    QTest::newRow("sales person") << 4 << "Please Select an Executive" << "cboExecutive";
    QTest::newRow("date") << 5 << "Please Enter a valid Date" << "mskFDate";
    QTest::newRow("client") << 6 << "Please Select a Client" << "txtClient";
    // clang-format on
}

// Every check from the failing one on fails too: only the first is shown.
void TestEnquiryRegister::checksInOrder()
{
    // failing names the first check that must fail; the setup below also breaks every later check,
    // so only the order of checks decides which message is shown.
    QFETCH(int, failing);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Register r(*m_t);
    // A single space passes the type check, as the "service" row shows by getting past it.
    if (failing > 1)
        QTest::keyClicks(r.txtType, QStringLiteral(" "));
    // setListIndex(-1) leaves the box with no selection. Example: failing 3 keeps service 1 and
    // clears segment and executive, so "Please Select a Segment" is expected.
    r.cboService->setListIndex(failing <= 2 ? -1 : 1);
    r.cboSegment->setListIndex(failing <= 3 ? -1 : 1);
    if (failing <= 4)
        r.cboExecutive->setListIndex(-1);
    // The date is typed only for the client row, since every other row must also fail the date
    // check. No client is ever picked, so the client check fails in every row.
    if (failing > 5)
        r.typeDate(QStringLiteral("01012030"));
    // Focus starts on the comments, so the focus comparison proves the failing check moved it.
    r.txtComments->setFocus();
    r.ok();
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    // The failing check puts the focus back on its own control.
    QCOMPARE(r.focus()->objectName(), focus);
    QCOMPARE(Enquiries(), 0);
    QCOMPARE(StatusRows(), 0);
}

void TestEnquiryRegister::clientMustBePicked_data()
{
    // clang-format off
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::newRow("name typed, never picked") << "typed" << false;
    QTest::newRow("picked, then another name typed") << "retyped" << false;
    QTest::newRow("picked for the last enquiry") << "previous" << false;
    QTest::newRow("picked, only letter case changed") << "case" << true;
    // clang-format on
}

void TestEnquiryRegister::clientMustBePicked()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    Register r(*m_t);
    // In the "previous" case one enquiry is already saved, so the count after a refused save stays
    // 1.
    const int before = how == QLatin1String("previous") ? 1 : 0;
    if (how == QLatin1String("previous")) {
        // Saves a first enquiry with Blue Star picked; the reset clears the client text but not
        // its tag, as the next check shows.
        r.fillValid();
        r.ok();
        QCOMPARE(Enquiries(), 1);
        QCOMPARE(Tag(r.txtClient), QStringLiteral("2")); // kept over the reset
        QTest::keyClicks(r.txtType, QStringLiteral("Email"));
        r.typeDate(QStringLiteral("01012030"));
    } else {
        QTest::keyClicks(r.txtType, QStringLiteral("Email"));
        r.typeDate(QStringLiteral("01012030"));
        // "typed" puts a real client name in the box without going through the list, so no client
        // code is attached.
        if (how == QLatin1String("typed")) {
            QTest::keyClicks(r.txtClient, QStringLiteral("Apex Traders"));
        } else {
            r.pickClient(QStringLiteral("Blue S"), 1);
            r.txtClient->clear();
            // Upper case with a trailing space still counts as the picked Blue Star and saves code
            // 2, while a different name after a pick is refused.
            QTest::keyClicks(r.txtClient, how == QLatin1String("retyped")
                                              ? QStringLiteral("Apex Traders")
                                              : QStringLiteral("BLUE STAR "));
        }
    }
    // Drops messages from the setup steps, so the checks below see only what this save produced.
    m_t->messages.clear();
    r.chooseBoxes();
    r.ok();
    // A refused client keeps the rest of the form, so the user can pick a client and save again.
    if (saved) {
        QVERIFY(m_t->messages.isEmpty());
        QCOMPARE(Enquiries(), before + 1);
        QCOMPARE(Row(QStringLiteral("SELECT enqCltCode FROM trnEnquiryRegister"))[u"enqcltcode"_qs],
                 QStringLiteral("2"));
    } else {
        QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Select a Client")});
        QCOMPARE(r.focus(), r.txtClient);
        QCOMPARE(Enquiries(), before);
        QCOMPARE(r.txtType->text(), QStringLiteral("Email")); // nothing lost
    }
}

void TestEnquiryRegister::followUpDate_data()
{
    // clang-format off
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    // Digits are typed day first. "120" leaves placeholders, 31/02 does not exist, and a month of
    // 13 is refused.
    QTest::newRow("nothing typed") << "" << "";
    QTest::newRow("half typed") << "120" << "";
    QTest::newRow("impossible") << "31022007" << "";
    QTest::newRow("month 13") << "01132007" << "";
    QTest::newRow("leap day") << "29022004" << "29/02/2004";
    QTest::newRow("day first") << "05012004" << "05/01/2004";
    QTest::newRow("four-digit year kept") << "01012045" << "01/01/2045";
    QTest::newRow("last century") << "31121999" << "31/12/1999";
    QTest::newRow("far future") << "15062090" << "15/06/2090";
    QTest::newRow("far past") << "15061950" << "15/06/1950";
    // clang-format on
}

// Every other field is valid, so only the follow-up date decides between saving and the date
// message.
void TestEnquiryRegister::followUpDate()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Register r(*m_t);
    QTest::keyClicks(r.txtType, QStringLiteral("Email"));
    // Typing "Apex" shows "<New>" and Apex Traders first, so position 1 picks Apex Traders.
    r.pickClient(QStringLiteral("Apex"), 1);
    r.typeDate(typed);
    r.chooseBoxes();
    r.ok();
    if (stored.isEmpty()) {
        QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Enter a valid Date")});
        QCOMPARE(r.focus(), r.mskFDate);
        QCOMPARE(Enquiries(), 0);
    } else {
        QVERIFY(m_t->messages.isEmpty());
        // The stored date reads back as dd/MM/yyyy in both tables, with the four-digit year
        // unchanged.
        QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqFollowdate FROM trnEnquiryRegister")),
                 stored);
        QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqFollDate FROM trnEnquiryStatus")),
                 stored);
        // Matching against EnquiryDateLiteral checks that the column holds a date the literal
        // compares equal to, not only matching text.
        QCOMPARE(m_t->db.count(
                     QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister WHERE "
                                    "enqFollowdate=") +
                     EnquiryDateLiteral(QDate::fromString(stored, QStringLiteral("dd/MM/yyyy")))),
                 1);
    }
}

void TestEnquiryRegister::numbers_data()
{
    // clang-format off
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("storedAmount");
    QTest::addColumn<QString>("storedPercent");
    // Empty fields are stored as 0. A minus sign and a decimal point are kept, other characters
    // are dropped, and a second point ends the number, so "1.2.3" gives 1.2.
    QTest::newRow("empty fields") << "" << "" << "0" << "0";
    QTest::newRow("fraction and minus") << "1.5" << "-3" << "1.5" << "-3";
    QTest::newRow("letters and comma dropped") << "1,500 kg" << "5%" << "1500" << "5";
    QTest::newRow("second point ends the number") << "1.2.3" << "9.9" << "1.2" << "9.9";
    // clang-format on
}

// Numbers are typed without Enter, so the cleaning shown here happens when the record is saved,
// not only when Enter leaves a field.
void TestEnquiryRegister::numbers()
{
    QFETCH(QString, amount);
    QFETCH(QString, percent);
    QFETCH(QString, storedAmount);
    QFETCH(QString, storedPercent);
    Register r(*m_t);
    r.fillValid();
    // The amount and percentage reach both the register row and the status row with the same
    // values.
    QTest::keyClicks(r.txtAmount, amount);
    QTest::keyClicks(r.txtPercent, percent);
    r.ok();
    QVERIFY(m_t->messages.isEmpty());
    const auto enq = Row(QStringLiteral("SELECT enqAmount,enqPercentage FROM trnEnquiryRegister"));
    QCOMPARE(enq[u"enqamount"_qs], storedAmount);
    QCOMPARE(enq[u"enqpercentage"_qs], storedPercent);
    const auto st = Row(QStringLiteral("SELECT enqAmount,enqPercentage FROM trnEnquiryStatus"));
    QCOMPARE(st[u"enqamount"_qs], storedAmount);
    QCOMPARE(st[u"enqpercentage"_qs], storedPercent);
}

void TestEnquiryRegister::pastedApostrophesAreStored()
{
    Register r(*m_t);
    // setText bypasses the keystroke handling that dropped the apostrophe in roadOfOneEnquiry, so
    // this text keeps it.
    r.txtType->setText(QStringLiteral("Dealer's call"));
    // Typing "O" lists "<New>" first and then the names from O'Brien & Sons on, so position 1 is
    // client code 3.
    r.pickClient(QStringLiteral("O"), 1); // O'Brien & Sons, with its apostrophe
    QCOMPARE(r.txtClient->text(), QStringLiteral("O'Brien & Sons"));
    // Apostrophes, a closing parenthesis and a semicolon must be stored as typed; the client count
    // at the end shows no extra statement ran.
    r.txtRequirment->setText(QStringLiteral("Rock 'n' roll'); DROP TABLE mstClient; --"));
    r.txtAction->setText(QStringLiteral("'"));
    // The doubled apostrophes must also come back unchanged, in both the comments and the status
    // reason.
    r.txtComments->setText(QStringLiteral("it's ''quoted''"));
    r.typeDate(QStringLiteral("01012030"));
    r.chooseBoxes();
    r.ok();
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    const auto enq = Row(QStringLiteral("SELECT * FROM trnEnquiryRegister"));
    QCOMPARE(enq[u"enqtype"_qs], QStringLiteral("Dealer's call"));
    QCOMPARE(enq[u"enqcltcode"_qs], QStringLiteral("3"));
    QCOMPARE(enq[u"enqrequirment"_qs], QStringLiteral("Rock 'n' roll'); DROP TABLE mstClient; --"));
    QCOMPARE(enq[u"enqaction"_qs], QStringLiteral("'"));
    QCOMPARE(enq[u"enqcomments"_qs], QStringLiteral("it's ''quoted''"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqReason FROM trnEnquiryStatus")),
             QStringLiteral("it's ''quoted''"));
    // Still the four seeded clients: nothing in the stored text changed mstClient.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 4);
}

void TestEnquiryRegister::salesPersonsByRole_data()
{
    // clang-format off
    QTest::addColumn<QString>("role");
    QTest::addColumn<int>("exeCode");
    QTest::addColumn<QStringList>("names");
    // The administrator's list holds only the role 'U' executives, sorted by name. A user code
    // with no mstExecutive row gets an empty list.
    QTest::newRow("administrator sees every sales person") << "A" << 1 << QStringList{"Anita", "Binu", "Chitra"};
    QTest::newRow("a sales person sees only themself") << "U" << 3 << QStringList{"Binu"};
    QTest::newRow("an unknown user sees nobody") << "U" << 99 << QStringList{};
    // clang-format on
}

// Checks who the executive box offers for each role, which code a save stores, and that an empty
// box blocks the save.
void TestEnquiryRegister::salesPersonsByRole()
{
    QFETCH(QString, role);
    QFETCH(int, exeCode);
    QFETCH(QStringList, names);
    // The globals are set after init's login and before the window opens, since the box is filled
    // when the window is shown.
    modAdmin::CurrentRole = role;
    modAdmin::CurrentExeCode = qint16(exeCode);
    Register r(*m_t);
    QStringList shown;
    for (int i = 0; i < r.cboExecutive->listCount(); ++i)
        shown << r.cboExecutive->list(i);
    QCOMPARE(shown, names);
    // A non-empty list opens on its first entry; an empty one has no selection.
    QCOMPARE(r.cboExecutive->listIndex(), names.isEmpty() ? -1 : 0);
    if (!names.isEmpty()) {
        r.fillValid();
        r.ok();
        QVERIFY(m_t->messages.isEmpty());
        // The administrator saves the default first entry, Anita, code 4; a sales person saves
        // their own code.
        const QString code =
            role == QLatin1String("A") ? QStringLiteral("4") : QString::number(exeCode);
        QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqExeCode FROM trnEnquiryRegister")), code);
    } else {
        // With nobody to choose, every other field is valid and the save stops at the executive
        // check.
        r.fillValid();
        r.ok();
        QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Please Select an Executive")});
    }
}

void TestEnquiryRegister::failingStatusInsertKeepsEverything()
{
    // Every insert into trnEnquiryStatus now fails with this text, after the register row may
    // already have been written.
    m_t->db.refuseInserts(QStringLiteral("trnEnquiryStatus"),
                          QStringLiteral("status records are refused"));
    Register r(*m_t);
    r.fillValid();
    QTest::keyClicks(r.txtAmount, QStringLiteral("700"));
    QTest::keyClicks(r.txtComments, QStringLiteral("keep me"));
    r.ok();
    // Exactly one message, carrying the database's error text.
    QCOMPARE(m_t->messages.count(), 1);
    QVERIFY2(m_t->messages.last().text.contains(u"status records are refused"_qs),
             qPrintable(m_t->messages.last().text));
    // Neither table keeps a row, and no transaction is left open, so the register row is not left
    // behind without its status row.
    QCOMPARE(Enquiries(), 0);
    QCOMPARE(StatusRows(), 0);
    QVERIFY(!modAdmin::DbConnection.inTransaction());
    // The form keeps everything typed, so the user loses no input when the save fails.
    QCOMPARE(r.txtType->text(), QStringLiteral("Telephone"));
    QCOMPARE(r.txtClient->text(), QStringLiteral("Blue Star"));
    QCOMPARE(r.mskFDate->text(), QStringLiteral("15/03/2031"));
    QCOMPARE(r.txtAmount->text(), QStringLiteral("700"));
    QCOMPARE(r.txtComments->text(), QStringLiteral("keep me"));

    // Once the database takes it again, the same entry is saved.
    m_t->db.allowInserts(QStringLiteral("trnEnquiryStatus"));
    // Clears the failure message so the second save can be checked for silence.
    m_t->messages.clear();
    // The same filled form is saved again without retyping anything.
    r.ok();
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(Enquiries(), 1);
    QCOMPARE(StatusRows(), 1);
    // The failed attempt did not use up a code: the retry still gets code 1.
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqCode FROM trnEnquiryStatus")),
             QStringLiteral("1"));
}

void TestEnquiryRegister::typePickList()
{
    // Types come from the enquiries already stored, so these rows fill the type list.
    m_t->db.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqType) VALUES "
                                "(1,'Email'),(2,'Telephone'),(3,'Tender'),(4,'Exhibition')"));
    Register r(*m_t);
    auto entries = [&] {
        QStringList e;
        for (int i = 0; i < r.lstType->listCount(); ++i)
            e << r.lstType->list(i);
        return e;
    };
    // The types come sorted from the database: Email, Exhibition, Telephone,
    // Tender. Shown are the first that begins with the text and every later one.
    QTest::keyClicks(r.txtType, QStringLiteral("ex"));
    // With "ex" the list starts at Exhibition, the first stored type beginning with the text, and
    // shows every later type too.
    QVERIFY(r.lstType->isShown());
    QCOMPARE(entries(), (QStringList{"Exhibition", "Telephone", "Tender"}));
    // "exz" matches no type, so the list hides rather than showing an empty list.
    QTest::keyClicks(r.txtType, QStringLiteral("z"));
    QVERIFY(r.lstType->isHidden());
    // Removing the "z" brings the list back.
    QTest::keyClick(r.txtType, Qt::Key_Backspace);
    QVERIFY(r.lstType->isShown());
    // Once the box is empty, the type list hides, unlike the client list, which still shows
    // "<New>".
    QTest::keyClick(r.txtType, Qt::Key_Backspace);
    QTest::keyClick(r.txtType, Qt::Key_Backspace);
    QVERIFY(r.lstType->isHidden());
    // Down only enters the list while it is shown.
    QTest::keyClick(r.txtType, Qt::Key_Down); // hidden list: nothing
    QCOMPARE(r.focus(), r.txtType);
    // Upper-case "TE" matches Telephone, so the type filter also ignores letter case.
    QTest::keyClicks(r.txtType, QStringLiteral("TE"));
    QCOMPARE(entries(), (QStringList{"Telephone", "Tender"}));
    // Down moves the focus into the list on its first entry.
    QTest::keyClick(r.txtType, Qt::Key_Down);
    QCOMPARE(r.focus(), r.lstType);
    QCOMPARE(r.lstType->listIndex(), 0);
    // Down then Return picks Tender, hides the list and moves on to the service box.
    QTest::keyClick(r.lstType, Qt::Key_Down);
    QTest::keyClick(r.lstType, Qt::Key_Return);
    QCOMPARE(r.txtType->text(), QStringLiteral("Tender"));
    QVERIFY(r.lstType->isHidden());
    QCOMPARE(r.focus(), r.cboService);
}

void TestEnquiryRegister::clientPickList()
{
    Register r(*m_t);
    auto entries = [&] {
        QStringList e;
        for (int i = 0; i < r.lstClient->listCount(); ++i)
            e << r.lstClient->list(i);
        return e;
    };
    // A text with no match still shows "<New>" alone, so a new client can always be created from
    // here.
    QTest::keyClicks(r.txtClient, QStringLiteral("zz"));
    QVERIFY(r.lstClient->isShown());
    QCOMPARE(entries(), QStringList{"<New>"});
    // Clearing the text also leaves only "<New>".
    QTest::keyClick(r.txtClient, Qt::Key_Backspace);
    QTest::keyClick(r.txtClient, Qt::Key_Backspace);
    QCOMPARE(entries(), QStringList{"<New>"});
    // "b" starts the list at Blue Star and adds every later name; Apex Traders, which sorts before
    // it, is left out.
    QTest::keyClicks(r.txtClient, QStringLiteral("b"));
    QCOMPARE(entries(), (QStringList{"<New>", "Blue Star", "Bluebell Stores", "O'Brien & Sons"}));
    // A double-click without a selection picks nothing.
    r.lstClient->setListIndex(-1);
    emit r.lstClient->dblClick();
    QCOMPARE(Tag(r.txtClient), QString());
    // Index 2 of that list is Bluebell Stores; the pick copies its name into the box and its
    // client code 4 into the tag.
    r.lstClient->setListIndex(2);
    emit r.lstClient->dblClick();
    QCOMPARE(r.txtClient->text(), QStringLiteral("Bluebell Stores"));
    QCOMPARE(Tag(r.txtClient), QStringLiteral("4"));
    QVERIFY(r.lstClient->isHidden());
    QVERIFY(m_t->windows.shown().size() == 1);
}

// Creates a client through "<New>", checks the hand-over to the client window and the name handed
// back, then saves an enquiry with the new code.
void TestEnquiryRegister::newClientThroughRegister()
{
    Register r(*m_t);
    QTest::keyClicks(r.txtType, QStringLiteral("Email"));
    // Typing "Zeta" matches nobody, so position 0 picks "<New>" and the client window opens.
    r.pickClient(QStringLiteral("Zeta"), 0); // "<New>"
    // While the client window is open, these two globals tell it which register list should get
    // the new client.
    QVERIFY(modAdmin::FromEnquiryRegister);
    QCOMPARE(modAdmin::EnquiryClientList.data(), r.lstClient);
    auto* client = m_t->windows.last<frmClient>();
    QVERIFY(client);
    QCOMPARE(client->windowTitle(), QStringLiteral("Create Client"));
    auto* txtName = Child<QLineEdit>(client, "txtName");
    // The name is title-cased when stored, becoming "Zeta Traders".
    QTest::keyClicks(txtName, QStringLiteral("zeta TRADERS"));
    QTest::keyClick(txtName, Qt::Key_Return);
    auto* txtPhone = Child<QLineEdit>(client, "txtPhone");
    // The stored phone keeps only "47155512" from "0471 55512", so both the space and the leading
    // zero are gone.
    QTest::keyClicks(txtPhone, QStringLiteral("0471 55512"));
    QTest::mouseClick(Child<QPushButton>(client, "cmdOK"), Qt::LeftButton);
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));

    // The window is deleted after it closes, so QTRY_VERIFY waits until the pointer in the window
    // list turns null.
    QTRY_VERIFY(!m_t->windows.last()); // closed and deleted
    QVERIFY(!modAdmin::FromEnquiryRegister);
    QVERIFY(!modAdmin::EnquiryClientList);
    // Code 5 is the next code after the four seeded clients.
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=5")),
             QStringLiteral("Zeta Traders"));
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltPhone FROM mstClient WHERE cltCode=5")),
             QStringLiteral("47155512"));
    QCOMPARE(r.txtClient->text(), QStringLiteral("Zeta Traders"));
    QCOMPARE(Tag(r.txtClient), QStringLiteral("5"));
    QCOMPARE(Tag(r.lblClient), QString()); // the marker swallowed the hand-back's change
    // The new client is added to the register's list with its code as item data, below "<New>"
    // since the index must be above 0.
    int inList = -1;
    for (int i = 0; i < r.lstClient->listCount(); ++i)
        if (r.lstClient->list(i) == QLatin1String("Zeta Traders"))
            inList = i;
    QVERIFY(inList > 0);
    // Holding the code as item data lets a later pick from the list use it.
    QCOMPARE(r.lstClient->itemData(inList), 5);
    QCOMPARE(r.focus(), r.txtRequirment);

    r.typeDate(QStringLiteral("02022030"));
    r.chooseBoxes();
    r.ok();
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT enqCltCode FROM trnEnquiryRegister")),
             QStringLiteral("5"));
}

// A name that sorts above "<New>" goes above it in the sorted list; picking
// it still picks the client, and "<New>" still creates one.
void TestEnquiryRegister::newClientSortedAboveNewEntry()
{
    // Typing "3" matches no name, so position 0 is "<New>".
    Register r(*m_t);
    r.pickClient(QStringLiteral("3"), 0);
    auto* client = m_t->windows.last<frmClient>();
    QVERIFY(client);
    // The client is saved with a mobile number and no phone.
    Child<QLineEdit>(client, "txtName")->setText(QStringLiteral("3M India"));
    Child<QLineEdit>(client, "txtMobile")->setText(QStringLiteral("98470"));
    QTest::mouseClick(Child<QPushButton>(client, "cmdOK"), Qt::LeftButton);
    // Digits sort before "<", so the new name takes index 0 and pushes "<New>" to index 1.
    QCOMPARE(r.lstClient->list(0), QStringLiteral("3M India"));
    QCOMPARE(r.lstClient->list(1), QStringLiteral("<New>"));
    // Clears the tag left by the hand-back, so the next check proves that the double-click sets
    // it.
    SetTag(r.txtClient, QString());
    r.lstClient->show();
    r.lstClient->setListIndex(0);
    emit r.lstClient->dblClick();
    QCOMPARE(Tag(r.txtClient), QStringLiteral("5"));
    // Picking index 0 took the client's code 5 and opened no further client window, because the
    // count of shown windows is unchanged.
    QCOMPARE(m_t->windows.shown().size(), 2); // no second client window
}

void TestEnquiryRegister::clientWindowClosedWithoutSaving()
{
    Register r(*m_t);
    r.pickClient(QStringLiteral("Apex"), 0); // "<New>"
    auto* client = m_t->windows.last<frmClient>();
    QVERIFY(client);
    // A name typed but not saved must not reach mstClient.
    Child<QLineEdit>(client, "txtName")->setText(QStringLiteral("Gone"));
    QTest::mouseClick(Child<QPushButton>(client, "cmdClose"), Qt::LeftButton);
    QTRY_VERIFY(!m_t->windows.last());
    // Closing with cmdClose stores nothing and still clears both hand-over globals.
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 4);
    QVERIFY(!modAdmin::FromEnquiryRegister);
    QVERIFY(!modAdmin::EnquiryClientList);
    // The text typed before "<New>" stays in the box.
    QCOMPARE(r.txtClient->text(), QStringLiteral("Apex"));
    // The marker set for the hand-back skips one refresh, then they resume.
    r.lstClient->hide();
    // Text "Ape": this first change is the one skipped, so the list stays hidden.
    QTest::keyClick(r.txtClient, Qt::Key_Backspace);
    QVERIFY(r.lstClient->isHidden());
    // Text "Ap": refreshing works again, and the list shows "<New>" and then Apex Traders.
    QTest::keyClick(r.txtClient, Qt::Key_Backspace);
    QVERIFY(r.lstClient->isShown());
    QCOMPARE(r.lstClient->list(1), QStringLiteral("Apex Traders"));
}

// A client window opened for change while the hand-over slots still hold a
// register's request (as a stale flag would) hands nothing to the register.
void TestEnquiryRegister::staleRequestGivesNoHandBack()
{
    // The globals are set by hand, as a register's request would leave them, without any "<New>"
    // pick.
    Register r(*m_t);
    modAdmin::FromEnquiryRegister = true;
    modAdmin::EnquiryClientList = r.lstClient;
    // Parented to the register window, the client window is deleted together with it.
    auto* client = new frmClient(r.f);
    client->strCltFormMode = QStringLiteral("MODIFY");
    // Modify mode loads client 1 and saves changes to that row, not a new one.
    client->ShowClient(1);
    m_t->show(client);
    Child<QLineEdit>(client, "txtCity")->setText(QStringLiteral("Kochi"));
    QTest::mouseClick(Child<QPushButton>(client, "cmdOK"), Qt::LeftButton);
    QVERIFY(m_t->messages.isEmpty());
    QCOMPARE(m_t->db.scalar(QStringLiteral("SELECT cltCity FROM mstClient WHERE cltCode=1")),
             QStringLiteral("Kochi"));
    // The change is stored, but the register gets no name, no tag and no list entries: its list
    // was never filled, since nothing was typed.
    QCOMPARE(r.txtClient->text(), QString());
    QCOMPARE(Tag(r.txtClient), QString());
    QCOMPARE(r.lstClient->listCount(), 0);
}

// The save the window uses, called without widgets: codes follow on, both
// rows or neither.
void TestEnquiryRegister::saveWithoutWidgets()
{
    // Calls the save directly with an EnquiryInput; it returns the code it assigned, or throws
    // data::DbError.
    EnquiryInput in;
    in.enquiryDate = QDate(2030, 12, 31);
    in.followDate = QDate(2031, 1, 2);
    // The surrounding spaces are trimmed on save, giving "Fax".
    in.type = QStringLiteral(" Fax ");
    in.service = QStringLiteral("Software");
    in.segment = QStringLiteral("Retail");
    in.exeCode = 2;
    // The code is stored as given; the save does no lookup in mstClient.
    in.cltCode = 40000;
    // The same number cleaning as the window: "12 kg" is stored as 12.
    in.amount = QStringLiteral("12 kg");
    // Codes follow on from the highest stored one, so three saves into empty tables return 1, 2
    // and 3.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(SaveEnquiryRecord(in), i);
    QCOMPARE(Enquiries(), 3);
    QCOMPARE(StatusRows(), 3);
    const auto enq = Row(QStringLiteral("SELECT * FROM trnEnquiryRegister WHERE enqCode=3"));
    QCOMPARE(enq[u"enqdate"_qs], QStringLiteral("31/12/2030"));
    QCOMPARE(enq[u"enqfollowdate"_qs], QStringLiteral("02/01/2031"));
    QCOMPARE(enq[u"enqtype"_qs], QStringLiteral("Fax"));
    QCOMPARE(enq[u"enqcltcode"_qs], QStringLiteral("40000"));
    QCOMPARE(enq[u"enqamount"_qs], QStringLiteral("12"));
    // The follow-up date in a WHERE clause is written in this form, with the month as a name and #
    // on both sides.
    QCOMPARE(EnquiryDateLiteral(QDate(2031, 1, 2)), QStringLiteral("#02/Jan/2031#"));

    // An invalid follow-up date makes the save throw instead of storing a row.
    in.followDate = QDate();
    QVERIFY_THROWS_EXCEPTION(data::DbError, SaveEnquiryRecord(in));
    in.followDate = QDate(2031, 1, 2);
    // 21 characters is one more than the segment column takes, so the insert fails in the
    // database.
    in.segment = QString(21, QLatin1Char('x')); // wider than the column
    QVERIFY_THROWS_EXCEPTION(data::DbError, SaveEnquiryRecord(in));
    // Neither failed call left a register row or a status row, and no transaction stays open.
    QCOMPARE(Enquiries(), 3);
    QCOMPARE(StatusRows(), 3);
    QVERIFY(!modAdmin::DbConnection.inTransaction());
}

// QTEST_MAIN supplies main() and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestEnquiryRegister)
#include "tst_enquiry_register.moc"
