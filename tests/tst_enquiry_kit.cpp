// The enquiry windows on the window kit: "<NEW>" is no choice, Esc with a
// pick-list shown, Enter leaves the next field ready for typing, the
// pick-lists beside their fields, the follow-up window loading an enquiry
// itself, and the exact texts of the status list's statements.
#include "TestDb.h"
#include "app/ModAdmin.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/Tag.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>

namespace {

// Thirty clients and thirty enquiries (codes 101 to 130) give each pick-list more entries than it
// can show; an enquiry saved afterwards is expected to take code 131.
void SeedRegister(TestDb& t)
{
    // Executive 1 is the administrator that init() logs in as.
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeRole) VALUES "
                          "(1,'Boss','A'),(2,'Anita','U')"));
    // One real service and one segment, each offered after <NEW>.
    t.exec(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (1,'Software','SR'),"
                          "(2,'Corporate','SG')"));
    // Enough clients and types to fill a pick-list to its tallest.
    for (int i = 1; i <= 30; ++i) {
        // Two-digit numbers (01 to 30) make "Blue Client 07" the start of only one name.
        t.exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES (%1,'Blue Client "
                              "%2 Long Name Here')")
                   .arg(i)
                   .arg(i, 2, 10, QLatin1Char('0')));
        // Thirty enquiry types, all starting alike, to fill the type field's pick-list.
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister (enqCode,enqType) VALUES "
                              "(%1,'Enquiry Type %2')")
                   .arg(100 + i)
                   .arg(i, 2, 10, QLatin1Char('0')));
    }
}

int Enquiries(TestDb& t)
{
    // Counts only enquiries above the seeded 130, that is, the ones a test saved.
    return t.count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryRegister WHERE enqCode > 130"));
}

template <class T> T* Child(QWidget* w, const QString& name)
{
    // qFatal stops the whole run, not just the test, when a control is missing, so callers always
    // get a non-null pointer.
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("control %s missing", qPrintable(name));
    return c;
}

// The register as the main window opens it, shown and active.
frmEnquiryRegister* OpenRegister()
{
    // The caller owns the window.
    auto* f = new frmEnquiryRegister;
    ShowModal(f);
    f->activateWindow();
    // A window that does not become active only raises a warning; the test carries on.
    if (!QTest::qWaitForWindowActive(f))
        qWarning("register not active");
    return f;
}

// Everything the checks ask for, the service and segment left as they are.
void FillAllButBoxes(frmEnquiryRegister* f)
{
    QTest::keyClicks(Child<QLineEdit>(f, QStringLiteral("txtType")), QStringLiteral("Email"));
    auto* txtClient = Child<QLineEdit>(f, QStringLiteral("txtClient"));
    auto* lstClient = Child<ListBox>(f, QStringLiteral("lstClient"));
    txtClient->setFocus();
    // The full padded name narrows the pick-list to client 7.
    QTest::keyClicks(txtClient, QStringLiteral("Blue Client 07"));
    QTest::keyClick(txtClient, Qt::Key_Down); // "<New>"
    QTest::keyClick(lstClient, Qt::Key_Down); // the client
    // Return on the list takes the highlighted client into the field.
    QTest::keyClick(lstClient, Qt::Key_Return);
    auto* mskFDate = Child<MaskEdBox>(f, QStringLiteral("mskFDate"));
    // A date well after the seeded data, set straight into the mask.
    mskFDate->setText(QStringLiteral("15/03/2031"));
}

