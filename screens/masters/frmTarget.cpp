/*
 * Sets the monthly sales target of each sales person for the current year in trnTarget. The Action
 * menu's checkable items call SetMode, which stores strTargetMode and prepares the window through
 * ResetTargetWindow. In Create the user picks a month and a person and types an amount. OK then
 * inserts it unless a target already exists for that month, person and year. In Modify, Enter in
 * the person box looks the target up and locks the month and person. OK then changes the amount of
 * the row whose trNo is held in the hidden txtCode.
 */
#include "screens/masters/frmTarget.h"

#include "app/CurrentDate.h"
#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "app/NewRecord.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "ui/ComboBox.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/MonthNames.h"
#include "ui/MsgBox.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Mode::Create;
using Mode::Modify;

// One message serves both a missing choice in the look-up and a Modify with no look-up made.
const QString SelectBoth = QStringLiteral("Select Month and Executive to see Target!");

} // namespace

frmTarget::frmTarget(QWidget* parent)
    : ui::Window(parent, "frmTarget", QStringLiteral("TARGET"), ui::Backdrop::Master)
{
    buildMenu();
    buildLayout();
    attachBehaviour();
}

void frmTarget::buildMenu()
{
    menuBar = make<QMenuBar>(this, "menuBar");
    // Keeps the menu bar inside the window even on platforms that have a global menu bar.
    menuBar->setNativeMenuBar(false);
    mnuAction = menuBar->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    // The mode items are checked for the current mode: the caption stays the
    // same in both.
    modes = new QActionGroup(this); // owned by the window
    // At most one mode item is checked, and none may be: an unknown strTargetMode leaves both
    // unchecked.
    modes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto modeItem = [this](const char* name, const QString& text, const QString& mode) {
        QAction* action = mnuAction->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        modes->addAction(action);
        // After the trigger, ResetTargetWindow sets both checked states again from strTargetMode.
        connect(action, &QAction::triggered, this, [this, mode] { SetMode(mode); });
        return action;
    };
    mnuCreate = modeItem("mnuCreate", QStringLiteral("&Create"), Create);
    mnuModify = modeItem("mnuModify", QStringLiteral("&Modify"), Modify);
    mnuSep = mnuAction->addSeparator();
    mnuSep->setObjectName(QStringLiteral("mnuSep"));
    mnuClose = mnuAction->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));
}

void frmTarget::buildLayout()
{
    fraControls = make<QFrame>(this, "fraControls");
    fraControls->setFrameShape(QFrame::StyledPanel);

    cboMonth = make<ComboBox>(fraControls, "cboMonth");
    // Each month name is stored with its number as item data, for example March with 3, which
    // MonthData turns into "3".
    for (int m = 1; m <= 12; ++m) {
        cboMonth->addItem(ui::MonthNames().at(m - 1));
        cboMonth->setItemData(cboMonth->newIndex(), m);
    }
    // The width is fixed to the size hint taken after all twelve names are added.
    cboMonth->setFixedWidth(cboMonth->sizeHint().width());
    // The year is always the current one: kept, but not shown.
    txtYear = textField(fraControls, "txtYear", 4);
    cboExecutive = make<ComboBox>(fraControls, "cboExecutive");
    cboExecutive->setMinimumWidth(220);
    txtTarget = textField(fraControls, "txtTarget", 8);
    // The amount field is 40 wider than its minimum.
    txtTarget->setFixedWidth(txtTarget->minimumWidth() + 40);
    txtTarget->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // txtCode holds the trNo: the next number after a preparation, the found row's after a
    // look-up. UpdateTarget uses it.
    txtCode = make<QLineEdit>(fraControls, "txtCode");
    txtCode->hide();

    ui::Form form(fraControls);
    lblMonth = form.row("lblMonth", QStringLiteral("&Month"), cboMonth);
    lblYr = form.row("lblYr", QStringLiteral("Year"), txtYear);
    lblExecutive = form.row("lblExecutive", QStringLiteral("&Executive"), cboExecutive);
    lblTarget = form.row("lblTarget", QStringLiteral("&Target"), txtTarget);
    form.keepRowsTogether();
    // The year row is hidden, and txtYear is left out of the tab order.
    lblYr->hide();
    txtYear->hide();

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* window = new QVBoxLayout(this);
    window->setMenuBar(menuBar);
    window->setContentsMargins(10, 10, 10, 10);
    window->addWidget(fraControls, 1);
    window->addLayout(ui::ButtonRow({cmdOK, cmdClose}));

    ui::TabOrder({cboMonth, cboExecutive, txtTarget, cmdOK, cmdClose});
}

