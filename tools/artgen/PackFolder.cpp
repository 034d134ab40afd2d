/*
 * Saves generated items one by one, remembers those that were written, and lists them in a
 * collection file, so writeCollection() belongs after the last add().
 */
#include "tools/artgen/PackFolder.h"

#include <QSaveFile>

PackFolder::PackFolder(const QDir &root, const QString &packName, const QString &subfolder)
    : m_root(root), m_packName(packName), m_subfolder(subfolder)
{
    m_root.mkpath(subfolder);
}

static bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an earlier file as it was.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool PackFolder::add(const QString &name, const QString &extension, const QByteArray &bytes)
{
    const QString relative = m_subfolder + u'/' + name + u'.' + extension;
    if (!writeWhole(m_root.filePath(relative), bytes))
        return false;
    m_entries.push_back({name, relative});
    return true;
}

bool PackFolder::writeCollection() const
{
    QByteArray xml = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const Entry &entry : m_entries)
        xml += "  <file alias=\"" + entry.alias.toUtf8() + "\">" + entry.file.toUtf8() + "</file>\n";
    xml += "</qresource>\n</RCC>\n";
    return writeWhole(m_root.filePath(m_packName + QStringLiteral(".qrc")), xml);
}
