// A sales person's enquiries of a period by current status, and the four
// counts: the checks and their order, what is counted under each status,
// the order of the list and how the window reports a failing search.
#include "Drive.h"
#include "TypeDate.h"
#include "WindowTest.h"
#include "screens/analysis/frmPerformanceAnalysis.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/MaskEdBox.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// Administrator 1, sales persons 2 (Anita Rao) and 3 (Binu Paul). Anita's
// enquiries of April 2003 (status records oldest first, the last one
// current):
//   1  05/04/2003  Apex            Pending, Closed
//   2  10/04/2003  O'Brien Stores  Pending
//   3  10/04/2003  Apex            Pending, Dropped
//   4  01/04/2003  Apex            Pending, Closed  (first day of the period)
//   5  30/04/2003  Apex            no status record (last day of the period)
//   9  02/04/2003  O'Brien Stores  Closed
//  11  05/04/2003  Apex            Closed           (same day as 1)
// and outside it: 6 Anita 31/03/2003 Closed, 7 Binu 15/04/2003 Closed,
// 8 Anita 01/05/2003 Pending.
void Fixture(TestDb& t)
{
    t.exec(
        "INSERT INTO mstExecutive VALUES (1,'Office Admin','Manager','admin','admin','Head','A')");
    t.exec("INSERT INTO mstExecutive VALUES (2,'Anita Rao','Sales','anita','anita','South','U')");
    t.exec("INSERT INTO mstExecutive VALUES (3,'Binu Paul','Sales','binu','binu','North','U')");
    t.exec("INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345','MG Road','Kochi')");
    t.exec("INSERT INTO mstClient VALUES (2,'O''Brien Stores','0484 1234','9847099999',"
           "'Beach Road','Kollam')");
    auto enquiry = [&](int code, const char* date, int exe, int client, const char* type,
                       const char* service) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (%1,#%2#,'%3','%4',"
                              "'Corporate',%5,%6,'Need','Called',#%2#,10,'',100)")
                   .arg(code)
                   .arg(QLatin1String(date), QLatin1String(type), QLatin1String(service))
                   .arg(exe)
                   .arg(client));
    };
    auto status = [&](int code, const char* follow, const char* status, const char* key) {
        t.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (%1,#%2#,'Called','%3','%4',"
                              "'',10,100)")
                   .arg(code)
                   .arg(QLatin1String(follow), QLatin1String(status), QLatin1String(key)));
    };
    // Inserted neither in date nor in code order.
    enquiry(11, "05/04/2003", 2, 1, "Walk In", "Repair");
    status(11, "06/04/2003", "Closed", "F");
    enquiry(1, "05/04/2003", 2, 1, "Telephone", "AMC");
    status(1, "12/04/2003", "Pending", "P");
    status(1, "20/04/2003", "Closed", "F");
    enquiry(2, "10/04/2003", 2, 2, "Letter", "Installation");
    status(2, "15/04/2003", "Pending", "F");
    enquiry(3, "10/04/2003", 2, 1, "Telephone", "AMC");
    status(3, "11/04/2003", "Pending", "P");
    status(3, "25/04/2003", "Dropped", "F");
    enquiry(4, "01/04/2003", 2, 1, "Telephone", "AMC");
    status(4, "02/04/2003", "Pending", "P");
    status(4, "03/04/2003", "Closed", "F");
    enquiry(5, "30/04/2003", 2, 1, "Telephone", "AMC");
    enquiry(9, "02/04/2003", 2, 2, "E-mail", "Spares");
    status(9, "03/04/2003", "Closed", "F");
    enquiry(6, "31/03/2003", 2, 1, "Telephone", "AMC");
    status(6, "01/04/2003", "Closed", "F");
    enquiry(7, "15/04/2003", 3, 2, "Telephone", "AMC");
    status(7, "16/04/2003", "Closed", "F");
    enquiry(8, "01/05/2003", 2, 1, "Telephone", "AMC");
    status(8, "02/05/2003", "Pending", "F");
}

frmPerformanceAnalysis* Open(WindowTest& t)
{
    t.logIn(1, QStringLiteral("A"));
    return t.open<frmPerformanceAnalysis>();
}

