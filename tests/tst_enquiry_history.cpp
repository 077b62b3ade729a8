// The enquiry history: its lists, the checks of Search, the filters and
// layouts of the list, and the view-only follow-up window it opens.
#include "Drive.h"
#include "TestEngine.h"
#include "TypeDate.h"
#include "WindowTest.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/frmEnquiryHistory.h"
#include "screens/enquiry/frmViewHistory.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Sales persons 2 Anita (South), 3 Binu (North), 4 Chitra (O'Hara), 5 Deepa
// (South, no enquiries); 1 is the administrator (division Head).
// Enquiries, in date order with their current status:
//   9 02/01/2024 Chitra Zeta   Product    Retail     Pending
//   1 05/01/2024 Anita  Apex   AMC        Corporate  Closed (a Pending record before)
//   2 10/01/2024 Binu   O'Brien Networking Retail    Pending
//   3 10/01/2024 Anita  Zeta   Networking Retail     Dropped (a Pending record before)
//   4 20/01/2024 Chitra Apex   AMC        Government Pending
//   5 31/01/2024 Binu   Apex   Product    Corporate  Pending
// and outside January 2024: 6 (15/12/2023, Anita), 7 (01/02/2024, Chitra).
void Fixture(TestDb& t)
{
    // The sixth value is the division and the last the role. The lists built from this table leave
    // out role 'A', so the administrator's division 'Head' never shows, as windowAsDesigned
    // checks.
    t.exec("INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head',"
           "'A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Binu Paul','Sales','binu','binu','North','U')");
    // The doubled quote is SQL's escape, so the stored division is O'Hara; the tests use it to
    // check that a division with an apostrophe still finds its sales persons without an error
    // message.
    t.exec("INSERT INTO mstExecutive VALUES (4,'Chitra Nair','Sales','chitra','chitra','O''Hara',"
           "'U')");
    t.exec("INSERT INTO mstExecutive VALUES (5,'Deepa Menon','Sales','deepa','deepa','South','U')");
    t.exec("INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345','MG Road','Kochi')");
    // Stored as O'Brien Stores, the full name that enquiry 2's row of the list shows.
    t.exec("INSERT INTO mstClient VALUES (2,'O''Brien Stores','0484 1234','9847099999',"
           "'Beach Road','Kollam')");
    t.exec(
        "INSERT INTO mstClient VALUES (3,'Zeta','0495 777','9847000000','Hill Road','Kozhikode')");
    // Only services of type 'SR' are offered in the service list; 'Corporate' has type 'SG' and
    // stays out, which gives the list <ALL>, AMC, Networking, Product.
    t.exec("INSERT INTO mstService(srNo,Name,Type) VALUES (1,'AMC','SR')");
    t.exec("INSERT INTO mstService(srNo,Name,Type) VALUES (2,'Networking','SR')");
    t.exec("INSERT INTO mstService(srNo,Name,Type) VALUES (3,'Product','SR')");
    t.exec("INSERT INTO mstService(srNo,Name,Type) VALUES (4,'Corporate','SG')");
    // Inserts one register row. The first arg fills every %1, the code, which also lands in 'Need
    // %1' and 'Action %1'; the next four fill %2 to %5, and the date goes in twice, as enquiry
    // date and as follow date. The last value is code * 1000, so enquiry 1 is stored with 1000
    // there, while the follow-up window is still expected to show an empty amount.
    auto enquiry = [&](int code, const char* date, const char* type, const char* service,
                       const char* segment, int exe, int client, int percent) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (%1,#%2#,'%3','%4','%5',%6,"
                              "%7,'Need %1','Action %1',#%2#,%8,'',%9)")
                   .arg(code)
                   .arg(QLatin1String(date), QLatin1String(type), QLatin1String(service),
                        QLatin1String(segment))
                   .arg(exe)
                   .arg(client)
                   .arg(percent)
                   .arg(code * 1000));
    };
    // Inserts one status record whose note is the status and the date: status(1, "19/01/2024",
    // "Closed", "F", 100) stores the note 'Closed 19/01/2024'. Each enquiry gets exactly one
    // record keyed 'F', and its status is the one the comment above gives as current.
    auto status = [&](int code, const char* follow, const char* status, const char* key,
                      int percent) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (%1,#%2#,'','%3','%4',"
                              "'%3 %2',%5,0)")
                   .arg(code)
                   .arg(QLatin1String(follow), QLatin1String(status), QLatin1String(key))
                   .arg(percent));
    };
    // Enquiry 1 is registered at 40% but its 'F' record says 100%; the list is expected to show
    // the 40 and the follow-up window the 100.
    enquiry(1, "05/01/2024", "Telephone", "AMC", "Corporate", 2, 1, 40);
    status(1, "12/01/2024", "Pending", "P", 40);
    status(1, "19/01/2024", "Closed", "F", 100);
    enquiry(2, "10/01/2024", "Walk In", "Networking", "Retail", 3, 2, 30);
    // Enquiry 2's only follow-up falls in February, yet the enquiry is listed for January, so the
    // period is matched against the enquiry date.
    status(2, "15/02/2024", "Pending", "F", 30);
    enquiry(3, "10/01/2024", "Telephone", "Networking", "Retail", 2, 3, 20);
    status(3, "11/01/2024", "Pending", "P", 20);
    status(3, "25/01/2024", "Dropped", "F", 0);
    enquiry(4, "20/01/2024", "Mail", "AMC", "Government", 4, 1, 50);
    status(4, "01/03/2024", "Pending", "F", 50);
    enquiry(5, "31/01/2024", "Telephone", "Product", "Corporate", 3, 1, 60);
    status(5, "07/02/2024", "Pending", "F", 60);
    // Enquiries 6 and 7 lie one on each side of January 2024, so a January search that lists
    // neither shows that both ends of the period are applied.
    enquiry(6, "15/12/2023", "Telephone", "AMC", "Corporate", 2, 1, 10);
    status(6, "20/12/2023", "Pending", "F", 10);
    enquiry(7, "01/02/2024", "Telephone", "AMC", "Government", 4, 1, 10);
    status(7, "05/02/2024", "Pending", "F", 10);
    // Enquiry 9 is inserted last but dated earliest, and it heads the January list: the order
    // comes from the dates, not from the code or the order of insertion.
    enquiry(9, "02/01/2024", "Mail", "Product", "Retail", 4, 3, 70);
    status(9, "09/01/2024", "Pending", "F", 70);
}

