#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away root folder for one test: KELVORA_ROOT points at it, the
// settings file is located there and a data folder with a fresh database
// can be opened on request.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();

    QString root() const { return m_dir.path(); }
    QString path(const QString& name) const;
    // Makes root/Data (or the named subfolder) and opens the shared connection
    // on it; demo asks for the demo store. Fails the test on error.
    bool openDatabase(const QString& subfolder = QStringLiteral("Data"), bool demo = false);

private:
    QTemporaryDir m_dir;
};