void frmTarget::attachBehaviour()
{
    // The year field is hidden: Enter in the month goes on to the sales person.
    AttachEnterAdvance(cboMonth, cboExecutive);
    AttachEnterAdvance(txtYear, cboExecutive);
    // The look-up moves the focus itself.
    AttachEnterAdvance(cboExecutive, nullptr,
                       [this] { ErrorReport(this, [this] { LookUpTarget(); }); });
    // The amount accepts numeric keys only, and Enter goes on to OK.
    AttachKeyHandling(txtTarget, KeyFilter::Numeric, cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, &frmTarget::cmdOK_Click);
    setCloseButton(cmdClose);
    addCloseItem(mnuClose);
}

void frmTarget::Form_Load()
{
    ErrorReport(this, [this] { ResetTargetWindow(); });
    cboMonth->setFocus(Qt::OtherFocusReason);
}

void frmTarget::SetMode(const QString& mode)
{
    // The mode is stored before the preparation, which checks the matching menu item.
    strTargetMode = mode;
    ErrorReport(this, [this] { ResetTargetWindow(); });
}

void frmTarget::ResetTargetWindow()
{
    paintBackdrop();
    // Cleared so that a Modify needs a fresh look-up after every preparation.
    m_lookedUp = false;
    mnuCreate->setChecked(strTargetMode == Create);
    mnuModify->setChecked(strTargetMode == Modify);
    // Text fields only: the month stays selected.
    modAdmin::ClearControls(this);
    txtCode->setText(
        QString::number(modAdmin::NextNumber(QStringLiteral("trnTarget"), QStringLiteral("trNo"))));
    // The person list is rebuilt on each preparation, without exeRole 'A' rows. ExecutiveData
    // reads the chosen entry's item data.
    modAdmin::FillCombo(
        cboExecutive,
        QStringLiteral("SELECT exeCode,exeName FROM mstExecutive WHERE exeRole<>'A'"));
    // The year is the current one, as four digits.
    txtYear->setText(modAdmin::Today().toString(QStringLiteral("yyyy")));
    // Re-enables the boxes a look-up locked.
    cboMonth->setEnabled(true);
    cboExecutive->setEnabled(true);
    txtYear->setEnabled(true);
    if (isVisible())
        cboMonth->setFocus(Qt::OtherFocusReason);
}

QString frmTarget::MonthData() const
{
    // Callers check listIndex before using this.
    return QString::number(cboMonth->itemData(cboMonth->listIndex()));
}

QString frmTarget::ExecutiveData() const
{
    return QString::number(cboExecutive->itemData(cboExecutive->listIndex()));
}

void frmTarget::LookUpTarget()
{
    // In Create, Enter in the person box only moves on to the amount.
    if (strTargetMode != Modify) {
        MoveFocusTo(txtTarget);
        return;
    }
    if (cboMonth->listIndex() < 0) {
        refuse(SelectBoth, cboMonth);
        return;
    }
    if (cboExecutive->listIndex() < 0) {
        refuse(SelectBoth, cboExecutive);
        return;
    }
    data::Recordset rs(QStringLiteral("SELECT * FROM trnTarget WHERE exeCode=") + ExecutiveData() +
                           QStringLiteral(" AND trMonth=") + MonthData() +
                           QStringLiteral(" AND trYear=") + data::NumericText(txtYear->text()),
                       modAdmin::DbConnection);
    // When nothing is found the boxes stay enabled and m_lookedUp stays false, so OK would refuse.
    // The focus still moves to the amount.
    if (rs.eof()) {
        MsgBox::plain(this, QStringLiteral("No Taregt set for ") +
                                cboExecutive->list(cboExecutive->listIndex()));
    } else {
        // The found row's trNo replaces the preview in txtCode.
        txtTarget->setText(rs.text(QStringLiteral("trTarget")));
        txtCode->setText(rs.text(QStringLiteral("trNo")));
        // The month and the sales person stay as looked up until the next
        // preparation.
        cboMonth->setEnabled(false);
        cboExecutive->setEnabled(false);
        txtYear->setEnabled(false);
        m_lookedUp = true;
    }
    rs.close();
    MoveFocusTo(txtTarget);
}

