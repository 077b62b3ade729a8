#include "ui/MaskEdBox.h"

#include "ui/KeyFilters.h"

#include <QKeyEvent>

MaskEdBox::MaskEdBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999;_"));
}

void MaskEdBox::setText(const QString& text)
{
    // Prompt characters in the given text stay untyped positions.
    QLineEdit::setText(text);
}

void MaskEdBox::keyPressEvent(QKeyEvent* event)
{
    if (!DiscardedByKeyPress(event, [this](int& code) { emit keyPress(code); }))
        QLineEdit::keyPressEvent(event);
}
