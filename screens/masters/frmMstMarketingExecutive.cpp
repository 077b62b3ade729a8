/*
 * Builds the sales person window, which creates, changes and deletes the rows of mstExecutive
 * whose exeRole is not 'A'. The constructor builds the Action menu first, because the toolbar
 * reuses its QActions. It then lays out the fields and their three pick-lists and wires the keys
 * and lists. strFormMode decides which pick-lists are live, what ValidateExecutive checks and what
 * OK does. Each preparation clears the fields and previews the next exeCode in txtName's tag.
 * Picking a name loads that row, puts its exeCode in the tag and sets m_picked. OK validates, then
 * inserts, updates or deletes by the tag's code, then prepares again.
 */
#include "screens/masters/frmMstMarketingExecutive.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "app/NewRecord.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/masters/LoginName.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/MsgBox.h"
#include "ui/PickList.h"
#include "ui/Tag.h"
#include "ui/TextField.h"
#include "ui/Toolbar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Mode::Create;
using Mode::Delete;
using Mode::Modify;

// The login code of a user is held in 16 bits, so no sales person may get
// a code above this.
constexpr qint32 LargestCode = 32767;

// The free column beside the fields where the pick-lists are shown.
constexpr int PickListRoom = 200;

// The pictures of the mode buttons: a person with a badge for the mode.
QIcon ModeIcon(const QString& mode)
{
    // The icon is drawn on a transparent 32x32 pixmap, the same size buildToolbar sets for the
    // toolbar icons, so it is not scaled there.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 70, 120));
    // The head spans x 7 to 19 and y 3 to 15. The rounded body below it runs from y 16 to 30 and
    // from x 3 to 23.
    p.drawEllipse(QRectF(7, 3, 12, 12));
    QPainterPath body;
    body.addRoundedRect(QRectF(3, 16, 20, 14), 6, 6);
    p.drawPath(body);

    // The badge covers x and y 17 to 31, so its centre is (24,24) and it overlaps the right edge
    // of the body. Every stroke below is placed around that centre.
    const QRectF badge(17, 17, 14, 14);
    QPen pen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap);
    // Only Create and Modify get their own badge: Delete, and any other string, falls to the red
    // cross.
    if (mode == Create) {
        p.setBrush(QColor(30, 150, 60));
        p.drawEllipse(badge);
        p.setPen(pen);
        // A plus of two 8-pixel strokes through the badge centre: x 24 from y 20 to 28, and y 24
        // from x 20 to 28.
        p.drawLine(QPointF(24, 20), QPointF(24, 28));
        p.drawLine(QPointF(20, 24), QPointF(28, 24));
    } else if (mode == Modify) {
        p.setBrush(QColor(220, 150, 20));
        p.drawEllipse(badge);
        p.setPen(pen);
        // One diagonal stroke, from lower left to upper right, across the badge centre.
        p.drawLine(QPointF(20.5, 27.5), QPointF(27.5, 20.5));
    } else {
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(badge);
        p.setPen(pen);
        // Two diagonals crossing at (24,24).
        p.drawLine(QPointF(21, 21), QPointF(27, 27));
        p.drawLine(QPointF(27, 21), QPointF(21, 27));
    }
    return QIcon(pixmap);
}

} // namespace

// Only widgets and connections are made here, with no database work: the opener sets strFormMode
// after construction. attachBehaviour runs last because its handlers use the fields and lists
// built before it.
frmMstMarketingExecutive::frmMstMarketingExecutive(QWidget* parent)
    : ui::Window(parent, "frmMstMarketingExecutive", QStringLiteral("Sales Person"),
                 ui::Backdrop::Master)
{
    buildMenu();
    buildToolbar();
    buildLayout();
    attachBehaviour();
}

void frmMstMarketingExecutive::buildMenu()
{
    menuBar = make<QMenuBar>(this, "menuBar");
    mnuAction = menuBar->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    // The mode commands, shared with the toolbar.
    auto command = [this](const char* name, const QString& text, const QString& mode,
                          const QString& toolTip) {
        // Each command captures its mode string by value. Triggering it from the menu or the
        // toolbar calls tbrExecutive_ButtonClick with that string, which sets strFormMode and
        // prepares the window again.
        QAction* action = mnuAction->addAction(ModeIcon(mode), text);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(toolTip);
        connect(action, &QAction::triggered, this,
                [this, mode] { tbrExecutive_ButtonClick(mode); });
        return action;
    };
    // These three actions are handed to the toolbar in buildToolbar, so the icon, tooltip and
    // handler of each mode are defined once.
    mnuCreate = command("mnuCreate", QStringLiteral("&Create"), Create,
                        QStringLiteral("Create Marketing Executive"));
    mnuModify = command("mnuModify", QStringLiteral("&Modify"), Modify,
                        QStringLiteral("Modify Marketing Executive"));
    mnuDelete = command("mnuDelete", QStringLiteral("&Delete"), Delete,
                        QStringLiteral("Delete Marketing Executive"));
    mnuSep = mnuAction->addSeparator();
    mnuSep->setObjectName(QStringLiteral("mnuSep"));
    // Close gets no handler here; addCloseItem in attachBehaviour wires it.
    mnuClose = mnuAction->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
}