// Every entry of a list box in list order, read through the box's own listCount and list.
QStringList Entries(const ComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->listCount(); ++i)
        out << box->list(i);
    return out;
}

// Runs a query straight against the database and returns its first column as text. The caller's
// source location is taken as a default argument and passed to FailOnDbError with the query, so a
// database error can be reported at the test line that asked.
QStringList LayerColumn(TestDb& t, const QString& sql,
                        const std::source_location& where = std::source_location::current())
{
    return FailOnDbError(where, [&] {
        QStringList out;
        for (data::Recordset rs(sql, t.db()); !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    });
}

// One column of the grid's data rows; row 0 holds the headings and is skipped.
QStringList Column(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

// Every cell of the data rows, row by row, skipping one column (-1: none).
QStringList Rows(const Grid* g, int skipCol = -1)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g->cols(); ++c)
            if (c != skipCol)
                cells << g->textMatrix(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// The heading row, trimmed of any padding around the captions.
QStringList Headings(const Grid* g)
{
    QStringList out;
    for (int c = 0; c < g->cols(); ++c)
        out << g->textMatrix(0, c).trimmed();
    return out;
}

// Every status record, for checking that nothing was written.
QStringList StatusTable(TestDb& t)
{
    // Each record becomes one joined string, sorted by StatusRecordOrder(), so comparing a
    // snapshot taken before with one taken after shows whether any record was added, removed or
    // changed.
    return LayerColumn(t, QStringLiteral("SELECT enqCode||'|'||enqFollDate||'|'||enqStatus||'|'||"
                                         "enqKey||'|'||enqPercentage FROM trnEnquiryStatus "
                                         "ORDER BY ") +
                              StatusRecordOrder());
}

// Chooses an entry of a list as the user does: the list opened, the entry
// clicked. Fails the test when the entry is not there.
void Choose(ComboBox* box, const QString& text)
{
    // On a missing entry QVERIFY2 records the failure and returns from this helper only; the
    // caller goes on with the box as it was.
    const int index = box->findText(text, Qt::MatchExactly);
    QVERIFY2(index >= 0, qPrintable(text + QStringLiteral(" is not in ") + box->objectName()));
    // Focus first, then the popup, as a user would, so the window reacts to the choice the way it
    // does to a real one, such as the division refilling the executives.
    box->setFocus();
    box->showPopup();
    QAbstractItemView* view = box->view();
    // Waits until the popup's view is shown before clicking into it.
    QTRY_VERIFY(view->isVisible());
    const QModelIndex item = view->model()->index(index, box->modelColumn());
    // An entry beyond the popup's visible rows has no on-screen rectangle until it is scrolled
    // into view, and the click would miss it.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
    // The popup closing shows the click was taken as a choice; the list index must then be the
    // entry found above.
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(box->listIndex(), index);
}

void SetPeriod(frmEnquiryHistory* w, const QString& from, const QString& to)
{
    // Each date is typed as eight digits, day, month, year, e.g. "01012024" for 01/01/2024, the
    // way the masks are filled by hand.
    TypeDate(w->mskFrom, from);
    TypeDate(w->mskTo, to);
}

// The search with the four lists and the period given.
void Search(frmEnquiryHistory* w, const QString& division, const QString& executive,
            const QString& segment, const QString& service, const QString& from = "01012024",
            const QString& to = "31012024")
{
    // Division comes first: the executive list is empty until a division is chosen, and each
    // choice of division refills it.
    Choose(w->cboDivision, division);
    Choose(w->cboExecutive, executive);
    Choose(w->cboSegment, segment);
    Choose(w->cboService, service);
    SetPeriod(w, from, to);
    // Nothing is searched until this click; the choices above only set the filters.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
}

// The January 2024 enquiries in date order, with the code breaking the tie between 2 and 3, which
// share 10/01/2024. Enquiries 6 and 7, outside the month, are absent.
const QStringList AllInJanuary{"9", "1", "2", "3", "4", "5"};

} // namespace

// Each test builds its own database and logged-in window through WindowTest, so none depends on
// another's state.
class TestEnquiryHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAsDesigned();
    void serviceListWithoutServices();
    void divisionRefillsExecutives();
    void enterWalksTheFilters();
    void searchChecksInOrder_data();
    void searchChecksInOrder();
    void everythingInThePeriod();
    void oneSalesPersonIsTheAllListOfThatPerson();
    void eachFilterNarrows_data();
    void eachFilterNarrows();
    void emptyPeriod();
    void doubleClickOpensViewOnly();
    void errorsAreReported();
};

