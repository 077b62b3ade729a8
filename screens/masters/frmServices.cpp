/*
 * Adds one row to mstService: a service or a segment, by strServices, under the trimmed typed
 * name. Form_Load previews the next srNo in lblName's tag and sets the title. OK refuses a name
 * already in the table. Otherwise it inserts through SaveWithNextNumber, checks the name again
 * under its write lock, and stores the code used. When the enquiry register asked for this window,
 * the save hands the name back and closes. An accepted close or the destructor withdraws that
 * request.
 */
#include "screens/masters/frmServices.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "app/NewRecord.h"
#include "data/DbError.h"
#include "data/Recordset.h"
#include "data/SqlText.h"
#include "ui/ErrorReport.h"
#include "ui/KeyFilters.h"
#include "ui/Tag.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The title is left empty here; Form_Load sets it from strServices.
frmServices::frmServices(QWidget* parent) : ui::Window(parent, "frmServices", QString())
{
    fraService = make<QFrame>(this, "fraService");
    fraService->setFrameShape(QFrame::StyledPanel);
    ui::Form form(fraService);
    txtName = textField(fraService, "txtName", 20);
    lblName = form.row("lblName", QStringLiteral("&Name"), txtName);

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("&OK"));
    cmdClose = make<QPushButton>(this, "cmdClose", QStringLiteral("&Close"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraService);
    // The stretch keeps the frame at the top and the buttons at the bottom.
    layout->addStretch(1);
    layout->addLayout(ui::ButtonRow({cmdOK, cmdClose}));
    ui::TabOrder({txtName, cmdOK, cmdClose});

    AttachKeyHandling(txtName, KeyFilter::Apostrophe, cmdOK, true);
    connect(cmdOK, &QPushButton::clicked, this, &frmServices::cmdOK_Click);
    setCloseButton(cmdClose);
}

frmServices::~frmServices()
{
    // The destructor covers a window destroyed without an accepted close event.
    WithdrawRequest();
}

void frmServices::closeEvent(QCloseEvent* event)
{
    // The base class decides first. Only an accepted close withdraws the request; a refused one
    // keeps it.
    ui::Window::closeEvent(event);
    if (event->isAccepted())
        WithdrawRequest();
}

void frmServices::WithdrawRequest()
{
    // Closed without saving: the register's request ends with this window,
    // so that no later window hands a name to it.
    if (m_askedByRegister && modAdmin::FromEnquiryRegister)
        modAdmin::FromEnquiryRegister = false;
    // The request is dropped either way, so a second withdrawal, from the destructor after a
    // close, changes nothing.
    m_askedByRegister = false;
}

void frmServices::showEvent(QShowEvent* event)
{
    ui::Window::showEvent(event);
    // The focus goes to the name on every showing, not only the first.
    txtName->setFocus(Qt::OtherFocusReason);
}

void frmServices::Form_Load()
{
    ErrorReport(this, [this] {
        SetTag(lblName, QString::number(modAdmin::NextNumber(QStringLiteral("mstService"),
                                                             QStringLiteral("srNo"))));
        // Any other strServices leaves the title empty, and TypeCode returns an empty type.
        if (strServices == Mode::Segment)
            setWindowTitle(QStringLiteral("CREATE SEGMENT"));
        else if (strServices == Mode::Service)
            setWindowTitle(QStringLiteral("CREATE SERVICE"));
    });
}

QString frmServices::TypeCode() const
{
    if (strServices == Mode::Service)
        return QStringLiteral("SR");
    if (strServices == Mode::Segment)
        return QStringLiteral("SG");
    return QString();
}

void frmServices::cmdOK_Click()
{
    ErrorReport(this, [this] {
        // The table gets the trimmed name, while nameSaved sends txtName's text as typed.
        const QString name = txtName->text().trimmed();
        // Services and segments share one set of names.
        auto nameExists = [&name] {
            data::Recordset rs(QStringLiteral("SELECT * FROM mstService WHERE Name =") +
                                   data::Quote(name),
                               modAdmin::DbConnection);
            return !rs.eof();
        };
        if (nameExists()) {
            refuse(QStringLiteral("Name already exists"), txtName);
            return;
        }
        // The code is taken again now, under the write lock of the insert,
        // so that neither a second save nor a second program reuses it.
        const qint32 code = modAdmin::SaveWithNextNumber(
            QStringLiteral("mstService"), QStringLiteral("srNo"), [&](qint32 srNo) {
                // Checked again under the write lock, against another program.
                if (nameExists())
                    throw data::DbError(QStringLiteral("Name already exists"));
                modAdmin::DbConnection.execute(
                    QStringLiteral("INSERT INTO mstService(srNo,Name,Type)VALUES(") +
                    QString::number(srNo) + QLatin1Char(',') + data::Quote(name) +
                    QLatin1Char(',') + data::Quote(TypeCode()) + QLatin1Char(')'));
            });
        // A save not asked for by the register keeps the window open with the name still typed. A
        // second OK is then refused by the name check.
        SetTag(lblName, QString::number(code));
        if (m_askedByRegister && modAdmin::FromEnquiryRegister)
            HandBackToRegister();
    });
}

void frmServices::HandBackToRegister()
{
    // Both flags are cleared before close(), so the closeEvent's WithdrawRequest finds nothing
    // left to do.
    modAdmin::FromEnquiryRegister = false;
    m_askedByRegister = false;
    emit nameSaved(txtName->text());
    close();
}
