// Key filters, proper case, Enter advance and window keys, driven through
// real widgets.
#include "ui/ComboBox.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"
#include "ui/Window.h"

#include <QAction>

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// Lets KeyFilter be a column type in the QTest data tables.
Q_DECLARE_METATYPE(KeyFilter)

namespace {

// A window of the kit whose close button and close item the test chooses.
class KitDialog : public ui::Window {
public:
    KitDialog() : ui::Window(nullptr, "frmKeys", QStringLiteral("Keys")) {}
    // Public wrappers so a test can choose which button or menu item closes the window.
    void useCloseButton(QAbstractButton* cmdClose) { setCloseButton(cmdClose); }
    void useCloseItem(QAction* mnuClose) { addCloseItem(mnuClose); }
};

// A small window: two text fields, a combo box, a masked date box and two
// buttons, shown and active so that focus moves are real.
struct Window {
    // A QPointer so that it turns null once the dialog deletes itself on close, which
    // escapePressesCloseButtonWhereverTheFocusIs checks.
    QPointer<KitDialog> dialog = new KitDialog; // deletes itself on close
    // Built after dialog as members are, with it as parent, so the dialog owns and deletes every
    // control.
    QLineEdit* txtA = new QLineEdit(dialog);
    QLineEdit* txtB = new QLineEdit(dialog);
    ComboBox* cbo = new ComboBox(dialog);
    MaskEdBox* msk = new MaskEdBox(dialog);
    QPushButton* cmdOK = new QPushButton(QStringLiteral("&OK"), dialog);
    QPushButton* cmdClose = new QPushButton(QStringLiteral("&Close"), dialog);

    Window()
    {
        auto* layout = new QVBoxLayout(dialog);
        // Layout order is also creation order, which is the default tab order: txtA, txtB, cbo,
        // msk, cmdOK, cmdClose.
        for (QWidget* w : {static_cast<QWidget*>(txtA), static_cast<QWidget*>(txtB),
                           static_cast<QWidget*>(cbo), static_cast<QWidget*>(msk),
                           static_cast<QWidget*>(cmdOK), static_cast<QWidget*>(cmdClose)})
            layout->addWidget(w);
        cbo->addItem(QStringLiteral("One"));
        cbo->addItem(QStringLiteral("Two"));
    }
    // If the dialog has already deleted itself, data() is null and delete does nothing.
    ~Window() { delete dialog.data(); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    bool show()
    {
        dialog->show();
        // Waits for the window to become active, since focus moves and key delivery depend on it.
        return QTest::qWaitForWindowActive(dialog);
    }
};

} // namespace

class TestUiKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filters_data();
    void filters();
    void properCase_data();
    void properCase();
    void enterWithProperCaseChangesOnlyWhenDifferent_data();
    void enterWithProperCaseChangesOnlyWhenDifferent();
    void enterAdvanceFromEveryKindOfControl();
    void enterOnButtonOnlyFocusesItThenSecondEnterPresses();
    void enterPastHiddenControlGoesToTheNextShown();
    void sideEffectRunsOnCharacterKeysOnly();
    void onEnterRunsBeforeFocusMove();
    void noDefaultButton();
    void escapePressesCloseButtonWhereverTheFocusIs_data();
    void escapePressesCloseButtonWhereverTheFocusIs();
    void escapeWithoutCloseButtonKeepsWindowOpen();
    void closeMenuItemClosesWindow();
};

void TestUiKeys::filters_data()
{
    QTest::addColumn<KeyFilter>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("apostrophe dropped") << KeyFilter::Apostrophe << "O'Neil"
                                        << "ONeil";
    QTest::newRow("apostrophe keeps comma") << KeyFilter::Apostrophe << "a,b [x]"
                                            << "a,b [x]";
    QTest::newRow("no filter") << KeyFilter::None << "O'Neil"
                               << "O'Neil";
    // Per these rows, the numeric filter drops commas, letters, apostrophes and characters 91 to
    // 96 but lets blanks, minus, point and characters above 122 through.
    QTest::newRow("numeric comma") << KeyFilter::Numeric << "1,500"
                                   << "1500";
    QTest::newRow("numeric letters, blank passes") << KeyFilter::Numeric << "12 kg"
                                                   << "12 ";
    QTest::newRow("numeric minus") << KeyFilter::Numeric << "-5"
                                   << "-5";
    QTest::newRow("numeric point") << KeyFilter::Numeric << "2.5"
                                   << "2.5";
    QTest::newRow("numeric 91..96 dropped") << KeyFilter::Numeric << "1[2]3^_`"
                                            << "123";
    QTest::newRow("numeric above 122 passes") << KeyFilter::Numeric << "{5}~"
                                              << "{5}~";
    QTest::newRow("numeric apostrophe") << KeyFilter::Numeric << "3'4"
                                        << "34";
}

