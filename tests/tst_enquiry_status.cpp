// The list of open enquiries: selection by role, option and period, the
// double-click that fills the follow-up window, and the printout.
#include "Drive.h"
#include "PdfText.h"
#include "TypeDate.h"
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"
#include "ui/ReportControl.h"
#include "ui/Tag.h"

#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Sales persons 2 (Anita Rao) and 3 (Binu Paul), administrator 1.
// Enquiries (origin; current record):
//   1 Anita, Apex,           10/01/2024; Pending, follow 15/02/2024 (second record)
//   2 Binu,  O'Brien Stores, 20/01/2024; Pending, follow 05/03/2024 (first record)
//   3 Anita, Apex,           01/12/2023; Pending, follow 10/01/2024
//   4 Anita, Apex,           15/01/2024; Closed (earlier record Pending)
//   5 Binu,  O'Brien Stores, 16/01/2024; Dropped (earlier record Pending)
void Fixture(TestDb& t)
{
    // Executive 1 ends with role 'A' and executives 2 and 3 with 'U'. These are the same letters
    // the tests pass to logIn as the role. The listing expectations rely on these codes: an 'A'
    // login sees every executive's enquiries, and a 'U' login sees only its own.
    t.exec(
        "INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head','A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Binu Paul','Sales','binu','binu','North','U')");
    t.exec("INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345','MG Road','Kochi')");
    // The doubled quote stores the name O'Brien Stores. Several tests then expect that apostrophe
    // to survive in the list, the follow-up window, the scratch table and the PDF.
    t.exec("INSERT INTO mstClient VALUES (2,'O''Brien Stores','0484 1234','9847099999',"
           "'Beach Road','Kollam')");
    // Each chained .arg replaces the lowest-numbered placeholder still left. So code, date,
    // executive, client, requirement, action, follow, percent and amount fill %1 to %9 in that
    // order. Only requirement and action go through data::Quote, because "Printer's service"
    // carries an apostrophe. Dates are wrapped in # as date literals.
    auto enquiry = [&](int code, const char* date, int exe, int client, int percent, int amount,
                       const char* requirement, const char* action, const char* follow) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (%1,#%2#,'Telephone','AMC',"
                              "'Corporate',%3,%4,%5,%6,#%7#,%8,'first call',%9)")
                   .arg(code)
                   .arg(QLatin1String(date))
                   .arg(exe)
                   .arg(client)
                   .arg(data::Quote(QString::fromUtf8(requirement)),
                        data::Quote(QString::fromUtf8(action)))
                   .arg(QLatin1String(follow))
                   .arg(percent)
                   .arg(amount));
    };
    // %1 appears twice, so the note of enquiry 1 reads "note 1", which doubleClickFillsFollowUp
    // expects. The other text values are pasted between plain quotes, so callers pass none with an
    // apostrophe. Records keyed 'F' are the ones the header comment calls current, and 'P' marks
    // the earlier ones.
    auto status = [&](int code, const char* follow, const char* action, const char* status,
                      const char* key, int percent) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (%1,#%2#,'%3','%4','%5',"
                              "'note %1',%6,0)")
                   .arg(code)
                   .arg(QLatin1String(follow), QLatin1String(action), QLatin1String(status),
                        QLatin1String(key))
                   .arg(percent));
    };
    // Enquiry 1 is registered at 40 percent with follow date 25/01. Its current record holds 60
    // percent and 15/02. The grid shows 40 with 15/02, while the follow-up window shows 60, so
    // both sources are checked.
    enquiry(1, "10/01/2024", 2, 1, 40, 150000, "Annual maintenance", "Sent quotation",
            "25/01/2024");
    status(1, "25/01/2024", "Sent quotation", "Pending", "P", 40);
    status(1, "15/02/2024", "", "Pending", "F", 60);
    enquiry(2, "20/01/2024", 3, 2, 30, 80000, "Printer's service", "Demo fixed", "05/03/2024");
    status(2, "05/03/2024", "Demo fixed", "Pending", "F", 30);
    // Enquiry 3 originates in December, outside any January origin period. Its follow date
    // 10/01/2024 makes it the only match for a January follow-date period.
    enquiry(3, "01/12/2023", 2, 1, 20, 1000, "Old request", "Called", "10/01/2024");
    status(3, "10/01/2024", "Called", "Pending", "F", 20);
    // Enquiries 4 and 5 originate in January but their current records are Closed and Dropped. No
    // listing or printout expects them, which shows that only Pending enquiries are chosen.
    enquiry(4, "15/01/2024", 2, 1, 50, 2000, "Closed one", "Called", "20/01/2024");
    status(4, "20/01/2024", "Called", "Pending", "P", 50);
    status(4, "25/01/2024", "", "Closed", "F", 100);
    enquiry(5, "16/01/2024", 3, 2, 50, 2000, "Dropped one", "Called", "20/01/2024");
    status(5, "20/01/2024", "Called", "Pending", "P", 50);
    status(5, "25/01/2024", "", "Dropped", "F", 0);
}

