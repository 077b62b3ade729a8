#pragma once

#include "ui/Window.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Toolbar;

// Creates a client (mode "CREATE", opened from the enquiry register's
// "<New>" entry, which gets the new client back) or changes one (mode
// "MODIFY", loaded with ShowClient before it is shown). The opener sets
// strCltFormMode after construction; the window prepares itself on its
// first show or ShowClient call.
//
// The enquiry register, when it opens the window for a new client:
//   1. sets strCltFormMode to "CREATE", modAdmin::FromEnquiryRegister to
//      true and modAdmin::EnquiryClientList to its client list;
//   2. calls askedByRegister();
//   3. connects clientSaved to its own work (add the client with its code to
//      its list, write the name and code into its client field, move on);
//   4. shows the window modally.
// After a save with both the flag and the request standing, the window sets
// the flag false and EnquiryClientList to none, emits clientSaved and
// closes. A window that was not asked (opened elsewhere while an old flag
// still stands) never hands back. Closed without saving, the window
// withdraws its own request: flag and list are cleared.
class frmClient : public ui::Window {
    Q_OBJECT
public:
    explicit frmClient(QWidget* parent = nullptr);
    ~frmClient() override;

    QString strCltFormMode;

    // Loads the client with that code into the fields; an unknown code
    // leaves them empty. A failure is reported and leaves them as they are.
    void ShowClient(qint32 clCode);

    // The enquiry register asks for the new client (see above).
    void askedByRegister() { m_askedByRegister = true; }

public Q_SLOTS:
    void cmdOK_Click();

Q_SIGNALS:
    // A client created at the enquiry register's request: its code and name
    // as typed. Emitted only to a register that asked for this client.
    void clientSaved(qint32 code, const QString& name);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ResetClientWindow();
    bool ValidateClient();
    void InsertClient();
    void UpdateClient();
    void HandBackToRegister();
    void WithdrawRequest();

    bool m_askedByRegister = false;

    Toolbar* tbrClient;
    QFrame* fraClient;
    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblPhone;
    QLineEdit* txtPhone;
    QLabel* lblMobile;
    QLineEdit* txtMobile;
    QLabel* lblAddress;
    QLineEdit* txtAddress;
    QLineEdit* txtCity;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
};