// Enquiry 1 of client Apex with its current record stored before its past
// one, enquiry 2 closed; client 2 unrelated.
void SeedEnquiries(TestDb& t)
{
    // Anita, code 2, is the executive of both enquiries.
    t.exec(QStringLiteral("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita',"
                          "'South','U')"));
    t.exec(QStringLiteral(
        "INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345','MG Road','Kochi')"));
    // Client 2 shares no enquiry, so loading enquiry 1 with this client's code finds no details.
    t.exec(QStringLiteral("INSERT INTO mstClient VALUES (2,'Other','1','2','Beach Road','Goa')"));
    // Enquiry 1 is dated 10/01/2024, with follow date 25/01/2024, 40% and amount 150000 in the
    // register.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (1,#10/01/2024#,'Telephone',"
                          "'AMC','Corporate',2,1,'Annual maintenance','Sent quotation',"
                          "#25/01/2024#,40,'first',150000)"));
    // Enquiry 1's 'F' record (15/02, 60%) is inserted before its 'P' record (25/01, 40%), so a
    // display ordered by insertion would show them the wrong way round.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (1,#15/02/2024#,'','Pending','F',"
                          "'note 2',60,150000)"));
    t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (1,#25/01/2024#,'Sent quotation',"
                          "'Pending','P','note 1',40,150000)"));
    // Enquiry 2 also belongs to Apex and was closed on 25/01 at 100%; its records are likewise
    // inserted latest first.
    t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (2,#12/01/2024#,'Email','AMC',"
                          "'Corporate',2,1,'Closed one','Called',#20/01/2024#,50,'',2000)"));
    t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (2,#25/01/2024#,'','Closed','F',"
                          "'won',100,2000)"));
    t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (2,#20/01/2024#,'Called',"
                          "'Pending','P','call',50,2000)"));
}

// What the follow-up window shows, one line per control.
QStringList Shown(frmViewHistory* f)
{
    // Twelve values from fields and tags, then the checked status option as a word (empty when
    // none is checked), then one line per grid row with its cells joined by '|'.
    QStringList out{f->txtClient->text(),
                    Tag(f->txtClient),
                    f->txtAddress->text(),
                    f->txtPhone->text(),
                    f->txtMobile->text(),
                    f->txtReq->text(),
                    f->txtAction->text(),
                    f->mskODate->text(),
                    f->mskFDate->text(),
                    f->txtAmount->text(),
                    f->txtPercent->text(),
                    Tag(f->grdView),
                    f->optPending->isChecked()   ? QStringLiteral("Pending")
                    : f->optClosed->isChecked()  ? QStringLiteral("Closed")
                    : f->optDropped->isChecked() ? QStringLiteral("Dropped")
                                                 : QString()};
    // Row 0 holds headings and is skipped; every column is read, the hidden code included.
    for (int r = 1; r < f->grdView->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < f->grdView->cols(); ++c)
            cells << f->grdView->textMatrix(r, c);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

// Each test gets a fresh database and fresh recorders from init(), and cleanup() destroys them
// again.
class TestEnquiryKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newEntryIsNoChoice_data();
    void newEntryIsNoChoice();
    void escHidesListThenCloses_data();
    void escHidesListThenCloses();
    void enterLeavesNextFieldReady_data();
    void enterLeavesNextFieldReady();
    void pickListsBesideTheirFields_data();
    void pickListsBesideTheirFields();
    void loadEnquiry_data();
    void loadEnquiry();
    void doubleClickLoadsAsLoadEnquiry();
    void rowChosenByKeyOrMouse_data();
    void rowChosenByKeyOrMouse();
    void statusStatements_data();
    void statusStatements();

private:
    // Recreated for each test, so no test sees another's rows.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<MsgBox::Recorder> m_messages;
    std::unique_ptr<Modal::Recorder> m_windows;
};

void TestEnquiryKit::init()
{
    m_db = std::make_unique<TestDb>();
    m_messages = std::make_unique<MsgBox::Recorder>();
    m_windows = std::make_unique<Modal::Recorder>();
    // modAdmin holds the logged-in user and other flags for the windows; setting them here keeps
    // one test's state from leaking into the next. Role 'A' with code 1 matches the administrator
    // SeedRegister inserts.
    modAdmin::CurrentRole = QStringLiteral("A");
    modAdmin::CurrentExeCode = 1;
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
}

void TestEnquiryKit::cleanup()
{
    // Torn down in reverse order of creation: the window recorder first, the database last.
    m_windows.reset();
    m_messages.reset();
    m_db.reset();
}

