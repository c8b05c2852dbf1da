// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the built vdbtool to its end (killed after 20 s, so a tool that waits forever fails the test).
struct VdbToolRun {
    int exitCode = -1;  // -1 when it did not end by itself
    QByteArray out;
    QString err;

    QString firstOutLine() const {
        return QString::fromUtf8(out).section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r'));
    }
    QString firstErrLine() const { return err.section(QLatin1Char('\n'), 0, 0); }
};

struct VdbToolStart {
    QString workingDirectory;
    QByteArray input;    // written to its standard input, which is then closed
    QString outputFile;  // its standard output goes here when given
};

inline VdbToolRun runVdbtool(const QStringList& args, const VdbToolStart& start = {}) {
    QProcess p;
    if (!start.workingDirectory.isEmpty())
        p.setWorkingDirectory(start.workingDirectory);
    if (!start.outputFile.isEmpty())
        p.setStandardOutputFile(start.outputFile);
    p.start(QStringLiteral(PALABRIX_VDBTOOL), args);
    VdbToolRun r;
    if (!p.waitForStarted())
        return r;
    p.write(start.input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    if (p.exitStatus() == QProcess::NormalExit)
        r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
