// The monthly target window, driven through its real widgets.
#include "Drive.h"
#include "LockHolder.h"
#include "TargetRows.h"
#include "TestEngine.h"
#include "WindowTest.h"
#include "app/CurrentDate.h"
#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "screens/masters/frmTarget.h"
#include "ui/ComboBox.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

using Where = std::source_location;

constexpr int Year = 2024;

// Name of the widget with keyboard focus, or an empty string when no widget has focus, so tests
// can compare focus against a control's object name.
QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// The window's controls, by their names.
struct TargetWindow {
    // Looks up each control once by object name, passing the caller's source location to every
    // Child call so a missing control is reported against the test line that built the wrapper.
    explicit TargetWindow(frmTarget* w, const Where& where = Where::current())
        : w(w), cboMonth(Child<ComboBox>(w, QStringLiteral("cboMonth"), where)),
          cboExecutive(Child<ComboBox>(w, QStringLiteral("cboExecutive"), where)),
          txtYear(Child<QLineEdit>(w, QStringLiteral("txtYear"), where)),
          txtTarget(Child<QLineEdit>(w, QStringLiteral("txtTarget"), where)),
          txtCode(Child<QLineEdit>(w, QStringLiteral("txtCode"), where)),
          cmdOK(Child<QPushButton>(w, QStringLiteral("cmdOK"), where)),
          mnuCreate(Child<QAction>(w, QStringLiteral("mnuCreate"), where)),
          mnuModify(Child<QAction>(w, QStringLiteral("mnuModify"), where))
    {
    }

    // Selects both boxes by their displayed text. An empty text selects nothing (index -1), which
    // the validation and look-up tests use to leave a box unchosen. A non-empty text that is not
    // in the list fails the test at the caller's line.
    void choose(const QString& month, const QString& person, const Where& where = Where::current())
    {
        const int m = month.isEmpty() ? -1 : EntryIndex(cboMonth, month);
        const int p = person.isEmpty() ? -1 : EntryIndex(cboExecutive, person);
        if (!month.isEmpty() && m < 0)
            QTest::qFail("no such month", where.file_name(), int(where.line()));
        if (!person.isEmpty() && p < 0)
            QTest::qFail("no such sales person", where.file_name(), int(where.line()));
        cboMonth->setListIndex(m);
        cboExecutive->setListIndex(p);
    }
    // Types the amount into the target field as a user would.
    void typeAmount(const QString& amount)
    {
        txtTarget->setFocus();
        // Select all and then one Backspace empties whatever the field held. keyClicks then sends
        // each character through the field's key handling, which is where
        // amountKeepsOnlyWhatANumberNeeds expects the filtering to happen.
        txtTarget->selectAll();
        QTest::keyClick(txtTarget, Qt::Key_Backspace);
        QTest::keyClicks(txtTarget, amount);
    }
    // Enter in the sales person box: the look-up in mode "MODIFY".
    void enterInExecutive()
    {
        // Focus is set first so that the Enter arrives in the box the way a user's key would.
        cboExecutive->setFocus();
        QTest::keyClick(cboExecutive, Qt::Key_Return);
    }
    // Enter in the amount moves to OK; a second Enter presses it.
    void saveByKeys()
    {
        QTest::keyClick(txtTarget, Qt::Key_Return);
        QTest::keyClick(cmdOK, Qt::Key_Return);
    }

    // Raw pointers found once in the constructor; they are only usable while the window itself is
    // alive.
    frmTarget* w;
    ComboBox* cboMonth;
    ComboBox* cboExecutive;
    QLineEdit* txtYear;
    QLineEdit* txtTarget;
    QLineEdit* txtCode;
    QPushButton* cmdOK;
    QAction* mnuCreate;
    QAction* mnuModify;
};

} // namespace