void TestEnquiryKit::newEntryIsNoChoice_data()
{
    // clang-format off
    QTest::addColumn<int>("service");   // entry selected in cboService
    // Index 0 is <NEW>, index 1 the one real entry (Software or Corporate), and -1 means nothing
    // at all.
    QTest::addColumn<int>("segment");   // entry selected in cboSegment
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("focus");
    // Each row fails on the first box left on <NEW> or unset. The service is checked before the
    // segment, so with both on <NEW> only the service is reported.
    QTest::newRow("service left on <NEW>") << 0 << 1 << "Please Select a Service" << "cboService";
    QTest::newRow("segment left on <NEW>") << 1 << 0 << "Please Select a Segment" << "cboSegment";
    QTest::newRow("both left on <NEW>") << 0 << 0 << "Please Select a Service" << "cboService";
    QTest::newRow("nothing selected") << -1 << 1 << "Please Select a Service" << "cboService";
    // With both chosen the save goes through and focus returns to txtType.
    QTest::newRow("both chosen") << 1 << 1 << "" << "txtType";
    // clang-format on
}

void TestEnquiryKit::newEntryIsNoChoice()
{
    QFETCH(int, service);
    QFETCH(int, segment);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SeedRegister(*m_db);
    std::unique_ptr<frmEnquiryRegister> f(OpenRegister());
    auto* cboService = Child<ComboBox>(f.get(), QStringLiteral("cboService"));
    auto* cboSegment = Child<ComboBox>(f.get(), QStringLiteral("cboSegment"));
    // <NEW> heads the service list and both boxes open on it, so a box left untouched is refused.
    QCOMPARE(cboService->list(0), QStringLiteral("<NEW>"));
    QCOMPARE(cboService->listIndex(), 0);
    QCOMPARE(cboSegment->listIndex(), 0);
    FillAllButBoxes(f.get());
    // The boxes are set after the rest, since FillAllButBoxes does not touch them.
    cboService->setListIndex(service);
    cboSegment->setListIndex(segment);
    QTest::mouseClick(Child<QPushButton>(f.get(), QStringLiteral("cmdOK")), Qt::LeftButton);
    // Focus shows which check stopped the save, or, when it is txtType, that the form was reset
    // after saving.
    QCOMPARE(f->focusWidget()->objectName(), focus);
    if (message.isEmpty()) {
        QVERIFY2(m_messages->isEmpty(), qPrintable(m_messages->texts().join(u'|')));
        // A single enquiry above 130, coded 131, holds the names chosen, not the index or <NEW>.
        QCOMPARE(Enquiries(*m_db), 1);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT enqService FROM trnEnquiryRegister WHERE "
                                             "enqCode=131")),
                 QStringLiteral("Software"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT enqSegment FROM trnEnquiryRegister WHERE "
                                             "enqCode=131")),
                 QStringLiteral("Corporate"));
        // The reset still offers "<NEW>" first.
        QCOMPARE(cboService->listIndex(), 0);
        QCOMPARE(cboSegment->listIndex(), 0);
    } else {
        QCOMPARE(m_messages->texts(), QStringList{message});
        QCOMPARE(m_messages->last().kind, MsgBox::Kind::Information);
        // A refused save writes to neither table and keeps what was typed.
        QCOMPARE(Enquiries(*m_db), 0);
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM trnEnquiryStatus")), 0);
        QCOMPARE(Child<QLineEdit>(f.get(), QStringLiteral("txtType"))->text(),
                 QStringLiteral("Email"));
    }
}

void TestEnquiryKit::escHidesListThenCloses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::newRow("type list") << "txtType"
                               << "lstType"
                               << "enq";
    QTest::newRow("client list") << "txtClient"
                                 << "lstClient"
                                 << "blue";
}

void TestEnquiryKit::escHidesListThenCloses()
{
    QFETCH(QString, field);
    QFETCH(QString, list);
    QFETCH(QString, typed);
    SeedRegister(*m_db);
    // Held by a QPointer: the window is not owned here, and the check below expects it to be
    // deleted once Esc closes it.
    QPointer<frmEnquiryRegister> f = OpenRegister();
    auto* text = Child<QLineEdit>(f, field);
    auto* pick = Child<ListBox>(f, list);
    text->setFocus();
    QTest::keyClicks(text, typed);
    // Typing alone is enough to show the pick-list.
    QVERIFY(pick->isVisible());
    QTest::keyClick(text, Qt::Key_Down); // into the list
    QCOMPARE(f->focusWidget(), pick);

    // The first Esc only hides the list and returns focus to the field, keeping the text typed.
    QTest::keyClick(pick, Qt::Key_Escape);
    QVERIFY(pick->isHidden());
    QVERIFY(f->isVisible());
    QCOMPARE(f->focusWidget(), text);
    QCOMPARE(text->text(), typed);

    // A second Esc, with no list shown, closes the window.
    QTest::keyClick(text, Qt::Key_Escape);
    QTRY_VERIFY(!f);
    // Nothing was saved on the way out.
    QCOMPARE(Enquiries(*m_db), 0);
    QVERIFY(m_messages->isEmpty());
}

