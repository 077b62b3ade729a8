// The About box: its texts and buttons, and the system-information button
// with the stand-in registry and the programs on the PATH.
#include "WindowTest.h"
#include "screens/session/frmAbout.h"
#include "screens/session/frmMain.h"
#include "ui/Registry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The text of the plain message the About box shows when no system information program can be
// started; sysInfo and namedProgramMissing compare against it.
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");

} // namespace

class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void texts();
    void okIsDefaultAndCancel_data();
    void okIsDefaultAndCancel();
    void openedFromMenu_data();
    void openedFromMenu();
    void registryValues();
    void sysInfo_data();
    void sysInfo();
    void namedProgramMissing();

private:
    // A program that notes in a file that it was started.
    QString program(const QString& folder, const QString& name, const QString& marker);
    void writeRegistry(const QString& text);

    // Made in init and reset in cleanup, so each test function gets its own database, recorders
    // and logged-in user.
    std::unique_ptr<WindowTest> m_t;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The PATH from before init, put back in cleanup.
    QByteArray m_path;
};

void TestAbout::init()
{
    m_t = std::make_unique<WindowTest>();
    m_t->logIn(2, QStringLiteral("U"));
    // A registry of the test's own, and a PATH without any program.
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(QStringLiteral("etc/Korvane"));
    QDir(m_dir->path()).mkpath(QStringLiteral("bin"));
    // Points system-scope INI settings at the temporary etc folder, where writeRegistry expects
    // the registry file of KeyRoot::LocalMachine.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       m_dir->path() + QStringLiteral("/etc"));
    m_path = qgetenv("PATH");
    // The PATH holds only the empty bin folder, so no hardinfo from the machine is found unless a
    // test writes one there.
    qputenv("PATH", QFile::encodeName(m_dir->path() + QStringLiteral("/bin")));
}

void TestAbout::cleanup()
{
    qputenv("PATH", m_path);
    // The windows and the database go before the temporary folder they may still read from.
    m_t.reset();
    m_dir.reset();
}

QString TestAbout::program(const QString& folder, const QString& name, const QString& marker)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // The script writes to the marker file; the single quotes keep a marker path with spaces
    // whole.
    f.write("#!/bin/sh\necho started > '" + QFile::encodeName(marker) + "'\n");
    f.close();
    // Without the execute bits the script could not be started.
    f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

void TestAbout::writeRegistry(const QString& text)
{
    QFile f(RegistryFile(KeyRoot::LocalMachine));
    // Stops the helper before writing when the registry file lies outside the test's temporary
    // folder.
    QVERIFY2(f.fileName().startsWith(m_dir->path()), qPrintable(f.fileName()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // WriteOnly truncates, so each call replaces the whole registry.
    f.write(text.toUtf8());
}

void TestAbout::texts()
{
    auto* w = m_t->open<frmAbout>();
    QCOMPARE(w->windowTitle(), QStringLiteral("About Korvane"));
    QCOMPARE(Child<QLabel>(w, "lblVersion")->text(), QStringLiteral("Version 1.0.0"));
    QCOMPARE(Child<QLabel>(w, "lblTitle")->text(), QStringLiteral("Korvane"));
    QVERIFY(!Child<QLabel>(w, "picIcon")->pixmap().isNull());
    for (const char* label : {"lblDescription", "Label1", "Label2"})
        QVERIFY(!Child<QLabel>(w, label)->text().isEmpty());
    QCOMPARE(Child<QPushButton>(w, "cmdOK")->text(), QStringLiteral("OK"));
    QCOMPARE(Child<QPushButton>(w, "cmdSysInfo")->text(), QStringLiteral("&System Info..."));
}

void TestAbout::okIsDefaultAndCancel_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("fromSysInfo");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
    // Esc closes the box even while focus is on System Info, not on OK.
    QTest::newRow("Esc on the other button") << int(Qt::Key_Escape) << true;
}

void TestAbout::okIsDefaultAndCancel()
{
    QFETCH(int, key);
    QFETCH(bool, fromSysInfo);
    QPointer<frmAbout> w = m_t->open<frmAbout>();
    auto* ok = Child<QPushButton>(w, "cmdOK");
    // OK is the default button, so Return on it closes the box.
    QVERIFY(ok->isDefault());
    QWidget* at = fromSysInfo ? static_cast<QWidget*>(Child<QPushButton>(w, "cmdSysInfo")) : ok;
    at->setFocus();
    QTest::keyClick(at, Qt::Key(key));
    // The QPointer turns null if closing deletes the window; either way the box is gone.
    QTRY_VERIFY(!w || !w->isVisible());
    QVERIFY(m_t->messages.isEmpty());
}

void TestAbout::openedFromMenu_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("administrator") << "A";
    QTest::newRow("sales person") << "U";
}

