// The main window's command table by role, and the window kit's shared
// keyboard rules on a small window of its own.
#include "TestDb.h"
#include "app/ModAdmin.h"
#include "screens/session/frmMain.h"
#include "ui/ComboBox.h"
#include "ui/KeyFilters.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/Toolbar.h"
#include "ui/Window.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// Windows not built yet: their commands are disabled (none are left).
const QStringList NotBuiltYet{};

// Returns the object names of the visible menu-bar actions, in order. The rows in commandsByRole
// compare whole lists, so order matters.
QStringList VisibleTopMenus(frmMain& main)
{
    QStringList names;
    for (QAction* a : main.menuBar()->actions())
        if (a->isVisible())
            names << a->objectName();
    return names;
}

// Returns the keys of the visible toolbar buttons in toolbar order. Numbering starts at 1, as in
// the login tests.
QStringList VisibleButtons(frmMain& main)
{
    auto* bar = main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"));
    QStringList keys;
    for (int i = 1; i <= bar->buttonCount(); ++i)
        if (bar->button(i)->isVisible())
            keys << bar->button(i)->key();
    return keys;
}

// A window of the kit with a text field, a number field, a masked date
// field, a drop-down list and a close button, chained by Enter.
class KitWindow : public ui::Window {
public:
    // The fields are laid out by ui::Form as label and field rows, with the button row below them
    // spanning both columns.
    KitWindow() : ui::Window(nullptr, "frmKit", QStringLiteral("Kit"), ui::Backdrop::Master)
    {
        txtName = make<QLineEdit>(this, "txtName");
        txtPercent = make<QLineEdit>(this, "txtPercent", QStringLiteral("30"));
        mskDate = make<MaskEdBox>(this, "mskDate");
        cboKind = make<ComboBox>(this, "cboKind");
        cboKind->addItem(QStringLiteral("One"));
        cboKind->addItem(QStringLiteral("Two"));
        cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));
        ui::Form form(this);
        form.row("lblName", QStringLiteral("Name"), txtName);
        form.row("lblPercent", QStringLiteral("Per centage"), txtPercent);
        form.row("lblDate", QStringLiteral("Date"), mskDate);
        form.row("lblKind", QStringLiteral("Kind"), cboKind);
        // rowCount() used as the row index puts the buttons on the row after the four fields,
        // spanning two columns.
        form.grid()->addLayout(ui::ButtonRow({cmdClose}), form.rowCount(), 0, 1, 2);
        // Enter moves txtName to txtPercent to mskDate to cboKind. Apostrophes are filtered in the
        // name field and only numeric input is let into the percent field. The date field gets
        // Enter-advance only, with no key filter.
        AttachKeyHandling(txtName, KeyFilter::Apostrophe, txtPercent);
        AttachKeyHandling(txtPercent, KeyFilter::Numeric, mskDate);
        AttachEnterAdvance(mskDate, cboKind);
        // cmdClose is registered as the window's close button.
        setCloseButton(cmdClose);
    }
    QLineEdit* txtName;
    QLineEdit* txtPercent;
    MaskEdBox* mskDate;
    ComboBox* cboKind;
    QPushButton* cmdClose;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void commandsByRole_data();
    void commandsByRole();
    void everyEnabledCommandOpensItsWindow_data();
    void everyEnabledCommandOpensItsWindow();
    void menuAndToolbarShareOneAction();
    void topMenusHaveAccessKeys();
    void menuBarShowsCaptionsNotIcons();
    void bodyShowsWhoIsLoggedIn_data();
    void bodyShowsWhoIsLoggedIn();
    void enterSelectsTheNextField();
    void escapeClosesOpenListFirst();
    void windowCannotShrinkBelowItsControls();

private:
    // Created in init and reset in cleanup, the message recorder before the database.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<MsgBox::Recorder> m_messages;
};

