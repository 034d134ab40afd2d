#include "updates/PatchFormat.h"

#include "library/EntryNameCheck.h"
#include "updates/VersionNumbers.h"

#include <zstd.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace {

void PutInteger(std::string &out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(char(value >> (8 * i) & 0xff));
}

void PutText(std::string &out, std::string_view text, int lengthBytes)
{
    PutInteger(out, text.size(), lengthBytes);
    out += text;
}

// Reads the head front to back; any read past the end fails and stays failed.
class HeadReader {
public:
    explicit HeadReader(std::string_view bytes) : rest_(bytes) {}
    std::optional<std::uint64_t> integer(int bytes)
    {
        if (rest_.size() < std::size_t(bytes))
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t(std::uint8_t(rest_[std::size_t(i)])) << (8 * i);
        rest_.remove_prefix(std::size_t(bytes));
        return value;
    }
    std::optional<std::string_view> bytes(std::uint64_t count)
    {
        if (rest_.size() < count)
            return std::nullopt;
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return taken;
    }
    std::optional<std::string_view> text(int lengthBytes)
    {
        const auto length = integer(lengthBytes);
        return length ? bytes(*length) : std::nullopt;
    }
    std::size_t remaining() const { return rest_.size(); }

private:
    std::string_view rest_;
};

std::optional<Patch> Refuse(std::string *error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return std::nullopt;
}

struct CctxFree {
    void operator()(ZSTD_CCtx *context) const { ZSTD_freeCCtx(context); }
};
struct DctxFree {
    void operator()(ZSTD_DCtx *context) const { ZSTD_freeDCtx(context); }
};

std::string CompressedManifest(const VersionManifest &base, const VersionManifest &target)
{
    const std::string text = WriteVersionManifest(target), reference = WriteVersionManifest(base);
    const std::unique_ptr<ZSTD_CCtx, CctxFree> context(ZSTD_createCCtx());
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_compressionLevel, 19);
    ZSTD_CCtx_setParameter(context.get(), ZSTD_c_windowLog, PatchWindowLog(reference.size(), text.size()));
    ZSTD_CCtx_refPrefix(context.get(), reference.data(), reference.size());
    std::string frame(ZSTD_compressBound(text.size()), '\0');
    const std::size_t size = ZSTD_compress2(context.get(), frame.data(), frame.size(), text.data(), text.size());
    if (ZSTD_isError(size))
        throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(size));
    frame.resize(size);
    return frame;
}

// The manifest's text from its frame, within the bounds; nothing for anything else.
std::optional<std::string> ManifestText(std::string_view frame, const std::string &reference)
{
    const unsigned long long size = ZSTD_getFrameContentSize(frame.data(), frame.size());
    if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > MaxPatchManifestText
        || size > (frame.size() + reference.size()) * MaxPatchManifestRatio || ZSTD_findFrameCompressedSize(frame.data(), frame.size()) != frame.size())
        return std::nullopt;
    std::string text(std::size_t(size), '\0');
    const std::unique_ptr<ZSTD_DCtx, DctxFree> context(ZSTD_createDCtx());
    ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, MaxPatchWindowLog);
    ZSTD_DCtx_refPrefix(context.get(), reference.data(), reference.size());
    const std::size_t decoded = ZSTD_decompressDCtx(context.get(), text.data(), text.size(), frame.data(), frame.size());
    if (ZSTD_isError(decoded) || decoded != size)
        return std::nullopt;
    return text;
}

} // namespace

std::string WritePatchHead(const VersionManifest &base, const VersionManifest &target,
                           const std::vector<PatchChange> &changes, const std::vector<std::uint64_t> &payloadLengths)
{
    std::string head(PatchMagic);
    PutText(head, base.version, 2);
    PutText(head, target.version, 2);
    PutText(head, CompressedManifest(base, target), 4);
    PutInteger(head, changes.size(), 4);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const PatchChange &change = changes[i];
        PutInteger(head, std::uint8_t(change.kind), 1);
        PutText(head, change.path, 2);
        if (change.kind == PatchChangeKind::Delta) {
            PutInteger(head, change.baseSize, 8);
            head.append(reinterpret_cast<const char *>(change.baseSha256.data()), change.baseSha256.size());
        }
        PutInteger(head, payloadLengths[i], 8);
    }
    return head;
}

