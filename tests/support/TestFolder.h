#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary data folder laid out as the picker expects: <root>/Contents/Resources.
class TestFolder
{
public:
    TestFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString root() const { return m_dir.path(); }
    QString resources() const;
    QString databasePath(const QString& fileName) const;

private:
    QTemporaryDir m_dir;
};