// The old copy is removed first because QFile::copy does not overwrite an existing file. Without
// the removal a leftover layout would make the copy fail. missingLayoutIsReported deliberately
// skips this step.
void CopyLayout(const TestDb& t)
{
    QFile::remove(t.folder() + QStringLiteral("/rptEnquiryStatus.rpt"));
    QVERIFY(QFile::copy(QStringLiteral(KORVANE_BIN_DIR "/rptEnquiryStatus.rpt"),
                        t.folder() + QStringLiteral("/rptEnquiryStatus.rpt")));
}

// The window as the main window opens it, shown and active.
frmEnquiryStatus* Open(WindowTest& t)
{
    return t.open<frmEnquiryStatus>();
}

// Dates are typed as bare digits, e.g. "01012024", into the __/__/____ mask. Return after each box
// moves focus on, as windowAsDesigned checks. The option is clicked last, choosing origin or
// follow date.
void SetPeriod(frmEnquiryStatus* w, const QString& from, const QString& to, bool followDate)
{
    TypeDate(w->mskFrom, from);
    QTest::keyClick(w->mskFrom, Qt::Key_Return);
    TypeDate(w->mskTo, to);
    QTest::keyClick(w->mskTo, Qt::Key_Return);
    QTest::mouseClick(followDate ? w->optFDate : w->optOrigin, Qt::LeftButton);
}

// Row 0 is the heading, so reading starts at row 1. An empty list still keeps one blank row (see
// emptyListSaysNoRecord), for which this returns a single empty string.
QStringList Column(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data supplies the rows that its
// same-named test fetches with QFETCH.
class TestEnquiryStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAsDesigned();
    void listing_data();
    void listing();
    void rowsCarryTheirColumns();
    void emptyListSaysNoRecord();
    void invalidDates_data();
    void invalidDates();
    void fourDigitYears();
    void doubleClickFillsFollowUp();
    void historyListsCurrentRecordLast();
    void followUpLeavesListUntilShow();
    void printFillsScratchTable_data();
    void printFillsScratchTable();
    void printOfNothingIsEmptyReport();
    void printToPdfHoldsRowsInOrder();
    void missingLayoutIsReported();
    void errorsAreReported();
};

// Checks the window's state before any data is loaded.
void TestEnquiryStatus::windowAsDesigned()
{
    WindowTest t;
    QPointer<frmEnquiryStatus> w = Open(t);
    QCOMPARE(w->windowTitle(), QStringLiteral("Enquiry Status"));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(w->optOrigin->isChecked());
    QCOMPARE(w->mskFrom->text(), QStringLiteral("__/__/____"));
    QCOMPARE(w->grdStatus->cols(), 8);
    // Two rows means the heading plus one blank row.
    QCOMPARE(w->grdStatus->rows(), 2);
    // Columns 0 and 3 are hidden by zero width. rowsCarryTheirColumns shows they hold the enquiry
    // code and the client code.
    QCOMPARE(w->grdStatus->colWidth(0), 0);
    QCOMPARE(w->grdStatus->colWidth(3), 0);
    QCOMPARE(w->grdStatus->textMatrix(0, 4).trimmed(), QStringLiteral("Client"));
    for (const char* name : {"fraDate", "optOrigin", "optFDate", "mskFrom", "mskTo", "lblFrom",
                             "lblTo", "cmdShow", "cmdPrint", "cmdClose", "grdStatus"})
        QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
    QVERIFY(w->findChild<ReportControl*>(QStringLiteral("rptEnquiryStatus")));
    // Enter walks From -> To -> the first option.
    w->mskFrom->setFocus();
    QTest::keyClick(w->mskFrom, Qt::Key_Return);
    QVERIFY(w->mskTo->hasFocus());
    QTest::keyClick(w->mskTo, Qt::Key_Return);
    QVERIFY(w->optOrigin->hasFocus());
    // Esc closes it.
    QTest::keyClick(w, Qt::Key_Escape);
    // WA_DeleteOnClose makes the window delete itself after Esc. QTRY_VERIFY lets the event loop
    // run until the guarded pointer turns null.
    QTRY_VERIFY(!w);
}