void TestEnquiryHistory::windowAsDesigned()
{
    WindowTest t;
    Fixture(t.db);
    // Logs in as executive 1 with role 'A', the administrator, as every test of this class does.
    t.logIn(1, QStringLiteral("A"));
    // The window sets WA_DeleteOnClose, so ownership is held here only until the Esc check hands
    // it to a QPointer.
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    QCOMPARE(w->windowTitle(), QStringLiteral("Enquiry History"));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    // No message while the window loads its lists.
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));

    // Before any search the grid has its own seven-column layout; a search replaces it with eight
    // or nine columns.
    QCOMPARE(Headings(w->grdEnquiry), (QStringList{"No", "Type", "Client", "Enq Date",
                                                   "Date of Last FollowUp", "Status", "%"}));
    // Column 0 holds the enquiry number and is hidden at zero width.
    QCOMPARE(w->grdEnquiry->colWidth(0), 0);
    QVERIFY(w->grdEnquiry->colWidth(1) > 0);

    // Divisions in the order the query returns them, the administrator's
    // left out; none chosen. The segments and services with "<ALL>" chosen.
    QCOMPARE(Entries(w->cboDivision),
             QStringList{"<ALL>"} + LayerColumn(t.db, "SELECT DISTINCT exeDivision FROM "
                                                      "mstExecutive where exeRole <> 'A'"));
    // Three divisions remain once 'Head' is dropped: South, listed once though Anita and Deepa
    // share it, North and O'Hara, plus <ALL>.
    QCOMPARE(Entries(w->cboDivision).size(), 4);
    QVERIFY(!Entries(w->cboDivision).contains("Head"));
    // -1 means nothing is chosen, which Search refuses with 'Please Select Division'.
    QCOMPARE(w->cboDivision->listIndex(), -1);
    // The executive list stays empty until a division is chosen.
    QCOMPARE(w->cboExecutive->listCount(), 0);
    QCOMPARE(Entries(w->cboSegment),
             QStringList{"<ALL>"} +
                 LayerColumn(t.db, "SELECT DISTINCT enqSegment FROM trnEnquiryRegister "));
    // Segments are the distinct ones used by enquiries (Corporate, Retail, Government here), with
    // <ALL> preselected at index 0.
    QCOMPARE(w->cboSegment->listIndex(), 0);
    // The three 'SR' services after <ALL>, which is preselected.
    QCOMPARE(Entries(w->cboService), (QStringList{"<ALL>", "AMC", "Networking", "Product"}));
    QCOMPARE(w->cboService->listIndex(), 0);

    // Controls looked up by name only to check that they exist, whatever their type.
    for (const char* name : {"lblDivision", "lblExecutive", "lblSegment", "lblService", "lblFrom",
                             "lblTo", "cmdSearch", "cmdClose", "shpControls", "shpBack"})
        QVERIFY2(w->findChild<QWidget*>(QLatin1String(name)), name);
    // An empty date mask shows its placeholders, which is what a blank period looks like to the
    // search checks.
    QCOMPARE(w->mskFrom->text(), QStringLiteral("__/__/____"));
    QCOMPARE(w->cmdSearch->text(), QStringLiteral("Search"));

    // Esc closes it.
    QPointer<frmEnquiryHistory> open = w.release();
    // Esc on a field closes the window, and WA_DeleteOnClose then deletes it later from the event
    // loop. The QPointer took ownership from the unique_ptr so there is no second delete, and
    // QTRY_VERIFY waits until it turns null.
    QTest::keyClick(open->cboSegment, Qt::Key_Escape);
    QTRY_VERIFY(!open);
}