void TestMainWindow::init()
{
    m_db = std::make_unique<TestDb>();
    // Code 1 is administrator 'A' and code 2 is user 'U'. Their names are the ones
    // bodyShowsWhoIsLoggedIn expects to see.
    m_db->exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,"
                              "exeRole) VALUES (1,'Asha Admin','admin','admin','A'),"
                              "(2,'Binu','binu','binu','U')"));
    m_messages = std::make_unique<MsgBox::Recorder>();
}

void TestMainWindow::cleanup()
{
    m_messages.reset();
    m_db.reset();
    // The tests set the login state directly instead of logging in, so it is cleared after each
    // one.
    modAdmin::CurrentExeCode = 0;
    modAdmin::CurrentRole.clear();
}

void TestMainWindow::menuBarShowsCaptionsNotIcons()
{
    // The commands' actions carry the toolbar's icons; the menu bar must
    // still show every caption in full.
    modAdmin::CurrentExeCode = 1;
    modAdmin::CurrentRole = QStringLiteral("A");
    frmMain main;
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // Each menu-bar entry must be wider than the pixel width of its caption without the &; an
    // entry showing only an icon would be narrower.
    const QFontMetrics fm(main.menuBar()->font());
    int withIcon = 0;
    for (QAction* a : main.menuBar()->actions()) {
        withIcon += a->icon().isNull() ? 0 : 1;
        const QString caption = QString(a->text()).remove(QLatin1Char('&'));
        QVERIFY2(main.menuBar()->actionGeometry(a).width() > fm.horizontalAdvance(caption),
                 qPrintable(caption));
    }
    // At least one action carries an icon, so the width check is not passing only because no icons
    // exist.
    QVERIFY(withIcon > 0);
}

void TestMainWindow::commandsByRole_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("administrator")
        << true
        << QStringList{"mnuMExecutive", "mnuCLogin",   "mnuEnquiry",  "mnuTarget",
                       "mnuEStatus",    "mnuEHistory", "mnuAnalysis", "mnuGraphicalAnalysis",
                       "mnuView",       "mnuExit",     "mnuOrbel"}
        << QStringList{"EXECUTIVE",       "CHANGE LOGIN",
                       "ENQUIRY",         "ENQUIRY STATUS",
                       "ENQUIRY HISTORY", "PERFORMANCE ANALYSIS",
                       "GRAPH",           "YEARLY ANALYSIS",
                       "SALES PIPELINE",  "EXIT"};
    // A sales person sees six top menus and four toolbar buttons.
    QTest::newRow("sales person") << false << QStringList{"mnuCLogin", "mnuEnquiry", "mnuEStatus",
                                                          "mnuView",   "mnuExit",    "mnuOrbel"}
                                  << QStringList{"CHANGE LOGIN", "ENQUIRY", "ENQUIRY STATUS",
                                                 "EXIT"};
}

void TestMainWindow::commandsByRole()
{
    QFETCH(bool, administrator);
    QFETCH(QStringList, menus);
    QFETCH(QStringList, buttons);
    modAdmin::CurrentExeCode = administrator ? 1 : 2;
    modAdmin::CurrentRole = administrator ? QStringLiteral("A") : QStringLiteral("U");
    frmMain main;
    // Hiding the administrator items is an explicit call here rather than something the test
    // leaves to construction.
    if (!administrator)
        main.HideAdministratorItems();
    main.show();
    QCOMPARE(VisibleTopMenus(main), menus);
    QCOMPARE(VisibleButtons(main), buttons);
    // The toolbar keeps its ten positions whatever is hidden.
    auto* bar = main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"));
    QCOMPARE(bar->buttonCount(), 10);
    // Button 5 keeps key "ENQUIRY HISTORY" even when hidden, so positions are not renumbered when
    // buttons are hidden.
    QCOMPARE(bar->button(5)->key(), QStringLiteral("ENQUIRY HISTORY"));
    // A hidden command cannot be run from the toolbar either.
    Modal::Recorder windows;
    // clickButton returns false for the hidden EXECUTIVE button and no window opens.
    QCOMPARE(bar->clickButton(QStringLiteral("EXECUTIVE")), administrator);
    QCOMPARE(windows.shown().size(), administrator ? 1 : 0);
    // last() is null when nothing was shown, which is the sales-person case.
    if (windows.last())
        windows.last()->close();
}

