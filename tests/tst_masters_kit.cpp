// The master windows as laid out windows: how they grow and shrink, where
// the sales person pick-lists stand, Esc with a list shown, and the typed
// hand-back to the enquiry register.
#include "TestDb.h"
#include "app/ModAdmin.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/masters/frmServices.h"
#include "ui/ListBox.h"
#include "ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// A window opened as its opener does: mode set, then shown and active.
template <class W> QPointer<W> open(const QString& mode)
{
    // The window is created without a parent and held by a guarded pointer, so a caller can tell
    // later whether closing it deleted it.
    QPointer<W> w = new W;
    // Each window keeps its mode in a differently named member; `if constexpr` compiles only the
    // assignment that matches `W`, so a type without `strFormMode` still builds.
    if constexpr (std::is_same_v<W, frmClient>)
        w->strCltFormMode = mode;
    else if constexpr (std::is_same_v<W, frmServices>)
        w->strServices = mode;
    else
        w->strFormMode = mode;
    // The window comes back not yet shown, so a test can call `askedByRegister` or `ShowClient`
    // first and then hand it to `show()`.
    return w;
}

bool show(QWidget* w)
{
    w->show();
    w->activateWindow();
    // Waits up to the default timeout for the window system to activate the window, returning
    // false if it never does; tests that read `focusWidget()` depend on it being active.
    return QTest::qWaitForWindowActive(w);
}

// Any name other than the two checked opens the sales person window, so an unknown name still
// opens a window.
QWidget* openByName(const QString& window)
{
    QWidget* w = nullptr;
    if (window == QLatin1String("frmClient"))
        w = open<frmClient>(QStringLiteral("CREATE"));
    else if (window == QLatin1String("frmServices"))
        w = open<frmServices>(QStringLiteral("SERVICE"));
    else
        w = open<frmMstMarketingExecutive>(QStringLiteral("CREATE"));
    // `QVERIFY` can only return from a void function, so a window that never became active is just
    // warned about and the test goes on.
    if (!show(w))
        qWarning("%s not active", qPrintable(window));
    return w;
}

QRect inWindow(const QWidget* control)
{
    // Maps the control's own top-left corner into window coordinates, so controls in different
    // frames can be compared; a field at (10,5) in a frame placed at (20,40) gives (30,45).
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// The controls a user sees and works with (containers left out).
QList<QWidget*> visibleControls(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Frames and group boxes are not in this list, so a field lying inside its frame never
        // counts as an overlap; `ListBox` is included so a shown pick-list is checked like any
        // other control.
        const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QPushButton*>(w) || qobject_cast<QToolBar*>(w) ||
                             qobject_cast<QMenuBar*>(w) || qobject_cast<ListBox*>(w);
        // `isVisible` is false for a hidden pick-list and for anything under a hidden parent, so
        // only what is on screen is collected.
        if (control && w->isVisible())
            controls << w;
    }
    return controls;
}

void layOut(QWidget* window, const QSize& size)
{
    // Qt bounds `resize` by the minimum size, so asking for (1,1) on a window with a 400×300
    // minimum yields 400×300.
    window->resize(size);
    // Retries until the window reaches the requested size clamped to its minimum, since the window
    // system may apply the resize late; on failure the calling test stops.
    QTRY_COMPARE(window->size(), window->size().expandedTo(window->minimumSize()));
    // Lets the layouts handle their pending layout requests, so the positions read next are the
    // new ones.
    QCoreApplication::processEvents();
}

void deleteClosedWindows()
{
    // Delivers every pending `deleteLater` at once, so a window scheduled for deletion is gone on
    // return and its `QPointer` reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test slot runs between `init` and `cleanup`, on a fresh database and message recorder, with
// the enquiry-register globals cleared.
class TestMastersKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void enlargedFieldsWiden_data();
    void enlargedFieldsWiden();
    void minimumSizeHasNoOverlap_data();
    void minimumSizeHasNoOverlap();
    void pickListsStandBesideTheirField_data();
    void pickListsStandBesideTheirField();
    void escHidesListThenCloses_data();
    void escHidesListThenCloses();
    void cityNamedWithoutLabel();
    void modeCommandsSharedByMenuAndToolbar();

    void clientHandBack_data();
    void clientHandBack();
    void serviceHandBack_data();
    void serviceHandBack();
    void closedUnsavedWithdrawsOnlyItsOwnRequest_data();
    void closedUnsavedWithdrawsOnlyItsOwnRequest();

private:
    // The database is created in `init` and destroyed in `cleanup` only after the window is
    // deleted.
    std::unique_ptr<TestDb> m_db;
    // Records message boxes instead of showing them, so a test can check that none appeared or
    // read their texts.
    std::unique_ptr<MsgBox::Recorder> m_messages;
    // Guarded, so `cleanup` deletes the window only if closing it has not already done so;
    // deleting null does nothing.
    QPointer<QWidget> m_window;
};

