/*
 * Builds the client window, loads a client for changing, checks the typed fields and saves through
 * the ClientSave functions. The opener's strCltFormMode picks insert or update in cmdOK_Click and
 * sets the title and button caption on reset. txtName's tag carries the client code: the next free
 * number after a reset, the loaded code after ShowClient, the new code after an insert.
 * m_askedByRegister together with modAdmin::FromEnquiryRegister and EnquiryClientList decides
 * whether a new client is handed back through clientSaved; an accepted close and the destructor
 * clear them.
 */
#include "screens/masters/frmClient.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "data/Client.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/masters/ClientSave.h"
#include "ui/Convert.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/Tag.h"
#include "ui/Toolbar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmClient::frmClient(QWidget* parent)
    : ui::Window(parent, "frmClient", QStringLiteral("Client"), ui::Backdrop::Client)
{
    tbrClient = make<Toolbar>(this, "tbrClient");

    fraClient = make<QFrame>(this, "fraClient");
    fraClient->setFrameShape(QFrame::StyledPanel);
    ui::Form form(fraClient);
    using data::ClientField;
    using data::ClientFieldWidth;
    // Each field's width comes from ClientFieldWidth, the same limit ValidateClient reports when
    // text is too long.
    txtName = textField(fraClient, "txtName", ClientFieldWidth(ClientField::Name));
    txtPhone = textField(fraClient, "txtPhone", ClientFieldWidth(ClientField::Phone));
    txtMobile = textField(fraClient, "txtMobile", ClientFieldWidth(ClientField::Mobile));
    txtAddress = textField(fraClient, "txtAddress", ClientFieldWidth(ClientField::Address));
    // The city is the address's second line, without a label of its own.
    txtCity = textField(fraClient, "txtCity", ClientFieldWidth(ClientField::City));
    txtCity->setPlaceholderText(QStringLiteral("City"));
    txtCity->setAccessibleName(QStringLiteral("City"));
    lblName = form.row("lblName", QStringLiteral("Name"), txtName);
    lblPhone = form.row("lblPhone", QStringLiteral("Phone"), txtPhone);
    lblMobile = form.row("lblMobile", QStringLiteral("Mobile"), txtMobile);
    lblAddress = form.row("lblAddress", QStringLiteral("Address"), txtAddress);
    // The city row has no label of its own; its placeholder and accessible name stand in for one.
    form.row(txtCity);

    cmdOK = make<QPushButton>(this, "cmdOK");
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->setSpacing(0);
    window->addWidget(tbrClient);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    body->addWidget(fraClient);
    body->addStretch(1);
    body->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    window->addLayout(body, 1);
    ui::TabOrder({txtName, txtPhone, txtMobile, txtAddress, txtCity, cmdOK, cmdClose});

    // Enter walks name, phone, mobile, address and city, then moves to cmdOK.
    AttachKeyHandling(txtName, KeyFilter::Apostrophe, txtPhone, true);
    AttachKeyHandling(txtPhone, KeyFilter::Apostrophe, txtMobile);
    AttachKeyHandling(txtMobile, KeyFilter::Apostrophe, txtAddress);
    AttachKeyHandling(txtAddress, KeyFilter::Apostrophe, txtCity, true);
    AttachKeyHandling(txtCity, KeyFilter::Apostrophe, cmdOK, true);

    connect(cmdOK, &QPushButton::clicked, this, &frmClient::cmdOK_Click);
    setCloseButton(cmdClose);
}

frmClient::~frmClient()
{
    // Withdraws also on destruction; a second call after closeEvent does nothing more, since
    // m_askedByRegister is already false.
    WithdrawRequest();
}

void frmClient::closeEvent(QCloseEvent* event)
{
    // The base handler decides first; only a close it accepted withdraws the request, so a refused
    // close leaves the register's request standing.
    ui::Window::closeEvent(event);
    if (event->isAccepted())
        WithdrawRequest();
}

void frmClient::WithdrawRequest()
{
    // Closed without saving: the register's request ends with this window,
    // so that no later client window hands a client to it.
    if (m_askedByRegister && modAdmin::FromEnquiryRegister) {
        modAdmin::FromEnquiryRegister = false;
        modAdmin::EnquiryClientList = nullptr;
    }
    m_askedByRegister = false;
}

void frmClient::showEvent(QShowEvent* event)
{
    ui::Window::showEvent(event);
    // Focus goes to the name on every show, not only the first.
    txtName->setFocus(Qt::OtherFocusReason);
}

void frmClient::Form_Load()
{
    ErrorReport(this, [this] { ResetClientWindow(); });
}

