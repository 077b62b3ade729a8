/*
 * Takes new enquiries one at a time: each OK validates the fields, saves one enquiry, then clears
 * the window and draws the next enquiry number. Form_Load fills the service and segment boxes,
 * each followed by a "<NEW>" entry. It also fills the executive box, which depends on the user's
 * role. The type and client fields get pick-lists that float beside them. The client is known only
 * through the code kept in txtClient's tag, set either by a pick from the list or by
 * TakeNewClient. The "<NEW>" and "<New>" entries open the services or client window modally, and
 * each window's signal hands the new record back.
 */
#include "screens/enquiry/frmEnquiryRegister.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "screens/enquiry/EnquirySave.h"
#include "screens/masters/frmClient.h"
#include "screens/masters/frmServices.h"
#include "ui/ComboBox.h"
#include "ui/Convert.h"
#include "ui/DateCheck.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/MaskEdBox.h"
#include "ui/Modal.h"
#include "ui/PickList.h"
#include "ui/Tag.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two markers differ in case: service and segment boxes end with "<NEW>", the client list
// holds "<New>". Each list must be tested with its own text.
const QString NewRecordEntry = QStringLiteral("<NEW>");
const QString NewClientEntry = QStringLiteral("<New>");

// Room kept at the right of the fields for the pick-lists.
constexpr int PickListRoom = 230;

// The new-record entry of a list or box: its text, and no record code.
template <class List> bool IsNewRecordEntry(const List* list, int index, const QString& text)
{
    // The text alone is not enough. An entry only counts as the marker when its item data is also
    // 0, so a record whose name equals the marker text still counts as a record. A negative index,
    // meaning nothing is selected, is never the marker.
    return index >= 0 && list->list(index) == text && list->itemData(index) == 0;
}

// A service or segment box has a choice when an entry other than "<NEW>" is
// selected: "<NEW>" stands for a record not made yet.
bool HasChoice(const ComboBox* box)
{
    // listIndex below 0 means nothing is selected, which also counts as no choice.
    const int index = box->listIndex();
    return index >= 0 && !IsNewRecordEntry(box, index, NewRecordEntry);
}

} // namespace

// Only controls and connections are made here; lists, date and enquiry number are filled by
// ResetEnquiryForm when Form_Load runs.
frmEnquiryRegister::frmEnquiryRegister(QWidget* parent)
    : ui::Window(parent, "frmEnquiryRegister", QStringLiteral("Enquiry Reigster"),
                 ui::Backdrop::Master)
{
    buildLayout();
    attachKeys();

    connect(cmdOK, &QPushButton::clicked, this, &frmEnquiryRegister::cmdOK_Click);
    // The Close button and the Action menu's Close item both close the window.
    setCloseButton(cmdClose);
    addCloseItem(mnuClose);
}

