/*
 * Shows the About box: the icon, the title, a version built from three constants, a description
 * and notes in white text. Form_Load fills in the title and the version. showEvent makes OK the
 * default button. The System Info button looks for a program in two registry values and then on
 * the PATH. It starts the first one found without waiting for it, and shows a message when none is
 * found or it fails to start.
 */
#include "screens/session/frmAbout.h"

#include "ui/MsgBox.h"
#include "ui/Registry.h"
#include "ui/ToolbarIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString AppTitle = QStringLiteral("Korvane");
// These give the text "Version 1.0.0".
constexpr int Major = 1, Minor = 0, Revision = 0;

const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace

const QString frmAbout::PathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString frmAbout::PathValue = QStringLiteral("PATH");
const QString frmAbout::FolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString frmAbout::FolderValue = QStringLiteral("MSINFO");
const QString frmAbout::SysInfoProgram = QStringLiteral("MSINFO32.EXE");
// Looked for in this order, and the first one found on the PATH wins.
const QStringList frmAbout::PathPrograms{QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
                                         QStringLiteral("cpu-x"), QStringLiteral("lshw-gtk")};

frmAbout::frmAbout(QWidget* parent)
    : ui::Window(parent, "frmAbout", QStringLiteral("About"), ui::Backdrop::Client)
{
    picIcon = make<QLabel>(this, "picIcon");
    picIcon->setPixmap(ProgramIcon().pixmap(64, 64));
    picIcon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    lblTitle = make<QLabel>(this, "lblTitle");
    QFont title = lblTitle->font();
    // The title is 1.8 times the normal point size and bold.
    title.setPointSizeF(title.pointSizeF() * 1.8);
    title.setBold(true);
    lblTitle->setFont(title);
    lblVersion = make<QLabel>(this, "lblVersion");
    lblDescription = make<QLabel>(
        this, "lblDescription",
        QStringLiteral("Keeps track of the enquiries of a sales office, from the first call "
                       "through every follow-up to the order, with monthly targets, analyses "
                       "and charts."));
    lblDescription->setWordWrap(true);
    Shape1 = make<QFrame>(this, "Shape1");
    Shape1->setFrameShape(QFrame::HLine);
    Shape1->setFrameShadow(QFrame::Sunken);
    Label1 = make<QLabel>(this, "Label1",
                          QStringLiteral("Each sales person logs in with their own user ID; "
                                         "administrators keep the master data."));
    Label1->setWordWrap(true);
    Label2 = make<QLabel>(this, "Label2",
                          QStringLiteral("All data is kept in the encrypted file Korvane.MDB "
                                         "beside the program."));
    Label2->setWordWrap(true);
    // Only the text labels are drawn in white; the icon label shows just its picture.
    for (QLabel* label : {lblTitle, lblVersion, lblDescription, Label1, Label2}) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
    }

    cmdOK = make<QPushButton>(this, "cmdOK", QStringLiteral("OK"));
    cmdSysInfo = make<QPushButton>(this, "cmdSysInfo", QStringLiteral("&System Info..."));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(16);
    // The icon spans the first three rows of column 0, beside the title, version and description.
    grid->addWidget(picIcon, 0, 0, 3, 1);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDescription, 2, 1);
    grid->addWidget(Shape1, 3, 0, 1, 2);
    grid->addWidget(Label1, 4, 0, 1, 2);
    grid->addWidget(Label2, 5, 0, 1, 2);
    // This stretch row pushes the buttons to the bottom when the box is taller than its contents.
    grid->setRowStretch(6, 1);
    grid->addLayout(ui::ButtonRow({cmdOK, cmdSysInfo}), 7, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // This keeps the wrapped description from being squeezed narrow.
    grid->setColumnMinimumWidth(1, 340);
    ui::TabOrder({cmdOK, cmdSysInfo});

    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // OK closes the box; Esc presses it.
    setCloseButton(cmdOK);
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + AppTitle);
    lblVersion->setText(QStringLiteral("Version %1.%2.%3").arg(Major).arg(Minor).arg(Revision));
    lblTitle->setText(AppTitle);
}

void frmAbout::showEvent(QShowEvent* event)
{
    ui::Window::showEvent(event);
    // The one window with a default button: Enter presses OK.
    cmdOK->setDefault(true);
    cmdOK->setFocus(Qt::OtherFocusReason);
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

QString frmAbout::SysInfoPath()
{
    QString value;
    // The full path from the first value is returned as it is, without checking that the file
    // exists.
    if (GetKeyValue(KeyRoot::LocalMachine, PathKey, PathValue, value))
        return value;
    if (GetKeyValue(KeyRoot::LocalMachine, FolderKey, FolderValue, value)) {
        // The folder from the second value is joined with the program's file name and used only if
        // that file exists.
        const QString program = QDir(value).filePath(SysInfoProgram);
        if (QFileInfo(program).isFile())
            return program;
    }
    for (const QString& name : PathPrograms) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    // An empty result makes StartSysInfo show the Unavailable message.
    return {};
}

void frmAbout::StartSysInfo()
{
    // startDetached returns false when the program cannot be started, and then the message is
    // shown as well.
    const QString program = SysInfoPath();
    // Started on its own: the box does not wait for it.
    if (program.isEmpty() || !QProcess::startDetached(program, {}))
        MsgBox::plain(this, Unavailable);
}
