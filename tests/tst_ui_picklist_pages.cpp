// A pick-list over a long client list read a page at a time through the
// name index: after a keystroke it holds a page, not every name, yet the
// entries, their order, the first match, the codes, Down arrow and the
// choice are those of the same list read whole.
#include "TestDb.h"
#include "data/IndexPages.h"
#include "data/Recordset.h"
#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/PickList.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The register's query: the engine reads it through the name index.
const QString PagedSource = QStringLiteral("SELECT cltCode,cltName FROM mstClient ");
// The same rows in the same order, read whole (an ORDER BY is never paged).
const QString WholeSource =
    QStringLiteral("SELECT cltCode,cltName FROM mstClient ORDER BY cltName, cltCode");

// A dialog with one client field and its sorted list, driven by a PickList on the given query,
// with txtNext as the field a choice sends focus to; the dialog owns the widgets and the
// destructor deletes them.
struct Window {
    QPointer<QDialog> dialog = new QDialog;
    QLineEdit* txtClient = new QLineEdit(dialog);
    ListBox* lstClient = new ListBox(dialog);
    QLineEdit* txtNext = new QLineEdit(dialog);
    PickList* clients = nullptr;

    // The tests build one window on PagedSource and one on WholeSource and expect the same entries
    // from both.
    Window(data::Connection& db, const QString& source)
    {
        auto* layout = new QVBoxLayout(dialog);
        layout->addWidget(txtClient);
        layout->addWidget(lstClient);
        layout->addWidget(txtNext);
        lstClient->setSorted(true);
        PickList::Config c;
        c.emptyTest = PickList::EmptyTest::Trimmed;
        c.emptyAction = PickList::EmptyAction::ShowNewEntryOnly;
        c.sourceQuery = source;
        c.matchColumn = c.displayColumn = QStringLiteral("cltName");
        c.dataColumn = QStringLiteral("cltCode");
        c.newEntryText = QStringLiteral("<New>");
        clients = new PickList(txtClient, lstClient, db, c);
        clients->attachChoice(txtNext);
        AttachKeyHandling(txtClient, KeyFilter::Apostrophe, txtNext);
        lstClient->hide();
        dialog->resize(400, 600);
    }
    ~Window() { delete dialog.data(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    bool show()
    {
        dialog->show();
        return QTest::qWaitForWindowActive(dialog);
    }
    // Clears the field first so each call starts from empty text with focus in the field, then
    // sends the keys one by one.
    void type(const QString& text)
    {
        txtClient->clear();
        txtClient->setFocus();
        QTest::keyClicks(txtClient, text);
    }
};

// Every entry as "text|code", read to the end.
QStringList Whole(const ListBox* list)
{
    // Reads each entry up to listCount(), beyond what is loaded, as "text|code", so any difference
    // in order, text or code shows in the comparison.
    QStringList out;
    for (int i = 0; i < list->listCount(); ++i)
        out << list->list(i) + QLatin1Char('|') + QString::number(list->itemData(i));
    return out;
}

} // namespace

class TestUiPickListPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlyIndexScansArePaged_data();
    void onlyIndexScansArePaged();
    void sameEntriesAsTheWholeList_data();
    void sameEntriesAsTheWholeList();
    void keystrokeReadsAPage();
    void scrollingReadsMore();
    void downArrowAndChoiceBeyondThePage();
    void keystrokeOverManyClientsIsFast();

private:
    std::unique_ptr<TestDb> m_db;
};

void TestUiPickListPages::init()
{
    // The first letter is char(65 + (x * 7) % 26), upper case when x is a multiple of 5, and the
    // number is (x * 37) % 400: x = 1 gives "hlient 37", x = 5 gives "Jlient 185".
    m_db = std::make_unique<TestDb>(false);
    // 3,000 names in no order of code: mixed case, names equal but for case
    // (the order among them is by code), quotes, a name that is the prefix
    // of others, names beginning with digits and blanks.
    m_db->execFiller(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 3000) "
        "INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,cltAddress,cltCity) "
        "SELECT x, CASE x % 5 WHEN 0 THEN upper(char(65 + (x * 7) % 26)) ELSE "
        "lower(char(65 + (x * 7) % 26)) END || 'lient ' || ((x * 37) % 400), "
        "'', '', '', '' FROM n"));
    // Codes 3001 to 3007 add two O'Brien names equal but for case, "Mehta", "MEHTA" and "Mehta
    // Sons" for a prefix and a case tie settled by code, a name starting with a digit and one
    // starting with '<'.
    m_db->exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName) VALUES "
                              "(3001,'O''Brien Agencies'),(3002,'o''brien agencies'),"
                              "(3003,'Mehta'),(3004,'Mehta Sons'),(3005,'3M India'),"
                              "(3006,'<Angle> Traders'),(3007,'MEHTA')"));
}