void frmEnquiryRegister::buildLayout()
{
    menuBar = make<QMenuBar>(this, "menuBar");
    menuBar->setNativeMenuBar(false);
    mnuAction = menuBar->addMenu(QStringLiteral("&Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuClose = mnuAction->addAction(QStringLiteral("&Close"));
    mnuClose->setObjectName(QStringLiteral("mnuClose"));

    lblDateCaption = make<QLabel>(this, "lblDateCaption", QStringLiteral("Date"));
    lblDate = make<QLabel>(this, "lblDate");
    lblDate->setFrameShape(QFrame::Panel);
    lblDate->setFrameShadow(QFrame::Sunken);
    lblDate->setAlignment(Qt::AlignCenter);
    // Wide enough for a masked date plus 16 pixels of frame and margin.
    lblDate->setMinimumWidth(
        lblDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
    lblDateCaption->setBuddy(lblDate);

    fraEnquiry = make<QFrame>(this, "fraEnquiry");
    fraEnquiry->setFrameShape(QFrame::StyledPanel);

    // The pick-lists float beside their fields inside the frame, in the
    // room the form keeps free at the right.
    txtType = make<QLineEdit>(fraEnquiry, "txtType");
    // Both pick-lists start hidden; they share the frame with the fields so they can float over
    // the rows below.
    lstType = make<ListBox>(fraEnquiry, "lstType");
    lstType->hide();
    cboService = make<ComboBox>(fraEnquiry, "cboService");
    cboSegment = make<ComboBox>(fraEnquiry, "cboSegment");
    cboExecutive = make<ComboBox>(fraEnquiry, "cboExecutive");
    // Sorted, so index 0, selected by default in ResetEnquiryForm, is the first name in sort
    // order.
    cboExecutive->setSorted(true);
    txtClient = make<QLineEdit>(fraEnquiry, "txtClient");
    lstClient = make<ListBox>(fraEnquiry, "lstClient");
    lstClient->setSorted(true);
    lstClient->hide();
    txtRequirment = make<QLineEdit>(fraEnquiry, "txtRequirment");
    txtRequirment->setMaxLength(75);
    txtAction = make<QLineEdit>(fraEnquiry, "txtAction");
    txtAction->setMaxLength(75);
    mskFDate = make<MaskEdBox>(fraEnquiry, "mskFDate");
    mskFDate->setFixedWidth(100);
    // Amount and percentage start at "0"; only the numeric key filter in attachKeys guards them,
    // and ValidateEnquiry does not check them.
    txtAmount = make<QLineEdit>(fraEnquiry, "txtAmount", QStringLiteral("0"));
    txtAmount->setMaxLength(8);
    txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtAmount->setFixedWidth(100);
    txtPercent = make<QLineEdit>(fraEnquiry, "txtPercent", QStringLiteral("0"));
    txtPercent->setMaxLength(3);
    txtPercent->setFixedWidth(50);
    txtComments = make<QLineEdit>(fraEnquiry, "txtComments");
    txtComments->setMaxLength(100);
    // Hidden; holds the next enquiry number after a reset and the saved code right after a save.
    txtCode = make<QLineEdit>(fraEnquiry, "txtCode");
    txtCode->hide();

    // Each row gets a caption and field, with PickListRoom (230 px) kept free at the right for the
    // floating lists.
    ui::Form form(fraEnquiry, PickListRoom);
    lblType = form.row("lblType", QStringLiteral("Type of Enquiry"), txtType);
    lblService = form.row("lblService", QStringLiteral("Service"), cboService);
    lblSegment = form.row("lblSegment", QStringLiteral("Segment"), cboSegment);
    lblExecutive = form.row("lblExecutive", QStringLiteral("Sales Person"), cboExecutive);
    lblClient = form.row("lblClient", QStringLiteral("Client"), txtClient);
    lblRequirment = form.row("lblRequirment", QStringLiteral("Requirment"), txtRequirment);
    lblAction = form.row("lblAction", QStringLiteral("Action Taken"), txtAction);
    lblFDate = form.row("lblFDate", QStringLiteral("Date for Next Follow Up"), mskFDate);
    lblAmount = form.row("lblAmount", QStringLiteral("Amount"), txtAmount);
    lblPercent = form.row("lblPercent", QStringLiteral("Per centage"), txtPercent);
    lblComments = form.row("lblComments", QStringLiteral("Comments"), txtComments);
    // Spare height below the last field, where the client list can reach.
    form.keepRowsTogether();
    form.grid()->setRowMinimumHeight(form.rowCount(), 40);
    txtType->setMinimumWidth(220);

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* dateRow = new QHBoxLayout;
    dateRow->addStretch(1);
    dateRow->addWidget(lblDateCaption);
    dateRow->addWidget(lblDate);

    auto* main = new QVBoxLayout(this);
    main->setMenuBar(menuBar);
    main->addLayout(dateRow);
    main->addWidget(fraEnquiry, 1);
    main->addLayout(ui::ButtonRow({cmdOK, cmdClose}));

    // The hidden lists sit in the tab order right after their fields, so when shown they are
    // reached before the next field.
    ui::TabOrder({txtType, lstType, cboService, cboSegment, cboExecutive, txtClient, lstClient,
                  txtRequirment, txtAction, mskFDate, txtAmount, txtPercent, txtComments, cmdOK,
                  cmdClose});
}

void frmEnquiryRegister::attachKeys()
{
    // Each field's Enter moves focus to the named next control; the Apostrophe and Numeric filters
    // restrict the keys accepted by free-text and number fields.
    AttachKeyHandling(txtType, KeyFilter::Apostrophe, cboService, true);
    // With "<NEW>" selected, Enter in the service box opens the services window in service mode,
    // and the name it saves is added to this box.
    AttachEnterAdvance(cboService, cboSegment, [this] {
        if (IsNewRecordEntry(cboService, cboService->listIndex(), NewRecordEntry))
            OpenServiceWindow(Mode::Service);
    });
    AttachEnterAdvance(cboSegment, cboExecutive, [this] {
        if (IsNewRecordEntry(cboSegment, cboSegment->listIndex(), NewRecordEntry))
            OpenServiceWindow(Mode::Segment);
    });
    AttachEnterAdvance(cboExecutive, txtClient);
    AttachKeyHandling(txtClient, KeyFilter::Apostrophe, txtRequirment);
    AttachKeyHandling(txtRequirment, KeyFilter::Apostrophe, txtAction, true);
    AttachKeyHandling(txtAction, KeyFilter::Apostrophe, mskFDate, true);
    AttachEnterAdvance(mskFDate, txtAmount);
    AttachKeyHandling(txtAmount, KeyFilter::Numeric, txtPercent);
    AttachKeyHandling(txtPercent, KeyFilter::Numeric, txtComments);
    AttachKeyHandling(txtComments, KeyFilter::Apostrophe, cmdOK);

    // Offers the distinct types already stored in trnEnquiryRegister; ValidateEnquiry only
    // requires the field to be non-empty, so a new type can be typed freely.
    PickList::Config type;
    type.hideFirst = true;
    type.emptyTest = PickList::EmptyTest::AsTyped;
    type.emptyAction = PickList::EmptyAction::Stop;
    type.sourceQuery = QStringLiteral("SELECT distinct(enqType) as type FROM trnEnquiryRegister");
    type.matchColumn = QStringLiteral("Type");
    type.displayColumn = QStringLiteral("Type");
    typePickList = new PickList(txtType, lstType, modAdmin::DbConnection, type);
    typePickList->attachChoice(cboService);

    // The client list shows and matches cltName and carries cltCode as each entry's data.
    // lstClient_Pick copies that data into txtClient's tag. While lblClient's tag holds "EXIT",
    // the list lets the next change of txtClient pass, as TakeNewClient relies on.
    PickList::Config client;
    client.hideFirst = false;
    client.clearAfterMarker = true;
    client.emptyTest = PickList::EmptyTest::Trimmed;
    client.emptyAction = PickList::EmptyAction::ShowNewEntryOnly;
    client.sourceQuery = QStringLiteral("SELECT cltCode,cltName FROM mstClient ");
    client.matchColumn = QStringLiteral("cltName");
    client.displayColumn = QStringLiteral("cltName");
    client.dataColumn = QStringLiteral("cltCode");
    client.suppressMarker = lblClient;
    client.newEntryText = NewClientEntry;
    clientPickList = new PickList(txtClient, lstClient, modAdmin::DbConnection, client);
    // The client choice sets the code as well, so it is not the plain one.
    connect(lstClient, &ListBox::keyPress, this, [this](int& keyAscii) {
        // Enter in the list picks the row exactly like a double-click.
        if (keyAscii == KeyCode::Enter)
            lstClient_Pick();
    });
    connect(lstClient, &ListBox::dblClick, this, &frmEnquiryRegister::lstClient_Pick);
}

void frmEnquiryRegister::Form_Load()
{
    // A database error while filling the lists is shown by ErrorReport rather than leaving the
    // window half-filled silently.
    ErrorReport(this, [this] { ResetEnquiryForm(); });
    txtType->setFocus(Qt::OtherFocusReason);
}

void frmEnquiryRegister::ResetEnquiryForm()
{
    modAdmin::ClearControls(this);
    paintBackdrop();

    // Each box is filled and then "<NEW>" (data 0) is appended last, and index 0 is selected. With
    // an empty table, index 0 is "<NEW>" itself, so HasChoice refuses the save until a record is
    // created.
    modAdmin::FillCombo(cboSegment,
                        QStringLiteral("SELECT No,Name FROM mstService WHERE Type='SG'"));
    cboSegment->addItem(NewRecordEntry, 0);
    cboSegment->setListIndex(0);
    modAdmin::FillCombo(cboService,
                        QStringLiteral("SELECT No,Name FROM mstService WHERE Type='SR'"));
    cboService->addItem(NewRecordEntry, 0);
    cboService->setListIndex(0);

    lblDate->setText(MaskedDateText(QDate::currentDate()));
    lstClient->hide();
    lstType->hide();
    // Only an expected number for display; SaveEnquiry replaces it with the code actually returned
    // by SaveEnquiryRecord.
    txtCode->setText(QString::number(
        modAdmin::NextNumber(QStringLiteral("trnEnquiryRegister"), QStringLiteral("enqCode"))));

    // An administrator may register for every non-administrator sales person; any other user only
    // for their own code. If that yields no rows, listIndex stays below 0 and ValidateEnquiry
    // refuses with "Please Select an Executive".
    if (modAdmin::CurrentRole == QLatin1String("A"))
        modAdmin::FillCombo(
            cboExecutive,
            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive where exeRole <> 'A'"));
    else
        modAdmin::FillCombo(
            cboExecutive,
            QStringLiteral("SELECT exeCode,exeName FROM mstExecutive where exeCode=") +
                QString::number(modAdmin::CurrentExeCode) + QStringLiteral(" AND exeRole <> 'A'"));
    if (cboExecutive->listCount() > 0)
        cboExecutive->setListIndex(0);

    // On the first load the window is not yet visible, so Form_Load sets the focus itself
    // afterwards.
    if (isVisible())
        txtType->setFocus(Qt::OtherFocusReason);
}

// The client is the one whose code is in the tag of txtClient, and the
// field still names it: a name typed after the pick, or a field emptied by
// the reset after a save, is no client.
bool frmEnquiryRegister::ClientIsPicked()
{
    // The tag is written only by lstClient_Pick and TakeNewClient.
    const QString code = Tag(txtClient);
    if (code.trimmed().isEmpty())
        return false;
    // For example, tag "12" and field text "B " pass only if client 12 is named "B"; editing the
    // field to another name after the pick makes the query empty.
    data::Recordset rs(QStringLiteral("SELECT cltCode FROM mstClient WHERE cltCode=") +
                           data::NumericText(code) + QStringLiteral(" AND cltName=") +
                           data::Quote(txtClient->text().trimmed()),
                       modAdmin::DbConnection);
    return !rs.eof();
}

// Checks run in this order and stop at the first failure; refuse shows the message, focuses the
// control and returns false. The client query therefore runs only when everything above it passes.
bool frmEnquiryRegister::ValidateEnquiry()
{
    if (txtType->text().isEmpty())
        return refuse(QStringLiteral("Please insert Type"), txtType);
    if (!HasChoice(cboService))
        return refuse(QStringLiteral("Please Select a Service"), cboService);
    if (!HasChoice(cboSegment))
        return refuse(QStringLiteral("Please Select a Segment"), cboSegment);
    if (cboExecutive->listIndex() < 0)
        return refuse(QStringLiteral("Please Select an Executive"), cboExecutive);
    if (!IsValidDate(mskFDate->text()))
        return refuse(QStringLiteral("Please Enter a valid Date"), mskFDate);
    if (!ClientIsPicked())
        return refuse(QStringLiteral("Please Select a Client"), txtClient);
    return true;
}

void frmEnquiryRegister::SaveEnquiry()
{
    // Service and segment are stored by their names (list text), executive and client by their
    // codes; both dates are converted from the masked text.
    EnquiryInput in;
    in.enquiryDate = DateOf(lblDate->text());
    in.type = txtType->text();
    in.service = cboService->list(cboService->listIndex());
    in.segment = cboSegment->list(cboSegment->listIndex());
    in.exeCode = cboExecutive->itemData(cboExecutive->listIndex());
    in.cltCode = ui::ToLong(data::NumericText(Tag(txtClient)));
    in.requirement = txtRequirment->text();
    in.action = txtAction->text();
    in.followDate = DateOf(mskFDate->text());
    in.percentage = txtPercent->text();
    in.amount = txtAmount->text();
    in.comments = txtComments->text();
    txtCode->setText(QString::number(SaveEnquiryRecord(in)));
}

void frmEnquiryRegister::cmdOK_Click()
{
    // A refused validation leaves every field as typed for correction; only a completed save is
    // followed by the reset.
    ErrorReport(this, [this] {
        if (!ValidateEnquiry())
            return;
        SaveEnquiry();
        ResetEnquiryForm();
    });
}

void frmEnquiryRegister::lstClient_Pick()
{
    // With no row selected, Enter or a double-click does nothing.
    const int index = lstClient->listIndex();
    if (index < 0)
        return;
    lstClient->hide();
    // The new-record entry carries no code; a client sorted above it (a
    // name beginning with a digit) still counts as a client.
    if (!IsNewRecordEntry(lstClient, index, NewClientEntry)) {
        // The tag is set before the text, so ClientIsPicked sees a matching code and name.
        SetTag(txtClient, QString::number(lstClient->itemData(index)));
        txtClient->setText(lstClient->list(index));
        txtRequirment->setFocus(Qt::OtherFocusReason);
        lstClient->hide();
        return;
    }
    // Only the "<New>" entry reaches this point.
    OpenClientWindow();
}

void frmEnquiryRegister::OpenClientWindow()
{
    // Marks that the next change of txtClient comes from the client window, not from typing.
    SetTag(lblClient, QStringLiteral("EXIT"));
    auto* f = new frmClient(this);
    f->strCltFormMode = Mode::Create;
    // Module-wide state is set before the window is shown so the client window can see it from its
    // first moment.
    modAdmin::FromEnquiryRegister = true;
    modAdmin::EnquiryClientList = lstClient;
    f->askedByRegister();
    // Connected before ShowModal so the save signal reaches TakeNewClient while the window is
    // still open.
    connect(f, &frmClient::clientSaved, this, &frmEnquiryRegister::TakeNewClient);
    ShowModal(f);
}

// The client just created in the client window: listed, written into the
// field with its code, and the entry goes on with the requirement.
void frmEnquiryRegister::TakeNewClient(qint32 code, const QString& name)
{
    lstClient->addItem(name);
    // newIndex is the position the sorted list gave the new name, not necessarily the last row.
    lstClient->setItemData(lstClient->newIndex(), code);
    // Example: the user typed exactly the new client's name before choosing "<New>". setText then
    // changes nothing, the marker is not consumed, and it would otherwise swallow the user's next
    // real edit.
    const bool unchanged = txtClient->text() == name;
    txtClient->setText(name); // the "EXIT" marker swallows this change
    SetTag(txtClient, QString::number(code));
    // With the name already standing there, there was no change to swallow.
    if (unchanged && Tag(lblClient) == QLatin1String("EXIT"))
        SetTag(lblClient, QString());
    txtRequirment->setFocus(Qt::OtherFocusReason);
}

void frmEnquiryRegister::OpenServiceWindow(const QString& mode)
{
    // As for clients, the services window learns it was opened from here before it is shown.
    modAdmin::FromEnquiryRegister = true;
    auto* f = new frmServices(this);
    f->strServices = mode;
    f->askedByRegister();
    // The new name is appended to its box and selected there.
    ComboBox* box = mode == Mode::Segment ? cboSegment : cboService;
    connect(f, &frmServices::nameSaved, box, [box](const QString& name) {
        box->addItem(name);
        // Selecting the new name gives the box a choice, so HasChoice passes on the next OK.
        box->setListIndex(box->newIndex());
    });
    ShowModal(f);
}
