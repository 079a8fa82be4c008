// Running the real binary from a test: in a folder of the test's, in the C
// locale and with no display (a run that would open a window fails instead
// of waiting), within two minutes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace fazorys::cli_testing {

// What a folder holds, hidden files included.
inline QStringList Entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The exit status of `fazorys args` run in `dir`, -1 when it did not finish;
// its standard error and output into `errors` and `out` when given. It runs
// under LC_ALL=C and then `environment`'s VAR=value lines ("VAR=" unsets VAR).
inline int RunBinary(const QString &dir, const QStringList &args, QByteArray *errors = nullptr,
                     QByteArray *out = nullptr, const QStringList &environment = {})
{
    QProcess process;
    process.setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(name);
    for (const QString &line : environment) {
        const QString name = line.section('=', 0, 0), value = line.section('=', 1);
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    process.start(FAZORYS_BINARY, args);
    if (!process.waitForFinished(120000))
        return -1;
    if (out)
        *out = process.readAllStandardOutput();
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitCode();
}

// A file's bytes, or none when it cannot be read.
inline QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fazorys::cli_testing
