#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>
#include <functional>

// The one way a window is shown modally: the caller waits until the window
// is closed and gets its result (a dialog's result; Rejected for another
// window). Under a Modal::Recorder (tests) the window is shown without
// blocking instead, recorded, handed to the recorder's handler, and
// ShowModal returns at once.
int ShowModal(QWidget* window);

namespace Modal {

using Handler = std::function<void(QWidget*)>;

class Recorder {
public:
    // onShown is called with every window as it is shown; it may drive the
    // window and close it before ShowModal returns.
    explicit Recorder(Handler onShown = {});
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    void setHandler(Handler onShown) { m_onShown = std::move(onShown); }
    // Every window shown, oldest first (null where it was deleted since).
    const QList<QPointer<QWidget>>& shown() const { return m_shown; }
    QWidget* last() const { return m_shown.isEmpty() ? nullptr : m_shown.constLast().data(); }
    template <class T> T* last() const { return qobject_cast<T*>(last()); }

private:
    friend int ::ShowModal(QWidget*);
    void record(QWidget* window);

    Recorder* m_previous;
    Handler m_onShown;
    QList<QPointer<QWidget>> m_shown;
};

} // namespace Modal

// The window most recently shown through ShowModal under a recorder.
QWidget* LastShownModal();

// Runs then each time the window is closed (not when it is minimised or
// deleted without being closed), as long as context exists. Set it up before
// the window is shown: under a recorder a window may be closed before
// ShowModal returns.
void WhenClosed(QWidget* window, QObject* context, std::function<void()> then);