void TestUiKeys::filters()
{
    QFETCH(KeyFilter, filter);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    Window w;
    // The third argument is the control Enter sends the focus to.
    AttachKeyHandling(w.txtA, filter, w.txtB);
    QVERIFY(w.show());
    w.txtA->setFocus();
    // Typed key by key, so the filter sees each character.
    QTest::keyClicks(w.txtA, typed);
    QCOMPARE(w.txtA->text(), expected);
    // Enter is never discarded: it still advances.
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtB);
}

void TestUiKeys::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each word gets a capital first letter and lower case after it; only blanks, tabs, line
    // breaks and NUL separate words, and a digit first leaves the rest lowered.
    QTest::newRow("mixed") << "aNNA mARIA k.v."
                           << "Anna Maria K.v.";
    QTest::newRow("firm") << "sri LAKSHMI traders"
                          << "Sri Lakshmi Traders";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks kept") << "  two  words "
                                 << "  Two  Words ";
    QTest::newRow("tab") << "a\tb"
                         << "A\tB";
    QTest::newRow("line breaks") << "x\r\ny\nz"
                                 << "X\r\nY\nZ";
    // Built with an explicit length of 5 so the embedded NUL stays in the string.
    QTest::newRow("nul") << QString::fromUtf16(u"ab\0cd", 5) << QString::fromUtf16(u"Ab\0Cd", 5);
    QTest::newRow("punctuation is no separator") << "o'neil k.v.raman"
                                                 << "O'neil K.v.raman";
    QTest::newRow("digit first") << "12ABC"
                                 << "12abc";
    QTest::newRow("non-ASCII") << "ÉCOLE élan"
                               << "École Élan";
}

void TestUiKeys::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ProperCase(text), expected);
}

void TestUiKeys::enterWithProperCaseChangesOnlyWhenDifferent_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changes");
    QTest::newRow("rewritten") << "sri LAKSHMI traders"
                               << "Sri Lakshmi Traders" << 1;
    QTest::newRow("already proper") << "Sri Lakshmi"
                                    << "Sri Lakshmi" << 0;
}

void TestUiKeys::enterWithProperCaseChangesOnlyWhenDifferent()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QFETCH(int, changes);
    Window w;
    // The fourth argument turns on proper case on Enter.
    AttachKeyHandling(w.txtA, KeyFilter::Apostrophe, w.txtB, true);
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClicks(w.txtA, typed);
    // The spy starts after typing, so it counts only the change Enter makes: 1 when rewritten, 0
    // when already proper.
    QSignalSpy changed(w.txtA, &QLineEdit::textChanged);
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(w.txtA->text(), expected);
    QCOMPARE(int(changed.count()), changes);
    QCOMPARE(QApplication::focusWidget(), w.txtB);

    // Leaving the field otherwise keeps the text as typed.
    w.txtA->setText(QStringLiteral("aBC"));
    w.txtA->setFocus();
    // Tab leaves the field without proper-casing it.
    QTest::keyClick(w.txtA, Qt::Key_Tab);
    QCOMPARE(w.txtA->text(), QStringLiteral("aBC"));
}

void TestUiKeys::enterAdvanceFromEveryKindOfControl()
{
    Window w;
    // A chain txtA to cbo to msk to txtB, one control of each kind.
    AttachKeyHandling(w.txtA, KeyFilter::None, w.cbo);
    AttachEnterAdvance(w.cbo, w.msk);
    AttachEnterAdvance(w.msk, w.txtB);
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cbo);
    QTest::keyClick(w.cbo, Qt::Key_Enter); // keypad Enter counts as Enter
    QCOMPARE(QApplication::focusWidget(), w.msk);
    // The typed digits fill the first mask positions; the rest stay as "_" placeholders, and Enter
    // leaves the text as it is.
    QTest::keyClicks(w.msk, QStringLiteral("0506"));
    QTest::keyClick(w.msk, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtB);
    QCOMPARE(w.msk->text(), QStringLiteral("05/06/____"));
}

void TestUiKeys::enterOnButtonOnlyFocusesItThenSecondEnterPresses()
{
    Window w;
    // When the next control is a button, the first Enter only focuses it and the second one
    // presses it.
    AttachKeyHandling(w.txtA, KeyFilter::None, w.cmdOK);
    QSignalSpy clicked(w.cmdOK, &QPushButton::clicked);
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cmdOK);
    QCOMPARE(clicked.count(), 0);
    QTest::keyClick(w.cmdOK, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
}

void TestUiKeys::enterPastHiddenControlGoesToTheNextShown()
{
    Window w;
    AttachKeyHandling(w.txtA, KeyFilter::None, w.txtB);
    QVERIFY(w.show());
    // Hidden: not part of the window as shown; Enter goes on in tab order.
    w.txtB->hide();
    w.txtA->setFocus();
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.cbo);
    w.txtB->show();
    // Showing the control again does not pull the focus back.
    QCOMPARE(QApplication::focusWidget(), w.cbo); // no delayed jump either
    // Disabled: its turn is kept, and the focus stays where it is.
    w.txtB->setEnabled(false);
    w.txtA->setFocus();
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.txtA);
}