// QtTest calls init before and cleanup after every test function, so each one starts with a fresh
// WindowTest and an empty trnTarget.
class TestTarget : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void opensPreparedForCreating();
    void createStoresTheCurrentYear();
    void createRefusesAnExistingTarget();
    void twelveMonthsAndTwoPersons();
    // A _data slot fills rows for the slot of the same name without the suffix, and QtTest runs
    // that slot once per row.
    void amountKeepsOnlyWhatANumberNeeds_data();
    void amountKeepsOnlyWhatANumberNeeds();
    void validation_data();
    void validation();
    void enterInMonthGoesToSalesPerson();
    void modifyLooksUpAndSaves();
    void lookUpRefused_data();
    void lookUpRefused();
    void lookUpFindsNothing();
    void modifyWithoutLookUpIsRefused();
    void actionMenuShowsTheMode();
    void uniqueKeyPerPersonMonthAndYear();
    void secondProgramsTargetIsNotStoredTwice();

private:
    // The callback handed to WindowTest::open sets strTargetMode on the new window, "CREATE"
    // unless a test asks for "MODIFY".
    frmTarget* open(const QString& mode = QStringLiteral("CREATE"));
    // Every target as "trNo:month:exe:amount:year", in trNo order.
    QStringList targets(const Where& where = Where::current());

    // Holds the test database (db) and the message boxes the window raised (messages). It is reset
    // in cleanup.
    std::unique_ptr<WindowTest> m_t;
};

void TestTarget::init()
{
    // Today is fixed at 15 June of Year, so the hidden year field and every stored trYear come out
    // as 2024.
    modAdmin::SetToday(QDate(Year, 6, 15));
    m_t = std::make_unique<WindowTest>();
    m_t->logIn(1, QStringLiteral("A"));
    // Supplies the people the sales person box lists. opensPreparedForCreating expects two sales
    // persons, one with exeCode 3.
    AddTargetPeople(m_t->db);
}

void TestTarget::cleanup()
{
    // The environment is dropped before the fixed date is replaced with a null QDate, the reverse
    // of init's order.
    m_t.reset();
    modAdmin::SetToday(QDate());
}

frmTarget* TestTarget::open(const QString& mode)
{
    // mode is captured by value, so the lambda keeps its own copy of the text.
    return m_t->open<frmTarget>([mode](frmTarget* w) { w->strTargetMode = mode; });
}

QStringList TestTarget::targets(const Where& where)
{
    // The query runs inside FailOnDbError together with the caller's location.
    return FailOnDbError(where, [] {
        data::Recordset rs(QStringLiteral("SELECT trNo,trMonth,exeCode,trTarget,trYear FROM "
                                          "trnTarget ORDER BY trNo"),
                           modAdmin::DbConnection);
        QStringList rows;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList values;
            // The five columns are taken in the SELECT's order and joined with ':'. For example
            // trNo 8, month 3, exeCode 3, amount 25000 and year 2024 read "8:3:3:25000:2024".
            for (int i = 0; i < 5; ++i)
                values << rs.text(i);
            rows << values.join(u':');
        }
        return rows;
    });
}