void TestUiPickListPages::cleanup()
{
    m_db.reset();
}

// Only the plain two-column select is expected to be paged; an ORDER BY, every column, DISTINCT or
// a join gives an invalid IndexPages.
void TestUiPickListPages::onlyIndexScansArePaged_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("paged");
    QTest::newRow("the register's list") << PagedSource << true;
    QTest::newRow("ordered") << WholeSource << false;
    QTest::newRow("in code order")
        << QStringLiteral("SELECT cltCode,cltName FROM mstClient ORDER BY cltCode") << false;
    QTest::newRow("every column: a table scan")
        << QStringLiteral("SELECT * FROM mstClient") << false;
    QTest::newRow("distinct") << QStringLiteral("SELECT DISTINCT cltName FROM mstClient") << false;
    QTest::newRow("a join") << QStringLiteral(
                                   "SELECT cltName FROM mstClient, trnEnquiryRegister WHERE "
                                   "enqCltCode=cltCode")
                            << false;
}

void TestUiPickListPages::onlyIndexScansArePaged()
{
    QFETCH(QString, sql);
    QFETCH(bool, paged);
    // isValid() tells whether IndexPages accepts this query for reading through the cltName index.
    QCOMPARE(data::IndexPages(m_db->db(), sql, QStringLiteral("cltName")).isValid(), paged);
}

void TestUiPickListPages::sameEntriesAsTheWholeList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("one letter") << "c";
    QTest::newRow("upper case") << "C";
    QTest::newRow("near the end") << "z";
    QTest::newRow("narrowed") << "klient 3";
    QTest::newRow("equal but for case, by code") << "meh";
    QTest::newRow("a quote") << "o'b";
    QTest::newRow("digits") << "3";
    QTest::newRow("before the new entry") << "<";
    QTest::newRow("no match") << "qqq";
    QTest::newRow("past the last name") << "zzz";
}

void TestUiPickListPages::sameEntriesAsTheWholeList()
{
    QFETCH(QString, typed);
    // Both windows get the same text; only the paged one is shown, and the test expects the same
    // isShown() state and the same text|code entries from both.
    Window paged(m_db->db(), PagedSource), whole(m_db->db(), WholeSource);
    QVERIFY(paged.show());
    paged.txtClient->setText(typed); // as pasted: quotes reach the list
    whole.txtClient->setText(typed);
    QCOMPARE(paged.lstClient->isShown(), whole.lstClient->isShown());
    QCOMPARE(Whole(paged.lstClient), Whole(whole.lstClient));
}

void TestUiPickListPages::keystrokeReadsAPage()
{
    Window w(m_db->db(), PagedSource);
    QVERIFY(w.show());
    w.type(QStringLiteral("a"));
    QVERIFY(w.lstClient->isShown());
    // After one keystroke the list is not complete and under 100 entries are loaded, yet entry 0
    // is "<New>" and entry 1 already starts with "a".
    QVERIFY(!w.lstClient->isComplete());
    QVERIFY2(w.lstClient->loadedCount() < 100,
             qPrintable(QString::number(w.lstClient->loadedCount())));
    QCOMPARE(w.lstClient->list(0), QStringLiteral("<New>"));
    QVERIFY(w.lstClient->list(1).startsWith(QLatin1Char('a'), Qt::CaseInsensitive));
    // The whole count is still there for a caller that asks.
    const int expected = m_db->count(QStringLiteral("SELECT count(*) FROM mstClient WHERE "
                                                    "cltName >= 'a'")) +
                         1;
    // listCount() counts every name from the first match on, here those at or after 'a' in the
    // engine's comparison, plus "<New>".
    QCOMPARE(w.lstClient->listCount(), expected);
}