void TestEnquiryHistory::serviceListWithoutServices()
{
    WindowTest t;
    Fixture(t.db);
    // Removes every 'SR' service and every enquiry, so neither list gets any rows from the
    // database.
    t.db.exec("DELETE FROM mstService WHERE Type='SR'");
    t.db.exec("DELETE FROM trnEnquiryRegister");
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    QVERIFY(t.messages.isEmpty());
    // With no services the window is expected to fill the list with fixed entries; the test pins
    // them in order, including both <ALL> entries.
    QCOMPARE(Entries(w->cboService),
             (QStringList{"<ALL>", "<ALL>", "Product", "Networking", "AMC", "AMLC"}));
    QCOMPARE(w->cboService->listIndex(), 0);
    // No enquiries, so the segment list holds only <ALL>.
    QCOMPARE(Entries(w->cboSegment), QStringList{"<ALL>"});
    QCOMPARE(w->cboSegment->listIndex(), 0);
}

void TestEnquiryHistory::divisionRefillsExecutives()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // South has Anita (2) and Deepa (5). Deepa is listed although she has no enquiries, so the
    // list comes from the executives, not from the register.
    Choose(w->cboDivision, "South");
    QCOMPARE(Entries(w->cboExecutive), (QStringList{"<ALL>", "Anita Rao", "Deepa Menon"}));
    // Each name carries its executive code as item data.
    QCOMPARE(w->cboExecutive->itemData(1), 2);
    QCOMPARE(w->cboExecutive->itemData(2), 5);
    // A refill leaves no executive chosen, so the user must pick again after changing division.
    QCOMPARE(w->cboExecutive->listIndex(), -1);
    // A division with an apostrophe.
    Choose(w->cboDivision, "O'Hara");
    // No message means the quote in O'Hara did not break the query that refills the list.
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(Entries(w->cboExecutive), (QStringList{"<ALL>", "Chitra Nair"}));
    QCOMPARE(w->cboExecutive->itemData(1), 4);
    Choose(w->cboDivision, "<ALL>");
    // <ALL> refills the list with every executive whose role is not 'A', in the order the query
    // returns them.
    QCOMPARE(Entries(w->cboExecutive),
             QStringList{"<ALL>"} + LayerColumn(t.db, "SELECT exeName FROM mstExecutive where "
                                                      "exeRole <> 'A' "));
    Choose(w->cboExecutive, "Binu Paul");
    // A division whose sales persons are gone leaves the list as it was.
    t.db.exec("UPDATE mstExecutive SET exeDivision='East' WHERE exeDivision='North'");
    // The list still holds 'North', loaded when the window opened, but no executive has that
    // division any more.
    Choose(w->cboDivision, "North");
    QVERIFY(t.messages.isEmpty());
    // Still <ALL> plus the four sales persons, with Binu still chosen: an empty result does not
    // clear the list.
    QCOMPARE(Entries(w->cboExecutive).size(), 5);
    QCOMPARE(w->cboExecutive->currentText(), QStringLiteral("Binu Paul"));
}

void TestEnquiryHistory::enterWalksTheFilters()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // Division and executive are chosen first so the walk starts with filled lists; segment and
    // service keep their preselected <ALL>.
    Choose(w->cboDivision, "<ALL>");
    Choose(w->cboExecutive, "<ALL>");
    w->cboDivision->setFocus();
    // The order Enter is expected to move through, ending on Search.
    const QList<QWidget*> chain{w->cboDivision, w->cboExecutive, w->cboSegment,
                                w->cboService,  w->mskFrom,      w->mskTo};
    for (int i = 0; i < chain.size(); ++i) {
        QVERIFY2(chain[i]->hasFocus(), qPrintable(chain[i]->objectName()));
        // Each mask is filled as it is reached, so the walk ends with a valid period.
        if (chain[i] == w->mskFrom)
            QTest::keyClicks(w->mskFrom, "01012024");
        if (chain[i] == w->mskTo)
            QTest::keyClicks(w->mskTo, "31012024");
        QTest::keyClick(chain[i], Qt::Key_Return);
    }
    // Enter on the last field lands on the Search button rather than pressing it.
    QVERIFY(w->cmdSearch->hasFocus());
    QCOMPARE(w->grdEnquiry->cols(), 7); // Enter on a field searched nothing
    // Enter on the focused button searches.
    QTest::keyClick(w->cmdSearch, Qt::Key_Return);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(Column(w->grdEnquiry, 0), AllInJanuary);
}