void frmMstMarketingExecutive::buildToolbar()
{
    tbrExecutive = make<Toolbar>(this, "tbrExecutive");
    tbrExecutive->setIconSize(QSize(32, 32));
    tbrExecutive->setAutoFillBackground(true);
    // Each button is keyed by the same mode string that its action passes to
    // tbrExecutive_ButtonClick.
    const std::pair<QString, QAction*> commands[] = {
        {Create, mnuCreate}, {Modify, mnuModify}, {Delete, mnuDelete}};
    for (const auto& [key, action] : commands) {
        ToolbarButton* button = tbrExecutive->addCommand(key, action);
        // The toolbar is worked with the mouse; the keyboard starts in txtName.
        button->widget()->setFocusPolicy(Qt::NoFocus);
    }
}

void frmMstMarketingExecutive::buildLayout()
{
    fraExecutive = make<QFrame>(this, "fraExecutive");
    fraExecutive->setFrameShape(QFrame::StyledPanel);
    // PickListRoom reserves a 200-wide column beside the fields for the lists made below.
    ui::Form form(fraExecutive, PickListRoom);
    txtName = textField(fraExecutive, "txtName", 30);
    txtPost = textField(fraExecutive, "txtPost", 25);
    txtUserID = textField(fraExecutive, "txtUserID", 10);
    txtPassword = textField(fraExecutive, "txtPassword", 8);
    SetPasswordField(txtPassword);
    txtCPassword = textField(fraExecutive, "txtCPassword", 8);
    SetPasswordField(txtCPassword);
    txtDivision = textField(fraExecutive, "txtDivision", 20);
    // Rows are added in screen order, and each returns its label.
    lblName = form.row("lblName", QStringLiteral("Name"), txtName);
    lblPost = form.row("lblPost", QStringLiteral("Post"), txtPost);
    lblUID = form.row("lblUID", QStringLiteral("User ID"), txtUserID);
    lblPassword = form.row("lblPassword", QStringLiteral("Password"), txtPassword);
    lblCPassword = form.row("lblCPassword", QStringLiteral("Confirm Password"), txtCPassword);
    lblDivision = form.row("lblDivision", QStringLiteral("Division"), txtDivision);
    // The rows stay together; the frame's spare height, below them, is room
    // for the lists to grow down.
    form.keepRowsTogether();

    // The lists share the fields' frame and stand in its free column, beside
    // their fields: they never cover a field or a button.
    auto list = [this](const char* name) {
        // The lists start hidden; the pick-lists show them as the user types.
        auto* l = make<ListBox>(fraExecutive, name);
        l->hide();
        return l;
    };
    lstName = list("lstName");
    lstPost = list("lstPost");
    lstDivision = list("lstDivision");

    // The buttons are children of the window, not of the frame, so they sit in the button row
    // under it.
    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    // The outer layout has no margins, so the menu bar and toolbar reach the window edges. The
    // inner body layout puts a 10-pixel margin around the frame and buttons, and the frame's
    // stretch of 1 takes the spare height.
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->setMenuBar(menuBar);
    window->addWidget(tbrExecutive);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(fraExecutive, 1);
    body->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    window->addLayout(body, 1);

    // A list hidden while it has the focus hands it on to the next field.
    ui::TabOrder({txtName, lstName, txtPost, lstPost, txtUserID, txtPassword, txtCPassword,
                  txtDivision, lstDivision, cmdOK, cmdClose});
}

