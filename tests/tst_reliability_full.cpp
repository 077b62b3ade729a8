// A save that meets a full database (its page limit lowered to its size,
// then the table the save writes filled to the last byte): the window shows
// the database's error, nothing is half-written, and the window keeps what
// was typed.
#include "WindowTest.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "reliability/FollowUp.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/enquiry/frmViewHistory.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/masters/frmServices.h"
#include "ui/ComboBox.h"
#include "ui/Grid.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Tag.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <functional>

namespace {

// Compared with the low byte of an error code; for extended codes the engine keeps its primary
// code in that byte, so a full database is recognized in either form.
constexpr int Full = 13; // the engine's code for a full database

// Gives every required table's name followed by its rows, with each field ended by '|', so two
// dumps are equal only if no row changed; the caller's source location is passed on, so a database
// error is tied to the line that asked for the dump.
QString Dump(const std::source_location& where = std::source_location::current())
{
    return FailOnDbError(where, [] {
        QString dump;
        // The tables are visited in the order requiredTables gives, so dumps taken at different
        // times line up.
        for (const QString& table : data::Connection::requiredTables()) {
            data::Recordset rs(QStringLiteral("SELECT * FROM ") + table, modAdmin::DbConnection);
            dump += table + QLatin1Char('\n');
            for (; !rs.eof(); rs.moveNext()) {
                for (int i = 0; i < rs.fieldCount(); ++i)
                    dump += rs.text(i) + QLatin1Char('|');
                dump += QLatin1Char('\n');
            }
        }
        return dump;
    });
}

// Inserts rows made by row(number, length) until not even a row of one
// character fits; the database may not grow beyond its present size.
void FillUntilFull(const std::function<QString(int, int)>& row,
                   const std::source_location& where = std::source_location::current())
{
    FailOnDbError(where, [&row] {
        // A limit of one page is below the pages already in use, and the engine does not lower its
        // limit below the present page count, so the limit settles at the current size.
        modAdmin::DbConnection.executeNative(QStringLiteral("PRAGMA max_page_count=1"));
        int number = 0;
        // The length halves each round: 3000, 1500, 750 and so on down to 2 and 1, twelve lengths
        // in all; each length is inserted until the database reports it full, and the next,
        // smaller rows fill the space still left.
        for (int length = 3000; length >= 1; length /= 2) {
            for (;;) {
                try {
                    // The number keeps counting across all lengths, so no two rows get the same
                    // number; the number of a row that failed is never used again.
                    modAdmin::DbConnection.execute(row(++number, length));
                } catch (const data::DbError& e) {
                    // Any error other than a full database is rethrown, so that FailOnDbError
                    // reports it.
                    if ((e.code() & 0xff) != Full)
                        throw;
                    break;
                }
            }
        }
    });
}

QString Filler(int length)
{
    // For example, Filler(3) is "fff".
    return QString(length, QLatin1Char('f'));
}

// True when the statement fails on the full database (tried in a
// transaction that is rolled back).
bool Fails(const QString& sql)
{
    data::Transaction tx(modAdmin::DbConnection);
    try {
        // The transaction is never committed, so a statement that succeeds is not kept.
        modAdmin::DbConnection.execute(sql);
    } catch (const data::DbError& e) {
        return (e.code() & 0xff) == Full;
    }
    // A statement that runs without error counts as not failing; one that fails for another reason
    // also returns false, at the line above.
    return false;
}

void Type(QWidget* w, const char* field, const QString& text,
          const std::source_location& where = std::source_location::current())
{
    // Key clicks go through the field's own key filters and length limit, as typing does, and the
    // source location passed to Child ties a missing field to the caller's line.
    QTest::keyClicks(Child<QLineEdit>(w, field, where), text);
}

} // namespace

class TestReliabilityFull : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveMeetsFullDatabase_data();
    void saveMeetsFullDatabase();
};

void TestReliabilityFull::saveMeetsFullDatabase_data()
{
    // Each row names the window to open; "frmClient MODIFY" opens the client that is already
    // stored instead of a new one.
    QTest::addColumn<QString>("window");
    QTest::newRow("enquiry register, second insert") << "frmEnquiryRegister";
    QTest::newRow("follow-up, insert after the update") << "frmViewHistory";
    QTest::newRow("new client") << "frmClient";
    QTest::newRow("changed client") << "frmClient MODIFY";
    QTest::newRow("new sales person") << "frmMstMarketingExecutive";
    QTest::newRow("new service") << "frmServices";
}

