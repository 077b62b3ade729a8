#pragma once

#include <QLineEdit>

// A text field that takes at most maxLength characters, typed or pasted,
// and is at least wide enough to show that many of average width, so that
// a window laid out at its smallest still shows a whole entry.
inline void LimitField(QLineEdit* field, int maxLength)
{
    constexpr int Padding = 12; // frame and text margins
    field->setMaxLength(maxLength);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * maxLength + Padding);
}

// A password field shows "*" for every character.
inline void SetPasswordField(QLineEdit* field)
{
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(
        QStringLiteral("QLineEdit[echoMode=\"2\"] { lineedit-password-character: 42; }"));
}