void frmMstMarketingExecutive::attachBehaviour()
{
    // Every key press in txtName first hides the name list.
    AttachKeyHandling(txtName, KeyFilter::Apostrophe, txtPost, true, [this] { lstName->hide(); });
    // Each field names the next one in form order, ending at cmdOK. The lists are left out of that
    // chain, and only the three fields that have a pick-list pass true.
    AttachKeyHandling(txtPost, KeyFilter::Apostrophe, txtUserID, true);
    AttachKeyHandling(txtUserID, KeyFilter::Apostrophe, txtPassword);
    AttachKeyHandling(txtPassword, KeyFilter::Apostrophe, txtCPassword);
    AttachKeyHandling(txtCPassword, KeyFilter::Apostrophe, txtDivision);
    AttachKeyHandling(txtDivision, KeyFilter::Apostrophe, cmdOK, true);

    PickList::Config names;
    // The name list works only where an existing person must be found; in Create the typed name is
    // a new one.
    names.active = [this] { return strFormMode == Modify || strFormMode == Delete; };
    names.emptyTest = PickList::EmptyTest::Trimmed;
    names.emptyAction = PickList::EmptyAction::Nothing;
    // Rows with exeRole 'A' are never offered, so they cannot be loaded, changed or deleted
    // through this window.
    names.sourceQuery = QStringLiteral("SELECT * FROM mstExecutive where exeRole<>'A'");
    names.matchColumn = QStringLiteral("exeName");
    names.displayColumn = QStringLiteral("exeName");
    // Each entry shows exeName and carries exeCode as item data, which LoadSelectedExecutive reads
    // back with itemData.
    names.dataColumn = QStringLiteral("exeCode");
    // The "EXIT" marker that lstName_Choose and ShowExecutive set is read from lstName's own tag.
    names.suppressMarker = lstName;
    namePicks = new PickList(txtName, lstName, modAdmin::DbConnection, names); // owned by txtName

    PickList::Config posts;
    // Posts and divisions are offered only in Create, from the distinct values already stored for
    // other sales persons.
    posts.active = [this] { return strFormMode == Create; };
    posts.hideFirst = true;
    posts.sourceQuery =
        QStringLiteral("select distinct(exepost) as post from mstexecutive where exeRole<>'A'");
    posts.matchColumn = QStringLiteral("post");
    posts.displayColumn = QStringLiteral("post");
    postPicks = new PickList(txtPost, lstPost, modAdmin::DbConnection, posts);
    // The post list's choice is tied to txtUserID, the field after txtPost; the division list's,
    // below, is tied to cmdOK.
    postPicks->attachChoice(txtUserID);

    PickList::Config divisions;
    divisions.active = [this] { return strFormMode == Create; };
    divisions.hideFirst = true;
    divisions.sourceQuery = QStringLiteral(
        "select distinct(exedivision) as division from mstexecutive where exerole<>'A'");
    divisions.matchColumn = QStringLiteral("division");
    divisions.displayColumn = QStringLiteral("Division");
    divisionPicks = new PickList(txtDivision, lstDivision, modAdmin::DbConnection, divisions);
    divisionPicks->attachChoice(cmdOK);

    // Enter or a double-click in the name list loads the person.
    connect(lstName, &ListBox::keyPress, this, [this](int& keyAscii) {
        // Enter is consumed by setting keyAscii to None, so the list does no further handling of
        // it.
        if (keyAscii == KeyCode::Enter) {
            keyAscii = KeyCode::None;
            lstName_Choose();
        }
    });
    connect(lstName, &ListBox::dblClick, this, &frmMstMarketingExecutive::lstName_Choose);

    connect(cmdOK, &QPushButton::clicked, this, &frmMstMarketingExecutive::cmdOK_Click);
    setCloseButton(cmdClose);
    addCloseItem(mnuClose);
}

void frmMstMarketingExecutive::Form_Load()
{
    // The focus is set after ErrorReport returns, so txtName gets it even when the preparation
    // failed.
    ErrorReport(this, [this] { ResetExecutiveWindow(); });
    txtName->setFocus(Qt::OtherFocusReason);
}

void frmMstMarketingExecutive::ResetExecutiveWindow()
{
    // m_picked is cleared so that Modify needs a fresh pick after every preparation.
    paintBackdrop();
    m_picked = false;
    modAdmin::ClearControls(this);
    setWindowTitle(ProperCase(strFormMode) + QStringLiteral(" Sales Person"));
    // The tag only previews the next code. InsertExecutive takes the real one under the write lock
    // and writes it back.
    SetTag(txtName, QString::number(modAdmin::NextNumber(QStringLiteral("mstExecutive"),
                                                         QStringLiteral("exeCode"))));
    lstName->hide();
    lstPost->hide();
    lstDivision->hide();
    // A window not yet visible is left alone; Form_Load sets the focus itself after preparing.
    if (isVisible())
        txtName->setFocus(Qt::OtherFocusReason);
}

