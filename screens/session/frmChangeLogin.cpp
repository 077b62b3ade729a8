/*
 * Lets the logged-in sales person change their own login name and password. Form_Load reads their
 * row by CurrentExeCode into the fields; the name field is read-only. OK checks that the two
 * passwords match, that neither the login name nor the password is blank, and that the name is not
 * taken. It then saves both in a transaction that checks the name again. The window closes only
 * when the save succeeds, and otherwise keeps what was typed.
 */
#include "screens/session/frmChangeLogin.h"

#include "app/ModAdmin.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/masters/LoginName.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/MsgBox.h"
#include "ui/TextField.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmChangeLogin::frmChangeLogin(QWidget* parent)
    : ui::Window(parent, "frmChangeLogin", QStringLiteral("Change Login"), ui::Backdrop::Master)
{
    // The fields and the buttons on two panels inside a thin frame, as in
    // the login window.
    Shape1 = make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setStyleSheet(
        QStringLiteral("QFrame#Shape1 { border: 1px solid rgb(190, 225, 240); }"));
    // A single palette is built once and given to both panels.
    const QPalette panel = [] {
        QPalette p;
        p.setColor(QPalette::Window, QColor(235, 244, 250));
        return p;
    }();

    fraLogin = make<QFrame>(Shape1, "fraLogin");
    fraLogin->setFrameShape(QFrame::StyledPanel);
    fraLogin->setAutoFillBackground(true);
    fraLogin->setPalette(panel);
    txtName = make<QLineEdit>(fraLogin, "txtName");
    txtName->setReadOnly(true);
    txtUID = make<QLineEdit>(fraLogin, "txtUID");
    txtPassword = make<QLineEdit>(fraLogin, "txtPassword");
    // Both password boxes are set up by the same helper.
    SetPasswordField(txtPassword);
    txtConfirm = make<QLineEdit>(fraLogin, "txtConfirm");
    SetPasswordField(txtConfirm);
    ui::Form fields(fraLogin);
    lblName = fields.row("lblName", QStringLiteral("Name"), txtName);
    lblUID = fields.row("lblUID", QStringLiteral("User ID"), txtUID);
    lblPassword = fields.row("lblPassword", QStringLiteral("Password"), txtPassword);
    lblConfirm = fields.row("lblConfirm", QStringLiteral("Confirm"), txtConfirm);
    fields.grid()->setColumnMinimumWidth(1, 220);

    fraLoginCmd = make<QFrame>(Shape1, "fraLoginCmd");
    fraLoginCmd->setFrameShape(QFrame::StyledPanel);
    fraLoginCmd->setAutoFillBackground(true);
    fraLoginCmd->setPalette(panel);
    cmdOK = make<QPushButton>(fraLoginCmd, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(fraLoginCmd, "cmdClose", QStringLiteral("&Close"));
    fraLoginCmd->setLayout(ui::ButtonRow({cmdOK, cmdClose}));

    auto* inside = new QVBoxLayout(Shape1);
    inside->addWidget(fraLogin);
    inside->addStretch(1);
    inside->addWidget(fraLoginCmd);
    auto* outside = new QVBoxLayout(this);
    outside->addWidget(Shape1);

    // Each field names the field after it, in the same order as the tab chain, and the confirm
    // field hands on to OK.
    AttachKeyHandling(txtName, KeyFilter::Apostrophe, txtUID, true);
    AttachKeyHandling(txtUID, KeyFilter::Apostrophe, txtPassword);
    AttachKeyHandling(txtPassword, KeyFilter::Apostrophe, txtConfirm);
    AttachKeyHandling(txtConfirm, KeyFilter::Apostrophe, cmdOK);
    ui::TabOrder({txtName, txtUID, txtPassword, txtConfirm, cmdOK, cmdClose});

    connect(cmdOK, &QPushButton::clicked, this, &frmChangeLogin::cmdOK_Click);
    setCloseButton(cmdClose);
}

void frmChangeLogin::Form_Load()
{
    ErrorReport(this, [this] { LoadUser(); });
    // The name cannot be changed: the keyboard starts at the login name.
    txtUID->setFocus(Qt::OtherFocusReason);
}

void frmChangeLogin::LoadUser()
{
    data::Recordset rs(QStringLiteral("select * from mstexecutive where exeCode=") +
                           QString::number(modAdmin::CurrentExeCode),
                       modAdmin::DbConnection);
    // With no matching row, the fields stay empty and validation later refuses the blank login
    // name.
    if (!rs.eof()) {
        txtName->setText(rs.text(QStringLiteral("EXEName")));
        txtUID->setText(rs.text(QStringLiteral("exeUID")));
        // Both boxes get the stored password, so pressing OK without retyping keeps it.
        txtPassword->setText(rs.text(QStringLiteral("exePassword")));
        txtConfirm->setText(rs.text(QStringLiteral("exePassword")));
    }
    rs.close();
}

bool frmChangeLogin::ValidateLogin()
{
    // Both passwords are compared after trimming. This check comes before the blank checks, so a
    // mismatch clears both boxes first.
    if (txtConfirm->text().trimmed() != txtPassword->text().trimmed()) {
        MsgBox::information(this, QStringLiteral("Please retypr password!"));
        txtPassword->clear();
        txtConfirm->clear();
        txtPassword->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A blank login name or password could never log in again.
    if (txtUID->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter UserID!"), txtUID);
    if (txtPassword->text().trimmed().isEmpty())
        return refuse(QStringLiteral("Please Enter a Password!"), txtPassword);
    // The check is made with the user's own code, so keeping one's present name passes.
    if (LoginNameTaken(txtUID->text(), modAdmin::CurrentExeCode))
        return refuse(LoginNameTakenMessage, txtUID);
    return true;
}

void frmChangeLogin::SaveLogin()
{
    // Checked again under the write lock: another program may have given
    // the name to someone since the check.
    data::Transaction tx(modAdmin::DbConnection);
    // Throwing here leaves the transaction uncommitted, and ErrorReport in cmdOK_Click shows the
    // message.
    if (LoginNameTaken(txtUID->text(), modAdmin::CurrentExeCode))
        throw data::DbError(LoginNameTakenMessage);
    // The trimmed texts are saved, so leading and trailing blanks are dropped.
    modAdmin::DbConnection.execute(
        QStringLiteral("UPDATE mstExecutive SET exePassword=") +
        data::Quote(txtPassword->text().trimmed()) + QStringLiteral(",exeUID=") +
        data::Quote(txtUID->text().trimmed()) + QStringLiteral(" WHERE exeCode=") +
        QString::number(modAdmin::CurrentExeCode));
    tx.commit();
}

void frmChangeLogin::cmdOK_Click()
{
    // A refused UPDATE is reported; the window stays open with what was typed.
    bool saved = false;
    // A failed check returns with saved still false, and any exception from SaveLogin is reported
    // here, so the window stays open in both cases.
    ErrorReport(this, [this, &saved] {
        if (!ValidateLogin())
            return;
        SaveLogin();
        saved = true;
    });
    if (saved)
        close();
}
