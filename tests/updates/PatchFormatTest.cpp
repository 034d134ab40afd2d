// The patch's format: what the writer makes parses back; hostile bytes are refused whole.
#include "GameTree.h"

#include "updates/PatchFormat.h"

#include <gtest/gtest.h>
#include <zstd.h>

namespace {

VersionManifest Target(std::vector<std::string> paths)
{
    VersionManifest manifest{"1.1.0.0", {}};
    for (auto &path : paths)
        manifest.files.push_back({std::move(path), 3, 0, {}, 0644});
    return manifest;
}

std::string Head(const std::string &base, const VersionManifest &target, const std::vector<PatchChange> &changes,
                 const std::vector<std::uint64_t> &lengths)
{
    return WritePatchHead(VersionManifest{base, {}}, target, changes, lengths);
}

PatchChange Change(PatchChangeKind kind, std::string path)
{
    return {kind, std::move(path), 0, {}, {}};
}

std::string ZstdFrame(std::string_view text)
{
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    frame.resize(ZSTD_compress(frame.data(), frame.size(), text.data(), text.size(), 3));
    return frame;
}

// The patch with its manifest field (after the magic and the two versions of 1.x.x.x) replaced.
std::string WithManifestField(const std::string &patch, const std::string &field)
{
    constexpr std::size_t At = 8 + 2 + 7 + 2 + 7;
    std::uint32_t old = 0;
    for (int i = 3; i >= 0; --i)
        old = old << 8 | std::uint8_t(patch[At + std::size_t(i)]);
    std::string length;
    for (int i = 0; i < 4; ++i)
        length.push_back(char(field.size() >> (8 * i) & 0xff));
    return patch.substr(0, At) + length + field + patch.substr(At + 4 + old);
}

} // namespace

TEST(PatchFormat, WrittenPatchParsesWithEveryKindOfChange)
{
    ScratchFolder scratch;
    const Tree from = {{"Game.exe", {Pattern(40000, 1), 0755}}, {"old.txt", {"bye", 0644}}, {"same", {"same", 0644}}};
    Tree to = from;
    to.erase("old.txt");
    to["Game.exe"].bytes.replace(1000, 5, "PATCH");
    to["data/new.pak"] = {Pattern(3000, 2), 0644};
    const WrittenPatch written = PatchBetween(scratch, from, "1.0.0.0", to, "1.1.0.0");
    std::string error;
    const auto patch = ParsePatch(written.bytes, written.base, &error);
    ASSERT_TRUE(patch) << error;
    EXPECT_EQ(patch->baseVersion, "1.0.0.0");
    EXPECT_EQ(patch->target.version, "1.1.0.0");
    EXPECT_EQ(patch->target.files.size(), 3u);
    ASSERT_EQ(patch->changes.size(), 3u);
    std::map<std::string, PatchChangeKind> kinds;
    for (const PatchChange &change : patch->changes)
        kinds[change.path] = change.kind;
    EXPECT_EQ(kinds, (std::map<std::string, PatchChangeKind>{{"Game.exe", PatchChangeKind::Delta},
                                                            {"data/new.pak", PatchChangeKind::Whole},
                                                            {"old.txt", PatchChangeKind::Removed}}));
    // A five-byte edit of a 40 KB file costs a few dozen bytes, not the file.
    for (const PatchChange &change : patch->changes) {
        if (change.kind == PatchChangeKind::Delta) {
            EXPECT_LT(change.payload.size(), 200u);
        }
    }
}

TEST(PatchFormat, UnchangedFilesCostNextToNothingInTheTargetManifest)
{
    ScratchFolder scratch;
    Tree from;
    for (int i = 0; i < 400; ++i)
        from["files/file" + std::to_string(i)] = {Pattern(100, unsigned(i)), 0644};
    Tree to = from;
    to["files/file7"].bytes = "changed";
    const WrittenPatch written = PatchBetween(scratch, from, "1.0.0.0", to, "1.1.0.0");
    // 400 lines of about 100 bytes, 64 of them digest digits, each its own: without the base
    // manifest as reference they would cost some 40 bytes a file.
    EXPECT_LT(written.bytes.size(), 1500u);
    const auto patch = ParsePatch(written.bytes, written.base);
    ASSERT_TRUE(patch);
    EXPECT_EQ(patch->target.files.size(), 400u);
}