void TestEnquiryHistory::searchChecksInOrder_data()
{
    // Each row sets just enough to pass the checks before the one it targets, which shows their
    // order: division, service, executive, segment, from date, to date.
    QTest::addColumn<QString>("division");
    QTest::addColumn<bool>("clearService");
    QTest::addColumn<QString>("executive");
    QTest::addColumn<bool>("clearSegment");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // With no division the executive list is empty too, yet only the division message is given:
    // the first failed check stops the rest.
    QTest::newRow("no division, nothing else either") << "" << true << "" << true << ""
                                                      << ""
                                                      << "Please Select Division"
                                                      << "cboDivision";
    // Service is cleared to -1 because it starts on <ALL>. Its check comes before the executive's,
    // though the executive list is also left unchosen.
    QTest::newRow("no service before no executive") << "South" << true << "" << true << ""
                                                    << ""
                                                    << "Please Select Service"
                                                    << "cboService";
    QTest::newRow("no executive before no segment") << "South" << false << "" << true << ""
                                                    << ""
                                                    << "Please Select Executive"
                                                    << "cboExecutive";
    QTest::newRow("no segment before the dates") << "South" << false << "Anita Rao" << true << ""
                                                 << ""
                                                 << "Please Select Segment"
                                                 << "cboSegment";
    // From here all four lists are filled and only the dates are wrong.
    QTest::newRow("blank from") << "South" << false << "<ALL>" << false << ""
                                << "31012024"
                                << "Please Insert a valid date"
                                << "mskFrom";
    // A half-typed mask, 01/01/____, counts as invalid just like a blank one.
    QTest::newRow("half typed from") << "South" << false << "<ALL>" << false << "0101"
                                     << "31012024"
                                     << "Please Insert a valid date"
                                     << "mskFrom";
    // 31/02/2024 is refused because February 2024 has only 29 days.
    QTest::newRow("impossible to") << "South" << false << "<ALL>" << false << "01012024"
                                   << "31022024"
                                   << "Please Insert a valid date"
                                   << "mskTo";
    // A valid from date with a blank to date sends focus to the to field.
    QTest::newRow("blank to") << "South" << false << "<ALL>" << false << "01012024"
                              << ""
                              << "Please Insert a valid date"
                              << "mskTo";
}

void TestEnquiryHistory::searchChecksInOrder()
{
    QFETCH(QString, division);
    QFETCH(bool, clearService);
    QFETCH(QString, executive);
    QFETCH(bool, clearSegment);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // A list from an earlier search is emptied by the refused one.
    w->grdEnquiry->addItem(QStringLiteral("1\tTelephone\tApex"));
    if (!division.isEmpty())
        Choose(w->cboDivision, division);
    if (!executive.isEmpty())
        Choose(w->cboExecutive, executive);
    // setListIndex(-1) leaves the list with nothing chosen without going through the popup.
    if (clearService)
        w->cboService->setListIndex(-1);
    if (clearSegment)
        w->cboSegment->setListIndex(-1);
    SetPeriod(w.get(), from, to);
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    // Exactly one message each time, since the check that fails ends the search.
    QCOMPARE(t.messages.texts(), QStringList{message});
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QWidget* field = Child<QWidget>(w.get(), focus);
    // The focused widget may be a child of the field, such as a combo box's editor, so either the
    // field or one of its descendants must have focus.
    QVERIFY2(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()),
             qPrintable(focus));
    // The heading row plus one blank row: the earlier row was cleared, but the grid was not shrunk
    // to its headings.
    QCOMPARE(w->grdEnquiry->rows(), 2);
    QCOMPARE(w->grdEnquiry->textMatrix(1, 0), QString());
    QCOMPARE(w->grdEnquiry->cols(), 7); // no layout of a search
}