int PatchWindowLog(std::uint64_t referenceSize, std::uint64_t size)
{
    const std::uint64_t span = referenceSize + size;
    const int log = span <= 1 ? 0 : int(std::bit_width(span - 1));
    return std::clamp(log, MinPatchWindowLog, MaxPatchWindowLog);
}

std::optional<std::string> PatchBaseVersion(std::string_view bytes)
{
    if (!bytes.starts_with(PatchMagic))
        return std::nullopt;
    HeadReader head(bytes.substr(PatchMagic.size()));
    const auto base = head.text(2);
    return base && ParseGameVersion(*base) ? std::optional<std::string>(*base) : std::nullopt;
}

std::optional<Patch> ParsePatch(std::string_view bytes, const VersionManifest &baseManifest, std::string *error)
{
    if (!bytes.starts_with(PatchMagic))
        return Refuse(error, "not a patch");
    HeadReader head(bytes.substr(PatchMagic.size()));
    Patch patch;
    const auto base = head.text(2), targetVersion = head.text(2);
    if (!base || !targetVersion || !ParseGameVersion(*base) || !ParseGameVersion(*targetVersion))
        return Refuse(error, "bad versions");
    patch.baseVersion = std::string(*base);
    if (patch.baseVersion != baseManifest.version)
        return Refuse(error, "a patch from version " + patch.baseVersion + ", not " + baseManifest.version);
    const auto manifestFrame = head.text(4);
    if (!manifestFrame)
        return Refuse(error, "manifest beyond the end");
    const auto manifestText = ManifestText(*manifestFrame, WriteVersionManifest(baseManifest));
    if (!manifestText)
        return Refuse(error, "target manifest not a zstd frame of a bounded size");
    std::string manifestError;
    auto target = ParseVersionManifest(*manifestText, &manifestError);
    if (!target)
        return Refuse(error, "bad target manifest: " + manifestError);
    if (target->version != *targetVersion)
        return Refuse(error, "target manifest of another version");
    patch.target = std::move(*target);
    const auto count = head.integer(4);
    // The smallest change (a removal of a one-byte name) takes 12 bytes of the head.
    if (!count || *count > head.remaining() / 12)
        return Refuse(error, "bad change count");
    patch.changes.reserve(std::size_t(*count));
    std::vector<std::uint64_t> lengths;
    std::unordered_set<std::string> seen;
    std::uint64_t payloadTotal = 0;
    for (std::uint64_t i = 0; i < *count; ++i) {
        PatchChange change;
        const auto kind = head.integer(1);
        const auto path = head.text(2);
        if (!kind || *kind < 1 || *kind > 3 || !path)
            return Refuse(error, "bad change " + std::to_string(i + 1));
        change.kind = PatchChangeKind(*kind);
        if (RefuseEntryName(*path) || path->ends_with('/'))
            return Refuse(error, "refused path in change " + std::to_string(i + 1));
        change.path = std::string(*path);
        if (change.kind == PatchChangeKind::Delta) {
            const auto size = head.integer(8);
            const auto sha = head.bytes(32);
            if (!size || !sha)
                return Refuse(error, "change " + std::to_string(i + 1) + " beyond the end");
            change.baseSize = *size;
            std::copy(sha->begin(), sha->end(), change.baseSha256.begin());
        }
        const auto length = head.integer(8);
        if (!length || (change.kind == PatchChangeKind::Removed && *length != 0))
            return Refuse(error, "bad payload length in change " + std::to_string(i + 1));
        const bool inTarget = patch.target.find(change.path) != nullptr;
        if (inTarget == (change.kind == PatchChangeKind::Removed))
            return Refuse(error, change.path + ": a change that does not fit the target manifest");
        if (!seen.insert(change.path).second)
            return Refuse(error, change.path + " changed twice");
        if (*length > bytes.size() || payloadTotal + *length > bytes.size())
            return Refuse(error, "payloads beyond the end");
        payloadTotal += *length;
        lengths.push_back(*length);
        patch.changes.push_back(std::move(change));
    }
    if (payloadTotal != head.remaining())
        return Refuse(error, "payloads do not fill the rest of the patch");
    std::size_t offset = bytes.size() - head.remaining();
    for (std::size_t i = 0; i < patch.changes.size(); ++i) {
        patch.changes[i].payload = bytes.substr(offset, lengths[i]);
        offset += lengths[i];
    }
    return patch;
}