TEST(PatchFormat, HostileHeadsAreRefused)
{
    const VersionManifest target = Target({"a", "b"});
    const std::string valid = Head("1.0.0.0", target, {Change(PatchChangeKind::Whole, "a")}, {4}) + "zstd";
    const VersionManifest base{"1.0.0.0", {}};
    ASSERT_TRUE(ParsePatch(valid, base));
    EXPECT_EQ(PatchBaseVersion(valid), "1.0.0.0");
    std::string error;
    EXPECT_FALSE(ParsePatch(valid, VersionManifest{"1.0.5.0", {}}, &error));
    EXPECT_NE(error.find("from version 1.0.0.0"), std::string::npos) << error;
    struct Case {
        const char *what;
        std::string bytes;
    };
    std::string countTooLarge = Head("1.0.0.0", target, {}, {});
    countTooLarge.replace(countTooLarge.size() - 4, 4, std::string("\xff\xff\xff\x0f", 4));
    std::string manifestLengthTooLarge = valid;
    manifestLengthTooLarge.replace(8 + 2 + 7 + 2 + 7, 4, std::string("\xff\xff\xff\xff", 4));
    std::string unknownKind = valid;
    unknownKind[valid.size() - 4 - 8 - 1 - 2 - 1] = 9;
    const std::string manifestText = WriteVersionManifest(target);
    // The fixture's field rebuilt from the text is accepted, so each refusal below is its change.
    ASSERT_TRUE(ParsePatch(WithManifestField(valid, ZstdFrame(manifestText)), base));
    const std::string cutFrame = ZstdFrame(manifestText).substr(0, ZstdFrame(manifestText).size() - 1);
    // A few hundred bytes that claim 10 MB: far more than a manifest compresses to.
    const std::string bomb = ZstdFrame(std::string(10 << 20, '\0'));
    const Case cases[] = {
        {"empty", ""},
        {"manifest as plain text", WithManifestField(valid, manifestText)},
        {"manifest frame cut short", WithManifestField(valid, cutFrame)},
        {"manifest frame claiming far more than its size", WithManifestField(valid, bomb)},
        {"other magic", "QVPATCH2" + valid.substr(8)},
        {"cut in the head", valid.substr(0, 40)},
        {"cut in the payload", valid.substr(0, valid.size() - 1)},
        {"bytes after the payloads", valid + "x"},
        {"bad base version", Head("1.0.0", target, {}, {})},
        {"manifest of another version", Head("1.0.0.0", VersionManifest{"1.2.0.0", target.files}, {}, {}).replace(
                                            8 + 2 + 7 + 2, 7, "1.1.0.0")},
        {"manifest length beyond the end", manifestLengthTooLarge},
        {"change count beyond the head", countTooLarge},
        {"unknown kind", unknownKind},
        {"refused path", Head("1.0.0.0", target, {Change(PatchChangeKind::Removed, "../x")}, {0})},
        {"absolute path", Head("1.0.0.0", target, {Change(PatchChangeKind::Removed, "/x")}, {0})},
        {"folder path", Head("1.0.0.0", target, {Change(PatchChangeKind::Removed, "x/")}, {0})},
        {"file changed twice",
         Head("1.0.0.0", target, {Change(PatchChangeKind::Whole, "a"), Change(PatchChangeKind::Whole, "a")}, {0, 0})},
        {"delta of a file not in the target", Head("1.0.0.0", target, {Change(PatchChangeKind::Delta, "c")}, {0})},
        {"removal of a target file", Head("1.0.0.0", target, {Change(PatchChangeKind::Removed, "a")}, {0})},
        {"removal with a payload", Head("1.0.0.0", target, {Change(PatchChangeKind::Removed, "c")}, {1}) + "x"},
        {"payload beyond the end", Head("1.0.0.0", target, {Change(PatchChangeKind::Whole, "a")}, {~0ull}) + "zstd"},
        {"payload lengths that overflow",
         Head("1.0.0.0", target, {Change(PatchChangeKind::Whole, "a"), Change(PatchChangeKind::Whole, "b")},
              {~0ull - 2, 7}) + "zstd"},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePatch(c.bytes, base, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(PatchFormat, EveryCutAndEveryFlippedHeadByteIsRefusedOrStaysInBounds)
{
    ScratchFolder scratch;
    const Tree from = {{"Game.exe", {Pattern(3000, 1), 0755}}, {"gone", {"x", 0644}}};
    Tree to = {{"Game.exe", {Pattern(3000, 3), 0755}}, {"new", {"y", 0644}}};
    const WrittenPatch written = PatchBetween(scratch, from, "1.0.0.0", to, "1.1.0.0");
    const std::string &bytes = written.bytes;
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(ParsePatch(std::string_view(bytes).substr(0, cut), written.base)) << cut;
    const auto head = ParsePatch(bytes, written.base);
    ASSERT_TRUE(head);
    const std::size_t headSize = std::size_t(head->changes.front().payload.data() - bytes.data());
    for (std::size_t at = 0; at < headSize; ++at) {
        std::string flipped = bytes;
        flipped[at] = char(flipped[at] ^ 0x41);
        const auto patch = ParsePatch(flipped, written.base);
        if (!patch)
            continue;
        // What still parses keeps every payload inside the bytes and every path acceptable.
        for (const PatchChange &change : patch->changes) {
            EXPECT_GE(change.payload.data(), flipped.data()) << at;
            EXPECT_LE(change.payload.data() + change.payload.size(), flipped.data() + flipped.size()) << at;
            EXPECT_EQ(change.path.find(".."), std::string::npos) << at;
        }
    }
}