void TestUiPickListPages::scrollingReadsMore()
{
    Window w(m_db->db(), PagedSource);
    QVERIFY(w.show());
    w.type(QStringLiteral("b"));
    // first is the size of the first load; the Down from the field selects index 0, and first + 5
    // more steps go past the loaded entries, so the list must read more.
    const int first = w.lstClient->loadedCount();
    QTest::keyClick(w.txtClient, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.lstClient);
    for (int i = 0; i < first + 5; ++i)
        QTest::keyClick(w.lstClient, Qt::Key_Down);
    QVERIFY(w.lstClient->loadedCount() > first);
    QCOMPARE(w.lstClient->listIndex(), first + 5);
    Window whole(m_db->db(), WholeSource);
    whole.txtClient->setText(QStringLiteral("b"));
    // The entry reached by scrolling equals the one at the same index in the whole list.
    QCOMPARE(w.lstClient->list(first + 5), whole.lstClient->list(first + 5));
}

void TestUiPickListPages::downArrowAndChoiceBeyondThePage()
{
    Window w(m_db->db(), PagedSource);
    QVERIFY(w.show());
    w.type(QStringLiteral("d"));
    QTest::keyClick(w.txtClient, Qt::Key_Down);
    QVERIFY(!w.lstClient->isComplete());
    QCOMPARE(w.lstClient->listIndex(), 0);
    QCOMPARE(w.lstClient->list(0), QStringLiteral("<New>"));
    // An entry far beyond the first page, chosen with Enter.
    const int far = w.lstClient->loadedCount() + 200;
    w.lstClient->setListIndex(far);
    QCOMPARE(w.lstClient->listIndex(), far);
    const QString name = w.lstClient->list(far);
    QVERIFY(!name.isEmpty());
    QTest::keyClick(w.lstClient, Qt::Key_Return);
    QCOMPARE(w.txtClient->text(), name);
    QVERIFY(!w.lstClient->isShown());
    // A choice far past the first page acts as one on it: text written, list hidden, focus on
    // txtNext.
    QCOMPARE(QApplication::focusWidget(), w.txtNext);
}

void TestUiPickListPages::keystrokeOverManyClientsIsFast()
{
    // 100,000 clients more; each keystroke reads a page, not every name.
    m_db->execFiller(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 10001 UNION ALL SELECT x + 1 FROM n WHERE x < 110000) "
        "INSERT INTO mstClient (cltCode,cltName,cltPhone,cltMobile,cltAddress,cltCity) "
        "SELECT x, 'A' || char(65 + (x * 7) % 26) || 'lient ' || x, '', '', '', '' FROM n"));
    // The filler adds codes 10001 to 110000, 100,000 names all starting with "A"; with the 3,007
    // from init() there are 103,007 clients.
    Window w(m_db->db(), PagedSource);
    QVERIFY(w.show());
    w.type(QStringLiteral("a")); // once untimed: the pages in the cache
    qint64 worst = 0;
    for (int i = 0; i < 5; ++i) {
        w.txtClient->clear();
        // Each round types "a" then "k" into an emptied field, timing each keystroke in
        // nanoseconds.
        for (const QChar ch : QStringLiteral("ak")) {
            QElapsedTimer t;
            t.start();
            QTest::keyClicks(w.txtClient, QString(ch));
            worst = qMax(worst, t.nsecsElapsed());
            QVERIFY(w.lstClient->isShown());
        }
    }
    qInfo("slowest keystroke over 103,000 clients: %.2f ms", double(worst) / 1e6);
    QVERIFY(w.lstClient->loadedCount() < 100);
    // The slowest keystroke must stay under 16,000,000 ns, 16 ms, with under 100 entries loaded.
    QVERIFY2(worst < 16'000'000, qPrintable(QStringLiteral("%1 ns").arg(worst)));
}

QTEST_MAIN(TestUiPickListPages)
#include "tst_ui_picklist_pages.moc"
