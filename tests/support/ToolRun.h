#pragma once

// Runs korvane-tool beside the program, as a test starts it.
#include <QProcess>
#include <QString>
#include <QStringList>

struct ToolRun {
    int exit; // -1 when it did not end normally
    QString out;
    QString err;
};

inline ToolRun RunTool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(KORVANE_BIN_DIR "/korvane-tool"), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