// Each row gives login, option, period and the expected codes and client texts in grid order.
void TestEnquiryStatus::listing_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("followDate");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("clients");

    // For an administrator the client column carries the executive's name in brackets, e.g.
    // "Apex[Anita Rao]"; for a sales person it does not.
    const QStringList both{"1", "2"};
    const QStringList bothNamed{"Apex[Anita Rao]", "O'Brien Stores[Binu Paul]"};
    QTest::newRow("administrator, origin") << 1 << "A" << false << "01012024"
                                           << "31012024" << both << bothNamed;
    // A period typed backwards gives the same list, so the window accepts From later than To.
    QTest::newRow("administrator, origin, reversed") << 1 << "A" << false << "31012024"
                                                     << "01012024" << both << bothNamed;
    QTest::newRow("sales person, origin") << 2 << "U" << false << "01012024"
                                          << "31012024" << QStringList{"1"} << QStringList{"Apex"};
    QTest::newRow("other sales person, origin")
        << 3 << "U" << false << "01012024"
        << "31012024" << QStringList{"2"} << QStringList{"O'Brien Stores"};
    // Follow date means that of the current record. Enquiry 1 follows on 15/02 (not the registered
    // 25/01) and enquiry 2 on 05/03, so January leaves only enquiry 3.
    QTest::newRow("administrator, follow date")
        << 1 << "A" << true << "01012024"
        << "31012024" << QStringList{"3"} << QStringList{"Apex[Anita Rao]"};
    // Over January to March the rows sort by follow date: 3 (10/01), 1 (15/02), 2 (05/03).
    QTest::newRow("administrator, follow date, ordered by it")
        << 1 << "A" << true << "01012024"
        << "31032024" << QStringList{"3", "1", "2"}
        << QStringList{"Apex[Anita Rao]", "Apex[Anita Rao]", "O'Brien Stores[Binu Paul]"};
    QTest::newRow("sales person, follow date, reversed")
        << 2 << "U" << true << "31032024"
        << "01012024" << QStringList{"3", "1"} << QStringList{"Apex", "Apex"};
    // Enquiry 3 originates on 01/12/2023 and enquiry 1 on 10/01/2024. These are exactly the
    // period's ends, so both ends count.
    QTest::newRow("sales person, origin, both ends included")
        << 2 << "U" << false << "01122023"
        << "10012024" << QStringList{"3", "1"} << QStringList{"Apex", "Apex"};
}

void TestEnquiryStatus::listing()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(bool, followDate);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, clients);

    WindowTest t;
    Fixture(t.db);
    t.logIn(qint16(user), role);
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    SetPeriod(w.get(), from, to, followDate);
    QTest::mouseClick(w->cmdShow, Qt::LeftButton);
    // The failure text joins any messages shown, so an unexpected dialog is visible in the test
    // log.
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(Column(w->grdStatus, 0), codes);
    QCOMPARE(Column(w->grdStatus, 4), clients);
    // Every listed row must show Pending, whatever the option.
    QCOMPARE(Column(w->grdStatus, 6), QStringList(QList<QString>(codes.size(), "Pending")));
}

