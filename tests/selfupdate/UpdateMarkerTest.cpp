// The marker a launcher installer leaves: read once, reported, removed.
#include "session/UpdateMarker.h"
#include "support/TempWorkDir.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(UpdateMarkerTest, ReadsReportsAndRemovesTheMarker)
{
    // Text that is not one four-part version still counts as a found marker. The version is then
    // empty and the console line leaves the number out, as "1.0.2" shows with its three parts.
    const struct {
        const char *name;
        QByteArray content;
        QString version;
        QString line;
    } cases[] = {
        {"version and line end", "1.0.0.2\n", "1.0.0.2", "Quorvel was updated to v1.0.0.2."},
        {"largest parts", "65535.65535.65535.65535", "65535.65535.65535.65535",
         "Quorvel was updated to v65535.65535.65535.65535."},
        {"empty", "", "", "Quorvel was updated."},
        {"not a version", "hello\n", "", "Quorvel was updated."},
        {"three parts", "1.0.2\n", "", "Quorvel was updated."},
        {"a version with more lines", "1.0.0.2\nmore\n", "", "Quorvel was updated."},
        {"a long file", QByteArray(1 << 20, '7'), "", "Quorvel was updated."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so a marker left by one cannot be found by the next.
        const TempWorkDir folder;
        QFile marker(folder.filePath(QLatin1String(UpdateMarker::FileName)));
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
        marker.write(c.content);
        // Closing writes out the buffered bytes; take() opens the file by its path and would
        // otherwise miss them.
        marker.close();

        const UpdateMarker::Reading reading = UpdateMarker::take(folder.path());
        EXPECT_TRUE(reading.found);
        EXPECT_EQ(reading.version, c.version);
        EXPECT_EQ(UpdateMarker::consoleLine(reading), c.line);
        EXPECT_FALSE(QFile::exists(marker.fileName()));
        // The second call finds nothing, so a later start cannot report the same update again.
        EXPECT_FALSE(UpdateMarker::take(folder.path()).found); // reported once
    }
}