void TestMastersKit::init()
{
    m_db = std::make_unique<TestDb>();
    // Four sales persons, one client and two services; later tests count these rows to prove
    // nothing was saved, and the new client takes code 2.
    m_db->exec(QStringLiteral(
        "INSERT INTO mstExecutive (exeCode,exeName,exePost,exeUID,exePassword,exeDivision,"
        "exeRole) VALUES (1,'Admin','Administrator','admin','pw','Head Office','A'),"
        "(2,'Anna Maria','Accountant','anna','pw2','North','U'),"
        "(3,'Bala Krishnan','Sales Executive','bala','pw3','South','U'),"
        "(4,'Bhavana','Technician','bhav','pw4','Service','U')"));
    m_db->exec(QStringLiteral("INSERT INTO mstClient (cltCode,cltName,cltPhone) VALUES "
                              "(1,'Apex Traders','555')"));
    // Type 'SR' marks a service and 'SG' a segment, which is what the service hand-back test reads
    // back.
    m_db->exec(QStringLiteral("INSERT INTO mstService (srNo,Name,Type) VALUES (1,'Software','SR'),"
                              "(2,'Retail','SG')"));
    m_messages = std::make_unique<MsgBox::Recorder>();
    // These globals outlive any window, so they are reset here to keep one test's request from
    // leaking into the next.
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
}

void TestMastersKit::cleanup()
{
    // The window goes first and its pending deletions are flushed before the globals are cleared
    // and the database is dropped.
    delete m_window.data();
    deleteClosedWindows();
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
    m_messages.reset();
    m_db.reset();
}

void TestMastersKit::enlargedFieldsWiden_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("client") << "frmClient";
    QTest::newRow("services") << "frmServices";
    QTest::newRow("sales person") << "frmMstMarketingExecutive";
}

// Enlarged, the window gives the room to its fields; labels keep their size
// and stay beside their fields, buttons keep their size.
void TestMastersKit::enlargedFieldsWiden()
{
    QFETCH(QString, window);
    // Stored in `m_window` so `cleanup` removes the window even if a check below fails.
    QWidget* w = m_window = openByName(window);
    const QSize start = w->size();
    QHash<QWidget*, QRect> before;
    for (QWidget* c : visibleControls(w))
        before[c] = inWindow(c);

    // The window grows by 300×200: fields must take at least 250 of the extra width and keep their
    // height, labels keep their size, and buttons keep their size but move right by the whole 300.
    layOut(w, start + QSize(300, 200));
    QCOMPARE(w->size(), start + QSize(300, 200));
    for (QWidget* c : visibleControls(w)) {
        // A control that was not visible before the resize gets a null rectangle here.
        const QRect was = before.value(c);
        const QRect now = inWindow(c);
        const QByteArray name = c->objectName().toLatin1();
        if (qobject_cast<QLineEdit*>(c)) {
            QVERIFY2(now.width() >= was.width() + 250, name);
            QCOMPARE(now.height(), was.height());
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            QCOMPARE(now.size(), was.size());
            QWidget* field = label->buddy();
            QVERIFY2(field, name);
            const QRect f = inWindow(field);
            // The label must end left of its buddy field and sit within 2 pixels of the field's
            // vertical centre.
            QVERIFY2(now.right() < f.left(), name);
            QVERIFY2(qAbs(now.center().y() - f.center().y()) <= 2, name);
        } else if (qobject_cast<QPushButton*>(c)) {
            QCOMPARE(now.size(), was.size());
            // A right edge shifted by exactly the added width means the button is anchored to the
            // window's right edge.
            QCOMPARE(now.right(), was.right() + 300); // still at the right
        }
    }
}