// Fills the window through the keyboard, Enter from field to field, and
// presses Search with Enter (it has the focus then).
void Search(frmPerformanceAnalysis* w, const QString& from, const QString& to,
            const QString& executive, const QString& status)
{
    TypeDate(w->mskFrom, from);
    QTest::keyClick(w->mskFrom, Qt::Key_Return);
    TypeDate(w->mskTo, to);
    QTest::keyClick(w->mskTo, Qt::Key_Return);
    if (!executive.isEmpty())
        ChooseByKeys(w->cboExecutive, executive);
    QTest::keyClick(w->cboExecutive, Qt::Key_Return);
    if (!status.isEmpty())
        ChooseByKeys(w->cboOrder, status);
    QTest::keyClick(w->cboOrder, Qt::Key_Return);
    QVERIFY(w->cmdSearch->hasFocus());
    QTest::keyClick(w->cmdSearch, Qt::Key_Return);
}

QStringList Column(const Grid* g, int col)
{
    QStringList out;
    for (int r = 1; r < g->rows(); ++r)
        out << g->textMatrix(r, col);
    return out;
}

QStringList Counts(const frmPerformanceAnalysis* w)
{
    return {w->txtCalls->text(), w->txtPCalls->text(), w->txtCCalls->text(), w->txtDCalls->text()};
}

} // namespace

class TestPerformanceAnalysis : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowAsDesigned();
    void analysis_data();
    void analysis();
    void rowsCarryTheirColumns();
    void orderWithoutIndexes();
    void periodWithoutEnquiries();
    void checksInOrder_data();
    void checksInOrder();
    void databaseErrorIsReported();
};

void TestPerformanceAnalysis::windowAsDesigned()
{
    WindowTest t;
    Fixture(t.db);
    QPointer<frmPerformanceAnalysis> w = Open(t);
    QCOMPARE(w->windowTitle(), QStringLiteral("Performance Analysis"));
    QVERIFY(w->mskFrom->hasFocus());
    QCOMPARE(w->mskFrom->text(), QStringLiteral("__/__/____"));
    QCOMPARE(w->mskTo->text(), QStringLiteral("__/__/____"));
    // Only sales persons, nothing chosen; the statuses in their order.
    QCOMPARE(w->cboExecutive->listIndex(), -1);
    QStringList names;
    for (int i = 0; i < w->cboExecutive->listCount(); ++i)
        names << w->cboExecutive->list(i) + QLatin1Char('=') +
                     QString::number(w->cboExecutive->itemData(i));
    QCOMPARE(names, (QStringList{"Anita Rao=2", "Binu Paul=3"}));
    QCOMPARE(w->cboOrder->listIndex(), -1);
    QCOMPARE(w->cboOrder->listCount(), 3);
    QCOMPARE(w->cboOrder->list(0), QStringLiteral("Closed"));
    QCOMPARE(w->cboOrder->list(1), QStringLiteral("Pending"));
    QCOMPARE(w->cboOrder->list(2), QStringLiteral("Dropped"));
    QCOMPARE(w->fraStatistics->title(), QStringLiteral("Enquiry Statistics "));
    QCOMPARE(Counts(w), QStringList(4, QString()));
    const QList<QPair<const char*, const char*>> labels{{"lblFrom", "From"},
                                                        {"lblTo", "To"},
                                                        {"lblExecutive", "Sales Person"},
                                                        {"lblOrderStatus", "Order Status"},
                                                        {"lblCalls", "Attended"},
                                                        {"lblPCall", "Pending"},
                                                        {"lblCCalls", "Completed"},
                                                        {"lblDCalls", "Dropped"}};
    for (const auto& [name, caption] : labels)
        QCOMPARE(Child<QLabel>(w, QLatin1String(name))->text(), QLatin1String(caption));
    QCOMPARE(w->cmdSearch->text(), QStringLiteral("Search"));
    QCOMPARE(w->cmdClose->text(), QStringLiteral("Close"));
    QCOMPARE(w->mnuClose->text(), QStringLiteral(" &Close"));
    // The grid: six columns, the code hidden, the heading and one empty row.
    const Grid* g = w->grdAnalysis;
    QCOMPARE(g->cols(), 6);
    QCOMPARE(g->rows(), 2);
    QCOMPARE(g->colWidth(0), 0);
    QStringList headings;
    for (int c = 0; c < g->cols(); ++c)
        headings << g->textMatrix(0, c).trimmed();
    QCOMPARE(headings,
             (QStringList{"code", "Enq Date", "Service", "Client", "Status", "Enq Type"}));
    // Enter walks From, To, Sales Person, Order Status, Search.
    QTest::keyClick(w->mskFrom, Qt::Key_Return);
    QVERIFY(w->mskTo->hasFocus());
    QTest::keyClick(w->mskTo, Qt::Key_Return);
    QVERIFY(w->cboExecutive->hasFocus());
    QTest::keyClick(w->cboExecutive, Qt::Key_Return);
    QVERIFY(w->cboOrder->hasFocus());
    QTest::keyClick(w->cboOrder, Qt::Key_Return);
    QVERIFY(w->cmdSearch->hasFocus());
    QVERIFY(t.messages.isEmpty());
    // The menu's Close closes it.
    w->mnuClose->trigger();
    QTRY_VERIFY(!w);
}

