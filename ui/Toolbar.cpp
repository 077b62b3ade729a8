/*
 * Puts QToolButton widgets on a Toolbar, each wrapped in a ToolbarButton that the bar owns and
 * keeps in order. The bar stores in each wrapper the action addWidget returns, and the wrapper's
 * visibility and enabled calls go through that action. Plain and drop-down buttons report clicks
 * and menu choices as signals carrying keys; command buttons run their shared QAction and follow
 * its visibility.
 */
#include "ui/Toolbar.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

// Parented to the bar, so Qt deletes the wrapper with the toolbar; the key is the objectName of
// both wrapper and widget.
ToolbarButton::ToolbarButton(QToolBar* bar, const QString& key, const QString& toolTip,
                             const QString& caption, const QIcon& icon, Style style)
    : QObject(bar), m_button(new QToolButton(bar)), m_caption(caption), m_style(style)
{
    setObjectName(key);
    m_button->setObjectName(key);
    m_button->setToolTip(toolTip);
    m_button->setIcon(icon);
    m_button->setAutoRaise(true);
    // Without a picture the button shows its caption, or its tool tip.
    if (icon.isNull()) {
        // Example: no icon, an empty caption and the tool tip "Exit" give a text-only button
        // reading "Exit".
        m_button->setText(caption.isEmpty() ? toolTip : caption);
        m_button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        m_button->setText(caption);
        // With an icon, an empty caption shows the icon alone rather than leaving an empty text
        // line under it.
        m_button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                       : Qt::ToolButtonTextUnderIcon);
    }
    if (style == Style::DropDown) {
        m_menu = new QMenu(m_button); // owned by the button
        m_button->setMenu(m_menu);
        m_button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

// setDefaultAction lets the command supply text, icon, tool tip and state.
ToolbarButton::ToolbarButton(QToolBar* bar, const QString& key, QAction* command)
    : QObject(bar), m_button(new QToolButton(bar)), m_caption(command->iconText()),
      m_style(Style::Plain)
{
    setObjectName(key);
    m_button->setObjectName(key);
    m_button->setAutoRaise(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_button->setDefaultAction(command);
}

QString ToolbarButton::toolTip() const
{
    return m_button->toolTip();
}

void ToolbarButton::setVisible(bool visible)
{
    // m_action is null until Toolbar stores the addWidget result, so these four state calls need a
    // button made through Toolbar.
    m_action->setVisible(visible);
}

bool ToolbarButton::isVisible() const
{
    return m_action->isVisible();
}

void ToolbarButton::setEnabled(bool enabled)
{
    m_action->setEnabled(enabled);
}

bool ToolbarButton::isEnabled() const
{
    return m_action->isEnabled();
}

void ToolbarButton::addMenuEntry(const QString& text, const QString& menuKey)
{
    if (!m_menu)
        return;
    QAction* entry = m_menu->addAction(text);
    // The key is stored twice: as objectName, and as data, which menuKeys, menuEntry and
    // buttonMenuClick read.
    entry->setObjectName(menuKey);
    entry->setData(menuKey);
}

QStringList ToolbarButton::menuKeys() const
{
    QStringList keys;
    if (m_menu)
        for (const QAction* a : m_menu->actions())
            keys.append(a->data().toString());
    return keys;
}

QAction* ToolbarButton::menuEntry(const QString& menuKey) const
{
    if (m_menu)
        for (QAction* a : m_menu->actions())
            if (a->data().toString() == menuKey)
                return a;
    return nullptr;
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent)
{
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
}

ToolbarButton* Toolbar::addButton(const QString& key, const QString& toolTip,
                                  const QString& caption, const QIcon& icon,
                                  ToolbarButton::Style style)
{
    auto* b = new ToolbarButton(this, key, toolTip, caption, icon, style); // owned by this bar
    b->m_action = addWidget(b->m_button);
    b->m_action->setObjectName(key);
    m_buttons.push_back(b);
    connect(b->m_button, &QToolButton::clicked, this, [this, key] { emit buttonClick(key); });
    if (b->m_menu)
        connect(b->m_menu, &QMenu::triggered, this, [this, key](QAction* entry) {
            emit buttonMenuClick(key, entry->data().toString());
        });
    return b;
}

ToolbarButton* Toolbar::addCommand(const QString& key, QAction* command)
{
    auto* b = new ToolbarButton(this, key, command); // owned by this bar
    b->m_action = addWidget(b->m_button);
    b->m_action->setObjectName(key);
    // Copies the command's current visibility at once, since changed only fires on later changes.
    b->m_action->setVisible(command->isVisible());
    // The button follows its command, which a menu shares: hidden there,
    // hidden here.
    connect(command, &QAction::changed, b,
            [b, command] { b->m_action->setVisible(command->isVisible()); });
    m_buttons.push_back(b);
    return b;
}

ToolbarButton* Toolbar::addCommandMenu(const QString& key, const QString& toolTip,
                                       const QString& caption, const QIcon& icon,
                                       const QList<QAction*>& commands)
{
    ToolbarButton* b = addButton(key, toolTip, caption, icon, ToolbarButton::Style::DropDown);
    // Overrides the constructor's split popup: a click anywhere on the button opens the menu.
    b->m_button->setPopupMode(QToolButton::InstantPopup);
    b->m_button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (QAction* command : commands)
        b->m_menu->addAction(command);
    // Captures the list by value; the button shows while at least one command is visible, e.g. A
    // hidden and B visible shows it, both hidden hides it.
    auto follow = [b, commands] {
        bool shown = false;
        for (const QAction* command : commands)
            shown = shown || command->isVisible();
        b->m_action->setVisible(shown);
    };
    for (QAction* command : commands)
        connect(command, &QAction::changed, b, follow);
    follow();
    return b;
}

ToolbarButton* Toolbar::button(int position) const
{
    // 1-based: position 1 is m_buttons[0]; 0, negatives and positions past the count give null.
    if (position < 1 || position > buttonCount())
        return nullptr;
    return m_buttons[size_t(position - 1)];
}

ToolbarButton* Toolbar::buttonByKey(const QString& key) const
{
    for (ToolbarButton* b : m_buttons)
        if (b->key() == key)
            return b;
    return nullptr;
}

bool Toolbar::clickButton(const QString& key)
{
    ToolbarButton* b = buttonByKey(key);
    // Hidden or disabled means the toolbar action's flags, regardless of whether the toolbar
    // itself is on screen.
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->widget()->click();
    return true;
}

bool Toolbar::clickButtonMenu(const QString& key, const QString& menuKey)
{
    ToolbarButton* b = buttonByKey(key);
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    QAction* entry = b->menuEntry(menuKey);
    // The entry must exist and be enabled on its own, besides its button.
    if (!entry || !entry->isEnabled())
        return false;
    entry->trigger();
    return true;
}
