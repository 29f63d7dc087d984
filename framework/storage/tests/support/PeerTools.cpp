/*
 * Runs external programs to completion and captures their output for comparison tests.
 * HaveGdalPython probes the interpreter once, and RunPython passes a script to RunTool through -c.
 */
#include "framework/storage/tests/support/PeerTools.h"

#include <QProcess>

QString RunTool(const QString &program, const QStringList &args, bool &ok, QString *error)
{
    QProcess p;
    p.start(program, args);
    // Waits with no timeout; ok needs a start, a normal exit and exit code 0, so both a crash and
    // a nonzero code give false.
    ok = p.waitForStarted(-1) && p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit &&
         p.exitCode() == 0;
    if (error) *error = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HaveGdalPython()
{
    // The static initializer runs the probe once per process, and every later call returns that
    // first answer.
    static const bool have = [] {
        bool ok = false;
        RunTool(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QStringLiteral("import osgeo.ogr")}, ok);
        return ok;
    }();
    return have;
}

QString RunPython(const QString &script, const QStringList &args, bool &ok, QString *error)
{
    return RunTool(QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral("-c"), script} + args, ok, error);
}