void TestTarget::opensPreparedForCreating()
{
    // A target from last year, so the window's numbering and checks can be tested against a row of
    // another year.
    AddTarget(m_t->db, 7, 1, 2, 1000, Year - 1);
    frmTarget* w = open();
    TargetWindow f(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("TARGET"));
    QCOMPARE(f.cboMonth->listCount(), 12);
    QCOMPARE(f.cboMonth->list(0), QStringLiteral("January"));
    QCOMPARE(f.cboMonth->list(11), QStringLiteral("December"));
    // Item data is the month number, 1 to 12, the value trMonth stores. December at index 11
    // carries 12.
    QCOMPARE(f.cboMonth->itemData(11), 12);
    QCOMPARE(f.cboMonth->listIndex(), -1);
    // Sales persons only, none chosen.
    QCOMPARE(f.cboExecutive->listCount(), 2);
    QCOMPARE(f.cboExecutive->listIndex(), -1);
    // A sales person's item data is the exeCode stored in trnTarget.
    QCOMPARE(f.cboExecutive->itemData(EntryIndex(f.cboExecutive, QStringLiteral("Ravi Kumar"))), 3);
    QCOMPARE(f.txtYear->text(), QString::number(Year));
    // Year and code are filled in but not shown to the user.
    QVERIFY(!f.txtYear->isVisible());
    QVERIFY(!f.txtCode->isVisible());
    // The next target number is one past the stored trNo 7, even though that target belongs to
    // last year.
    QCOMPARE(f.txtCode->text(), QStringLiteral("8"));
    QCOMPARE(focusName(), QStringLiteral("cboMonth"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestTarget::createStoresTheCurrentYear()
{
    // Same month and person as the new target but last year, so no clash. The new row takes trNo 8
    // and its year from txtYear.
    AddTarget(m_t->db, 7, 3, 3, 1000, Year - 1);
    TargetWindow f(open());
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.typeAmount(QStringLiteral("25,000"));
    // The comma is already gone while typing, before any save.
    QCOMPARE(f.txtTarget->text(), QStringLiteral("25000"));
    f.saveByKeys();
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(targets(), QStringList({"7:3:3:1000:2023", "8:3:3:25000:2024"}));
    // Ready for the next target: the month stays, the sales person does not.
    QCOMPARE(f.cboMonth->list(f.cboMonth->listIndex()), QStringLiteral("March"));
    QCOMPARE(f.cboExecutive->listIndex(), -1);
    QCOMPARE(f.txtTarget->text(), QString());
    // After a save the code moves on to 9, one past the row just stored.
    QCOMPARE(f.txtCode->text(), QStringLiteral("9"));
    QCOMPARE(focusName(), QStringLiteral("cboMonth"));
}

void TestTarget::createRefusesAnExistingTarget()
{
    // Same person, month and year as the target about to be typed, so the create must be refused.
    AddTarget(m_t->db, 1, 3, 3, 1000, Year);
    TargetWindow f(open());
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.typeAmount(QStringLiteral("5000"));
    f.cmdOK->click();
    // Exactly one Plain message. The stored row keeps its amount of 1000 and no second row
    // appears.
    QCOMPARE(m_t->messages.count(), 1);
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Plain);
    QCOMPARE(m_t->messages.last().text, QStringLiteral("Target already exists for March"));
    QCOMPARE(targets(), QStringList({"1:3:3:1000:2024"}));
    // Nothing is cleared: the user may pick another month.
    QCOMPARE(f.txtTarget->text(), QStringLiteral("5000"));
    QCOMPARE(f.cboExecutive->list(f.cboExecutive->listIndex()), QStringLiteral("Ravi Kumar"));
}

void TestTarget::twelveMonthsAndTwoPersons()
{
    TargetWindow f(open());
    // Each pass re-selects the month by its text, because after a save only the month stays
    // chosen. Amounts run 1000 * (m + 1), so December (m = 11) stores 12000 as trNo 12.
    for (int m = 0; m < 12; ++m) {
        f.choose(f.cboMonth->list(m), QStringLiteral("Anna Mathew"));
        f.typeAmount(QString::number(1000 * (m + 1)));
        f.cmdOK->click();
    }
    // December is already taken by the first person. The second person's December is a different
    // key, so it is stored as trNo 13.
    f.choose(QStringLiteral("December"), QStringLiteral("Ravi Kumar"));
    f.typeAmount(QStringLiteral("777"));
    f.cmdOK->click();
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    const QStringList rows = targets();
    QCOMPARE(rows.size(), 13);
    QCOMPARE(rows.first(), QStringLiteral("1:1:2:1000:2024"));
    QCOMPARE(rows.at(11), QStringLiteral("12:12:2:12000:2024"));
    QCOMPARE(rows.last(), QStringLiteral("13:12:3:777:2024"));
}

void TestTarget::amountKeepsOnlyWhatANumberNeeds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    // typed goes into the field, shown is what the field then holds, and stored is the trTarget
    // the save writes.
    QTest::newRow("thousands comma") << "25,000"
                                     << "25000"
                                     << "25000";
    // The space survives in the field ("12 ") but not in the stored value ("12").
    QTest::newRow("letters") << "12 kg"
                             << "12 "
                             << "12";
    // An amount that filters down to an empty field is stored as 0.
    QTest::newRow("only letters") << "abc"
                                  << ""
                                  << "0";
    QTest::newRow("apostrophe") << "1'500"
                                << "1500"
                                << "1500";
    QTest::newRow("fraction") << "2.5"
                              << "2.5"
                              << "2.5";
}

void TestTarget::amountKeepsOnlyWhatANumberNeeds()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    TargetWindow f(open());
    // May is month 5 and the chosen person has exeCode 2, so the only row is trNo 1
    // "1:5:2:<stored>:2024".
    f.choose(QStringLiteral("May"), QStringLiteral("Anna Mathew"));
    f.typeAmount(typed);
    QCOMPARE(f.txtTarget->text(), shown);
    f.saveByKeys();
    QCOMPARE(targets(), QStringList({QStringLiteral("1:5:2:%1:2024").arg(stored)}));
}

