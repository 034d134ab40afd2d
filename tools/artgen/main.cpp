// quorvel-artgen: paints every picture and synthesises every sound of the launcher's two
// resource packs into a folder, with the collection files that rcc packs into
// Quorvel01.rcc (pictures) and Quorvel02.rcc (sounds).
//
// Pictures with words are painted once in English and once more for each translation given
// (a compiled quorvel_<language>.qm), into a pack of that language, Quorvel01_<language>.
//
// Usage: quorvel-artgen <output folder> [translation.qm...]
//        quorvel-artgen --app-icon <icon theme folder> <icon name>
#include "catalog/GameCatalog.h"
#include "tools/artgen/AppIcon.h"
#include "tools/artgen/PackFolder.h"
#include "tools/artgen/Picture.h"
#include "tools/artgen/Sound.h"
#include "tools/artgen/Theme.h"
#include "tools/artgen/WaveFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QFileInfo>
#include <QHash>
#include <QTranslator>
#include <cmath>
#include <cstdio>

namespace {

// Returns the encoded file, or an empty array when the writer fails, which main treats as an
// error. JPEG has no alpha channel, so those pictures start from an opaque dark fill instead of
// transparency.
QByteArray renderPicture(const PictureItem &picture)
{
    const bool png = picture.format == PictureFormat::Png;
    QImage image(picture.size, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(png ? QColor(Qt::transparent) : Theme::Night);
    {
        // The inner scope ends the painter before the image is converted and written; an image
        // must not be replaced while a painter is still active on it.
        QPainter p(&image);
        Theme::prepare(p);
        picture.paint(p, QRectF(QPointF(0, 0), QSizeF(picture.size)));
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, png ? "png" : "jpeg");
    if (png) {
        // Straight (not premultiplied) alpha so the file is 8-bit RGBA.
        image = image.convertToFormat(QImage::Format_ARGB32);
    } else {
        writer.setQuality(90);
    }
    if (!writer.write(image))
        return {};
    return bytes;
}

// The length is fixed before synthesis, because the generators add into a zeroed buffer and fade
// out at its last frame. Rounding avoids losing a frame when the product falls just short of a
// whole number: 0.05 s gives 2205 frames.
QByteArray renderSound(const SoundItem &sound)
{
    StereoSignal signal(int(std::lround(sound.seconds * SampleRate)));
    sound.synthesise(signal);
    return encodeWave(signal);
}

} // namespace

int main(int argc, char **argv)
{
    // The tool only paints into images; it never needs a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--app-icon") == 0) {
        if (!AppIcon::writeThemeFolder(QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "quorvel-artgen: cannot write the icons into %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: quorvel-artgen <output folder> [translation.qm...]\n"
                             "       quorvel-artgen --app-icon <icon theme folder> <icon name>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quorvel-artgen: cannot create %s\n", argv[1]);
        return 1;
    }

    PackFolder pictures(root, QStringLiteral("Quorvel01"), QStringLiteral("pictures"));
    const std::vector<PictureItem> catalog = imagePackPictures(GameCatalog());
    // A translation's picture is stored only where its words differ from the English ones
    // (German says "Shop" too); the launcher then shows the English picture.
    QHash<QString, QByteArray> english;
    QHash<QString, QString> englishWords;
    const auto paintAll = [&](PackFolder &pack, bool translated) {
        for (const PictureItem &picture : catalog) {
            if (translated && !picture.worded)
                continue;
            if (translated && picture.words && picture.words() == englishWords.value(picture.name))
                continue;
            const QByteArray bytes = renderPicture(picture);
            if (!translated && picture.worded) {
                english.insert(picture.name, bytes);
                if (picture.words)
                    englishWords.insert(picture.name, picture.words());
            } else if (translated && !picture.words && bytes == english.value(picture.name)) {
                continue;
            }
            const QString extension = picture.format == PictureFormat::Png ? QStringLiteral("png")
                                                                        : QStringLiteral("jpg");
            if (bytes.isEmpty() || !pack.add(picture.name, extension, bytes)) {
                std::fprintf(stderr, "quorvel-artgen: cannot write picture %s\n", qPrintable(picture.name));
                return false;
            }
        }
        return pack.writeCollection();
    };
    if (!paintAll(pictures, false))
        return 1;
    // Each translation's pictures in a pack of their own, Quorvel01_<language>: a player in
    // English maps none of them.
    for (int i = 2; i < argc; ++i) {
        // quorvel_de.qm -> de
        const QString file = QString::fromLocal8Bit(argv[i]);
        const QString language = QFileInfo(file).completeBaseName().section(QLatin1Char('_'), -1).toLower();
        QTranslator translator;
        if (language.isEmpty() || !translator.load(file) || !QCoreApplication::installTranslator(&translator)) {
            std::fprintf(stderr, "quorvel-artgen: cannot load the translation %s\n", argv[i]);
            return 1;
        }
        PackFolder translatedPictures(root, QStringLiteral("Quorvel01_") + language, QStringLiteral("pictures_") + language);
        const bool painted = paintAll(translatedPictures, true);
        QCoreApplication::removeTranslator(&translator);
        if (!painted) {
            std::fprintf(stderr, "quorvel-artgen: cannot write the pictures of %s\n", argv[i]);
            return 1;
        }
    }

    PackFolder sounds(root, QStringLiteral("Quorvel02"), QStringLiteral("sounds"));
    for (const SoundItem &sound : soundPackSounds()) {
        if (!sounds.add(sound.name, QStringLiteral("wav"), renderSound(sound))) {
            std::fprintf(stderr, "quorvel-artgen: cannot write sound %s\n", qPrintable(sound.name));
            return 1;
        }
    }

    if (!sounds.writeCollection()) {
        std::fprintf(stderr, "quorvel-artgen: cannot write the collection files\n");
        return 1;
    }
    return 0;
}