// User 2 logs in under both roles. Row 1 must be enquiry 1 with the same columns in each case. The
// client column is left unchecked because the administrator form adds the bracketed name.
void TestEnquiryStatus::rowsCarryTheirColumns()
{
    WindowTest t;
    Fixture(t.db);
    // One database serves both passes. The unique_ptr deletes each pass's window before the next
    // is opened.
    for (const char* role : {"A", "U"}) {
        t.logIn(2, QLatin1String(role));
        std::unique_ptr<frmEnquiryStatus> w(Open(t));
        SetPeriod(w.get(), "01012024", "31012024", false);
        w->cmdShow->click();
        const Grid* g = w->grdStatus;
        QCOMPARE(g->textMatrix(1, 0), QStringLiteral("1"));
        // Column 1 is the registered origin date, while column 5 below is the current record's
        // follow date.
        QCOMPARE(g->textMatrix(1, 1), QStringLiteral("10/01/2024"));
        QCOMPARE(g->textMatrix(1, 2), QStringLiteral("AMC"));
        QCOMPARE(g->textMatrix(1, 3), QStringLiteral("1"));
        QCOMPARE(g->textMatrix(1, 5), QStringLiteral("15/02/2024"));
        QCOMPARE(g->textMatrix(1, 6), QStringLiteral("Pending"));
        // The percentage registered with the enquiry, not that of its
        // latest follow-up (60).
        QCOMPARE(g->textMatrix(1, 7), QStringLiteral("40"));
    }
    QVERIFY(t.messages.isEmpty());
}

// Checks that an empty result clears the list and opens nothing.
void TestEnquiryStatus::emptyListSaysNoRecord()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    // The recorder collects the windows shown while it lives, so later checks can count them.
    Modal::Recorder shown; // the windows the list opens
    // A full list first: the empty one must replace it.
    SetPeriod(w.get(), "01012024", "31012024", false);
    w->cmdShow->click();
    // Three rows is the heading plus enquiries 1 and 2.
    QCOMPARE(w->grdStatus->rows(), 3);
    SetPeriod(w.get(), "01012020", "31122020", false);
    QTest::mouseClick(w->cmdShow, Qt::LeftButton);
    QCOMPARE(t.messages.texts(), QStringList{"No record!"});
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    // The empty result shrinks the grid back to heading plus one blank row, instead of keeping the
    // old rows.
    QCOMPARE(w->grdStatus->rows(), 2);
    QCOMPARE(w->grdStatus->textMatrix(1, 0), QString());
    // The empty row, and the heading, open nothing.
    DoubleClickRow(w->grdStatus, 1);
    w->grdStatus->setRow(0);
    w->grdStatus_DblClick();
    QVERIFY(shown.shown().isEmpty());
    QCOMPARE(t.messages.count(), 1);
}

// fromFails says which box must hold focus after the warning. From is tried blank and half typed,
// To as 31 February and blank.
void TestEnquiryStatus::invalidDates_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("fromFails");
    QTest::newRow("from blank") << ""
                                << "31012024" << true;
    QTest::newRow("from half typed") << "120"
                                     << "31012024" << true;
    QTest::newRow("to impossible") << "01012024"
                                   << "31022024" << false;
    QTest::newRow("to blank") << "01012024"
                              << "" << false;
}

// Checks that Show and Print both refuse a bad date before doing anything else.
void TestEnquiryStatus::invalidDates()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, fromFails);
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    t.logIn(1, QStringLiteral("A"));
    // A row already in the scratch table stays after the refused print. This proves the dates are
    // checked before the table is emptied.
    t.db.exec("INSERT INTO rptEnquiryStatus(No,Client) VALUES (9,'kept')");
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), from, to, false);
    // Messages are cleared per button, so each button must produce exactly the one warning.
    for (QPushButton* button : {w->cmdShow, w->cmdPrint}) {
        t.messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(t.messages.texts(), QStringList{"Enter a valid date!"});
        QVERIFY((fromFails ? w->mskFrom : w->mskTo)->hasFocus());
    }
    QCOMPARE(w->grdStatus->rows(), 2);
    QCOMPARE(t.db.scalar("SELECT Client FROM rptEnquiryStatus"), QStringLiteral("kept"));
    QVERIFY(shown.shown().isEmpty());
    // PrintToPdf reports false and writes no file when the period is invalid.
    QVERIFY(!w->PrintToPdf(t.db.folder() + QStringLiteral("/x.pdf")));
    QVERIFY(!QFile::exists(t.db.folder() + QStringLiteral("/x.pdf")));
}