void TestAbout::openedFromMenu()
{
    QFETCH(QString, role);
    // Code 1 for the administrator, code 2 for the sales person; logIn adds the row when missing.
    m_t->logIn(role == QLatin1String("A") ? 1 : 2, role);
    frmMain main;
    // Hidden as for a sales person; the About item must stay visible for both roles.
    if (role != QLatin1String("A"))
        main.HideAdministratorItems();
    QAction* orbel = main.command(QStringLiteral("mnuOrbel"));
    QVERIFY(orbel->isVisible());
    orbel->trigger();
    // trigger opens the box through ShowModal without blocking, and the recorder keeps it.
    auto* w = m_t->windows.last<frmAbout>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("About Korvane"));
    w->close();
}

void TestAbout::registryValues()
{
    // The expected value keeps its space and comma; LONG holds 1024 characters, more than the
    // reader takes.
    writeRegistry(QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                 "PATH=/opt/sys info/tool, v2\n"
                                 "LONG=%1\n"
                                 "[software\\microsoft\\shared tools location]\n"
                                 "msinfo=/opt/info\n")
                      .arg(QString(1024, QLatin1Char('x'))));
    // Preset so the failing lookup below shows it empties the value.
    QString value = QStringLiteral("stale");
    QVERIFY(GetKeyValue(KeyRoot::LocalMachine, frmAbout::PathKey, QStringLiteral("PATH"), value));
    QCOMPARE(value, QStringLiteral("/opt/sys info/tool, v2"));
    // Keys and value names in any letter case, as the registry has them.
    QVERIFY(
        GetKeyValue(KeyRoot::LocalMachine, frmAbout::FolderKey, QStringLiteral("MSINFO"), value));
    QCOMPARE(value, QStringLiteral("/opt/info"));
    QVERIFY(!GetKeyValue(KeyRoot::LocalMachine, frmAbout::PathKey, QStringLiteral("Other"), value));
    QCOMPARE(value, QString());
    QVERIFY(!GetKeyValue(KeyRoot::LocalMachine, QStringLiteral("SOFTWARE\\Nothing"),
                         QStringLiteral("PATH"), value));
    // Longer than the reader's buffer.
    QVERIFY(!GetKeyValue(KeyRoot::LocalMachine, frmAbout::PathKey, QStringLiteral("LONG"), value));
}

void TestAbout::sysInfo_data()
{
    // Where programs are: "path" (named by the first key), "folder" (the
    // folder of the second key, with its MSINFO32.EXE when "folderProgram"),
    // "onPath" (a hardinfo on the PATH). started: which one is started;
    // empty: the message, nothing started.
    QTest::addColumn<bool>("pathKey");
    QTest::addColumn<bool>("folderKey");
    QTest::addColumn<bool>("folderProgram");
    QTest::addColumn<bool>("onPath");
    QTest::addColumn<QString>("started");
    // Precedence traced by the rows: the first key's program wins; else MSINFO32.EXE in the second
    // key's folder; else hardinfo on the PATH; else the message.
    QTest::newRow("first key alone") << true << false << false << false << "path";
    QTest::newRow("first key before the second") << true << true << true << true << "path";
    QTest::newRow("second key with its program") << false << true << true << true << "folder";
    // A folder without MSINFO32.EXE and nothing on the PATH: the message, nothing started.
    QTest::newRow("second key, no program in its folder") << false << true << false << false << "";
    QTest::newRow("second key, no program there, one on the PATH")
        << false << true << false << true << "onPath";
    QTest::newRow("nothing configured, one on the PATH")
        << false << false << false << true << "onPath";
    QTest::newRow("nothing configured, nothing on the PATH")
        << false << false << false << false << "";
}