void TestMastersKit::minimumSizeHasNoOverlap_data()
{
    // Runs the same three windows as the widening test.
    enlargedFieldsWiden_data();
}

// Shrunk as far as it goes, every control still has a place of its own.
void TestMastersKit::minimumSizeHasNoOverlap()
{
    QFETCH(QString, window);
    QWidget* w = m_window = openByName(window);
    // A minimum wider than 150 shows the layout sets a real minimum, so the shrink below tests a
    // laid-out window rather than a tiny default.
    QVERIFY(w->minimumWidth() > 150);
    // Asking for (1,1) shrinks the window to its minimum.
    layOut(w, QSize(1, 1));
    QCOMPARE(w->size(), w->minimumSize());
    const QList<QWidget*> controls = visibleControls(w);
    QVERIFY(controls.size() >= 4);
    // Each pair is compared once, because `j` starts after `i`: five controls give ten
    // comparisons.
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QRect a = inWindow(controls[i]);
        // Wholly on view: inside the window and inside its frame.
        QVERIFY2(w->rect().contains(a), qPrintable(controls[i]->objectName()));
        // `geometry()` is in the parent's coordinates, so this fails for a control clipped by its
        // own frame even when it lies inside the window.
        QVERIFY2(controls[i]->parentWidget()->rect().contains(controls[i]->geometry()),
                 qPrintable(controls[i]->objectName()));
        // No control may be squeezed narrower than its own minimum size hint.
        QVERIFY2(a.width() >= controls[i]->minimumSizeHint().width(),
                 qPrintable(controls[i]->objectName()));
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!a.intersects(inWindow(controls[j])),
                     qPrintable(controls[i]->objectName() + u' ' + controls[j]->objectName()));
    }
}

void TestMastersKit::pickListsStandBesideTheirField_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("listName");
    QTest::addColumn<QSize>("grow"); // added to the window's minimum size
    // The name list is tried in MODIFY mode, the post and division lists in CREATE mode, each
    // opened by typing one letter.
    const struct {
        const char* mode;
        const char* field;
        const char* typed;
        const char* list;
    } lists[] = {{"MODIFY", "txtName", "a", "lstName"},
                 {"CREATE", "txtPost", "a", "lstPost"},
                 {"CREATE", "txtDivision", "n", "lstDivision"}};
    const struct {
        const char* name;
        QSize grow;
    } sizes[] = {{"smallest", QSize(0, 0)}, {"enlarged", QSize(400, 300)}};
    // Three lists times two sizes give six rows, named like "lstPost, enlarged".
    for (const auto& l : lists)
        for (const auto& s : sizes)
            QTest::addRow("%s, %s", l.list, s.name)
                << l.mode << l.field << l.typed << l.list << s.grow;
}

// A shown list stands at the right of its field, wholly on view inside the
// fields' frame, and covers no field, label or button.
void TestMastersKit::pickListsStandBesideTheirField()
{
    QFETCH(QString, mode);
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, listName);
    QFETCH(QSize, grow);
    QPointer<frmMstMarketingExecutive> f = open<frmMstMarketingExecutive>(mode);
    m_window = f;
    QVERIFY(show(f));
    // With `grow` at (0,0) the window stands at its exact minimum size.
    layOut(f, f->minimumSize() + grow);
    auto* field = f->findChild<QLineEdit*>(fieldName);
    auto* list = f->findChild<ListBox*>(listName);
    QTest::keyClicks(field, typed);
    QVERIFY(list->isVisible());
    // The list must be shown with at least two entries before its place is checked.
    QVERIFY(list->listCount() >= 2);

    // The list shares its field's parent, so it lies in the same frame and must fit within it.
    QCOMPARE(list->parentWidget(), field->parentWidget());
    QVERIFY(list->parentWidget()->rect().contains(list->geometry()));
    const QRect l = inWindow(list);
    QVERIFY(l.left() > inWindow(field).right());
    QCOMPARE(l.top(), inWindow(field).top());
    // The toolbar and menu bar are left out; every other visible control, labels and buttons
    // included, must not touch the list's rectangle.
    for (QWidget* c : visibleControls(f)) {
        if (c == list || qobject_cast<QToolBar*>(c) || qobject_cast<QMenuBar*>(c))
            continue;
        QVERIFY2(!l.intersects(inWindow(c)), qPrintable(c->objectName()));
    }
}