void TestPerformanceAnalysis::analysis_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("codes");

    // By date, then by code; both ends of the period included.
    const QStringList closed{"4", "9", "1", "11"};
    QTest::newRow("closed") << "01042003"
                            << "30042003"
                            << "Closed" << closed;
    QTest::newRow("pending: only the current record counts") << "01042003"
                                                             << "30042003"
                                                             << "Pending" << QStringList{"2"};
    QTest::newRow("dropped") << "01042003"
                             << "30042003"
                             << "Dropped" << QStringList{"3"};
    // No check compares the two dates; the statement takes them either way.
    QTest::newRow("reversed period") << "30042003"
                                     << "01042003"
                                     << "Closed" << closed;
}

void TestPerformanceAnalysis::analysis()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, status);
    QFETCH(QStringList, codes);

    WindowTest t;
    Fixture(t.db);
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    Search(w.get(), from, to, QStringLiteral("Anita Rao"), status);
    QVERIFY2(t.messages.isEmpty(), qPrintable(t.messages.texts().join('|')));
    QCOMPARE(Column(w->grdAnalysis, 0), codes);
    QCOMPARE(Column(w->grdAnalysis, 4), QStringList(codes.size(), status));
    // The caption shows the dates as typed.
    QCOMPARE(w->fraStatistics->title(), QStringLiteral("Enquiry Statistics-") + w->mskFrom->text() +
                                            QStringLiteral(" To ") + w->mskTo->text());
    // Attended: every enquiry of the period, with or without a status
    // record; each of the others under its current status only.
    const QStringList counts{"7", "1", "4", "1"};
    QCOMPARE(Counts(w.get()), counts);

    // Another status changes the list, not the counts.
    ChooseByKeys(w->cboOrder, status == QLatin1String("Dropped") ? QStringLiteral("Pending")
                                                                 : QStringLiteral("Dropped"));
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QVERIFY(Column(w->grdAnalysis, 0) != codes);
    QCOMPARE(Counts(w.get()), counts);
    QVERIFY(t.messages.isEmpty());
}

void TestPerformanceAnalysis::rowsCarryTheirColumns()
{
    WindowTest t;
    Fixture(t.db);
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    Search(w.get(), "01042003", "30042003", "Anita Rao", "Closed");
    const Grid* g = w->grdAnalysis;
    QCOMPARE(g->rows(), 5);
    const QStringList second{"9", "02/04/2003", "Spares", "O'Brien Stores", "Closed", "E-mail"};
    for (int c = 0; c < g->cols(); ++c)
        QCOMPARE(g->textMatrix(2, c), second.at(c));
    QCOMPARE(w->fraStatistics->title(),
             QStringLiteral("Enquiry Statistics-01/04/2003 To 30/04/2003"));
    // Another sales person's list holds only that person's enquiries.
    ChooseByKeys(w->cboExecutive, QStringLiteral("Binu Paul"));
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(Column(g, 0), QStringList{"7"});
    QCOMPARE(Counts(w.get()), (QStringList{"1", "0", "1", "0"}));
}

void TestPerformanceAnalysis::orderWithoutIndexes()
{
    // The order is the statement's own, not that of the index the engine
    // happens to read: without the register's date indexes the engine
    // would return the rows by code.
    WindowTest t;
    Fixture(t.db);
    t.db.db().executeNative(QStringLiteral("DROP INDEX ixRegisterExeDate"));
    t.db.db().executeNative(QStringLiteral("DROP INDEX ixRegisterDate"));
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    Search(w.get(), "01042003", "30042003", "Anita Rao", "Closed");
    QCOMPARE(Column(w->grdAnalysis, 0), (QStringList{"4", "9", "1", "11"}));
    QCOMPARE(Column(w->grdAnalysis, 1),
             (QStringList{"01/04/2003", "02/04/2003", "05/04/2003", "05/04/2003"}));
}