void TestEnquiryHistory::everythingInThePeriod()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // All four lists at <ALL>, with the default period 01/01/2024 to 31/01/2024.
    Search(w.get(), "<ALL>", "<ALL>", "<ALL>", "<ALL>");
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    const Grid* g = w->grdEnquiry;
    // The all-executives layout: nine columns, with Executive and a client code column.
    QCOMPARE(Headings(g), (QStringList{"No", "cltcode", "Type", "Executive", "Client",
                                       "Enquiry Date", "Last FollowUp", "Status", "%"}));
    QCOMPARE(g->colWidth(0), 0);
    // Both the enquiry number and the client code are hidden at zero width, though their text
    // stays in the grid.
    QCOMPARE(g->colWidth(1), 0);
    QVERIFY(g->colWidth(3) > 0);
    // In date order, then code; both ends of the period included.
    QCOMPARE(Column(g, 0), AllInJanuary);
    // Client codes of enquiries 9, 1, 2, 3, 4 and 5: Zeta is 3, Apex 1, O'Brien Stores 2.
    QCOMPARE(Column(g, 1), (QStringList{"3", "1", "2", "3", "1", "1"}));
    // The executives in the same row order, e.g. Chitra Nair for enquiry 9.
    QCOMPARE(Column(g, 3), (QStringList{"Chitra Nair", "Anita Rao", "Binu Paul", "Anita Rao",
                                        "Chitra Nair", "Binu Paul"}));
    // Each enquiry once, with its current record.
    QCOMPARE(Column(g, 7),
             (QStringList{"Pending", "Closed", "Pending", "Dropped", "Pending", "Pending"}));
    // The status and next follow-up of the current record; the percentage
    // as registered with the enquiry (40, not the current record's 100).
    QCOMPARE(Rows(g).at(1), QStringLiteral("1|1|Telephone|Anita Rao|Apex|05/01/2024|19/01/2024|"
                                           "Closed|40"));
    // Enquiry 2's last follow-up, 15/02/2024, lies after the period; the row is kept because only
    // the enquiry date is tested against it.
    QCOMPARE(Rows(g).at(2), QStringLiteral("2|2|Walk In|Binu Paul|O'Brien Stores|10/01/2024|"
                                           "15/02/2024|Pending|30"));

    // A one-day period at the end of the fixture's range.
    SetPeriod(w.get(), "31012024", "31012024");
    // The search runs again with the lists as they are; only the period changed.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    // From and to are both 31/01/2024 and enquiry 5 is still found, so the bounds are inclusive.
    QCOMPARE(Column(g, 0), QStringList{"5"});
}

void TestEnquiryHistory::oneSalesPersonIsTheAllListOfThatPerson()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // The <ALL> result is the reference that each one-person search is compared with.
    Search(w.get(), "<ALL>", "<ALL>", "<ALL>", "<ALL>");
    const QStringList all = Rows(w->grdEnquiry);
    QCOMPARE(all.size(), 6);
    // Deepa Menon has no enquiries and checks the empty result.
    for (const QString person : {"Anita Rao", "Binu Paul", "Chitra Nair", "Deepa Menon"}) {
        // The "<ALL>" rows of that person, without the Executive column.
        QStringList expected;
        for (const QString& row : all) {
            // takeAt(3) removes the Executive cell and returns it, so the row kept already has the
            // eight-column shape of a one-person search.
            QStringList cells = row.split(u'|');
            if (cells.takeAt(3) == person)
                expected << cells.join(u'|');
        }
        // Division stays at <ALL> from the first search; only the executive changes between
        // searches.
        Choose(w->cboExecutive, person);
        QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
        QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
        // With one person chosen the Executive column is dropped: eight columns instead of nine.
        QCOMPARE(w->grdEnquiry->cols(), 8);
        QCOMPARE(Headings(w->grdEnquiry),
                 (QStringList{"No", "cltcode", "Type", "Client", "Enquiry Date", "Last FollowUp",
                              "Status", "%"}));
        QCOMPARE(w->grdEnquiry->colWidth(0), 0);
        QCOMPARE(w->grdEnquiry->colWidth(1), 0);
        if (expected.isEmpty()) {
            // No rows still leaves one blank data row under the headings.
            QCOMPARE(w->grdEnquiry->rows(), 2);
            QCOMPARE(w->grdEnquiry->textMatrix(1, 0), QString());
        } else {
            QCOMPARE(Rows(w->grdEnquiry), expected);
        }
    }
    // Back to everyone: the 9-column layout again.
    Choose(w->cboExecutive, "<ALL>");
    // Going back to <ALL> must restore exactly the nine-column rows, so the narrower layout leaves
    // nothing behind.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(Rows(w->grdEnquiry), all);
}

void TestEnquiryHistory::eachFilterNarrows_data()
{
    QTest::addColumn<QString>("division");
    QTest::addColumn<QString>("executive");
    QTest::addColumn<QString>("segment");
    QTest::addColumn<QString>("service");
    QTest::addColumn<QStringList>("codes");
    // South covers Anita's enquiries 1 and 3; Deepa, also South, adds nothing.
    QTest::newRow("division") << "South"
                              << "<ALL>"
                              << "<ALL>"
                              << "<ALL>" << QStringList{"1", "3"};
    // O'Hara is Chitra's division: 9 and 4 fall in January, while her enquiry 7 falls in February.
    QTest::newRow("division with an apostrophe") << "O'Hara"
                                                 << "<ALL>"
                                                 << "<ALL>"
                                                 << "<ALL>" << QStringList{"9", "4"};
    QTest::newRow("sales person") << "<ALL>"
                                  << "Binu Paul"
                                  << "<ALL>"
                                  << "<ALL>" << QStringList{"2", "5"};
    // Retail gives 9, 2 and 3 in date order; 2 and 3 share a date and are ordered by code.
    QTest::newRow("segment") << "<ALL>"
                             << "<ALL>"
                             << "Retail"
                             << "<ALL>" << QStringList{"9", "2", "3"};
    // AMC matches 1 and 4; 6 and 7 are AMC too but lie outside the period.
    QTest::newRow("service") << "<ALL>"
                             << "<ALL>"
                             << "<ALL>"
                             << "AMC" << QStringList{"1", "4"};
    // All four filters together leave only enquiry 3, Anita's Retail Networking enquiry.
    QTest::newRow("all four") << "South"
                              << "Anita Rao"
                              << "Retail"
                              << "Networking" << QStringList{"3"};
    // Binu's enquiries are Networking and Product, so AMC finds none, and the grid's one blank row
    // gives a single empty code.
    QTest::newRow("division and a service it has none of") << "North"
                                                           << "<ALL>"
                                                           << "<ALL>"
                                                           << "AMC" << QStringList{""};
}

