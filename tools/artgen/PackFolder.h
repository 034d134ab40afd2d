// A folder of generated items plus the resource collection file that rcc turns into a pack.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <vector>

class PackFolder {
public:
    // Items go to `root`/`subfolder`; the collection file is `root`/`packName`.qrc.
    PackFolder(const QDir &root, const QString &packName, const QString &subfolder);

    // Writes one item. The file keeps its extension so it can be opened by hand; inside the
    // pack it is stored at the root under `name` alone.
    bool add(const QString &name, const QString &extension, const QByteArray &bytes);

    // Writes the collection file listing every added item; false on an I/O error.
    bool writeCollection() const;

private:
    QDir m_root;
    QString m_packName;
    QString m_subfolder;
    struct Entry {
        QString alias;     // path inside the pack
        QString file;      // relative to the collection file
    };
    std::vector<Entry> m_entries;
};