void frmTarget::cmdOK_Click()
{
    ErrorReport(this, [this] {
        if (!ValidateTarget())
            return;
        if (strTargetMode == Create) {
            // A refused insert returns before the reset, so the month, person and amount stay for
            // the user.
            if (!InsertTarget())
                return;
        } else if (strTargetMode == Modify) {
            // The update uses the trNo the look-up stored in txtCode.
            UpdateTarget();
        }
        ResetTargetWindow();
    });
}

bool frmTarget::TargetExists() const
{
    data::Recordset rs(QStringLiteral("SELECT * FROM trnTarget WHERE trMonth=") + MonthData() +
                           QStringLiteral(" AND exeCode=") + ExecutiveData() +
                           QStringLiteral(" AND trYear=") + data::NumericText(txtYear->text()),
                       modAdmin::DbConnection);
    const bool exists = !rs.eof();
    rs.close();
    return exists;
}

void frmTarget::TargetExistsMessage()
{
    MsgBox::plain(this, QStringLiteral("Target already exists for ") +
                            cboMonth->list(cboMonth->listIndex()));
}

bool frmTarget::ValidateTarget()
{
    if (cboMonth->listIndex() < 0)
        return refuse(QStringLiteral("Please Select a Month"), cboMonth);
    if (txtYear->text().isEmpty()) {
        MsgBox::information(this, QStringLiteral("Insert year"));
        return false;
    }
    if (cboExecutive->listIndex() < 0)
        return refuse(QStringLiteral("Please Select an Executive"), cboExecutive);
    // Without a target found by the look-up there is nothing to change; the
    // typed amount stays for the look-up to be made.
    if (strTargetMode == Modify && !m_lookedUp)
        return refuse(SelectBoth, cboExecutive);
    // This check gives an early message; InsertTarget repeats it under the lock.
    if (strTargetMode == Create && TargetExists()) {
        TargetExistsMessage();
        return false;
    }
    return true;
}

bool frmTarget::InsertTarget()
{
    // The check and the insert hold the write lock together, so that a
    // second program cannot store the same target in between; the unique
    // key on sales person, month and year stops a duplicate in any case.
    bool exists = false;
    const qint32 code = modAdmin::SaveWithNextNumber(
        QStringLiteral("trnTarget"), QStringLiteral("trNo"), [this, &exists](qint32 next) {
            // exists is captured by reference, so the result of this check is seen after
            // SaveWithNextNumber returns. When it is true, nothing is inserted.
            exists = TargetExists();
            if (exists)
                return;
            modAdmin::DbConnection.execute(
                QStringLiteral(
                    "INSERT INTO trnTarget(trNo,trMonth,exeCode,trTarget,trYear)VALUES(") +
                QString::number(next) + QLatin1Char(',') + MonthData() + QLatin1Char(',') +
                ExecutiveData() + QLatin1Char(',') + data::NumericText(txtTarget->text()) +
                QLatin1Char(',') + data::NumericText(txtYear->text()) + QLatin1Char(')'));
        });
    // When the target already exists, the returned code is not used.
    if (exists) {
        TargetExistsMessage();
        return false;
    }
    // The real trNo replaces the preview.
    txtCode->setText(QString::number(code));
    return true;
}

void frmTarget::UpdateTarget()
{
    // Only the amount changes; the month, person and year stay as locked by the look-up.
    modAdmin::DbConnection.execute(
        QStringLiteral("UPDATE trnTarget SET trTarget =") + data::NumericText(txtTarget->text()) +
        QStringLiteral(" WHERE trNo=") + data::NumericText(txtCode->text()));
}
