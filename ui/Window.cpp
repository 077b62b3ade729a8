/*
 * Implements the common window base, the labelled-field grid and the button-row and Tab-order
 * helpers. A Window sends Esc through a window-wide shortcut to escape(), and its keyPressEvent
 * swallows Esc, so QDialog never closes the window on that key by itself. On every show, each push
 * button loses default status and gets a filter that makes Enter click it only while it has the
 * focus; then the load step runs once through ensureLoaded. Form hands out grid rows in order,
 * counting them in m_rows, so each row() call fills the next row.
 */
#include "ui/Window.h"

#include "ui/KeyFilters.h"
#include "ui/ListBox.h"
#include "ui/MsgBox.h"
#include "ui/PickList.h"
#include "ui/TextField.h"

#include <QAbstractButton>
#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace ui {
namespace {

// Set on a button once its filter is installed, so showing the window again does not stack a
// second filter on the same button.
constexpr const char* FocusedEnterMark = "korvaneFocusedEnter";

// Enter presses a focused button (no button is a default button, so Qt
// would not).
class FocusedButtonEnter : public QObject {
public:
    using QObject::QObject;
    // Enter on a focused button is consumed even when the button is disabled, so the key goes no
    // further; auto-repeated presses are left alone, so holding Enter clicks only once from here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || ke->isAutoRepeat() || !button->hasFocus() ||
            (ke->key() != Qt::Key_Return && ke->key() != Qt::Key_Enter))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }
};

// Runs at each show, so buttons added after an earlier show are covered too.
void NoDefaultButtons(QWidget* window)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
        if (button->property(FocusedEnterMark).toBool())
            continue;
        button->setProperty(FocusedEnterMark, true);
        button->installEventFilter(new FocusedButtonEnter(button)); // owned by the button
    }
}

} // namespace

Window::Window(QWidget* parent, const char* name, const QString& caption, Backdrop backdrop)
    : QDialog(parent), m_backdrop(backdrop)
{
    EnsureLook();
    setObjectName(QLatin1String(name));
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    paintBackdrop();
    // Esc is the window's before any control sees it.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this); // owned by the window
    esc->setContext(Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, this, [this] { escape(); });
}

void Window::ensureLoaded()
{
    if (m_loaded)
        return;
    // Set before Form_Load runs, so a call to ensureLoaded from inside the load step returns at
    // once instead of loading again.
    m_loaded = true;
    Form_Load();
}

bool Window::escape()
{
    // A shown pick-list is the nearest thing to close.
    for (PickList* pickList : findChildren<PickList*>())
        if (pickList->dismiss())
            return true;
    // Only a close button that is both enabled and visible is pressed; otherwise Esc does nothing
    // and the caller gets false.
    if (m_cmdClose && m_cmdClose->isEnabled() && m_cmdClose->isVisible()) {
        m_cmdClose->click();
        return true;
    }
    return false;
}

void Window::setCloseButton(QAbstractButton* cmdClose)
{
    m_cmdClose = cmdClose;
    connect(cmdClose, &QAbstractButton::clicked, this, [this] { close(); });
}

void Window::addCloseItem(QAction* mnuClose)
{
    connect(mnuClose, &QAction::triggered, this, [this] { close(); });
}

bool Window::refuse(const QString& message, QWidget* field)
{
    MsgBox::information(this, message);
    MoveFocusTo(field);
    return false;
}

QLineEdit* Window::textField(QWidget* parent, const char* name, int maxLength)
{
    auto* field = Named<QLineEdit>(parent, name);
    LimitField(field, maxLength);
    return field;
}

void Window::paintBackdrop()
{
    PaintBackdrop(this, m_backdrop);
}

void Window::showEvent(QShowEvent* event)
{
    NoDefaultButtons(this);
    QDialog::showEvent(event);
    ensureLoaded();
}

void Window::keyPressEvent(QKeyEvent* event)
{
    // QDialog would close on Esc; Esc is the shortcut's, and a window
    // without a close button ignores it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

Form::Form(QWidget* container, int pickListRoom) : m_grid(new QGridLayout(container))
{
    // Column 1 (the fields) takes the spare width; column 2 only gets a minimum width, which keeps
    // room for pick-lists.
    m_grid->setColumnStretch(1, 1);
    if (pickListRoom > 0)
        m_grid->setColumnMinimumWidth(2, pickListRoom);
}

QLabel* Form::row(const char* labelName, const QString& caption, QWidget* field)
{
    auto* label = Named<QLabel>(m_grid->parentWidget(), labelName, caption);
    label->setBuddy(field);
    m_grid->addWidget(label, m_rows, 0, Qt::AlignLeft | Qt::AlignVCenter);
    addField(field, m_rows++);
    return label;
}

QLabel* Form::row(const char* labelName, const QString& caption, QLayout* fields)
{
    auto* label = Named<QLabel>(m_grid->parentWidget(), labelName, caption);
    // The buddy is the layout's first item only when that item is a widget; a leading spacer or
    // nested layout leaves the label without a buddy.
    if (fields->count() > 0)
        if (QWidget* first = fields->itemAt(0)->widget())
            label->setBuddy(first);
    m_grid->addWidget(label, m_rows, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addLayout(fields, m_rows++, 1);
    return label;
}

void Form::row(QWidget* field)
{
    addField(field, m_rows++);
}

void Form::keepRowsTogether()
{
    m_grid->setRowStretch(m_rows, 1);
}

void Form::addField(QWidget* field, int row)
{
    // A field of fixed width keeps it; the others take the column's width.
    if (field->maximumWidth() < QWIDGETSIZE_MAX)
        m_grid->addWidget(field, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    else
        m_grid->addWidget(field, row, 1);
}

QHBoxLayout* ButtonRow(const QList<QAbstractButton*>& buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QAbstractButton* button : buttons) {
        // The fixed policy stops the row from stretching the buttons; the leading stretch pushes
        // them to the right.
        button->setMinimumWidth(90);
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        row->addWidget(button);
    }
    return row;
}

void TabOrder(const QList<QWidget*>& controls)
{
    // Links neighbours in pairs: [a, b, c] sets a→b, then b→c; a list with fewer than two controls
    // changes nothing.
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace ui
