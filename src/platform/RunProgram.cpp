/*
 * Runs a child program to its end and locates PostgreSQL client programs by name. A run succeeds
 * only when the child starts, finishes in time and exits normally with code 0; any other outcome
 * returns false and sets error, unless that pointer is null. The search stops at the first place
 * that has the program.
 */
#include "platform/RunProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

bool RunProgram(const QString& program, const QStringList& arguments, const QStringList& environment,
                const QString& outputFile, QString* error, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& e : environment) {
        // Splits at the first "=", so "A=b=c" sets A to "b=c"; an entry without "=" or with an
        // empty name is skipped.
        const qsizetype eq = e.indexOf(QLatin1Char('='));
        if (eq > 0)
            env.insert(e.left(eq), e.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    if (!outputFile.isEmpty())
        p.setStandardOutputFile(outputFile, QIODevice::Truncate);
    p.start(program, arguments);
    if (!p.waitForStarted(15000)) {
        if (error)
            *error = QStringLiteral("A program nem indítható: %1").arg(QDir::toNativeSeparators(program));
        return false;
    }
    // A timeout of -1 waits without limit. Past a limit the child is killed and given up to 5 s to
    // end before the call returns.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        if (error)
            *error = QStringLiteral("A program nem fejeződött be: %1").arg(QFileInfo(program).fileName());
        return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return false;
    }
    return true;
}

QString FindPostgresProgram(const QString& name)
{
#ifdef Q_OS_WIN
    // The package ships them beside the program.
    QString found = QStandardPaths::findExecutable(name, {QCoreApplication::applicationDirPath()});
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name);
#else
    QString found = QStandardPaths::findExecutable(name);
#endif
    if (!found.isEmpty())
        return found;
    // Folder names sort as text in descending order, so 16 is searched before 15.
    QStringList places;
#ifdef Q_OS_WIN
    for (const QFileInfo& fi : QDir(QStringLiteral("C:/Program Files/PostgreSQL")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        places << fi.filePath() + QStringLiteral("/bin");
#else
    for (const QFileInfo& fi : QDir(QStringLiteral("/usr/lib/postgresql")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed))
        places << fi.filePath() + QStringLiteral("/bin");
#endif
    return QStandardPaths::findExecutable(name, places);
}
