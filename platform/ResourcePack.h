// A resource pack: a Qt binary resource file (.rcc) beside the program, registered under its
// own map root. Items sit at the pack's root under upper-case names without extension; they
// are looked up case-insensitively. Swapping the file changes the look or the sounds.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

class ResourcePack {
public:
    ResourcePack() = default;
    ~ResourcePack();
    ResourcePack(const ResourcePack &) = delete;
    ResourcePack &operator=(const ResourcePack &) = delete;

    // Registers folder/fileName under mapRoot (for example "/pack01"). False when the file is
    // missing or not a resource file.
    bool open(const QString &folder, const QString &fileName, const QString &mapRoot);
    bool isOpen() const { return m_open; }
    // Unregisters the pack; items read before stay valid (the file stays mapped).
    void close();

    // Pictures with words come once more in a pack of each translation
    // ("Quorvel01_de.rcc"), under the English picture's name. With such a pack opened beside
    // this one, item() gives its picture where it has one.
    bool openLanguagePack(const QString &folder, const QString &fileName, const QString &mapRoot);

    // The named item's bytes (the language pack's where it has the name), read-only views of
    // the mapped file (valid for the process's life), or empty when the pack is closed or
    // lacks the name.
    QByteArray item(const QString &name) const;
    bool contains(const QString &name) const;

    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }

private:
    QString resourcePath(const QString &name) const;

    bool m_open = false;
    QString m_fileName;
    QString m_filePath;
    QString m_mapRoot;
    const uchar *m_data = nullptr; // the mapped file, registered under m_mapRoot while open
    std::unique_ptr<ResourcePack> m_languagePack;
};

// The folder the packs are read from: the program's own folder.
QString PackFolder();