// Checks that the window reads and writes four-digit years.
void TestEnquiryStatus::fourDigitYears()
{
    // A period far from today must not be read in another century.
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    // Enquiry 9 belongs to executive 2 and client 1, with 10 percent and amount 5, all in 1960.
    t.db.exec(
        "INSERT INTO trnEnquiryRegister VALUES (9,#15/06/1960#,'Letter','AMC','Corporate',2,1,"
        "'Old','Wrote',#20/06/1960#,10,'',5)");
    t.db.exec("INSERT INTO trnEnquiryStatus VALUES (9,#20/06/1960#,'Wrote','Pending','F','',10,5)");
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01011960", "31121960", false);
    w->cmdShow->click();
    // On failure the mask texts are appended, to show how the dates were read.
    QVERIFY2(t.messages.isEmpty(),
             qPrintable(t.messages.texts().join('|') + w->mskFrom->text() + w->mskTo->text()));
    QCOMPARE(Column(w->grdStatus, 0), QStringList{"9"});
    QCOMPARE(w->grdStatus->textMatrix(1, 1), QStringLiteral("15/06/1960"));
    w->cmdPrint->click();
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    // The scratch table stores dates as dd/mm/yyyy text, so 1960 must come back with all four
    // digits.
    QCOMPARE(t.db.scalar("SELECT Origin FROM rptEnquiryStatus WHERE No=1"),
             QStringLiteral("15/06/1960"));
    QCOMPARE(t.db.scalar("SELECT Follow FROM rptEnquiryStatus WHERE No=1"),
             QStringLiteral("20/06/1960"));
    // Closes whatever the print opened, skipping entries already gone.
    for (QWidget* d : shown.shown())
        if (d)
            d->close();
}

// Double-clicking a row opens the follow-up window filled from the register, the client and the
// status records.
void TestEnquiryStatus::doubleClickFillsFollowUp()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01012024", "31012024", false);
    w->cmdShow->click();
    DoubleClickRow(w->grdStatus, 1);
    QCOMPARE(shown.shown().size(), 1);
    QPointer<frmViewHistory> f = shown.last<frmViewHistory>();
    QVERIFY(f);
    QCOMPARE(f->windowTitle(), QStringLiteral("View History"));
    QCOMPARE(f->txtClient->text(), QStringLiteral("Apex"));
    // The client box's tag "1" matches the hidden client code in column 3 of the list.
    QCOMPARE(Tag(f->txtClient), QStringLiteral("1"));
    // Address and city are joined with a comma and a space.
    QCOMPARE(f->txtAddress->text(), QStringLiteral("MG Road, Kochi"));
    QCOMPARE(f->txtPhone->text(), QStringLiteral("0471 55512"));
    QCOMPARE(f->txtMobile->text(), QStringLiteral("9847012345"));
    QCOMPARE(f->txtReq->text(), QStringLiteral("Annual maintenance"));
    QCOMPARE(f->txtAction->text(), QStringLiteral("Sent quotation"));
    QCOMPARE(f->mskODate->text(), QStringLiteral("10/01/2024"));
    // The window shows the registered follow date 25/01, while the list showed the current
    // record's 15/02.
    QCOMPARE(f->mskFDate->text(), QStringLiteral("25/01/2024"));
    QCOMPARE(f->txtAmount->text(), QStringLiteral("150000")); // as registered
    QCOMPARE(f->txtPercent->text(), QStringLiteral("60"));    // of the last record
    QVERIFY(f->optPending->isChecked());
    QVERIFY(f->cmdOK->isEnabled());
    QCOMPARE(Tag(f->grdView), QStringLiteral("1"));
    QCOMPARE(f->grdView->colWidth(0), 0);
    // Three rows is the heading plus enquiry 1's two status records, oldest first.
    QCOMPARE(f->grdView->rows(), 3);
    QCOMPARE(f->grdView->textMatrix(1, 1), QStringLiteral("25/01/2024"));
    QCOMPARE(f->grdView->textMatrix(1, 2), QStringLiteral("note 1"));
    QCOMPARE(f->grdView->textMatrix(2, 1), QStringLiteral("15/02/2024"));
    QCOMPARE(f->grdView->textMatrix(2, 3), QStringLiteral("Pending"));
    QCOMPARE(f->grdView->textMatrix(2, 4), QStringLiteral("60"));
    // The new follow date starts blank for the user to fill.
    QCOMPARE(f->mskFDate2->text(), QStringLiteral("__/__/____"));
    QVERIFY(t.messages.isEmpty());
    // The first window is closed so the next double-click's window can be checked on its own.
    f->close();

    // The second row: an apostrophe in the client's name, one record.
    DoubleClickRow(w->grdStatus, 2);
    f = shown.last<frmViewHistory>();
    QVERIFY(f);
    QCOMPARE(f->txtClient->text(), QStringLiteral("O'Brien Stores"));
    QCOMPARE(f->grdView->rows(), 2);
    QCOMPARE(f->txtPercent->text(), QStringLiteral("30"));
    f->close();
}

