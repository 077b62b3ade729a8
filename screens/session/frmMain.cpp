/*
 * Builds the main window from two static tables. Rows of the command table become menus, menu
 * items and toolbar-only actions. Toolbar slots reuse those same actions by key, or group several
 * of them under a drop-down button. Every action that runs a command is wrapped in ErrorReport,
 * and each window it opens goes through showWindow, which refreshes the due follow-ups list when
 * that window closes. Access is stored as an adminOnly property on each action and read by
 * HideAdministratorItems.
 */
#include "screens/session/frmMain.h"

#include "app/ModAdmin.h"
#include "app/Modes.h"
#include "data/Recordset.h"
#include "screens/analysis/frmExeGraph.h"
#include "screens/analysis/frmGraphExecutive.h"
#include "screens/analysis/frmGraphStatusYear.h"
#include "screens/analysis/frmPerformanceAnalysis.h"
#include "screens/analysis/frmSalesPipeLine.h"
#include "screens/analysis/frmTargetVSAcheived.h"
#include "screens/enquiry/frmEnquiryHistory.h"
#include "screens/enquiry/frmEnquiryRegister.h"
#include "screens/enquiry/frmEnquiryStatus.h"
#include "screens/masters/frmMstMarketingExecutive.h"
#include "screens/masters/frmTarget.h"
#include "screens/masters/frmView.h"
#include "screens/session/DueFollowUps.h"
#include "screens/session/frmAbout.h"
#include "screens/session/frmChangeLogin.h"
#include "ui/ErrorReport.h"
#include "ui/Look.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"
#include "ui/Toolbar.h"
#include "ui/ToolbarIcons.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <vector>