void TestAbout::sysInfo()
{
    QFETCH(bool, pathKey);
    QFETCH(bool, folderKey);
    QFETCH(bool, folderProgram);
    QFETCH(bool, onPath);
    QFETCH(QString, started);
    const QString root = m_dir->path();
    // One marker per source: marker("folder") is <root>/started-folder.
    auto marker = [&root](const QString& which) {
        return root + QStringLiteral("/started-") + which;
    };
    // The tool always exists, but only a row with the first key names it.
    const QString tool =
        program(root + QStringLiteral("/tools"), QStringLiteral("sysinfo"), marker("path"));
    const QString folder = root + QStringLiteral("/msinfo");
    if (folderProgram)
        program(folder, QStringLiteral("MSINFO32.EXE"), marker("folder"));
    else // a program of another name is not the one
        program(folder, QStringLiteral("OTHER.EXE"), marker("folder"));
    if (onPath)
        program(root + QStringLiteral("/bin"), QStringLiteral("hardinfo"), marker("onPath"));
    QString registry;
    if (pathKey)
        registry +=
            QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=%1\n").arg(tool);
    if (folderKey)
        registry +=
            QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools Location]\nMSINFO=%1\n").arg(folder);
    // With neither key the registry file is written empty.
    writeRegistry(registry);

    QPointer<frmAbout> w = m_t->open<frmAbout>();
    QTest::mouseClick(Child<QPushButton>(w, "cmdSysInfo"), Qt::LeftButton);
    // The box stays open whether a program started or the message came.
    QVERIFY(w && w->isVisible()); // the box stays open
    if (started.isEmpty()) {
        QCOMPARE(m_t->messages.texts(), QStringList{Unavailable});
        QCOMPARE(m_t->messages.last().kind, MsgBox::Kind::Plain);
        // Time for a wrongly started program to write its marker before the checks below.
        QTest::qWait(300);
    } else {
        QVERIFY2(m_t->messages.isEmpty(), qPrintable(m_t->messages.texts().join(u'|')));
        // The program runs on its own, so its marker is polled for.
        QTRY_VERIFY(QFile::exists(marker(started)));
    }
    // Every marker but the expected one must be absent.
    for (const char* which : {"path", "folder", "onPath"})
        if (started != QLatin1String(which))
            QVERIFY2(!QFile::exists(marker(QLatin1String(which))), which);
}

void TestAbout::namedProgramMissing()
{
    // The first key names a program file that is not there (and one is on
    // the PATH): the key decides, and starting fails.
    const QString marker = m_dir->path() + QStringLiteral("/started");
    // A usable hardinfo on the PATH that must still not start.
    program(m_dir->path() + QStringLiteral("/bin"), QStringLiteral("hardinfo"), marker);
    // The first key names a program file that does not exist.
    writeRegistry(QStringLiteral("[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\nPATH=%1\n")
                      .arg(m_dir->path() + QStringLiteral("/gone/sysinfo")));
    QPointer<frmAbout> w = m_t->open<frmAbout>();
    QTest::mouseClick(Child<QPushButton>(w, "cmdSysInfo"), Qt::LeftButton);
    QCOMPARE(m_t->messages.texts(), QStringList{Unavailable});
    QVERIFY(w && w->isVisible());
    // Time for hardinfo to write its marker had it been started.
    QTest::qWait(300);
    QVERIFY(!QFile::exists(marker));
}

// QTEST_MAIN creates the application and runs every private slot in declaration order, with init
// and cleanup around each test function.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