void TestMainWindow::everyEnabledCommandOpensItsWindow_data()
{
    QTest::addColumn<QString>("name");
    modAdmin::CurrentRole = QStringLiteral("A");
    frmMain main;
    // Rows are built from the live window: every action named mnu... that does not open a submenu,
    // except mnuExit, which would ask to end the program.
    for (QAction* a : main.findChildren<QAction*>())
        if (a->objectName().startsWith(QLatin1String("mnu")) && !a->menu() &&
            a->objectName() != QLatin1String("mnuExit"))
            QTest::newRow(qPrintable(a->objectName())) << a->objectName();
}

void TestMainWindow::everyEnabledCommandOpensItsWindow()
{
    QFETCH(QString, name);
    modAdmin::CurrentExeCode = 1;
    modAdmin::CurrentRole = QStringLiteral("A");
    frmMain main;
    main.show();
    QAction* command = main.command(name);
    QVERIFY(command);
    // A disabled command passes only if it is listed in NotBuiltYet. That list is empty, so any
    // disabled command fails the test.
    if (!command->isEnabled()) {
        QVERIFY2(NotBuiltYet.contains(name), "a disabled command whose window exists");
        Modal::Recorder windows;
        command->trigger();
        QCOMPARE(windows.shown().size(), 0);
        return;
    }
    QVERIFY2(!NotBuiltYet.contains(name), "an enabled command without a window");
    Modal::Recorder windows;
    command->trigger();
    // Exactly one window is opened, it is visible, and no message is raised.
    QCOMPARE(windows.shown().size(), 1);
    QVERIFY(windows.last());
    QVERIFY(windows.last()->isVisible());
    QVERIFY2(m_messages->isEmpty(), qPrintable(m_messages->texts().join(u'|')));
    windows.last()->close();
}

void TestMainWindow::menuAndToolbarShareOneAction()
{
    modAdmin::CurrentRole = QStringLiteral("A");
    frmMain main;
    auto* bar = main.findChild<Toolbar*>(QStringLiteral("tbrKorvane"));
    const QList<QPair<QString, QString>> entries{
        {"GRAPH", "EXE WISE"},          {"GRAPH", "TARGET"},
        {"YEARLY ANALYSIS", "YS WISE"}, {"YEARLY ANALYSIS", "YE WISE"},
        {"SALES PIPELINE", "SPE WISE"}, {"SALES PIPELINE", "SPT FIRM"}};
    const QStringList menuItems{"mnuGraphEWise", "mnuGraphTarget", "mnuGraphSW",
                                "mnuGraphEW",    "mnuSPEWise",     "mnuSPTFirm"};
    // The dropdown button's menu entry and the menu item must be the same QAction object, compared
    // by pointer.
    for (qsizetype i = 0; i < entries.size(); ++i)
        QCOMPARE(bar->buttonByKey(entries[i].first)->menuEntry(entries[i].second),
                 main.command(menuItems[i]));
    for (const char* key : {"EXECUTIVE", "ENQUIRY", "ENQUIRY STATUS"})
        QCOMPARE(bar->buttonByKey(QLatin1String(key))->widget()->defaultAction(),
                 main.command(QLatin1String(key)));
    QCOMPARE(main.command(QStringLiteral("ENQUIRY")), main.command(QStringLiteral("mnuEnquiry")));
}

void TestMainWindow::topMenusHaveAccessKeys()
{
    frmMain main;
    QSet<QChar> keys;
    for (QAction* a : main.menuBar()->actions()) {
        const QString text = a->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        // Every top-menu caption needs an & followed by a character. The key is lower-cased so
        // that "&V" and "&v" count as the same key.
        QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
        const QChar key = text.at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys.insert(key);
    }
    // There are eleven top-level menu actions, visible or not, and each has its own access key.
    QCOMPARE(keys.size(), 11);
}