namespace {

// What a command does, given the main window: opens a window or asks to
// end the program.
using Run = std::function<void(frmMain*)>;

template <class W> Run Open()
{
    // The new window gets the main window as parent and goes straight to showWindow.
    return [](frmMain* main) { main->showWindow(new W(main)); };
}

// Opens the window with its mode set first, so that its load step sees it.
template <class W> Run OpenIn(QString W::*mode, const QString& value)
{
    // The member pointer and value are captured by copy, so the Run stays usable long after the
    // table is built. For example, OpenIn(&frmTarget::strTargetMode, Mode::Create) sets
    // strTargetMode on the new frmTarget before showWindow.
    return [mode, value](frmMain* main) {
        auto* window = new W(main);
        window->*mode = value;
        main->showWindow(window);
    };
}

Run ExitAfter(const QString& question)
{
    // If the question is declined, nothing happens and the program keeps running.
    return [question](frmMain* main) {
        if (MsgBox::confirm(main, question))
            modAdmin::EndProgram(0);
    };
}

enum class Kind {
    Item,       // runs its command; disabled while it has none
    Menu,       // opens a sub-menu
    ToolbarOnly // a toolbar button with no menu item
};
enum class Access { Everyone, Administrator };

// One command of the main window: the menu item's name and caption (with its
// access key), the menu it sits in (none: the menu bar), its key on the
// toolbar (a button's or a drop-down entry's), who sees it, and what it
// does. A command without a window yet (no run) is shown disabled.
struct Command {
    const char* name;
    const char* menu;
    const char* caption;
    const char* toolbarKey;
    Access access;
    Kind kind;
    Run run;
};

constexpr auto Admin = Access::Administrator;
constexpr auto All = Access::Everyone;

// The table is built once, on first call. Rows are processed in order, so a Menu row must come
// before every row that names it as its menu, and menu bar order follows table order. Every key a
// plain toolbar slot or drop-down entry names must appear here as a toolbarKey, because
// buildToolbar uses the action it finds directly.
const std::vector<Command>& Commands()
{
    static const std::vector<Command> table{
        {"mnuMExecutive", nullptr, "&Sales Person", "EXECUTIVE", Admin, Kind::Item,
         OpenIn(&frmMstMarketingExecutive::strFormMode, Mode::Create)},
        {"mnuCLogin", nullptr, "&Change Login", "CHANGE LOGIN", All, Kind::Item,
         Open<frmChangeLogin>()},
        {"mnuEnquiry", nullptr, "&Enquiry", "ENQUIRY", All, Kind::Item, Open<frmEnquiryRegister>()},
        {"mnuTarget", nullptr, "&Target", nullptr, Admin, Kind::Item,
         OpenIn(&frmTarget::strTargetMode, Mode::Create)},
        {"mnuEStatus", nullptr, "Enquiry Stat&us", "ENQUIRY STATUS", All, Kind::Item,
         Open<frmEnquiryStatus>()},
        {"mnuEHistory", nullptr, "Enquiry &History", "ENQUIRY HISTORY", Admin, Kind::Item,
         Open<frmEnquiryHistory>()},
        {"mnuAnalysis", nullptr, "&Analysis", nullptr, Admin, Kind::Menu, {}},
        {"mnuPerformanceAnalysis", "mnuAnalysis", "Performance Analysis", "PERFORMANCE ANALYSIS",
         Admin, Kind::Item, Open<frmPerformanceAnalysis>()},
        {"mnuGraphicalAnalysis", nullptr, "&Graphical Analysis", nullptr, Admin, Kind::Menu, {}},
        {"mnuGraphEWise", "mnuGraphicalAnalysis", "Sales Person Wise", "EXE WISE", Admin,
         Kind::Item, Open<frmGraphExecutive>()},
        {"mnuGraphYear", "mnuGraphicalAnalysis", "Yearly Analysis", nullptr, Admin, Kind::Menu, {}},
        {"mnuGraphSW", "mnuGraphYear", "Status Wise", "YS WISE", Admin, Kind::Item,
         Open<frmGraphStatusYear>()},
        {"mnuGraphEW", "mnuGraphYear", "Sales Person Wise", "YE WISE", Admin, Kind::Item,
         Open<frmExeGraph>()},
        {"mnuSPipeline", "mnuGraphicalAnalysis", "Sales PipeLine", nullptr, Admin, Kind::Menu, {}},
        {"mnuSPEWise", "mnuSPipeline", "Sales Person Wise", "SPE WISE", Admin, Kind::Item,
         OpenIn(&frmSalesPipeLine::strPipeLineMode, Mode::ExecutiveWise)},
        {"mnuSPTFirm", "mnuSPipeline", "Total Firm", "SPT FIRM", Admin, Kind::Item,
         OpenIn(&frmSalesPipeLine::strPipeLineMode, Mode::Firm)},
        {"mnuGraphTarget", "mnuGraphicalAnalysis", "Target", "TARGET", Admin, Kind::Item,
         Open<frmTargetVSAcheived>()},
        {"mnuView", nullptr, "&View", nullptr, All, Kind::Menu, {}},
        {"mnuVMExecutive", "mnuView", "&Sales Person", nullptr, Admin, Kind::Item,
         OpenIn(&frmView::strViewMode, Mode::MarketingExecutive)},
        {"mnuVClient", "mnuView", "&Client", nullptr, All, Kind::Item,
         OpenIn(&frmView::strViewMode, Mode::Client)},
        {"mnuExit", nullptr, "E&xit", nullptr, All, Kind::Item,
         ExitAfter(QStringLiteral("Are you sure to Exit?"))},
        {"mnuOrbel", nullptr, "&Orbel", nullptr, All, Kind::Item, Open<frmAbout>()},
        // The toolbar's own Exit asks its own question.
        {"tbrExit", nullptr, "Exit", "EXIT", All, Kind::ToolbarOnly,
         ExitAfter(QStringLiteral("Are you sure to exit?"))},
    };
    return table;
}

// The ten buttons of the toolbar in their positions: a plain button runs
// the command of its key; a drop-down button lists the commands of its
// entries' keys.
struct ToolbarSlot {
    // For a plain button this is a command's toolbar key. For a drop-down button it only names the
    // button and its icon, and matches no command.
    const char* key;
    const char* toolTip;
    const char* text;
    // Empty means a plain button; otherwise these are command toolbar keys listed in the button's
    // menu.
    std::vector<const char*> entries;
};

// Slot order is the order of the buttons on the toolbar. tbrKorvane_ButtonMenuClick also scans
// this table to find the drop-down that owns an entry.
const std::vector<ToolbarSlot>& ToolbarSlots()
{
    static const std::vector<ToolbarSlot> buttons{
        {"EXECUTIVE", "Create Sales Person", "Sales Person", {}},
        {"CHANGE LOGIN", "Change Login", "Change Login", {}},
        {"ENQUIRY", "Enquiry", "Enquiry", {}},
        {"ENQUIRY STATUS", "Enquiry Status", "Status", {}},
        {"ENQUIRY HISTORY", "Enquiry History", "History", {}},
        {"PERFORMANCE ANALYSIS", "Performance Analysis", "Performance", {}},
        {"GRAPH", "Graphical Analysis", "Graphs", {"EXE WISE", "TARGET"}},
        {"YEARLY ANALYSIS", "Yearly Analysis", "Yearly", {"YS WISE", "YE WISE"}},
        {"SALES PIPELINE", "Sales PipeLine", "Pipeline", {"SPE WISE", "SPT FIRM"}},
        {"EXIT", "End Programe", "Exit", {}},
    };
    return buttons;
}

QString RoleText(const QString& role)
{
    // Only "A" reads as Administrator; any other role, empty included, reads as "Sales Person".
    return role == QLatin1String("A") ? QStringLiteral("Administrator")
                                      : QStringLiteral("Sales Person");
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    ui::EnsureLook();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("KORVANE"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 560);
    // The order matters: buildToolbar looks up actions that buildCommands creates, and buildBody
    // reads the session's code and role.
    buildCommands();
    buildToolbar();
    buildBody();
}

void frmMain::buildCommands()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("mnuKorvane"));
    // Keeps the menu bar inside the window instead of handing it to a platform-wide menu bar.
    bar->setNativeMenuBar(false);
    setMenuBar(bar);

    // Maps each Menu row's name to its QMenu. A row naming a menu not yet seen gets null here, and
    // its item lands on the menu bar itself.
    QHash<QString, QMenu*> menus;
    for (const Command& c : Commands()) {
        const QString name = QLatin1String(c.name);
        const QString caption = QString::fromUtf8(c.caption);
        QMenu* in = c.menu ? menus.value(QLatin1String(c.menu)) : nullptr;
        QAction* action = nullptr;
        if (c.kind == Kind::Menu) {
            QMenu* menu = in ? in->addMenu(caption) : bar->addMenu(caption);
            // The QMenu takes a suffixed name; its menuAction takes the plain name further down,
            // and command() searches by that name.
            menu->setObjectName(name + QStringLiteral("Menu"));
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (c.kind == Kind::ToolbarOnly) {
            // Parented to the window so findChildren still reaches it, though no menu holds it.
            action = new QAction(caption, this); // owned by the window
        } else {
            action = in ? in->addAction(caption) : bar->addAction(caption);
        }
        action->setObjectName(name);
        // HideAdministratorItems reads this property; Menu rows carry it too, so hiding an admin
        // menu hides its whole sub-menu.
        action->setProperty("adminOnly", c.access == Access::Administrator);
        if (c.toolbarKey)
            action->setData(QLatin1String(c.toolbarKey));
        // Menu actions only open sub-menus; they keep Qt's default enabled state and get no
        // handler.
        if (c.kind == Kind::Menu)
            continue;
        action->setEnabled(bool(c.run));
        if (c.run) {
            // Copied out of the table row so the connection's own lambda holds the command.
            const Run run = c.run;
            // Every command reports its failures; the main window stays.
            connect(action, &QAction::triggered, this,
                    [this, run] { ErrorReport(this, [this, &run] { run(this); }); });
        }
    }
}