void frmClient::ResetClientWindow()
{
    modAdmin::ClearControls(this);
    paintBackdrop();

    // The mode names the window and the button, e.g. "CREATE" gives "Create Client" and "Create".
    setWindowTitle(ProperCase(strCltFormMode) + QStringLiteral(" Client"));
    cmdOK->setText(ProperCase(strCltFormMode));
    // A preview only: InsertClientRecord takes the code again inside its own transaction and the
    // tag is replaced by that code after the save.
    SetTag(txtName, QString::number(modAdmin::NextNumber(QStringLiteral("mstClient"),
                                                         QStringLiteral("cltCode"))));
}

void frmClient::ShowClient(qint32 clCode)
{
    ensureLoaded();
    // A database failure is reported here and leaves the fields as they were.
    ErrorReport(this, [this, clCode] {
        data::Recordset rs(
            QStringLiteral("select * from mstclient where cltcode=") + QString::number(clCode),
            modAdmin::DbConnection, data::CursorType::Keyset, data::LockType::BatchOptimistic);
        if (!rs.eof()) {
            SetTag(txtName, rs.text(QStringLiteral("cltCode")));
            txtName->setText(rs.text(QStringLiteral("cltName")));
            txtAddress->setText(rs.text(QStringLiteral("cltAddress")));
            txtCity->setText(rs.text(QStringLiteral("cltCity")));
            txtMobile->setText(rs.text(QStringLiteral("cltMobile")));
            txtPhone->setText(rs.text(QStringLiteral("cltPhone")));
        }
        rs.close();
    });
}

bool frmClient::ValidateClient()
{
    // Every problem is collected, but only the first one is shown to the user.
    const QList<data::ClientProblem> problems =
        data::CheckClient({txtName->text(), txtPhone->text(), txtMobile->text(), txtAddress->text(),
                           txtCity->text()});
    if (!problems.isEmpty()) {
        const data::ClientProblem& first = problems.first();
        switch (first.kind) {
        case data::ClientProblem::NoName:
            return refuse(QStringLiteral("Please Enter a Name!"), txtName);
        case data::ClientProblem::NoPhone:
            return refuse(QStringLiteral("Please Enter Phone No:!"), txtPhone);
        // A field that is too long falls through to the general message below.
        case data::ClientProblem::TooLong:
            break;
        }
        // Typing cannot go past a field's limit; text put there otherwise can.
        QLineEdit* const edits[] = {txtName, txtPhone, txtMobile, txtAddress, txtCity};
        return refuse(QStringLiteral("The %1 takes at most %2 characters.")
                          .arg(data::ClientFieldName(first.field))
                          .arg(data::ClientFieldWidth(first.field)),
                      edits[int(first.field)]);
    }
    // Only a new client is checked for a duplicate name, so a changed client may keep its own;
    // InsertClientRecord checks again under its write lock.
    if (strCltFormMode == Mode::Create && ClientNameExists(txtName->text()))
        return refuse(QStringLiteral("Name already exists"), txtName);
    return true;
}

void frmClient::InsertClient()
{
    const ClientInput in{txtName->text(), txtPhone->text(), txtMobile->text(), txtAddress->text(),
                         txtCity->text()};
    SetTag(txtName, QString::number(InsertClientRecord(in)));
}

void frmClient::UpdateClient()
{
    const ClientInput in{txtName->text(), txtPhone->text(), txtMobile->text(), txtAddress->text(),
                         txtCity->text()};
    // The tag is reduced to its numeric text before conversion to a code.
    UpdateClientRecord(ui::ToLong(data::NumericText(Tag(txtName))), in);
}

void frmClient::cmdOK_Click()
{
    // A refused insert or update is reported; its transaction is rolled
    // back and the window stays open with what was typed.
    ErrorReport(this, [this] {
        // A refusal has already been shown and focused, so the click simply ends.
        if (!ValidateClient())
            return;
        if (strCltFormMode == Mode::Create) {
            InsertClient();
        } else if (strCltFormMode == Mode::Modify) {
            UpdateClient();
            // A change closes at once and never hands back to the register.
            close();
            return;
        }
        // After an insert the window stays open unless the register asked for this client.
        if (m_askedByRegister && modAdmin::FromEnquiryRegister)
            HandBackToRegister();
    });
}

void frmClient::HandBackToRegister()
{
    // The shared state is settled before the signal, so a connected slot finds no request still
    // standing.
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
    m_askedByRegister = false;
    // The code is the one the insert just wrote to txtName's tag.
    emit clientSaved(ui::ToLong(Tag(txtName)), txtName->text());
    close();
}