void TestEnquiryKit::enterLeavesNextFieldReady_data()
{
    // clang-format off
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    // before is what the target holds when reached, typed is keyed in next, and after is the
    // result: a date typed over 01/01/2020 becomes 15/03/2031, not a mix of old and new digits.
    QTest::newRow("blank date") << "txtAction" << "mskFDate" << "" << "15032031" << "15/03/2031";
    QTest::newRow("date typed over") << "txtAction" << "mskFDate" << "01/01/2020" << "15032031" << "15/03/2031";
    // Texts are replaced whole: typing 25 over 700 gives 25, not 70025.
    QTest::newRow("amount typed over") << "mskFDate" << "txtAmount" << "700" << "25" << "25";
    QTest::newRow("percent typed over") << "txtAmount" << "txtPercent" << "30" << "50" << "50";
    // clang-format on
}

// Enter moves to the next field as Tab would: what is typed next replaces
// a text, and fills a date from its first position.
void TestEnquiryKit::enterLeavesNextFieldReady()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    SeedRegister(*m_db);
    std::unique_ptr<frmEnquiryRegister> f(OpenRegister());
    auto* source = Child<QLineEdit>(f.get(), from);
    auto* target = Child<QLineEdit>(f.get(), to);
    // QLineEdit::setText and text are not virtual, so a date field is handled through its
    // MaskEdBox pointer to reach the mask's own versions if it declares them.
    if (auto* date = qobject_cast<MaskEdBox*>(target))
        date->setText(before);
    else
        target->setText(before);
    // A date source gets a complete date before Enter is pressed on it.
    if (auto* date = qobject_cast<MaskEdBox*>(source))
        date->setText(QStringLiteral("01/02/2030"));
    source->setFocus();
    QTest::keyClick(source, Qt::Key_Return);
    // Enter must land on the next field of the chain.
    QCOMPARE(f->focusWidget(), target);
    QTest::keyClicks(target, typed);
    if (auto* date = qobject_cast<MaskEdBox*>(target))
        QCOMPARE(date->text(), after);
    else
        QCOMPARE(target->text(), after);
}

void TestEnquiryKit::pickListsBesideTheirFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("later"); // the Enter chain after the field
    QTest::addColumn<QString>("size");
    // The Enter chain after each field; the pick-list, once shown, must cover none of these
    // controls.
    const QStringList afterType{"cboService",    "cboSegment",  "cboExecutive", "txtClient",
                                "txtRequirment", "txtAction",   "mskFDate",     "txtAmount",
                                "txtPercent",    "txtComments", "cmdOK"};
    const QStringList afterClient{"txtRequirment", "txtAction",   "mskFDate", "txtAmount",
                                  "txtPercent",    "txtComments", "cmdOK"};
    // Each list is tried at the size it opens with, at the minimum size and enlarged: six rows in
    // all.
    for (const char* size : {"as opened", "smallest", "enlarged"}) {
        QTest::addRow("type list, %s", size) << "txtType"
                                             << "lstType"
                                             << "e" << afterType << QString::fromLatin1(size);
        QTest::addRow("client list, %s", size) << "txtClient"
                                               << "lstClient"
                                               << "b" << afterClient << QString::fromLatin1(size);
    }
}

