// Runs a test inside a fresh temporary folder as the current directory, as the launcher
// keeps its files relative to it.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TempWorkDir {
public:
    TempWorkDir() : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }
    ~TempWorkDir() { QDir::setCurrent(m_previous); }

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
