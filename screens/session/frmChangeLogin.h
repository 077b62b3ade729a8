#pragma once

#include "ui/Window.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// "Change Login": the logged-in user changes their own login name and
// password. The window opens with the user's row (the stored password shown
// masked in both password fields, so that OK at once rewrites the same
// pair). The new pair works from the next login; the session keeps its
// code and role.
class frmChangeLogin : public ui::Window {
    Q_OBJECT
public:
    explicit frmChangeLogin(QWidget* parent = nullptr);

public Q_SLOTS:
    void cmdOK_Click();

protected:
    void Form_Load() override;

private:
    void LoadUser();
    bool ValidateLogin();
    void SaveLogin();

    QFrame* Shape1;
    QFrame* fraLogin;
    QLabel* lblName;
    QLineEdit* txtName;
    QLabel* lblUID;
    QLineEdit* txtUID;
    QLabel* lblPassword;
    QLineEdit* txtPassword;
    QLabel* lblConfirm;
    QLineEdit* txtConfirm;
    QFrame* fraLoginCmd;
    QPushButton* cmdOK;
    QPushButton* cmdClose;
};
