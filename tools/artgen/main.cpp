// quorvel-artgen: paints every picture and synthesises every sound of the launcher's two
// resource packs into a folder, with the collection files that rcc packs into
// Quorvel01.rcc (pictures) and Quorvel02.rcc (sounds).
//
// Usage: quorvel-artgen <output folder>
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
#include <cmath>
#include <cstdio>

namespace {

QByteArray renderPicture(const PictureItem &picture)
{
    const bool png = picture.format == PictureFormat::Png;
    QImage image(picture.size, png ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(png ? QColor(Qt::transparent) : Theme::Night);
    {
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: quorvel-artgen <output folder>\n"
                             "       quorvel-artgen --app-icon <icon theme folder> <icon name>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "quorvel-artgen: cannot create %s\n", argv[1]);
        return 1;
    }

    PackFolder pictures(root, QStringLiteral("Quorvel01"), QStringLiteral("pictures"));
    for (const PictureItem &picture : imagePackPictures(GameCatalog())) {
        const QByteArray bytes = renderPicture(picture);
        const QString extension = picture.format == PictureFormat::Png ? QStringLiteral("png")
                                                                    : QStringLiteral("jpg");
        if (bytes.isEmpty() || !pictures.add(picture.name, extension, bytes)) {
            std::fprintf(stderr, "quorvel-artgen: cannot write picture %s\n", qPrintable(picture.name));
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

    if (!pictures.writeCollection() || !sounds.writeCollection()) {
        std::fprintf(stderr, "quorvel-artgen: cannot write the collection files\n");
        return 1;
    }
    return 0;
}