void TestTarget::validation_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The month is checked before the person, so with both missing only the month message appears.
    QTest::newRow("no month") << ""
                              << "Anna Mathew"
                              << "Please Select a Month"
                              << "cboMonth";
    QTest::newRow("no month, no person") << ""
                                         << ""
                                         << "Please Select a Month"
                                         << "cboMonth";
    QTest::newRow("no person") << "April"
                               << ""
                               << "Please Select an Executive"
                               << "cboExecutive";
}

void TestTarget::validation()
{
    QFETCH(QString, month);
    QFETCH(QString, person);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TargetWindow f(open());
    f.choose(month, person);
    f.typeAmount(QStringLiteral("900"));
    // A refused save shows one Information message, moves focus to the box to fill, keeps the
    // typed 900 and stores nothing.
    f.saveByKeys();
    QCOMPARE(m_t->messages.texts(), QStringList{message});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    QCOMPARE(focusName(), focus);
    QCOMPARE(f.txtTarget->text(), QStringLiteral("900"));
    QVERIFY(targets().isEmpty());
}

void TestTarget::enterInMonthGoesToSalesPerson()
{
    TargetWindow f(open());
    f.cboMonth->setFocus();
    // Enter in the month box only moves on to the sales person box. No look-up and no message
    // follow.
    QTest::keyClick(f.cboMonth, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("cboExecutive"));
    // In create mode Enter in the sales person box goes on to the amount.
    QTest::keyClick(f.cboExecutive, Qt::Key_Return);
    QCOMPARE(focusName(), QStringLiteral("txtTarget"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestTarget::modifyLooksUpAndSaves()
{
    // Three targets of March: last year's for exeCode 3, this year's for exeCode 3 (trNo 2, 4000),
    // and this year's for exeCode 2. Only trNo 2 matches the month, person and year chosen.
    AddTarget(m_t->db, 1, 3, 3, 1000, Year - 1);
    AddTarget(m_t->db, 2, 3, 3, 4000, Year);
    AddTarget(m_t->db, 3, 3, 2, 5000, Year);
    TargetWindow f(open(QStringLiteral("MODIFY")));
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.enterInExecutive();
    QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
    QCOMPARE(f.txtTarget->text(), QStringLiteral("4000"));
    // The code field shows the found trNo 2. Both boxes are locked so the key cannot change before
    // saving.
    QCOMPARE(f.txtCode->text(), QStringLiteral("2"));
    QVERIFY(!f.cboMonth->isEnabled());
    QVERIFY(!f.cboExecutive->isEnabled());
    QCOMPARE(focusName(), QStringLiteral("txtTarget"));

    // The test expects the typed text to replace 4000 rather than follow it, so the amount must be
    // selected when the look-up moves focus there.
    QTest::keyClicks(f.txtTarget, QStringLiteral("4,500"));
    QCOMPARE(f.txtTarget->text(), QStringLiteral("4500"));
    f.saveByKeys();
    QVERIFY(m_t->messages.isEmpty());
    // The save updates trNo 2 in place and leaves the other two rows untouched.
    QCOMPARE(targets(), QStringList({"1:3:3:1000:2023", "2:3:3:4500:2024", "3:3:2:5000:2024"}));
    QVERIFY(f.cboMonth->isEnabled());
    QVERIFY(f.cboExecutive->isEnabled());
    QCOMPARE(f.cboMonth->list(f.cboMonth->listIndex()), QStringLiteral("March"));
    QCOMPARE(f.cboExecutive->listIndex(), -1);
    QCOMPARE(f.txtTarget->text(), QString());
    // Afterwards the window is ready for the next target, as in create mode. The code is 4, one
    // past the highest trNo 3.
    QCOMPARE(f.txtCode->text(), QStringLiteral("4"));
}

void TestTarget::lookUpRefused_data()
{
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QString>("focus");
    // Either missing choice gives the same message. Focus goes to the box that is missing.
    QTest::newRow("no month") << ""
                              << "Ravi Kumar"
                              << "cboMonth";
    QTest::newRow("no sales person") << "March"
                                     << ""
                                     << "cboExecutive";
}

void TestTarget::lookUpRefused()
{
    QFETCH(QString, month);
    QFETCH(QString, person);
    QFETCH(QString, focus);
    AddTarget(m_t->db, 1, 3, 3, 1000, Year);
    TargetWindow f(open(QStringLiteral("MODIFY")));
    f.choose(month, person);
    f.enterInExecutive();
    QCOMPARE(m_t->messages.texts(),
             QStringList{QStringLiteral("Select Month and Executive to see Target!")});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    QCOMPARE(focusName(), focus);
    QCOMPARE(f.txtTarget->text(), QString());
    // A refused look-up leaves the boxes unlocked and the amount empty.
    QVERIFY(f.cboMonth->isEnabled());
}

void TestTarget::lookUpFindsNothing()
{
    // A target of another year or another person is not this one.
    AddTarget(m_t->db, 1, 3, 3, 1000, Year - 1);
    // Same month and year but exeCode 2. The lookup for exeCode 3 must ignore both this row and
    // last year's row.
    AddTarget(m_t->db, 2, 3, 2, 2000, Year);
    TargetWindow f(open(QStringLiteral("MODIFY")));
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.enterInExecutive();
    // A Plain message naming the person. Nothing is locked, and the code stays at 3, one past the
    // highest trNo.
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("No Taregt set for Ravi Kumar")});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Plain);
    QVERIFY(f.cboMonth->isEnabled());
    QVERIFY(f.cboExecutive->isEnabled());
    QCOMPARE(f.txtCode->text(), QStringLiteral("3"));
    QCOMPARE(f.txtTarget->text(), QString());
}