void TestReliabilityFull::saveMeetsFullDatabase()
{
    QFETCH(QString, window);
    // A new harness for each data row, so each row's database is filled from empty.
    WindowTest t;
    t.db.exec(
        QStringLiteral("INSERT INTO mstExecutive VALUES (1,'Boss','Head','boss','boss','','A'),"
                       "(2,'Anita','Sales','anita','anita','South','U')"));
    t.db.exec(QStringLiteral("INSERT INTO mstClient VALUES (1,'Apex','0471 55512','9847012345',"
                             "'MG Road','Kochi')"));
    t.db.exec(QStringLiteral(
        "INSERT INTO mstService(srNo,Name,Type) VALUES (1,'Software','SR'),(2,'Retail','SG')"));
    t.db.exec(QStringLiteral("INSERT INTO trnEnquiryRegister VALUES (1,#10/01/2024#,'Telephone',"
                             "'Software','Retail',2,1,'Annual maintenance','Sent quotation',"
                             "#25/01/2024#,40,'first call',150000)"));
    t.db.exec(QStringLiteral("INSERT INTO trnEnquiryStatus VALUES (1,#25/01/2024#,'Sent quotation',"
                             "'Pending','F','first call',40,150000)"));
    // Logged in as the administrator, so every window in the list may be opened.
    t.logIn(1, QStringLiteral("A"));

    // The QPointer becomes null if the window deletes itself on closing, which the final check
    // reports as "the window closed".
    QPointer<QDialog> w;
    QList<QPair<QLineEdit*, QString>> typed;
    // Types the text and records the field with it, so that after the failed save each field can
    // be checked for still holding its text.
    auto type = [&](const char* field, const QString& text) {
        Type(w, field, text);
        typed << qMakePair(Child<QLineEdit>(w, field), text);
    };

    if (window == QLatin1String("frmEnquiryRegister") ||
        window == QLatin1String("frmViewHistory")) {
        // Past status records of enquiry 1 fill the status table; the
        // register table keeps room, so the register's first insert
        // succeeds and its second one fails.
        FillUntilFull([](int n, int length) {
            // The filler text and the number n go into different columns, so the rows differ from
            // one another; enquiry code 1 ties them to the seeded enquiry.
            return QStringLiteral(
                       "INSERT INTO trnEnquiryStatus VALUES (1,#25/01/2024#,'','Pending',"
                       "'P','%1',%2,0)")
                .arg(Filler(length))
                .arg(n);
        });
        // Checks the setup: the register table still takes a row, so the first of the save's two
        // inserts succeeds.
        if (window == QLatin1String("frmEnquiryRegister"))
            QVERIFY(!Fails(QStringLiteral("INSERT INTO trnEnquiryRegister(enqCode,enqType) VALUES "
                                          "(2,'Visit')")));
        // The status table is full, so the save's second insert fails.
        QVERIFY(
            Fails(QStringLiteral("INSERT INTO trnEnquiryStatus(enqCode,enqKey) VALUES (2,'F')")));
    } else if (window.startsWith(QLatin1String("frmClient"))) {
        FillUntilFull([](int n, int length) {
            // Codes start at 101, clear of the seeded client 1, and the address filler is capped
            // at 30 characters, so the longer rounds all insert 30-character addresses until one
            // fails.
            return QStringLiteral("INSERT INTO mstClient(cltCode,cltName,cltAddress) VALUES "
                                  "(%1,'c%1','%2')")
                .arg(n + 100)
                .arg(Filler(qMin(length, 30)));
        });
    } else if (window == QLatin1String("frmMstMarketingExecutive")) {
        FillUntilFull([](int n, int length) {
            return QStringLiteral(
                       "INSERT INTO mstExecutive(exeCode,exeName,exePost,exeRole) VALUES "
                       "(%1,'e%1','%2','A')")
                .arg(n + 100)
                .arg(Filler(qMin(length, 25)));
        });
    } else {
        FillUntilFull([](int n, int length) {
            // At most 14 filler characters followed by the row number, so every service name
            // differs.
            return QStringLiteral("INSERT INTO mstService(srNo,Name,Type) VALUES (%1,'%2','SR')")
                .arg(n + 100)
                .arg(Filler(qMin(length, 20)).left(14) + QString::number(n));
        });
    }
    // Taken after the filling and before the window opens, so the comparison after the save shows
    // only what the save left behind.
    const QString before = Dump();

    if (window == QLatin1String("frmEnquiryRegister")) {
        w = t.open<frmEnquiryRegister>();
        type("txtType", QStringLiteral("Visit"));
        // The client is picked through its pick-list: "Ap" is typed, one Down moves into the list,
        // a second Down moves past the first entry to the seeded client, and Return picks it.
        auto* txtClient = Child<QLineEdit>(w, "txtClient");
        auto* lstClient = Child<ListBox>(w, "lstClient");
        txtClient->setFocus();
        QTest::keyClicks(txtClient, QStringLiteral("Ap"));
        QTest::keyClick(txtClient, Qt::Key_Down);
        QTest::keyClick(lstClient, Qt::Key_Down);
        QTest::keyClick(lstClient, Qt::Key_Return);
        // The pick-list fills the client field instead of typing, so its expected text is recorded
        // here.
        typed << qMakePair(txtClient, QStringLiteral("Apex"));
        TypeDate(Child<MaskEdBox>(w, "mskFDate"), QStringLiteral("15032031"));
        // Selects the entry at list index 1 in each of the two combo boxes.
        Child<ComboBox>(w, "cboService")->setListIndex(1);
        Child<ComboBox>(w, "cboSegment")->setListIndex(1);
        type("txtRequirment", QStringLiteral("Two laptops"));
        type("txtAmount", QStringLiteral("80000"));
        type("txtPercent", QStringLiteral("60"));
        type("txtComments", QStringLiteral("Call on Monday"));
    } else if (window == QLatin1String("frmViewHistory")) {
        // Opens the follow-up window for the seeded enquiry 1.
        w = reliability::ShowFollowUpOfEnquiry1(t);
        type("txtReason", QStringLiteral("Asked for a demo"));
    } else if (window == QLatin1String("frmClient")) {
        // The window is put in CREATE mode before it opens.
        w = t.open<frmClient>([](frmClient* f) { f->strCltFormMode = QStringLiteral("CREATE"); });
        type("txtName", QStringLiteral("Blue Star"));
        type("txtPhone", QStringLiteral("555 0199"));
        type("txtAddress", QStringLiteral("Beach Road"));
        type("txtCity", QStringLiteral("Chennai"));
    } else if (window == QLatin1String("frmClient MODIFY")) {
        // The changed row is longer and finds no room.
        w = t.open<frmClient>([](frmClient* f) {
            f->strCltFormMode = QStringLiteral("MODIFY");
            // Loads the seeded client 1 into the window, so that the save that follows updates
            // that row.
            f->ShowClient(1);
        });
        // Selecting all makes the typed address replace the stored one.
        Child<QLineEdit>(w, "txtAddress")->selectAll();
        type("txtAddress", QStringLiteral("Beach Road, Near Light House"));
        typed.last().second = QStringLiteral("Beach Road, Near Light House");
    } else if (window == QLatin1String("frmMstMarketingExecutive")) {
        w = t.open<frmMstMarketingExecutive>(
            [](frmMstMarketingExecutive* f) { f->strFormMode = QStringLiteral("CREATE"); });
        type("txtName", QStringLiteral("Binu"));
        type("txtPost", QStringLiteral("Sales"));
        type("txtUserID", QStringLiteral("binu"));
        type("txtPassword", QStringLiteral("binu"));
        type("txtCPassword", QStringLiteral("binu"));
        type("txtDivision", QStringLiteral("North"));
    } else {
        w = t.open<frmServices>([](frmServices* f) { f->strServices = QStringLiteral("SERVICE"); });
        type("txtName", QStringLiteral("Networking"));
    }
    // No message may appear before the save.
    QVERIFY(t.messages.isEmpty());

    QTest::mouseClick(Child<QPushButton>(w, "cmdOK"), Qt::LeftButton);

    // Exactly one message, the database's error, which mentions that the database is full.
    QCOMPARE(t.messages.count(), 1);
    QVERIFY2(t.messages.last().text.contains(QLatin1String("full")),
             qPrintable(t.messages.last().text));
    QCOMPARE(t.messages.last().kind, MsgBox::Kind::Information);
    // No transaction is left open after the failed save.
    QVERIFY(!modAdmin::DbConnection.inTransaction());
    // Every table is as it was before, so for the enquiry register the first insert, which
    // succeeded, did not stay either.
    QCOMPARE(Dump(), before);
    QVERIFY2(w && w->isVisible(), "the window closed");
    // Each recorded field still holds what was put into it.
    for (const auto& [field, text] : typed)
        QCOMPARE(field->text(), text);
    // The database still passes its own integrity check.
    QCOMPARE(modAdmin::DbConnection.integrityCheck(), QStringLiteral("ok"));
    // Deleting a null QPointer does nothing.
    delete w;
}

QTEST_MAIN(TestReliabilityFull)
#include "tst_reliability_full.moc"