void TestEnquiryKit::pickListsBesideTheirFields()
{
    QFETCH(QString, field);
    QFETCH(QString, list);
    QFETCH(QString, typed);
    QFETCH(QStringList, later);
    QFETCH(QString, size);
    SeedRegister(*m_db);
    std::unique_ptr<frmEnquiryRegister> f(OpenRegister());
    // resize(1, 1) is clamped to the window's minimum size, which the check below confirms.
    if (size == QLatin1String("smallest"))
        f->resize(1, 1);
    else if (size == QLatin1String("enlarged"))
        f->resize(f->width() + 400, f->height() + 300);
    // Gives the resize and the layout time to settle before positions are read.
    QTest::qWait(50);
    if (size == QLatin1String("smallest"))
        QCOMPARE(f->size(), f->minimumSize());
    auto* text = Child<QLineEdit>(f.get(), field);
    auto* pick = Child<ListBox>(f.get(), list);
    text->setFocus();
    QTest::keyClicks(text, typed);
    QVERIFY(pick->isVisible());
    // More than twelve entries are listed, so the list is as tall as it gets.
    QVERIFY(pick->listCount() > 12);

    // Maps a control's rectangle into window coordinates, so controls with different parents can
    // be compared.
    auto onWindow = [&](QWidget* w) { return QRect(w->mapTo(f.get(), QPoint(0, 0)), w->size()); };
    const QRect shown = onWindow(pick);
    const QRect beside = onWindow(text);
    // Beside means starting right of the field's right edge, at the same top, and at least 140
    // wide.
    QVERIFY2(shown.left() > beside.right(), "the list is not beside its field");
    QCOMPARE(shown.top(), beside.top());
    QVERIFY(shown.width() >= 140);
    // Wholly inside the container that holds it, so none of it is cut off.
    QVERIFY2(pick->parentWidget()->rect().contains(pick->geometry()), "the list is cut off");
    // Taller than three fields, so it shows a real list, not a single line.
    QVERIFY(shown.height() > 3 * beside.height());
    // No later control of the Enter chain may be covered by the list, at any of the three sizes.
    for (const QString& name : later) {
        auto* control = Child<QWidget>(f.get(), name);
        QVERIFY2(!shown.intersects(onWindow(control)),
                 qPrintable(QStringLiteral("%1 covers %2").arg(list, name)));
    }
}

void TestEnquiryKit::loadEnquiry_data()
{
    // Expected values follow the order of Shown(): fields and tags, the status word, then grid
    // rows as code|date|note|status|percent.
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("client");
    // For enquiry 1, mskFDate shows the register's 25/01/2024, while the 60% and the Pending
    // option come from the latest record; the grid puts 25/01 before 15/02, though the records
    // were inserted the other way round.
    QTest::addColumn<QStringList>("shown");
    // clang-format off
    QTest::newRow("pending, current record stored first")
        << 1 << 1 << QStringList{
            "Apex", "1", "MG Road, Kochi", "0471 55512", "9847012345", "Annual maintenance",
            "Sent quotation", "10/01/2024", "25/01/2024", "150000", "60", "1", "Pending",
            "1|25/01/2024|note 1|Pending|40", "1|15/02/2024|note 2|Pending|60"};
    // Closed: the 100% and the status come from the 25/01 record, and the grid still lists the
    // Pending call of 20/01 first.
    QTest::newRow("closed")
        << 2 << 1 << QStringList{
            "Apex", "1", "MG Road, Kochi", "0471 55512", "9847012345", "Closed one", "Called",
            "12/01/2024", "20/01/2024", "2000", "100", "2", "Closed",
            "2|20/01/2024|call|Pending|50", "2|25/01/2024|won|Closed|100"};
    // Another client's code finds no details; the records are still listed.
    QTest::newRow("client not the enquiry's")
        << 1 << 2 << QStringList{
            "", "", "", "", "", "", "", "__/__/____", "__/__/____", "", "60", "1", "Pending",
            "1|25/01/2024|note 1|Pending|40", "1|15/02/2024|note 2|Pending|60"};
    // clang-format on
}

void TestEnquiryKit::loadEnquiry()
{
    QFETCH(int, code);
    QFETCH(int, client);
    QFETCH(QStringList, shown);
    SeedEnquiries(*m_db);
    std::unique_ptr<frmViewHistory> f(new frmViewHistory);
    // LoadEnquiry fills the window without showing it.
    f->LoadEnquiry(code, client);
    QVERIFY(!f->isVisible());
    // Five columns, the first of them, the enquiry code, hidden.
    QCOMPARE(f->grdView->cols(), 5);
    QCOMPARE(f->grdView->colWidth(0), 0);
    QCOMPARE(Shown(f.get()), shown);
    // The new follow-up date starts blank.
    QCOMPARE(f->mskFDate2->text(), QStringLiteral("__/__/____"));
    // Loaded this way, OK is enabled, unlike the view-only window the history opens.
    QVERIFY(f->cmdOK->isEnabled());
    QVERIFY(m_messages->isEmpty());
}