void TestTarget::modifyWithoutLookUpIsRefused()
{
    AddTarget(m_t->db, 1, 3, 3, 1000, Year);
    TargetWindow f(open(QStringLiteral("MODIFY")));
    // A look-up that found nothing does not count either.
    f.choose(QStringLiteral("April"), QStringLiteral("Ravi Kumar"));
    // April has no target, so this look-up finds nothing. Its message is cleared so only the
    // save's refusal is compared below.
    f.enterInExecutive();
    m_t->messages.clear();
    f.typeAmount(QStringLiteral("8000"));
    f.saveByKeys();
    QCOMPARE(m_t->messages.texts(),
             QStringList{QStringLiteral("Select Month and Executive to see Target!")});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Information);
    // The month is chosen, so focus goes to the sales person box. The typed 8000 and the April
    // choice stay, and no row is added.
    QCOMPARE(focusName(), QStringLiteral("cboExecutive"));
    QCOMPARE(f.txtTarget->text(), QStringLiteral("8000"));
    QCOMPARE(f.cboMonth->list(f.cboMonth->listIndex()), QStringLiteral("April"));
    QCOMPARE(targets(), QStringList({"1:3:3:1000:2024"}));
}

void TestTarget::actionMenuShowsTheMode()
{
    AddTarget(m_t->db, 1, 3, 3, 1000, Year);
    TargetWindow f(open());
    QVERIFY(f.mnuCreate->isChecked());
    QVERIFY(!f.mnuModify->isChecked());
    // Triggering the other menu item switches strTargetMode and moves the check mark. The title
    // stays the same.
    f.mnuModify->trigger();
    QCOMPARE(f.w->strTargetMode, QStringLiteral("MODIFY"));
    QVERIFY(f.mnuModify->isChecked());
    QVERIFY(!f.mnuCreate->isChecked());
    QCOMPARE(f.w->windowTitle(), QStringLiteral("TARGET"));

    // A mode change prepares the window again, also after a look-up.
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.enterInExecutive();
    QVERIFY(!f.cboExecutive->isEnabled());
    // Switching back unlocks the boxes locked by the look-up, clears the person and the amount,
    // and sets the code to 2, one past trNo 1.
    f.mnuCreate->trigger();
    QCOMPARE(f.w->strTargetMode, QStringLiteral("CREATE"));
    QVERIFY(f.mnuCreate->isChecked());
    QVERIFY(f.cboExecutive->isEnabled());
    QCOMPARE(f.cboExecutive->listIndex(), -1);
    QCOMPARE(f.txtTarget->text(), QString());
    QCOMPARE(f.txtCode->text(), QStringLiteral("2"));
    QVERIFY(m_t->messages.isEmpty());
}