void TestMainWindow::bodyShowsWhoIsLoggedIn_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("shown");
    QTest::newRow("administrator") << 1 << "A"
                                   << "Asha Admin \u2014 Administrator";
    QTest::newRow("sales person") << 2 << "U"
                                  << "Binu \u2014 Sales Person";
}

void TestMainWindow::bodyShowsWhoIsLoggedIn()
{
    QFETCH(int, code);
    QFETCH(QString, role);
    QFETCH(QString, shown);
    modAdmin::CurrentExeCode = qint16(code);
    modAdmin::CurrentRole = role;
    frmMain main;
    // The label is already set when the window is built, without it being shown.
    QCOMPARE(main.findChild<QLabel*>(QStringLiteral("lblUser"))->text(), shown);
}

void TestMainWindow::enterSelectsTheNextField()
{
    // The window is allocated without a parent. The Escape test shows that closing deletes it, so
    // no delete follows.
    auto* w = new KitWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->txtName->setFocus();
    QTest::keyClicks(w->txtName, QStringLiteral("Anita"));
    QTest::keyClick(w->txtName, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->txtPercent);
    QTest::keyClicks(w->txtPercent, QStringLiteral("50")); // replaces the 30
    QCOMPARE(w->txtPercent->text(), QStringLiteral("50"));
    // The date is filled before focus reaches the field, and the digits typed at 735 overwrite it
    // rather than adding to it.
    w->mskDate->setText(QStringLiteral("01/01/2020"));
    QTest::keyClick(w->txtPercent, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w->mskDate);
    QTest::keyClicks(w->mskDate, QStringLiteral("15032031")); // from the first position
    // The mask supplies the slashes: "15032031" becomes "15/03/2031".
    QCOMPARE(w->mskDate->text(), QStringLiteral("15/03/2031"));
    w->close();
}

void TestMainWindow::escapeClosesOpenListFirst()
{
    QPointer<KitWindow> w = new KitWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    w->cboKind->setFocus();
    // The first Escape goes to the open list and closes only the list. The second Escape, on the
    // combo box, closes the window, and the null QPointer shows it was deleted.
    w->cboKind->showPopup();
    QWidget* popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(w && w->isVisible()); // only the list closed
    QTest::keyClick(w->cboKind, Qt::Key_Escape);
    QTRY_VERIFY(!w);
}

void TestMainWindow::windowCannotShrinkBelowItsControls()
{
    auto* w = new KitWindow;
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Even when asked for 1x1, the window stays at least as wide as its minimumSizeHint.
    w->resize(1, 1);
    QTRY_VERIFY(w->width() >= w->minimumSizeHint().width());
    // Pending layout events are processed so the geometries below are final.
    QApplication::processEvents();
    const QList<QWidget*> controls{w->txtName, w->txtPercent, w->mskDate, w->cboKind, w->cmdClose};
    // Every ordered pair is checked, 20 checks for five controls, and an overlap reports both
    // names.
    for (QWidget* a : controls)
        for (QWidget* b : controls)
            if (a != b)
                QVERIFY2(!a->geometry().intersects(b->geometry()),
                         qPrintable(a->objectName() + QLatin1Char('/') + b->objectName()));
    // Enlarged, the fields take the room; the button keeps its size.
    const int fieldWidth = w->txtName->width();
    const QSize buttonSize = w->cmdClose->size();
    // The window grows by 300 across and 100 down. The name field must widen while the button
    // keeps its size.
    w->resize(w->width() + 300, w->height() + 100);
    QTRY_VERIFY(w->txtName->width() > fieldWidth);
    QCOMPARE(w->cmdClose->size(), buttonSize);
    w->close();
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