void frmMain::buildToolbar()
{
    tbrKorvane = new Toolbar(this);
    tbrKorvane->setObjectName(QStringLiteral("tbrKorvane"));
    tbrKorvane->setIconSize(QSize(32, 32));
    tbrKorvane->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, tbrKorvane);
    for (const ToolbarSlot& place : ToolbarSlots()) {
        const QString key = QLatin1String(place.key);
        const QString text = QLatin1String(place.text);
        if (place.entries.empty()) {
            // The toolbar button shares the menu item's action, so enabling, hiding or triggering
            // either affects both. Tooltip, icon text and icon are set on that shared action.
            QAction* c = command(key);
            c->setToolTip(QLatin1String(place.toolTip));
            c->setIconText(text);
            c->setIcon(ToolbarIcon(key));
            c->setIconVisibleInMenu(false); // the menu bar shows the caption
            tbrKorvane->addCommand(key, c);
        } else {
            QList<QAction*> entries;
            // The drop-down lists existing command actions; the button itself runs no command.
            for (const char* entry : place.entries)
                entries << command(QLatin1String(entry));
            tbrKorvane->addCommandMenu(key, QLatin1String(place.toolTip), text, ToolbarIcon(key),
                                       entries);
        }
    }
}

void frmMain::buildBody()
{
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("fraWorkspace"));
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    fraLine = new QFrame(body);
    fraLine->setObjectName(QStringLiteral("fraLine"));
    fraLine->setFrameShape(QFrame::HLine);
    fraLine->setFrameShadow(QFrame::Sunken);
    fraLine->setFixedHeight(3);
    layout->addWidget(fraLine); // the layout keeps it as wide as the window

    // Who is logged in.
    QString name;
    // A failed query is caught here and only leaves the name empty; the label then shows the role
    // alone.
    try {
        data::Recordset rs(QStringLiteral("SELECT exeName FROM mstExecutive WHERE exeCode=") +
                               QString::number(modAdmin::CurrentExeCode),
                           modAdmin::DbConnection);
        if (!rs.eof())
            name = rs.text(0);
    } catch (const data::Error&) {
        // Without the name the line still tells the role.
    }
    lblUser = new QLabel(body);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    // With a name N and the role "A", the label reads "N — Administrator".
    lblUser->setText(
        name.isEmpty() ? RoleText(modAdmin::CurrentRole)
                       : QStringLiteral("%1 \u2014 %2").arg(name, RoleText(modAdmin::CurrentRole)));
    QFont big = lblUser->font();
    // A 10-point font becomes 14 points.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblUser->setFont(big);
    lblUser->setContentsMargins(16, 12, 16, 12);
    lblUser->setAutoFillBackground(true);
    QPalette pal = lblUser->palette();
    // Same colour as the workspace backdrop below, with white text on it.
    pal.setColor(QPalette::Window, ui::BackdropColour(ui::Backdrop::Master));
    pal.setColor(QPalette::WindowText, Qt::white);
    lblUser->setPalette(pal);
    layout->addWidget(lblUser);

    auto* workspace = new QFrame(body);
    workspace->setObjectName(QStringLiteral("fraBody"));
    ui::PaintBackdrop(workspace, ui::Backdrop::Master);
    // Stretch 1 gives the workspace all the spare height; the line and the label keep their own
    // heights.
    layout->addWidget(workspace, 1);
    fraDue = new DueFollowUps(workspace);
    auto* inside = new QVBoxLayout(workspace);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(fraDue);
    setCentralWidget(body);
}