// Enquiry 6's current record was stored before its two past ones (as a
// copied or repaired table may hold them): the history still lists the past
// records first, in the order stored, and the current one last, and the
// window takes the current record's percentage.
void TestEnquiryStatus::historyListsCurrentRecordLast()
{
    WindowTest t;
    Fixture(t.db);
    // Enquiry 6 is the only one originating on 12/01/2024, so a one-day period lists it alone.
    t.db.exec("INSERT INTO trnEnquiryRegister VALUES (6,#12/01/2024#,'Telephone','AMC','Corporate',"
              "2,1,'Stored out of order','Called',#15/01/2024#,10,'first call',500)");
    t.db.exec(
        "INSERT INTO trnEnquiryStatus VALUES (6,#20/03/2024#,'','Pending','F','current',70,0)");
    t.db.exec("INSERT INTO trnEnquiryStatus VALUES (6,#15/01/2024#,'Called','Pending','P','first',"
              "10,0)");
    t.db.exec(
        "INSERT INTO trnEnquiryStatus VALUES (6,#01/02/2024#,'','Pending','P','second',30,0)");
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "12012024", "12012024", false);
    w->cmdShow->click();
    QCOMPARE(Column(w->grdStatus, 0), QStringList{"6"});
    DoubleClickRow(w->grdStatus, 1);
    QPointer<frmViewHistory> f = shown.last<frmViewHistory>();
    QVERIFY(f);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    // The rows follow the stored order of the past records and then the current one, not the order
    // of insertion.
    QCOMPARE(Column(f->grdView, 2), (QStringList{"first", "second", "current"}));
    QCOMPARE(Column(f->grdView, 1), (QStringList{"15/01/2024", "01/02/2024", "20/03/2024"}));
    QCOMPARE(Column(f->grdView, 4), (QStringList{"10", "30", "70"}));
    QCOMPARE(f->txtPercent->text(), QStringLiteral("70"));
    QVERIFY(f->optPending->isChecked());
    f->close();
}