void TestMastersKit::escHidesListThenCloses_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("listName");
    QTest::newRow("name list") << "MODIFY"
                               << "txtName"
                               << "lstName";
    QTest::newRow("post list") << "CREATE"
                               << "txtPost"
                               << "lstPost";
}

// Esc with a list shown hides only the list and gives its field the focus;
// the next Esc closes the window, saving nothing.
void TestMastersKit::escHidesListThenCloses()
{
    QFETCH(QString, mode);
    QFETCH(QString, fieldName);
    QFETCH(QString, listName);
    QPointer<frmMstMarketingExecutive> f = open<frmMstMarketingExecutive>(mode);
    m_window = f;
    QVERIFY(show(f));
    auto* field = f->findChild<QLineEdit*>(fieldName);
    auto* list = f->findChild<ListBox*>(listName);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("a"));
    QVERIFY(list->isVisible());
    // Down arrow from the field moves the focus into the shown list.
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list);

    // Esc pressed in the list hides only the list, returns the focus to the field and leaves the
    // typed "a" in it.
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(list->isHidden());
    QVERIFY(f->isVisible());
    QCOMPARE(QApplication::focusWidget(), field);
    QCOMPARE(field->text(), QStringLiteral("a"));

    // With no list shown, Esc closes the window; flushing deferred deletions then proves it was
    // deleted, with no message shown and still four sales persons.
    QTest::keyClick(field, Qt::Key_Escape);
    QVERIFY(!f->isVisible());
    deleteClosedWindows();
    QVERIFY(!f);
    QVERIFY(m_messages->isEmpty());
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM mstExecutive")), 4);
}

// The city is the address's second line: it has no label, so the field says
// what it is, to the eye and to a screen reader.
void TestMastersKit::cityNamedWithoutLabel()
{
    QPointer<frmClient> f = open<frmClient>(QStringLiteral("CREATE"));
    m_window = f;
    QVERIFY(show(f));
    auto* txtCity = f->findChild<QLineEdit*>(QStringLiteral("txtCity"));
    QCOMPARE(txtCity->placeholderText(), QStringLiteral("City"));
    QCOMPARE(txtCity->accessibleName(), QStringLiteral("City"));
    // No label names the city field, so its placeholder and accessible name are its only caption.
    for (QLabel* label : f->findChildren<QLabel*>())
        QVERIFY(label->buddy() != txtCity);
    // Left of the address field's own column, under the address.
    auto* txtAddress = f->findChild<QLineEdit*>(QStringLiteral("txtAddress"));
    // Same left edge as the address field and below its bottom edge.
    QCOMPARE(inWindow(txtCity).left(), inWindow(txtAddress).left());
    QVERIFY(inWindow(txtCity).top() > inWindow(txtAddress).bottom());
}

// A mode's menu item and toolbar button are one command: disabling it
// disables both, and either one switches the mode.
void TestMastersKit::modeCommandsSharedByMenuAndToolbar()
{
    QPointer<frmMstMarketingExecutive> f = open<frmMstMarketingExecutive>(QStringLiteral("CREATE"));
    m_window = f;
    QVERIFY(show(f));
    for (const char* key : {"CREATE", "MODIFY", "DELETE"}) {
        const QString k = QLatin1String(key);
        // Builds the action name from the key: "CREATE" gives "mnuCreate", "DELETE" gives
        // "mnuDelete"; the toolbar button's object name is the key itself.
        auto* item = f->findChild<QAction*>(QStringLiteral("mnu") + k.at(0) + k.mid(1).toLower());
        auto* button = f->findChild<QToolButton*>(k);
        QVERIFY(item && button);
        // A button with the item as its default action follows that action's enabled state, which
        // the next two lines check.
        QCOMPARE(button->defaultAction(), item);
        item->setEnabled(false);
        QVERIFY(!button->isEnabled());
        item->setEnabled(true);
        // Clicking the button must set the window's mode to the same key.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(f->strFormMode, k);
    }
}