void frmMstMarketingExecutive::tbrExecutive_ButtonClick(const QString& key)
{
    // Any other key leaves the mode unchanged but still prepares the window again.
    if (key == Create || key == Modify || key == Delete)
        strFormMode = key;
    ErrorReport(this, [this] { ResetExecutiveWindow(); });
}

void frmMstMarketingExecutive::lstName_Choose()
{
    // The marker keeps the name written by the load from refreshing the
    // list; it is cleared afterwards in case the text did not change.
    SetTag(lstName, QStringLiteral("EXIT"));
    ErrorReport(this, [this] { LoadSelectedExecutive(); });
    SetTag(lstName, QString());
}

void frmMstMarketingExecutive::LoadSelectedExecutive()
{
    // With no entry selected, nothing is loaded and the list stays shown.
    const int index = lstName->listIndex();
    if (index < 0)
        return;
    // The item data is the exeCode set as the list's dataColumn.
    LoadExecutive(lstName->itemData(index));
    lstName->hide();
}

void frmMstMarketingExecutive::ShowExecutive(qint32 exeCode)
{
    ensureLoaded();
    // The name written by the load must not open the name list.
    SetTag(lstName, QStringLiteral("EXIT"));
    ErrorReport(this, [this, exeCode] { LoadExecutive(exeCode); });
    SetTag(lstName, QString());
    lstName->hide();
}

void frmMstMarketingExecutive::LoadExecutive(qint32 exeCode)
{
    // The code is a number put in with QString::number, so it needs no quoting.
    data::Recordset rs(QStringLiteral("SELECT * FROM mstExecutive WHERE exeCode=") +
                           QString::number(exeCode),
                       modAdmin::DbConnection);
    // For an unknown code the fields and m_picked keep what they had.
    if (!rs.eof()) {
        // From here on, CodeText and UserIdTaken use this code for Modify and Delete.
        SetTag(txtName, rs.text(QStringLiteral("exeCode")));
        txtName->setText(rs.text(QStringLiteral("exeName")));
        txtPost->setText(rs.text(QStringLiteral("exePost")));
        txtUserID->setText(rs.text(QStringLiteral("exeUID")));
        txtPassword->setText(rs.text(QStringLiteral("exePassword")));
        txtDivision->setText(rs.text(QStringLiteral("exeDivision")));
        // The confirm field gets the stored password, so an unchanged person passes the match
        // check.
        txtCPassword->setText(txtPassword->text());
        m_picked = true;
    }
    rs.close();
}

void frmMstMarketingExecutive::cmdOK_Click()
{
    ErrorReport(this, [this] {
        // An invalid entry keeps the fields as typed; only a save reaches the reset below.
        if (!ValidateExecutive())
            return;
        if (strFormMode == Create) {
            InsertExecutive();
        } else if (strFormMode == Modify) {
            UpdateExecutive();
        } else if (strFormMode == Delete) {
            // A declined confirmation still falls through to the reset, which drops the loaded
            // person.
            if (MsgBox::confirm(this, QStringLiteral("Are you sure to delete?")))
                DeleteExecutive();
        }
        // After any save the window is prepared again: fields cleared and the next code previewed.
        ResetExecutiveWindow();
    });
}

QString frmMstMarketingExecutive::CodeText() const
{
    // The code comes from txtName's tag, set either by the preparation's preview or by a load or
    // insert.
    return data::NumericText(Tag(txtName));
}

bool frmMstMarketingExecutive::NameTaken(const QString& name) const
{
    QString sql =
        QStringLiteral("SELECT exeCode FROM mstExecutive WHERE exeName =") + data::Quote(name);
    // A person being changed may keep their own name.
    if (strFormMode == Modify)
        sql += QStringLiteral(" AND exeCode<>") + CodeText();
    data::Recordset rs(sql, modAdmin::DbConnection);
    // Any matching row makes the name taken.
    const bool taken = !rs.eof();
    rs.close();
    return taken;
}

bool frmMstMarketingExecutive::UserIdTaken() const
{
    // A person being changed may keep their own user ID; a new one has none.
    const qint32 self = strFormMode == Modify ? qint32(data::NumericValue(Tag(txtName))) : 0;
    return LoginNameTaken(txtUserID->text(), self);
}