// The status list's double-click shows what LoadEnquiry loads.
void TestEnquiryKit::doubleClickLoadsAsLoadEnquiry()
{
    SeedEnquiries(*m_db);
    std::unique_ptr<frmViewHistory> loaded(new frmViewHistory);
    // The reference: enquiry 1 of client 1, loaded directly.
    loaded->LoadEnquiry(1, 1);

    std::unique_ptr<frmEnquiryStatus> w(new frmEnquiryStatus);
    w->show();
    w->mskFrom->setText(QStringLiteral("01/01/2024"));
    w->mskTo->setText(QStringLiteral("31/01/2024"));
    // January 2024 lists only enquiry 1. Enquiry 2 is also dated January, but its 'F' record is
    // Closed, and the statement keeps only Pending 'F' records.
    w->cmdShow->click();
    QCOMPARE(w->grdStatus->rows(), 2);
    QCOMPARE(w->grdStatus->textMatrix(1, 0), QStringLiteral("1"));
    w->grdStatus->setRow(1);
    // The handler returns the window it opened, or null when it opened none.
    QPointer<frmViewHistory> shown = w->grdStatus_DblClick();
    QVERIFY(shown);
    QVERIFY(shown->isVisible());
    // Everything shown must match, field for field and row for row.
    QCOMPARE(Shown(shown), Shown(loaded.get()));
    shown->close();

    // The empty row opens nothing.
    w->grdStatus->setRows(1);
    // Shrinking the grid to its headings and growing it again leaves one blank row.
    w->grdStatus->setRows(2);
    w->grdStatus->setRow(1);
    // The blank row opens nothing, and the recorder still holds just the one window from above.
    QVERIFY(!w->grdStatus_DblClick());
    QCOMPARE(m_windows->shown().size(), 1);
    QVERIFY(m_messages->isEmpty());
}

void TestEnquiryKit::rowChosenByKeyOrMouse_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("Enter") << true;
    QTest::newRow("double-click") << false;
}