void TestMastersKit::clientHandBack_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("asked"); // the register asked this window
    QTest::addColumn<bool>("flag");  // FromEnquiryRegister at the save
    QTest::addColumn<bool>("handedBack");
    // Only a window the register asked, saving while the flag still stands, hands the client back.
    QTest::newRow("asked by the register") << "CREATE" << true << true << true;
    QTest::newRow("stale flag, create") << "CREATE" << false << true << false;
    QTest::newRow("stale flag, modify") << "MODIFY" << false << true << false;
    QTest::newRow("asked, flag cleared since") << "CREATE" << true << false << false;
    QTest::newRow("neither") << "CREATE" << false << false << false;
}

// The new client goes back (code and name as typed) only to a register that
// asked for it and whose request still stands.
void TestMastersKit::clientHandBack()
{
    QFETCH(QString, mode);
    QFETCH(bool, asked);
    QFETCH(bool, flag);
    QFETCH(bool, handedBack);
    ListBox registerList;
    // The flag and list are set before the window opens, as the register sets them, and the flag
    // is then replaced by the row's value after showing, as if it had changed between request and
    // save.
    modAdmin::FromEnquiryRegister = true;
    modAdmin::EnquiryClientList = &registerList;
    QPointer<frmClient> f = open<frmClient>(mode);
    m_window = f;
    // Marks this window as the one the register asked; without this call a raised flag counts as
    // stale.
    if (asked)
        f->askedByRegister();
    if (mode == QLatin1String("MODIFY"))
        f->ShowClient(1);
    // The spy is attached before the window is shown, so any signal sent from then on is recorded.
    QSignalSpy saved(f.data(), &frmClient::clientSaved);
    QVERIFY(show(f));
    modAdmin::FromEnquiryRegister = flag;

    auto* txtName = f->findChild<QLineEdit*>(QStringLiteral("txtName"));
    QCOMPARE(QApplication::focusWidget(), txtName);
    txtName->clear();
    // Typed in lower case with a trailing space: the database stores "Zeta Traders", while the
    // signal carries "Zeta Traders " with the space kept.
    QTest::keyClicks(txtName, QStringLiteral("zeta traders "));
    QTest::keyClick(txtName, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0471"));
    // Four more Returns pass through phone, mobile, address and city, landing on OK; a fifth
    // Return presses it.
    for (int field = 0; field < 4; ++field) // phone, mobile, address, city: on to OK
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cmdOK"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(m_messages->isEmpty(), qPrintable(m_messages->texts().join(u'|')));

    // An edit rewrites client 1; a new client takes code 2, since the fixture holds only client 1.
    const int code = mode == QLatin1String("MODIFY") ? 1 : 2;
    QCOMPARE(
        m_db->scalar(QStringLiteral("SELECT cltName FROM mstClient WHERE cltCode=%1").arg(code)),
        QStringLiteral("Zeta Traders"));
    if (handedBack) {
        QCOMPARE(saved.count(), 1);
        // Only CREATE rows hand back, so the code sent is always the new code 2.
        QCOMPARE(saved.at(0).at(0).toInt(), 2);
        QCOMPARE(saved.at(0).at(1).toString(), QStringLiteral("Zeta Traders "));
        // After handing back, the window clears both globals, ending the register's request.
        QVERIFY(!modAdmin::FromEnquiryRegister);
        QVERIFY(!modAdmin::EnquiryClientList);
    } else {
        QCOMPARE(saved.count(), 0);
        // A window that did not hand back leaves both globals exactly as they were.
        QCOMPARE(modAdmin::FromEnquiryRegister, flag); // not this window's to clear
        QCOMPARE(modAdmin::EnquiryClientList.data(), &registerList);
    }
    // Handed back or changed: closed. Created for nobody: left open.
    const bool closes = handedBack || mode == QLatin1String("MODIFY");
    QCOMPARE(f->isVisible(), !closes);
}

void TestMastersKit::serviceHandBack_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("handedBack");
    QTest::newRow("segment asked") << "SEGMENT" << true << true << true;
    QTest::newRow("service asked") << "SERVICE" << true << true << true;
    QTest::newRow("stale flag") << "SERVICE" << false << true << false;
    QTest::newRow("asked, flag cleared since") << "SEGMENT" << true << false << false;
}

