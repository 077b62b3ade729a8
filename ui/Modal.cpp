#include "ui/Modal.h"

#include <QEvent>
#include <QEventLoop>

namespace {
Modal::Recorder* g_recorder = nullptr;
QPointer<QWidget> g_lastShown;

// Ends a modal loop when its window is hidden (closed) or deleted.
class EndOnHide : public QObject {
public:
    EndOnHide(QWidget* window, QEventLoop* loop) : QObject(window), m_loop(loop)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

// Runs its function when the window it watches is closed: hidden after a
// close request. A window hidden as it is deleted (with its parent) or
// minimised is not closed.
class OnClose : public QObject {
public:
    OnClose(QWidget* window, QObject* context, std::function<void()> then)
        : QObject(window), m_context(context), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            m_closing = true;
        } else if (event->type() == QEvent::Hide && m_closing) {
            m_closing = false;
            if (m_context && m_then)
                m_then();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_then;
    bool m_closing = false;
};
} // namespace

int ShowModal(QWidget* window)
{
    if (!window)
        return QDialog::Rejected;
    auto* dialog = qobject_cast<QDialog*>(window);
    if (!g_recorder) {
        if (dialog)
            return dialog->exec();
        // Another kind of window (the main window) is made application
        // modal and waited for in a loop of its own.
        QEventLoop loop;
        window->setWindowModality(Qt::ApplicationModal);
        new EndOnHide(window, &loop); // owned by the window
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        window->show();
        loop.exec(QEventLoop::DialogExec);
        return QDialog::Rejected;
    }

    QPointer<QWidget> guard(window);
    g_lastShown = window;
    window->show();
    g_recorder->record(window);
    if (auto* d = qobject_cast<QDialog*>(guard.data()))
        return d->result();
    return QDialog::Rejected;
}

QWidget* LastShownModal()
{
    return g_lastShown.data();
}

void WhenClosed(QWidget* window, QObject* context, std::function<void()> then)
{
    if (window)
        new OnClose(window, context, std::move(then)); // owned by the window
}

namespace Modal {

Recorder::Recorder(Handler onShown) : m_previous(g_recorder), m_onShown(std::move(onShown))
{
    g_recorder = this;
}

Recorder::~Recorder()
{
    g_recorder = m_previous;
}

void Recorder::record(QWidget* window)
{
    m_shown.append(window);
    if (m_onShown)
        m_onShown(window);
}

} // namespace Modal