// Checks that closing an enquiry from the follow-up window leaves the list as shown until Show
// runs again.
void TestEnquiryStatus::followUpLeavesListUntilShow()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(2, QStringLiteral("U"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    // Anita's enquiries by follow date over January to March are 3 (10/01) and 1 (15/02).
    SetPeriod(w.get(), "01012024", "31032024", true);
    w->cmdShow->click();
    QCOMPARE(Column(w->grdStatus, 0), QStringList({"3", "1"}));

    // Row 2 is enquiry 1.
    DoubleClickRow(w->grdStatus, 2);
    QPointer<frmViewHistory> f = shown.last<frmViewHistory>();
    QVERIFY(f);
    f->optClosed->click();
    // Set directly rather than typed, since only the stored value matters here.
    f->mskFDate2->setText(QStringLiteral("01/03/2024"));
    QTest::mouseClick(f->cmdOK, Qt::LeftButton);
    // The follow-up window deletes itself once OK succeeds.
    QTRY_VERIFY(!f);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    // Not refreshed by the follow-up window...
    QCOMPARE(Column(w->grdStatus, 0), QStringList({"3", "1"}));
    // ...until Show is pressed again.
    w->cmdShow->click();
    // With its current record now Closed, enquiry 1 drops out of the refreshed list.
    QCOMPARE(Column(w->grdStatus, 0), QStringList({"3"}));
}

// The printout uses the same selection as Show. In the expected Action column, enquiry 1 gives ""
// and enquiry 2 gives "Demo fixed": these come from the current record, not from the register.
void TestEnquiryStatus::printFillsScratchTable_data()
{
    QTest::addColumn<int>("user");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("followDate");
    QTest::addColumn<QStringList>("clients");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("administrator, origin")
        << 1 << "A" << false << QStringList{"Apex", "O'Brien Stores"}
        << QStringList{"", "Demo fixed"};
    QTest::newRow("sales person, origin")
        << 3 << "U" << false << QStringList{"O'Brien Stores"} << QStringList{"Demo fixed"};
    QTest::newRow("administrator, follow date")
        << 1 << "A" << true << QStringList{"Apex"} << QStringList{"Called"};
    // Binu's only January enquiry by origin follows on 05/03, so a January follow-date print is
    // empty.
    QTest::newRow("sales person, follow date")
        << 3 << "U" << true << QStringList{} << QStringList{};
}

// Checks that Print refills the rptEnquiryStatus scratch table and opens a preview.
void TestEnquiryStatus::printFillsScratchTable()
{
    QFETCH(int, user);
    QFETCH(QString, role);
    QFETCH(bool, followDate);
    QFETCH(QStringList, clients);
    QFETCH(QStringList, actions);
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    t.logIn(qint16(user), role);
    // A leftover row numbered 1 must be replaced, not kept beside the new rows.
    t.db.exec("INSERT INTO rptEnquiryStatus(No,Client) VALUES (1,'from the last printout')");
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01012024", "31012024", followDate);
    QTest::mouseClick(w->cmdPrint, Qt::LeftButton);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));

    QStringList gotClients, gotActions, numbers;
    data::Recordset rs(QStringLiteral("SELECT * FROM rptEnquiryStatus ORDER BY No"), t.db.db());
    for (; !rs.eof(); rs.moveNext()) {
        numbers << rs.text(QStringLiteral("No"));
        gotClients << rs.text(QStringLiteral("Client"));
        gotActions << rs.text(QStringLiteral("Action"));
    }
    rs.close();
    QCOMPARE(gotClients, clients);
    QCOMPARE(gotActions, actions);
    QStringList expected;
    for (int i = 1; i <= clients.size(); ++i)
        expected << QString::number(i);
    // Rows are numbered from 1 upward with no gaps, e.g. 1 and 2 for two clients.
    QCOMPARE(numbers, expected);
    // Detailed columns are checked only for the administrator's origin row, where No 1 is Apex and
    // No 2 is O'Brien Stores. Requirment is the column name as it stands.
    if (!clients.isEmpty() && clients.front() == QLatin1String("Apex") && !followDate) {
        QCOMPARE(t.db.scalar("SELECT Origin FROM rptEnquiryStatus WHERE No=1"),
                 QStringLiteral("10/01/2024"));
        QCOMPARE(t.db.scalar("SELECT Follow FROM rptEnquiryStatus WHERE No=1"),
                 QStringLiteral("15/02/2024"));
        QCOMPARE(t.db.scalar("SELECT Address FROM rptEnquiryStatus WHERE No=1"),
                 QStringLiteral("MG Road"));
        QCOMPARE(t.db.scalar("SELECT City FROM rptEnquiryStatus WHERE No=1"),
                 QStringLiteral("Kochi"));
        QCOMPARE(t.db.scalar("SELECT Phone FROM rptEnquiryStatus WHERE No=1"),
                 QStringLiteral("0471 55512"));
        QCOMPARE(t.db.scalar("SELECT Requirment FROM rptEnquiryStatus WHERE No=2"),
                 QStringLiteral("Printer's service"));
        QCOMPARE(t.db.scalar("SELECT Status FROM rptEnquiryStatus WHERE No=2"),
                 QStringLiteral("Pending"));
    }
    // The report opens in a print preview.
    QCOMPARE(shown.shown().size(), 1);
    QPointer<QDialog> preview = shown.last<QDialog>();
    QVERIFY(qobject_cast<QPrintPreviewDialog*>(preview.data()));
    preview->close();
    // The guarded pointer going null shows the preview is deleted once closed.
    QTRY_VERIFY(!preview);
}

// Checks that a print with no matching enquiries still succeeds.
void TestEnquiryStatus::printOfNothingIsEmptyReport()
{
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    t.logIn(1, QStringLiteral("A"));
    t.db.exec("INSERT INTO rptEnquiryStatus(No,Client) VALUES (1,'stale')");
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01012020", "31122020", false);
    const QString pdf = t.db.folder() + QStringLiteral("/empty.pdf");
    // For 2020 nothing matches. PrintToPdf still succeeds, empties the scratch table and writes
    // the file, all without a message or window.
    QVERIFY(w->PrintToPdf(pdf));
    QVERIFY(t.messages.isEmpty());
    QVERIFY(shown.shown().isEmpty());
    QCOMPARE(t.db.count("SELECT COUNT(*) FROM rptEnquiryStatus"), 0);
    QVERIFY(QFile::exists(pdf));
    // Through the button: the (empty) preview and no message.
    w->cmdPrint->click();
    QVERIFY(t.messages.isEmpty());
    QCOMPARE(shown.shown().size(), 1);
    shown.last()->close();
}

