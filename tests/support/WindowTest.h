#pragma once

#include "TestDb.h"
#include "ui/Modal.h"
#include "ui/MsgBox.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <source_location>
#include <type_traits>

// What a window test starts from: a fresh database on the program's
// connection, nobody logged in, the enquiry register's hand-over slots
// empty, every message box recorded (confirmations answered Yes unless told
// otherwise) and every window shown through ShowModal recorded and left
// open without blocking. Make one in init() or at the top of a test; it
// deletes the windows still open when it ends.
class WindowTest {
public:
    WindowTest();
    ~WindowTest();
    WindowTest(const WindowTest&) = delete;
    WindowTest& operator=(const WindowTest&) = delete;

    // Logs in as the sales person with that code: role "A" administrator,
    // "U" ordinary user. A row is added to mstExecutive when there is none
    // with that code.
    void logIn(qint16 exeCode, const QString& role);

    // Opens a window as the main window does: constructs it, lets prepare
    // set it up (its mode, ShowClient), shows it through ShowModal and waits
    // until it is the active window.
    template <class W> W* open(const std::function<void(W*)>& prepare = {})
    {
        auto* w = new W;
        if (prepare)
            prepare(w);
        show(w);
        return w;
    }

    // Shows a constructed window through ShowModal and waits until it is active.
    void show(QDialog* window);
    // Makes a shown window (one that another window opened) the active one
    // and waits until it is; a warning when it does not become active.
    static void activate(QWidget* window);

    // Declared in this order so that the database outlives the recorders.
    TestDb db;
    MsgBox::Recorder messages;
    Modal::Recorder windows;

private:
    QList<QPointer<QWidget>> m_opened;
};

// Reports a control that is missing: fails the current test.
void FailMissingChild(const QObject* parent, const QString& name, const char* type,
                      const std::source_location& where);
// A hidden widget that holds the stand-ins of missing controls to the end
// of the program.
QWidget* StandInHolder();

// The child of parent with that object name and type. A missing one fails
// the current test at the caller's line; the test then goes on with a
// hidden stand-in of the type (null where none can be made), so that it
// ends with its failure instead of a crash.
template <class T>
T* Child(QObject* parent, const QString& name,
         const std::source_location& where = std::source_location::current())
{
    if (parent)
        if (T* child = parent->findChild<T*>(name))
            return child;
    FailMissingChild(parent, name, T::staticMetaObject.className(), where);
    if constexpr (std::is_constructible_v<T, QWidget*>)
        return new T(StandInHolder());
    else
        return nullptr;
}
