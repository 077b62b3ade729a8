#pragma once

#include "ui/Window.h"

#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Adds one service (strServices "SERVICE", type "SR") or segment
// ("SEGMENT", type "SG") to mstService. The opener sets strServices after
// construction; the window prepares itself when first shown.
//
// Opened for the enquiry register's "<NEW>" entries, the window hands the
// saved name back through nameSaved. The register, when it opens the
// window:
//   1. sets modAdmin::FromEnquiryRegister to true and strServices;
//   2. calls askedByRegister();
//   3. connects nameSaved to its own work (append the name to its box and
//      select it);
//   4. shows the window modally.
// After a save with both the flag and the request standing, the window sets
// the flag false, emits nameSaved and closes. A window that was not asked
// (opened elsewhere while an old flag still stands) never hands back. Closed
// without saving, the window withdraws its own request: the flag is cleared.
class frmServices : public ui::Window {
    Q_OBJECT
public:
    explicit frmServices(QWidget* parent = nullptr);
    ~frmServices() override;

    QString strServices;

    // The enquiry register asks for the saved name (see above).
    void askedByRegister() { m_askedByRegister = true; }

public Q_SLOTS:
    void cmdOK_Click();

Q_SIGNALS:
    // A service or segment created at the enquiry register's request: its
    // name as typed.
    void nameSaved(const QString& name);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void HandBackToRegister();
    void WithdrawRequest();
    QString TypeCode() const;

    bool m_askedByRegister = false;

    QFrame* fraService;
    QLabel* lblName;
    QLineEdit* txtName;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
};