// Checks the PDF's title line and the order of its rows.
void TestEnquiryStatus::printToPdfHoldsRowsInOrder()
{
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    // By follow date the order is enquiry 3, 1, 2. Their requirements are Old request, Annual
    // maintenance and Printer's service.
    SetPeriod(w.get(), "01012024", "31032024", true);
    const QString pdf = t.db.folder() + QStringLiteral("/status.pdf");
    QVERIFY(w->PrintToPdf(pdf));
    QVERIFY(t.messages.isEmpty());
    QVERIFY(shown.shown().isEmpty());
    const QString text = PdfText(pdf);
    // PdfText comes back empty when pdftotext is missing. The test then skips rather than fails.
    if (text.isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed: the PDF's text is not checked");
    QVERIFY(text.contains(
        QStringLiteral("Pending enquiries by Follow Date: 01/Jan/2024 to 31/Mar/2024")));
    const qsizetype first = text.indexOf(QStringLiteral("Old request"));
    const qsizetype second = text.indexOf(QStringLiteral("Annual maintenance"));
    const qsizetype third = text.indexOf(QStringLiteral("Printer's service"));
    QVERIFY2(first >= 0 && first < second && second < third, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("10/Jan/2024")));
    QVERIFY(text.contains(QStringLiteral("O'Brien Stores")));
}

// No layout is copied, so Print must name the expected file path in native separators. It must
// open nothing, restore the cursor and keep the window.
void TestEnquiryStatus::missingLayoutIsReported()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01012024", "31012024", false);
    w->cmdPrint->click();
    QCOMPARE(t.messages.count(), 1);
    QVERIFY2(t.messages.last().text.contains(
                 QDir::toNativeSeparators(t.db.folder() + QStringLiteral("/rptEnquiryStatus.rpt"))),
             qPrintable(t.messages.last().text));
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QVERIFY(shown.shown().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(w->isVisible());
}

void TestEnquiryStatus::errorsAreReported()
{
    // A database failure during Show, Print and the double-click is shown
    // as a message, the pointer is back to normal and the window stays.
    WindowTest t;
    Fixture(t.db);
    CopyLayout(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryStatus> w(Open(t));
    Modal::Recorder shown; // the windows the list opens
    SetPeriod(w.get(), "01012024", "31012024", false);
    w->cmdShow->click();
    QCOMPARE(w->grdStatus->rows(), 3);
    // A known row lets the test see whether the failed print left the table untouched.
    t.db.exec("INSERT INTO rptEnquiryStatus(No,Client) VALUES (1,'kept')");
    // From here inserts into the scratch table fail with the text "disk is full", which the
    // message must carry.
    t.db.refuseInserts(QStringLiteral("rptEnquiryStatus"), QStringLiteral("disk is full"));
    w->cmdPrint->click();
    QCOMPARE(t.messages.texts().size(), 1);
    QVERIFY2(t.messages.last().text.contains(QStringLiteral("disk is full")),
             qPrintable(t.messages.last().text));
    // The scratch table is refilled as a whole or not at all.
    QCOMPARE(t.db.scalar("SELECT Client FROM rptEnquiryStatus"), QStringLiteral("kept"));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(shown.shown().isEmpty());

    // Row 1 is selected before the client table is dropped, so the double-click reaches its lookup
    // and fails there.
    w->grdStatus->setRow(1);
    t.db.db().executeNative(QStringLiteral("DROP TABLE mstClient"));
    t.messages.clear();
    w->grdStatus_DblClick();
    QCOMPARE(t.messages.count(), 1);
    QVERIFY(shown.shown().isEmpty());
    t.messages.clear();
    // Show must report the failure itself, not an empty list.
    w->cmdShow->click();
    QCOMPARE(t.messages.count(), 1);
    QVERIFY(t.messages.last().text != QLatin1String("No record!"));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(w->isVisible());
}

// QTEST_MAIN builds the application object and runs the slots. The moc include is needed because
// the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestEnquiryStatus)
#include "tst_enquiry_status.moc"
