/*
 * Builds the login window and checks a typed user name and password against mstExecutive. OK, or
 * Enter in the password field, trims both fields and queries for a row holding that exact pair. On
 * a match it stores the row's code and role in modAdmin, then replaces this window with the main
 * window. The role "A" gets the full main window; every other role gets it with the
 * administrators' commands hidden. A failing look-up is reported through ErrorReport, and the
 * window stays open.
 */
#include "screens/session/frmLogin.h"

#include "app/ModAdmin.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/session/frmMain.h"
#include "ui/Convert.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLogin::frmLogin(QWidget* parent)
    : ui::Window(parent, "frmLogin", QStringLiteral("Enter User Information"), ui::Backdrop::Login)
{
    // A light panel for the fields and one for the buttons, inside a thin
    // frame on the window's backdrop.
    Shape1 = make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid rgb(190, 210, 235); }"));
    // One palette is shared by both inner panels; setAutoFillBackground on each makes them paint
    // this colour over the window's backdrop.
    const QPalette panel = [] {
        QPalette p;
        p.setColor(QPalette::Window, QColor(235, 240, 248));
        return p;
    }();

    fraLogin = make<QFrame>(Shape1, "fraLogin");
    fraLogin->setFrameShape(QFrame::StyledPanel);
    fraLogin->setAutoFillBackground(true);
    fraLogin->setPalette(panel);
    txtUID = make<QLineEdit>(fraLogin, "txtUID");
    txtPassword = make<QLineEdit>(fraLogin, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(8);
    ui::Form fields(fraLogin);
    lblUID = fields.row("lblUID", QStringLiteral("User"), txtUID);
    lblPassword = fields.row("lblPassword", QStringLiteral("Password"), txtPassword);
    fields.grid()->setColumnMinimumWidth(1, 180);

    fraLoginCmd = make<QFrame>(Shape1, "fraLoginCmd");
    fraLoginCmd->setFrameShape(QFrame::StyledPanel);
    fraLoginCmd->setAutoFillBackground(true);
    fraLoginCmd->setPalette(panel);
    cmdOK = make<QPushButton>(fraLoginCmd, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(fraLoginCmd, "cmdClose", QStringLiteral("E&xit"));
    auto* buttons = ui::ButtonRow({cmdOK, cmdClose});
    buttons->addStretch(1);
    fraLoginCmd->setLayout(buttons);

    auto* inside = new QVBoxLayout(Shape1);
    inside->addWidget(fraLogin);
    inside->addWidget(fraLoginCmd);
    auto* outside = new QVBoxLayout(this);
    outside->addWidget(Shape1);

    AttachKeyHandling(txtUID, KeyFilter::Apostrophe, txtPassword);
    KeyHandling password;
    password.filter = KeyFilter::Apostrophe;
    // Enter in the password field runs the same check as the OK button.
    password.onEnter = [this] { cmdOK_Click(); };
    AttachKeyHandling(txtPassword, password);

    connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
    // The Exit button ends the program; it is not the cancel button, so Esc
    // does nothing here.
    connect(cmdClose, &QPushButton::clicked, this, &frmLogin::cmdClose_Click);
    ui::TabOrder({txtUID, txtPassword, cmdOK, cmdClose});
    txtUID->setFocus();
}

void frmLogin::cmdClose_Click()
{
    modAdmin::EndProgram(0);
}

// Used for both mismatch cases: after refuse shows the message, both fields are emptied so the
// next try starts blank.
void frmLogin::refuseLogin(const QString& message)
{
    refuse(message, txtUID);
    txtUID->setText(QString());
    txtPassword->setText(QString());
}

void frmLogin::cmdOK_Click()
{
    // A failing look-up (or a code that does not fit the session) is
    // reported and the window stays open for another try.
    ErrorReport(this, [this] {
        // Both values are trimmed, so leading or trailing spaces reach neither the query nor the
        // comparisons below.
        const QString uid = txtUID->text().trimmed();
        const QString password = txtPassword->text().trimmed();
        data::Recordset rs(QStringLiteral("select * from mstExecutive where exeUID =") +
                               data::Quote(uid) + QStringLiteral(" AND exePassword=") +
                               data::Quote(password),
                           modAdmin::DbConnection);
        // With no matching row, only a message is shown and both fields keep what was typed.
        if (rs.eof()) {
            MsgBox::information(this, QStringLiteral("User Doesnot exist!"));
            return;
        }
        rs.moveFirst();
        // Code and role are stored here, before the exact checks below run.
        modAdmin::CurrentExeCode = ui::ToInteger(rs.field(QStringLiteral("exeCode")));
        modAdmin::CurrentRole = rs.text(QStringLiteral("exeRole"));
        const QString storedUid = rs.text(QStringLiteral("exeUID"));
        const QString storedPassword = rs.text(QStringLiteral("exePassword"));
        rs.close();
        // The database's match is checked again with an exact QString comparison. A row whose
        // stored text differs from what was typed is refused, and the message names the first
        // field that differs.
        if (storedUid != uid) {
            refuseLogin(QStringLiteral("Invalid User ID"));
            return;
        }
        if (storedPassword != password) {
            refuseLogin(QStringLiteral("Invalid Password!"));
            return;
        }
        // Only the role "A" counts as administrator; any other value takes the user path.
        if (modAdmin::CurrentRole == QLatin1String("A"))
            ShowMainForAdmin();
        else
            ShowMainForUser();
    });
}

void frmLogin::ShowMainForAdmin()
{
    auto* main = new frmMain;
    // This window is closed before the main window is shown.
    close();
    ShowModal(main);
}

void frmLogin::ShowMainForUser()
{
    auto* main = new frmMain;
    close();
    // The administrators' commands are hidden before the window is shown, so they never appear to
    // an ordinary user.
    main->HideAdministratorItems();
    ShowModal(main);
}