void TestTarget::uniqueKeyPerPersonMonthAndYear()
{
    // Rows 1 to 4 each differ from the insert below in person, month or year except row 1. Row 1
    // shares exeCode 3, month 3 and 2024 with it.
    AddTarget(m_t->db, 1, 3, 3, 1000, Year);
    AddTarget(m_t->db, 2, 3, 3, 1000, Year - 1);
    AddTarget(m_t->db, 3, 3, 2, 1000, Year);
    AddTarget(m_t->db, 4, 4, 3, 1000, Year);
    try {
        // trNo 5 is not taken, so any refusal has to come from the person, month and year key.
        m_t->db.db().execute(QStringLiteral("INSERT INTO trnTarget (trNo,trMonth,exeCode,trTarget,"
                                            "trYear) VALUES (5,3,3,2000,2024)"));
        // QFAIL returns from the test, so the count below is only checked after a duplicate-key
        // error was caught.
        QFAIL("a second target for one person, month and year was stored");
    } catch (const data::DbError& e) {
        QVERIFY2(e.isDuplicateKey(), qPrintable(e.description()));
    }
    QCOMPARE(m_t->db.count(QStringLiteral("SELECT COUNT(*) FROM trnTarget")), 4);
}

// Another program stores the same target while this one is saving: this
// one's check found nothing, but the insert waits for the other program's
// lock and checks again under its own.
void TestTarget::secondProgramsTargetIsNotStoredTwice()
{
    SKIP_ON_SERVER("another program holding the file's write lock");
    TargetWindow f(open());
    f.choose(QStringLiteral("March"), QStringLiteral("Ravi Kumar"));
    f.typeAmount(QStringLiteral("5000"));
    {
        // The other program inserts this same target as trNo 1 with 7000. The click happens inside
        // this block, so the window's save runs while that insert holds the database file's lock.
        const LockHolder other(m_t->db.path(), 300,
                               QStringLiteral("INSERT INTO trnTarget (trNo,trMonth,exeCode,"
                                              "trTarget,trYear) VALUES (1,3,3,7000,2024)"),
                               true);
        f.cmdOK->click();
    }
    // The window's check was made before the other insert landed. It still ends with the exists
    // message and only the other program's row, so the insert must have checked again.
    QCOMPARE(m_t->messages.texts(), QStringList{QStringLiteral("Target already exists for March")});
    QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Plain);
    QCOMPARE(targets(), QStringList({"1:3:3:7000:2024"}));
    // As in createRefusesAnExistingTarget, nothing typed is cleared.
    QCOMPARE(f.txtTarget->text(), QStringLiteral("5000"));
}

QTEST_MAIN(TestTarget)
#include "tst_target.moc"