bool frmMstMarketingExecutive::ValidateExecutive()
{
    // Delete checks none of the fields. It only refuses when an enquiry in trnEnquiryRegister
    // still carries this code.
    if (strFormMode == Delete) {
        data::Recordset rs(
            QStringLiteral("SELECT enqExeCode FROM trnEnquiryRegister WHERE enqExecode=") +
                CodeText(),
            modAdmin::DbConnection);
        const bool inUse = !rs.eof();
        rs.close();
        if (inUse) {
            MsgBox::information(this, QStringLiteral("Cannot Delete Record, Already in use!"));
            return false;
        }
        return true;
    }

    // Modify without a loaded person is refused before any field is looked at.
    if (strFormMode == Modify && !m_picked)
        return refuse(QStringLiteral("Please Select a Sales Person"), txtName);
    // A text of blanks only would be stored as the empty text: a nameless
    // person, or a login with an empty user ID or password.
    if (txtName->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter Name!"), txtName);
    if (txtUserID->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter UserID!"), txtUserID);
    if (txtPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter a Password!"), txtPassword);
    if (txtCPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please confirm the Password!"), txtCPassword);
    // Both sides are trimmed, so "abc " matches "abc". The insert and update store the trimmed
    // text as well.
    if (txtPassword->text().trimmed() != txtCPassword->text().trimmed()) {
        MsgBox::plain(this, QStringLiteral("Please re-enter passwords!"));
        // On a mismatch both fields are emptied and typing starts again at the password.
        txtPassword->clear();
        txtCPassword->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if ((strFormMode == Create || strFormMode == Modify) && NameTaken(txtName->text().trimmed()))
        return refuse(QStringLiteral("Name already exists!"), txtName);
    if ((strFormMode == Create || strFormMode == Modify) && UserIdTaken())
        return refuse(LoginNameTakenMessage, txtUserID);
    return true;
}

void frmMstMarketingExecutive::InsertExecutive()
{
    // The code is taken under the write lock of the insert, so that a second
    // program saving at the same moment cannot take it too.
    const qint32 code = modAdmin::SaveWithNextNumber(
        QStringLiteral("mstExecutive"), QStringLiteral("exeCode"), [this](qint32 next) {
            // For example, next = 32768 throws before the insert, and the message names 32767 as
            // the limit.
            if (next > LargestCode)
                throw data::DbError(
                    QStringLiteral("Overflow: no sales person can be created with a code "
                                   "above %1, because such a person could not log in.")
                        .arg(LargestCode));
            // Checked again under the lock: a second program may have
            // created a person of that name since ValidateExecutive looked.
            if (NameTaken(txtName->text().trimmed()))
                throw data::DbError(QStringLiteral("Name already exists!"));
            if (UserIdTaken())
                throw data::DbError(LoginNameTakenMessage);
            // Every new row gets exeRole 'U', so it appears in the pick-lists, which skip only
            // 'A'.
            modAdmin::DbConnection.execute(
                QStringLiteral("INSERT INTO mstExecutive(exeCode,exeName,exePost,exeUID,"
                               "exePassword,exeDivision,exeRole)VALUES(") +
                QString::number(next) + QLatin1Char(',') + data::Quote(txtName->text().trimmed()) +
                QLatin1Char(',') + data::Quote(txtPost->text().trimmed()) + QLatin1Char(',') +
                data::Quote(txtUserID->text().trimmed()) + QLatin1Char(',') +
                data::Quote(txtPassword->text().trimmed()) + QLatin1Char(',') +
                data::Quote(txtDivision->text().trimmed()) + QStringLiteral(",'U')"));
        });
    // The preview in the tag is replaced by the code the insert actually used.
    SetTag(txtName, QString::number(code));
}

void frmMstMarketingExecutive::UpdateExecutive()
{
    // ValidateExecutive already refuses this case; this only guards a direct call.
    if (!m_picked)
        return;
    // Checked again under the write lock, as the insert does.
    data::Transaction tx(modAdmin::DbConnection);
    if (UserIdTaken())
        throw data::DbError(LoginNameTakenMessage);
    modAdmin::DbConnection.execute(
        QStringLiteral("UPDATE mstExecutive SET exeName=") +
        data::Quote(txtName->text().trimmed()) + QStringLiteral(",exePost=") +
        data::Quote(txtPost->text().trimmed()) + QStringLiteral(",exeUID=") +
        data::Quote(txtUserID->text().trimmed()) + QStringLiteral(",exePassword=") +
        data::Quote(txtPassword->text().trimmed()) + QStringLiteral(",exeDivision=") +
        data::Quote(txtDivision->text().trimmed()) + QStringLiteral(" WHERE exeCode=") +
        CodeText());
    tx.commit();
}

void frmMstMarketingExecutive::DeleteExecutive()
{
    // ValidateExecutive has just checked that no enquiry uses this code.
    modAdmin::DbConnection.execute(QStringLiteral("DELETE FROM mstExecutive WHERE exeCode=") +
                                   CodeText());
}