void TestEnquiryHistory::eachFilterNarrows()
{
    QFETCH(QString, division);
    QFETCH(QString, executive);
    QFETCH(QString, segment);
    QFETCH(QString, service);
    QFETCH(QStringList, codes);
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // Search chooses the lists in the order they depend on each other and uses January 2024.
    Search(w.get(), division, executive, segment, service);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(Column(w->grdEnquiry, 0), codes);
}

void TestEnquiryHistory::emptyPeriod()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // A first search fills the list and sets the nine-column layout.
    Search(w.get(), "<ALL>", "<ALL>", "<ALL>", "<ALL>");
    QCOMPARE(Column(w->grdEnquiry, 0), AllInJanuary);
    SetPeriod(w.get(), "01062024", "30062024");
    // A period with no enquiries is not an error, so no message is given.
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    // The nine-column layout stays for an empty result.
    QCOMPARE(w->grdEnquiry->cols(), 9);
    QCOMPARE(w->grdEnquiry->rows(), 2);
    // One blank row: nine empty cells joined by eight separators.
    QCOMPARE(Rows(w->grdEnquiry), QStringList{"||||||||"});
    // The empty row opens nothing, by double-click or Enter.
    Modal::Recorder shown;
    // The recorder made just before collects the windows shown, and it must stay empty after both
    // gestures on the blank row.
    DoubleClickRow(w->grdEnquiry, 1, 2);
    QTest::keyClick(w->grdEnquiry, Qt::Key_Return);
    QCOMPARE(shown.shown().size(), 0);
    QVERIFY(t.messages.isEmpty());
}