void TestMastersKit::serviceHandBack()
{
    QFETCH(QString, mode);
    QFETCH(bool, asked);
    QFETCH(bool, flag);
    QFETCH(bool, handedBack);
    modAdmin::FromEnquiryRegister = true;
    QPointer<frmServices> f = open<frmServices>(mode);
    m_window = f;
    if (asked)
        f->askedByRegister();
    QSignalSpy saved(f.data(), &frmServices::nameSaved);
    QVERIFY(show(f));
    modAdmin::FromEnquiryRegister = flag;

    auto* txtName = f->findChild<QLineEdit*>(QStringLiteral("txtName"));
    // The lower-case "cloud" is saved as "Cloud", as type SG in SEGMENT mode and SR in SERVICE
    // mode.
    QTest::keyClicks(txtName, QStringLiteral("cloud"));
    QTest::keyClick(txtName, Qt::Key_Return);
    // The second Return presses whichever button has the focus after the name field, saving the
    // entry.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY2(m_messages->isEmpty(), qPrintable(m_messages->texts().join(u'|')));
    QCOMPARE(m_db->scalar(QStringLiteral("SELECT Type FROM mstService WHERE Name='Cloud'")),
             mode == QLatin1String("SEGMENT") ? QStringLiteral("SG") : QStringLiteral("SR"));
    QCOMPARE(saved.count(), handedBack ? 1 : 0);
    if (handedBack) {
        QCOMPARE(saved.at(0).at(0).toString(), QStringLiteral("Cloud"));
        QVERIFY(!modAdmin::FromEnquiryRegister);
    } else {
        QCOMPARE(modAdmin::FromEnquiryRegister, flag);
    }
    // The window stays open unless it handed the name back.
    QCOMPARE(f->isVisible(), !handedBack);
}

void TestMastersKit::closedUnsavedWithdrawsOnlyItsOwnRequest_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("asked");
    QTest::newRow("client, asked") << "frmClient" << true;
    QTest::newRow("client, stale flag") << "frmClient" << false;
    QTest::newRow("services, asked") << "frmServices" << true;
    QTest::newRow("services, stale flag") << "frmServices" << false;
}

// Closed with Esc, an asked window ends its own request at once; a request
// the register makes afterwards (the old window not yet deleted) stands. A
// window that was not asked leaves the flag alone.
void TestMastersKit::closedUnsavedWithdrawsOnlyItsOwnRequest()
{
    QFETCH(QString, window);
    QFETCH(bool, asked);
    ListBox registerList;
    modAdmin::FromEnquiryRegister = true;
    modAdmin::EnquiryClientList = &registerList;
    QPointer<QWidget> w;
    if (window == QLatin1String("frmClient")) {
        // `.data()` takes the raw pointer out of the temporary `QPointer`; `w` then guards the
        // window.
        auto* f = open<frmClient>(QStringLiteral("CREATE")).data();
        if (asked)
            f->askedByRegister();
        w = f;
    } else {
        auto* f = open<frmServices>(QStringLiteral("SERVICE")).data();
        if (asked)
            f->askedByRegister();
        w = f;
    }
    m_window = w;
    QVERIFY(show(w));
    auto* txtName = w->findChild<QLineEdit*>(QStringLiteral("txtName"));
    QTest::keyClicks(txtName, QStringLiteral("Gone"));
    // Esc closes the window without saving the typed "Gone".
    QTest::keyClick(txtName, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    // Closing clears the flag only when this window was the one asked.
    QCOMPARE(modAdmin::FromEnquiryRegister, !asked);

    // The register asks again before the closed window is deleted.
    modAdmin::FromEnquiryRegister = true;
    modAdmin::EnquiryClientList = &registerList;
    deleteClosedWindows();
    QVERIFY(!w);
    QVERIFY(modAdmin::FromEnquiryRegister);
    QCOMPARE(modAdmin::EnquiryClientList.data(), &registerList);
    // The row counts are unchanged, so nothing typed was saved.
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM mstClient")), 1);
    QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM mstService")), 2);
}

// Creates the application object and runs every private slot, calling `init` before and `cleanup`
// after each one.
QTEST_MAIN(TestMastersKit)
#include "tst_masters_kit.moc"