void frmMain::showWindow(QWidget* window)
{
    // What the window changed (a follow-up recorded, an enquiry registered)
    // shows in the list as soon as it closes.
    WhenClosed(window, fraDue, [list = fraDue] { list->ShowDueFollowUps(); });
    ShowModal(window);
}

QAction* frmMain::command(const QString& nameOrKey) const
{
    // Each call scans every QAction child, and the first match wins. Actions without an object
    // name are skipped, so only actions named by buildCommands can match. Names and toolbar keys
    // are searched together. Returns null when nothing matches.
    for (QAction* a : findChildren<QAction*>())
        if (!a->objectName().isEmpty() &&
            (a->objectName() == nameOrKey || a->data().toString() == nameOrKey))
            return a;
    return nullptr;
}

void frmMain::HideAdministratorItems()
{
    // Actions are hidden rather than disabled. Hiding a Menu row's menuAction takes its whole
    // sub-menu with it. Actions without the property read false and stay visible.
    for (QAction* a : findChildren<QAction*>())
        if (a->property("adminOnly").toBool())
            a->setVisible(false);
}

void frmMain::tbrKorvane_ButtonClick(const QString& key)
{
    tbrKorvane->clickButton(key);
}

void frmMain::tbrKorvane_ButtonMenuClick(const QString& key)
{
    // Finds each drop-down slot that lists the key and clicks that entry under the slot's key. For
    // example, "YE WISE" leads to clickButtonMenu("YEARLY ANALYSIS", "YE WISE"). A key that no
    // slot lists calls nothing.
    for (const ToolbarSlot& place : ToolbarSlots())
        for (const char* entry : place.entries)
            if (key == QLatin1String(entry))
                tbrKorvane->clickButtonMenu(QLatin1String(place.key), key);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing the main window ends the program.
    QMainWindow::closeEvent(event);
    // The check comes after the base handler, so the program ends only if the close was left
    // accepted.
    if (event->isAccepted())
        modAdmin::EndProgram(0);
}