void TestEnquiryHistory::doubleClickOpensViewOnly()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    Search(w.get(), "<ALL>", "<ALL>", "<ALL>", "<ALL>");
    // Snapshots taken before the window opens, to prove later that nothing was written.
    const QStringList before = StatusTable(t.db);
    const int registerRows = t.db.count("SELECT COUNT(*) FROM trnEnquiryRegister");

    Modal::Recorder shown;
    DoubleClickRow(w->grdEnquiry, 2, 2); // enquiry 1: a Pending record, then Closed
    QCOMPARE(shown.shown().size(), 1);
    // The window shown for the row, held by a QPointer so its deletion can be observed.
    QPointer<frmViewHistory> f = shown.last<frmViewHistory>();
    QVERIFY(f);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(f->txtClient->text(), QStringLiteral("Apex"));
    // The client field's tag carries the client code, 1 for Apex.
    QCOMPARE(Tag(f->txtClient), QStringLiteral("1"));
    // Street and city are joined with a comma and a space.
    QCOMPARE(f->txtAddress->text(), QStringLiteral("MG Road, Kochi"));
    QCOMPARE(f->txtPhone->text(), QStringLiteral("0471 55512"));
    QCOMPARE(f->txtMobile->text(), QStringLiteral("9847012345"));
    QCOMPARE(f->txtReq->text(), QStringLiteral("Need 1"));
    QCOMPARE(f->txtAction->text(), QStringLiteral("Action 1"));
    // Both dates show 05/01/2024 because the fixture stores the enquiry date as the register's
    // follow date too.
    QCOMPARE(f->mskODate->text(), QStringLiteral("05/01/2024"));
    QCOMPARE(f->mskFDate->text(), QStringLiteral("05/01/2024"));
    // The grid's tag carries the enquiry code.
    QCOMPARE(Tag(f->grdView), QStringLiteral("1"));
    QCOMPARE(f->grdView->colWidth(0), 0);
    // Follow-up records in date order: Pending on 12/01, then Closed on 19/01.
    QCOMPARE(Column(f->grdView, 1), (QStringList{"12/01/2024", "19/01/2024"}));
    QCOMPARE(Column(f->grdView, 3), (QStringList{"Pending", "Closed"}));
    // The option matches the status of the latest record, and the percentage comes from that
    // record (100), unlike the list's 40.
    QVERIFY(f->optClosed->isChecked());
    QCOMPARE(f->txtPercent->text(), QStringLiteral("100"));
    // The history's statement brings no amount: the field stays as loaded.
    QCOMPARE(f->txtAmount->text(), QString());
    // View only: OK is disabled from the start.
    QVERIFY(!f->cmdOK->isEnabled());

    // Nothing saves: Enter through the follow-up fields with a valid date,
    // the OK's access key, and the OK slot itself.
    WindowTest::activate(f);
    // Activated so that keystrokes reach this window rather than the history window behind it.
    f->txtReason->setFocus();
    QTest::keyClicks(f->txtReason, QStringLiteral("looked at"));
    QTest::keyClick(f->txtReason, Qt::Key_Return);
    QVERIFY(f->mskFDate2->hasFocus());
    QTest::keyClicks(f->mskFDate2, QStringLiteral("01032024"));
    QTest::keyClick(f->mskFDate2, Qt::Key_Return);
    QVERIFY(f->txtPercent->hasFocus());
    QTest::keyClick(f->txtPercent, Qt::Key_Return);
    QVERIFY(f->txtAmount->hasFocus());
    // Enter on the amount keeps focus there, twice over; focus never moves on to OK.
    QTest::keyClick(f->txtAmount, Qt::Key_Return);
    QVERIFY(f->txtAmount->hasFocus());
    QTest::keyClick(f->txtAmount, Qt::Key_Return);
    // Alt+O is OK's access key, and keypad Enter is tried apart from Return.
    QTest::keyClick(f->txtAmount, Qt::Key_O, Qt::AltModifier);
    QTest::keyClick(f->txtAmount, Qt::Key_Enter, Qt::KeypadModifier);
    // Invoking the slot by name goes past the disabled button; the window must still save nothing
    // and stay open.
    QMetaObject::invokeMethod(f, "cmdOK_Click");
    QVERIFY(f);
    QVERIFY(f->isVisible());
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    // Both tables are unchanged after every attempt to save.
    QCOMPARE(StatusTable(t.db), before);
    QCOMPARE(t.db.count("SELECT COUNT(*) FROM trnEnquiryRegister"), registerRows);

    // Closing it returns to the list as it was.
    QTest::keyClick(f->txtAmount, Qt::Key_Escape);
    // Esc closes and deletes the window, and the QPointer turns null once the deletion runs.
    QTRY_VERIFY(!f);
    // The list still holds the January rows: closing the follow-up window neither refreshed nor
    // cleared it.
    QCOMPARE(Column(w->grdEnquiry, 0), AllInJanuary);
    QCOMPARE(StatusTable(t.db), before);

    // Enter on a row opens it too; a Pending enquiry gets its option.
    w->grdEnquiry->setFocus();
    // Row 1 is enquiry 9, client Zeta, with a single Pending record.
    w->grdEnquiry->setRow(1);
    QTest::keyClick(w->grdEnquiry, Qt::Key_Return);
    QCOMPARE(shown.shown().size(), 2);
    f = shown.last<frmViewHistory>();
    QVERIFY(f);
    QCOMPARE(f->txtClient->text(), QStringLiteral("Zeta"));
    QCOMPARE(Column(f->grdView, 3), QStringList{"Pending"});
    QVERIFY(f->optPending->isChecked());
    QVERIFY(!f->cmdOK->isEnabled());
    // Closed here; the history window itself is deleted by its unique_ptr when the test returns.
    f->close();
}

void TestEnquiryHistory::errorsAreReported()
{
    WindowTest t;
    Fixture(t.db);
    t.logIn(1, QStringLiteral("A"));
    std::unique_ptr<frmEnquiryHistory> w(t.open<frmEnquiryHistory>());
    // Segment and service keep their <ALL>, so these two choices and the period are enough to pass
    // the checks.
    Choose(w->cboDivision, "<ALL>");
    Choose(w->cboExecutive, "<ALL>");
    SetPeriod(w.get(), "01012024", "31012024");
    // The client table is dropped after the window has loaded its lists, so only the search's own
    // query meets the error.
    t.db.db().executeNative(QStringLiteral("DROP TABLE mstClient"));
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    // The failure reaches the user as one Information message.
    QCOMPARE(t.messages.count(), 1);
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QVERIFY(w->isVisible());
    // The grid is left with its headings and one row, the same shape as after a refused or empty
    // search.
    QCOMPARE(w->grdEnquiry->rows(), 2);
}

// QTEST_MAIN creates the application object the windows need and runs each private slot as a test;
// the .moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestEnquiryHistory)
#include "tst_enquiry_history.moc"
