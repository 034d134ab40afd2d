#include "platform/ResourcePack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QResource>

ResourcePack::~ResourcePack()
{
    close();
}

bool ResourcePack::open(const QString &folder, const QString &fileName, const QString &mapRoot)
{
    close();
    m_fileName = fileName;
    m_filePath = QDir(folder).filePath(fileName);
    m_mapRoot = mapRoot;
    if (!QFileInfo(m_filePath).isFile())
        return false;
    m_open = QResource::registerResource(m_filePath, m_mapRoot);
    return m_open;
}

bool ResourcePack::openLanguagePack(const QString &folder, const QString &fileName, const QString &mapRoot)
{
    auto pack = std::make_unique<ResourcePack>();
    if (!pack->open(folder, fileName, mapRoot))
        return false;
    m_languagePack = std::move(pack);
    return true;
}

void ResourcePack::close()
{
    m_languagePack.reset();
    if (m_open)
        QResource::unregisterResource(m_filePath, m_mapRoot);
    m_open = false;
}

QString ResourcePack::resourcePath(const QString &name) const
{
    return QLatin1Char(':') + m_mapRoot + QLatin1Char('/') + name.toUpper();
}

QByteArray ResourcePack::item(const QString &name) const
{
    if (!m_open || name.isEmpty())
        return {};
    if (m_languagePack && m_languagePack->contains(name))
        return m_languagePack->item(name);
    if (!contains(name))
        return {};
    const QResource resource(resourcePath(name));
    // uncompressedData() may point straight into the mapped file; copy it so the bytes
    // outlive the pack (the exit sound plays on after the packs are released).
    const QByteArray data = resource.uncompressedData();
    return QByteArray(data.constData(), data.size());
}

bool ResourcePack::contains(const QString &name) const
{
    if (!m_open || name.isEmpty())
        return false;
    return QFileInfo(resourcePath(name)).isFile();
}

QString PackFolder()
{
    return QCoreApplication::applicationDirPath();
}