void TestPerformanceAnalysis::periodWithoutEnquiries()
{
    WindowTest t;
    Fixture(t.db);
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    // A full list first: the empty one must replace it.
    Search(w.get(), "01042003", "30042003", "Anita Rao", "Closed");
    QCOMPARE(w->grdAnalysis->rows(), 5);
    Search(w.get(), "01012010", "31122010", QString(), QString());
    QVERIFY(t.messages.isEmpty());
    QCOMPARE(w->grdAnalysis->rows(), 2);
    QCOMPARE(Column(w->grdAnalysis, 0), QStringList{QString()});
    QCOMPARE(Counts(w.get()), QStringList(4, QStringLiteral("0")));
    QCOMPARE(w->fraStatistics->title(),
             QStringLiteral("Enquiry Statistics-01/01/2010 To 31/12/2010"));
}

void TestPerformanceAnalysis::checksInOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("chooseExecutive");
    QTest::addColumn<bool>("chooseStatus");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    const QString date = QStringLiteral("Please insert a valid date");
    QTest::newRow("from blank, nothing chosen") << ""
                                                << "" << false << false << date << "mskFrom";
    QTest::newRow("from half typed") << "0104"
                                     << "30042003" << true << true << date << "mskFrom";
    QTest::newRow("from impossible") << "31022003"
                                     << "30042003" << true << true << date << "mskFrom";
    QTest::newRow("to blank, nothing chosen") << "01042003"
                                              << "" << false << false << date << "mskTo";
    QTest::newRow("to impossible") << "01042003"
                                   << "29022003" << true << true << date << "mskTo";
    QTest::newRow("no sales person, no status")
        << "01042003"
        << "30042003" << false << false << "Please Select Executive"
        << "cboExecutive";
    QTest::newRow("no status") << "01042003"
                               << "30042003" << true << false << "Please Select Order"
                               << "cboOrder";
}

void TestPerformanceAnalysis::checksInOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, chooseExecutive);
    QFETCH(bool, chooseStatus);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    WindowTest t;
    Fixture(t.db);
    // A search that worked, so that there is a list and counts to keep.
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    Search(w.get(), "01042003", "30042003", "Anita Rao", "Closed");
    QCOMPARE(w->grdAnalysis->rows(), 5);
    const QString caption = w->fraStatistics->title();

    // The window as the user leaves it before the failing search.
    if (!chooseExecutive)
        w->cboExecutive->setListIndex(-1);
    if (!chooseStatus)
        w->cboOrder->setListIndex(-1);
    TypeDate(w->mskFrom, from);
    TypeDate(w->mskTo, to);
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);

    QCOMPARE(t.messages.texts(), QStringList{message});
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // The list is gone; the counts and the caption stay.
    QCOMPARE(w->grdAnalysis->rows(), 2);
    QCOMPARE(Column(w->grdAnalysis, 0), QStringList{QString()});
    QCOMPARE(Counts(w.get()), (QStringList{"7", "1", "4", "1"}));
    QCOMPARE(w->fraStatistics->title(), caption);
}

void TestPerformanceAnalysis::databaseErrorIsReported()
{
    WindowTest t;
    Fixture(t.db);
    std::unique_ptr<frmPerformanceAnalysis> w(Open(t));
    Search(w.get(), "01042003", "30042003", "Anita Rao", "Closed");
    // Without the client table the list cannot be read; the search stops
    // there with the engine's description, after the caption was written.
    t.db.db().executeNative(QStringLiteral("DROP TABLE mstClient"));
    TypeDate(w->mskFrom, "02042003");
    QTest::mouseClick(w->cmdSearch, Qt::LeftButton);
    QCOMPARE(t.messages.count(), 1);
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    QVERIFY2(t.messages.last().text.contains(QLatin1String("mstClient"), Qt::CaseInsensitive),
             qPrintable(t.messages.last().text));
    QCOMPARE(w->fraStatistics->title(),
             QStringLiteral("Enquiry Statistics-02/04/2003 To 30/04/2003"));
    QCOMPARE(w->grdAnalysis->rows(), 2);
    QCOMPARE(Counts(w.get()), (QStringList{"7", "1", "4", "1"}));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(w->isVisible());
}

QTEST_MAIN(TestPerformanceAnalysis)
#include "tst_performance_analysis.moc"