// Enter on a row of the status list does what a double-click does: one
// follow-up window, loaded with that row's enquiry.
void TestEnquiryKit::rowChosenByKeyOrMouse()
{
    QFETCH(bool, byEnter);
    SeedEnquiries(*m_db);
    // Not owned here; it is closed at the end of the test.
    auto* w = new frmEnquiryStatus;
    ShowModal(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->mskFrom->setText(QStringLiteral("01/01/2024"));
    w->mskTo->setText(QStringLiteral("31/01/2024"));
    w->cmdShow->click();
    QCOMPARE(w->grdStatus->rows(), 2);
    // The windows shown so far, so that only the one opened by the gesture is counted.
    const qsizetype before = m_windows->shown().size();
    w->grdStatus->setFocus();
    // A cell of the first data row.
    const QModelIndex cell = w->grdStatus->model()->index(0, 1);
    if (byEnter) {
        w->grdStatus->setCurrentIndex(cell);
        QTest::keyClick(w->grdStatus, Qt::Key_Return);
    } else {
        const QPoint at = w->grdStatus->visualRect(cell).center();
        // A single click first, then the double-click, both at the cell's centre.
        QTest::mouseClick(w->grdStatus->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(w->grdStatus->viewport(), Qt::LeftButton, {}, at);
    }
    QCOMPARE(m_windows->shown().size(), before + 1);
    auto* f = m_windows->last<frmViewHistory>();
    QVERIFY(f);
    // Tag 1 means the window was loaded with that row's enquiry.
    QCOMPARE(Tag(f->grdView), QStringLiteral("1"));
    f->close();
    w->close();
}

void TestEnquiryKit::statusStatements_data()
{
    // Three switches give eight statements, and each row fixes the whole text. Sales person rows
    // use executive code 37, and all rows use 20/01/2024 to 05/03/2024, written as #dd/MMM/yyyy#.
    QTest::addColumn<bool>("forPrint");
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<bool>("byFollowDate");
    QTest::addColumn<QString>("statement");
    // clang-format off
    QTest::newRow("list, administrator, origin") << false << true << false << QStringLiteral(
        "SELECT ER.enqCode,enqDate,ER.enqPercentage,enqService,cltName,cltCode,exeName,enqFollDate,enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND ER.enqDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ER.enqDate");
    // By follow date, the period is tested against ES.enqFollDate and the list is ordered by it;
    // by origin, ER.enqDate is used for both.
    QTest::newRow("list, administrator, follow date") << false << true << true << QStringLiteral(
        "SELECT ER.enqCode,enqDate,ER.enqPercentage,enqService,cltName,cltCode,exeName,enqFollDate,enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND ES.enqFollDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ES.enqFollDate");
    // This form differs from the others in its column order and has no join with mstExecutive; the
    // test pins it exactly as it is.
    QTest::newRow("list, sales person, origin") << false << false << false << QStringLiteral(
        "SELECT ER.enqCode,enqDate,enqService,ER.enqPercentage,cltName,cltCode,enqFollDate,enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL WHERE enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND enqExeCode=37 AND ER.enqDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ER.enqDate");
    QTest::newRow("list, sales person, follow date") << false << false << true << QStringLiteral(
        "SELECT ER.enqCode,enqDate,ER.enqPercentage,enqService,cltName,cltCode,exeName,enqFollDate,enqStatus FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode and enqExeCode=37 AND ER.enqCode=ES.enqCode AND ES.enqFollDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ES.enqFollDate");
    // The print forms select requirement, address, city, phone and action for a report, instead of
    // the codes and percentage.
    QTest::newRow("print, administrator, origin") << true << true << false << QStringLiteral(
        "SELECT enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,exeName,enqFollDate,enqStatus,ES.enqAction FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND ER.enqDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ER.enqDate");
    QTest::newRow("print, administrator, follow date") << true << true << true << QStringLiteral(
        "SELECT enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,exeName,enqFollDate,enqStatus,ES.enqAction FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND ES.enqFollDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ES.enqFollDate");
    QTest::newRow("print, sales person, origin") << true << false << false << QStringLiteral(
        "SELECT enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,exeName,enqFollDate,enqStatus,ES.enqAction FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND enqExeCode=37 AND ER.enqDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ER.enqDate");
    QTest::newRow("print, sales person, follow date") << true << false << true << QStringLiteral(
        "SELECT enqDate,enqRequirment,enqService,cltName,cltAddress,cltCity,cltPhone,exeName,enqFollDate,enqStatus,ES.enqAction FROM trnEnquiryRegister ER ,trnEnquiryStatus ES,mstClient CL,mstExecutive WHERE enqExeCode=exeCode and enqKey='F' and enqStatus='Pending' AND ER.enqCltCode=CL.cltCode AND ER.enqCode=ES.enqCode AND enqExeCode=37 AND ES.enqFollDate BETWEEN #20/Jan/2024# AND #05/Mar/2024# ORDER BY ES.enqFollDate");
    // clang-format on
}

void TestEnquiryKit::statusStatements()
{
    QFETCH(bool, forPrint);
    QFETCH(bool, administrator);
    QFETCH(bool, byFollowDate);
    QFETCH(QString, statement);
    // StatusStatement is static, so the texts are checked without opening the window.
    QCOMPARE(frmEnquiryStatus::StatusStatement(forPrint, administrator, byFollowDate, 37,
                                               QDate(2024, 1, 20), QDate(2024, 3, 5)),
             statement);
    // The dates stay in the order typed.
    QString swapped = statement;
    // The swapped text is what comes back when the later date is passed first: the dates are never
    // reordered.
    swapped.replace(QStringLiteral("#20/Jan/2024# AND #05/Mar/2024#"),
                    QStringLiteral("#05/Mar/2024# AND #20/Jan/2024#"));
    QCOMPARE(frmEnquiryStatus::StatusStatement(forPrint, administrator, byFollowDate, 37,
                                               QDate(2024, 3, 5), QDate(2024, 1, 20)),
             swapped);
}

// QTEST_MAIN creates the application object and runs each private slot as a test; the .moc include
// is needed for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestEnquiryKit)
#include "tst_enquiry_kit.moc"
