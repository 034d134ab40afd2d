// The packs' pictures as the window reads them: items are views of the mapped pack that stay
// valid after it is closed, and decoding them loads no image plugin but the JPEG one (Qt
// otherwise loads every installed plugin to ask it, even for a PNG it decodes itself).
// A program of its own: no other test of the process may have loaded a plugin before.
#include "platform/ResourcePack.h"
#include "widgets/ImageWidgets.h"
#include "widgets/PictureReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {
// The image plugins mapped into this process, by file name.
QStringList LoadedImagePlugins()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    const QRegularExpression plugin(QStringLiteral("/imageformats/([^/\\s]+)$"));
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = plugin.match(QString::fromLocal8Bit(line));
        if (match.hasMatch() && !plugins.contains(match.captured(1)))
            plugins << match.captured(1);
    }
    return plugins;
}
} // namespace

class PackPicturesTest : public QObject {
    Q_OBJECT
private slots:
    void picturesDecodeWithoutOtherImagePlugins_data();
    void picturesDecodeWithoutOtherImagePlugins();
    void itemsAreViewsOfThePackThatOutliveIt();
};

void PackPicturesTest::picturesDecodeWithoutOtherImagePlugins_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png, decoded by Qt itself") << "BtnHome" << QByteArray("png");
    QTest::newRow("jpeg, by its plugin") << "LogInBckg" << QByteArray("jpeg");
    QTest::newRow("png again, after the jpeg") << "PassShow" << QByteArray("png");
}

void PackPicturesTest::picturesDecodeWithoutOtherImagePlugins()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, format);
    ResourcePack pack;
    QVERIFY(pack.open(PackFolder(), QStringLiteral("Quorvel01.rcc"), QStringLiteral("/plugins-test")));
    const QByteArray bytes = pack.item(item);
    QCOMPARE(PictureReader::FormatOf(bytes), format);
    // Both roads: the control's picture decoded at its size, and a whole decode.
    ScaledPicture scaled;
    QVERIFY(scaled.setEncoded(bytes));
    QCOMPARE(scaled.at({64, 32}).size(), QSize(64, 32));
    QVERIFY(!PictureReader::Decode(bytes).isNull());
    for (const QString &plugin : LoadedImagePlugins())
        QVERIFY2(plugin.startsWith(QStringLiteral("libqjpeg")), qPrintable(plugin + " was loaded"));
}

void PackPicturesTest::itemsAreViewsOfThePackThatOutliveIt()
{
    QFile file(PackFolder() + QStringLiteral("/Quorvel01.rcc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    QByteArray item;
    {
        ResourcePack pack;
        QVERIFY(pack.open(PackFolder(), QStringLiteral("Quorvel01.rcc"), QStringLiteral("/views-test")));
        item = pack.item(QStringLiteral("LogInBckg"));
        QVERIFY(!item.isEmpty());
        // Not a copy: the item's bytes lie inside the mapped file, the same ones at every read.
        QCOMPARE(pack.item(QStringLiteral("LogInBckg")).constData(), item.constData());
        ResourcePack again; // the same file opened again shares the one mapping
        QVERIFY(again.open(PackFolder(), QStringLiteral("Quorvel01.rcc"), QStringLiteral("/views-test-2")));
        QCOMPARE(again.item(QStringLiteral("LogInBckg")).constData(), item.constData());
    } // both packs closed and gone
    QVERIFY(whole.contains(item)); // still readable, and still the file's bytes
    QVERIFY(!PictureReader::Decode(item).isNull());
}

QTEST_MAIN(PackPicturesTest)
#include "PackPicturesTest.moc"