void TestUiKeys::sideEffectRunsOnCharacterKeysOnly()
{
    Window w;
    int calls = 0;
    // The fifth argument is the side effect run on each character key.
    AttachKeyHandling(w.txtA, KeyFilter::Apostrophe, w.txtB, false, [&] { ++calls; });
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClicks(w.txtA, QStringLiteral("a'"));
    QCOMPARE(calls, 2); // also for the discarded apostrophe
    QTest::keyClick(w.txtA, Qt::Key_Down);
    QTest::keyClick(w.txtA, Qt::Key_Left);
    QCOMPARE(calls, 2); // not for keys that type nothing (Down moves into a pick-list)
    QTest::keyClick(w.txtA, Qt::Key_Return);
    // Return counts as a character key here and runs the side effect too.
    QCOMPARE(calls, 3);
}

void TestUiKeys::onEnterRunsBeforeFocusMove()
{
    Window w;
    QWidget* focusSeen = nullptr;
    QString textSeen;
    KeyHandling h;
    h.properCase = true;
    h.next = w.txtB;
    // The handler sees the focus still on txtA and the text already proper-cased, so the order is
    // proper case, then onEnter, then the focus move.
    h.onEnter = [&] {
        focusSeen = QApplication::focusWidget();
        textSeen = w.txtA->text();
    };
    AttachKeyHandling(w.txtA, h);
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClicks(w.txtA, QStringLiteral("new ENTRY"));
    QTest::keyClick(w.txtA, Qt::Key_Return);
    QCOMPARE(focusSeen, w.txtA);
    QCOMPARE(textSeen, QStringLiteral("New Entry"));
    QCOMPARE(QApplication::focusWidget(), w.txtB);
}

void TestUiKeys::noDefaultButton()
{
    Window w;
    // Kept alive on close, so isVisible can still be checked at the end.
    w.dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy ok(w.cmdOK, &QPushButton::clicked);
    QSignalSpy close(w.cmdClose, &QPushButton::clicked);
    QVERIFY(w.show());
    // Return in a field without its own handling must press neither button.
    w.txtB->setFocus(); // a field without key handling of its own
    QTest::keyClick(w.txtB, Qt::Key_Return);
    QCOMPARE(ok.count(), 0);
    QCOMPARE(close.count(), 0);
    QVERIFY(w.dialog->isVisible());
}

void TestUiKeys::escapePressesCloseButtonWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("text field") << "txtA";
    QTest::newRow("combo box") << "cbo";
    QTest::newRow("masked box") << "msk";
    QTest::newRow("button") << "cmdOK";
}

void TestUiKeys::escapePressesCloseButtonWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    Window w;
    w.dialog->useCloseButton(w.cmdClose);
    QSignalSpy ok(w.cmdOK, &QPushButton::clicked);
    QVERIFY(w.show());
    // Maps the row's name to its control.
    QWidget* target = focus == "txtA"  ? static_cast<QWidget*>(w.txtA)
                      : focus == "cbo" ? static_cast<QWidget*>(w.cbo)
                      : focus == "msk" ? static_cast<QWidget*>(w.msk)
                                       : static_cast<QWidget*>(w.cmdOK);
    w.txtA->setFocus();
    // Text typed first does not keep Escape from closing the window.
    QTest::keyClicks(w.txtA, QStringLiteral("typed"));
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
    QCOMPARE(ok.count(), 0);
    // The window closed and deletes itself.
    QVERIFY(w.dialog && !w.dialog->isVisible());
    // Runs the posted deferred deletion now, so the QPointer can be seen turning null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w.dialog.isNull());
}

void TestUiKeys::escapeWithoutCloseButtonKeepsWindowOpen()
{
    Window w;
    // Without a close button set, Escape leaves the window open.
    w.dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(w.show());
    w.txtA->setFocus();
    QTest::keyClick(w.txtA, Qt::Key_Escape);
    QVERIFY(w.dialog->isVisible());
}

void TestUiKeys::closeMenuItemClosesWindow()
{
    auto* dialog = new KitDialog;
    // The dialog is not held by a Window, so only the guard tells whether it was deleted.
    QPointer<QDialog> guard(dialog);
    auto* mnuClose = new QAction(QStringLiteral("&Close"), dialog);
    dialog->useCloseItem(mnuClose);
    dialog->show();
    // Triggering the close item closes the window, which then deletes itself once deferred
    // deletions run.
    mnuClose->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(guard.isNull());
}

QTEST_MAIN(TestUiKeys)
#include "tst_ui_keys.moc"
