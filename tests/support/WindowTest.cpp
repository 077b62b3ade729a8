#include "WindowTest.h"

#include "app/ModAdmin.h"
#include "data/SqlText.h"
#include "ui/ListBox.h"

#include <QApplication>
#include <QtTest>

WindowTest::WindowTest()
{
    modAdmin::CurrentExeCode = 0;
    modAdmin::CurrentRole.clear();
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
}

WindowTest::~WindowTest()
{
    // Newest first: a window opened from another goes before its opener.
    QList<QPointer<QWidget>> open = m_opened + windows.shown();
    for (auto it = open.crbegin(); it != open.crend(); ++it)
        delete it->data();
    modAdmin::FromEnquiryRegister = false;
    modAdmin::EnquiryClientList = nullptr;
}

void WindowTest::logIn(qint16 exeCode, const QString& role)
{
    const QString code = QString::number(exeCode);
    if (db.count(QStringLiteral("SELECT COUNT(*) FROM mstExecutive WHERE exeCode=") + code) == 0)
        db.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,"
                               "exeRole) VALUES (%1,'Login %1','login%1','login%1',%2)")
                    .arg(code, data::Quote(role)));
    modAdmin::CurrentExeCode = exeCode;
    modAdmin::CurrentRole = role;
}

void WindowTest::show(QDialog* window)
{
    QPointer<QDialog> w(window);
    m_opened << QPointer<QWidget>(window);
    ShowModal(window);
    if (w) // else closed while it was shown
        activate(w);
}

void WindowTest::activate(QWidget* window)
{
    // Compared with the application's active window: a window opened by
    // another counts as active already while its opener is.
    QPointer<QWidget> w(window);
    w->activateWindow();
    if (!QTest::qWaitFor([&w] { return !w || QApplication::activeWindow() == w; }))
        qWarning("%s is not the active window", qPrintable(w->objectName()));
}

void FailMissingChild(const QObject* parent, const QString& name, const char* type,
                      const std::source_location& where)
{
    const QString text = parent ? QStringLiteral("%1 has no %2 named %3")
                                      .arg(parent->objectName(), QLatin1String(type), name)
                                : QStringLiteral("no window to look for %1 in").arg(name);
    QTest::qFail(qPrintable(text), where.file_name(), int(where.line()));
}

QWidget* StandInHolder()
{
    static QPointer<QWidget> holder;
    if (!holder)
        holder = new QWidget; // never shown, never deleted: stand-ins may be used to the end
    return holder;
}
