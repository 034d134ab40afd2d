#include "platform/ResourcePack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <tuple>

namespace {

// The pack files, mapped read-only once per file and never unmapped: items are handed out as
// views of the mapping instead of copies (only the pages of the pictures and sounds used are
// ever read), and they stay valid after close() (the exit sound plays on after the packs are
// released). A file replaced on disk is a new file, mapped anew.
const uchar *MappedForTheProcess(const QString &path)
{
    using FileIdentity = std::tuple<dev_t, ino_t, off_t, time_t, long>;
    static std::mutex mutex;
    static auto *mappings = new std::map<FileIdentity, const uchar *>;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    const uchar *data = nullptr;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        const FileIdentity identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
        std::lock_guard lock(mutex);
        if (const auto known = mappings->find(identity); known != mappings->end()) {
            data = known->second;
        } else if (void *mapped = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                   mapped != MAP_FAILED) {
            data = static_cast<const uchar *>(mapped);
            mappings->emplace(identity, data);
        }
    }
    ::close(fd);
    return data;
}

} // namespace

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
    m_data = MappedForTheProcess(m_filePath);
    m_open = m_data && QResource::registerResource(m_data, m_mapRoot);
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
        QResource::unregisterResource(m_data, m_mapRoot);
    m_open = false;
    m_data = nullptr;
}

QString ResourcePack::resourcePath(const QString &name) const
{
    // Root "/pack01" and name "click" give ":/pack01/CLICK". Resource paths are case-sensitive, so
    // the upper-casing is what makes lookups ignore case.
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
    // A stored item is a view of the mapping, a compressed one a copy.
    return QResource(resourcePath(name)).uncompressedData();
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
