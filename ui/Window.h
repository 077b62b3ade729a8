#pragma once

#include "ui/Look.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <utility>

class QAbstractButton;
class QAction;
class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;

namespace ui {

// A control made with its name: its objectName is the name the program and
// its tests address it by (txtName, cmdOK). T is built as T(args..., parent).
template <class T, class... Args> T* Named(QWidget* parent, const char* name, Args&&... args)
{
    auto* control = new T(std::forward<Args>(args)..., parent); // owned by parent
    control->setObjectName(QLatin1String(name));
    return control;
}

// The one way to make a window. A window is named and captioned, painted
// with its backdrop, deleted when closed, and laid out with Qt layouts so
// that it can be enlarged and not shrunk until its controls overlap. It has
// a load step run once, when first shown (or earlier, by ensureLoaded, for a
// caller that fills it before showing it), the window close (cmdClose and
// mnuClose close it at once; Esc presses cmdClose wherever the focus is,
// but while a pick-list is shown Esc only hides that list) and the
// validation refusal. No button is a default button: Enter in a field does
// what the field's key handling says, and presses a button only when that
// button has the focus.
class Window : public QDialog {
    Q_OBJECT
public:
    Window(QWidget* parent, const char* name, const QString& caption,
           Backdrop backdrop = Backdrop::Style);

    // Runs the load step now, unless it has run.
    void ensureLoaded();
    bool isLoaded() const { return m_loaded; }
    Backdrop backdrop() const { return m_backdrop; }

    // Esc: hides a shown pick-list of the window, else presses the close
    // button. False when it did neither (no close button).
    bool escape();

protected:
    // The load step: prepares the window. Its failures are the window's to
    // report.
    virtual void Form_Load() {}

    // The button (cmdClose) or menu item (mnuClose) that closes the window.
    void setCloseButton(QAbstractButton* cmdClose);
    void addCloseItem(QAction* mnuClose);

    // The validation refusal: the message as an information message, the
    // focus to the field (its text selected), and false for the check.
    bool refuse(const QString& message, QWidget* field);

    // Paints the window with its backdrop again (windows that do so each
    // time they are prepared).
    void paintBackdrop();

    template <class T, class... Args> T* make(QWidget* parent, const char* name, Args&&... args)
    {
        return Named<T>(parent, name, std::forward<Args>(args)...);
    }
    // A named text field of at most maxLength characters, wide enough to
    // show them.
    QLineEdit* textField(QWidget* parent, const char* name, int maxLength);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Backdrop m_backdrop;
    bool m_loaded = false;
    QPointer<QAbstractButton> m_cmdClose;
};

// A form of labelled fields in a grid: each label in the first column,
// beside its field in the second, which takes the spare width. A field of
// fixed width keeps it and stands at the left of its cell. With room for
// pick-lists, a third column stays free beside the fields, where a field's
// list is shown without covering the fields after it.
class Form {
public:
    explicit Form(QWidget* container, int pickListRoom = 0);

    QGridLayout* grid() const { return m_grid; }
    // A row: a label (named, with its caption) and its field; returns the label.
    QLabel* row(const char* labelName, const QString& caption, QWidget* field);
    // A row of a label and several controls side by side.
    QLabel* row(const char* labelName, const QString& caption, QLayout* fields);
    // A field without a label of its own (a second line of the one above).
    void row(QWidget* field);
    int rowCount() const { return m_rows; }
    // The rows stay together at the top; the spare height goes below them
    // (room for a pick-list to grow down).
    void keepRowsTogether();

private:
    void addField(QWidget* field, int row);

    QGridLayout* m_grid;
    int m_rows = 0;
};

// A row of buttons at the right of a window; the buttons keep their size.
QHBoxLayout* ButtonRow(const QList<QAbstractButton*>& buttons);

// The Tab order of the controls in the order given.
void TabOrder(const QList<QWidget*>& controls);

} // namespace ui
