#include "updates/VersionUpdateJob.h"

#include "download/FileDownloadJob.h"
#include "download/FileRangeJob.h"
#include "download/TransferRequest.h"
#include "library/ArchiveEndJob.h"
#include "library/ArchiveOpener.h"
#include "library/ArchivePlan.h"
#include "library/EntryRangeFetch.h"
#include "library/EntryStreamWriter.h"
#include "library/GameRecord.h"
#include "library/GrowingArchive.h"
#include "library/UpdateBesideGame.h"
#include "library/VerifyJob.h"
#include "platform/PosixFile.h"
#include "platform/ReadingThreads.h"
#include "platform/FolderSwitch.h"
#include "updates/MappedFile.h"
#include "updates/PatchApplier.h"
#include "updates/PatchFormat.h"
#include "updates/PatchList.h"

#include <QCoreApplication>
#include <array>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace fs = std::filesystem;

struct VersionUpdateJob::Work {
    std::atomic<bool> Stop{false};
    std::atomic<std::int64_t> Fetched{0}; // by the range fetches
    std::atomic<bool> Assembling{false};
};

struct VersionUpdateJob::Assembly {
    GameManifest Installed;
    std::string InstalledVersion;
    GameManifest Update; // the update archive's entries, from its central directory
    std::string KeptBaseManifest; // the installed version's manifest from the record, if kept
    fs::path BaseManifestFile;
    // The changed entries' compressed bytes: what the entry layer would fetch.
    std::uint64_t EntryLayerBytes = 0;
    // The patches from the installed version to the target, in order, and where each was put.
    std::vector<ListedPatch> Route;
    std::vector<fs::path> PatchFiles;
};

namespace {

constexpr std::string_view StagedPrefix = ".quorvel-entry-";

struct AssemblyOutcome {
    enum Kind { Switched, WholeArchive, Failed, Cancelled } End = Failed;
    QString Message;
    UpdateLayer Layer = UpdateLayer::None;
};

AssemblyOutcome Outcome(AssemblyOutcome::Kind kind, QString message = {})
{
    return {kind, std::move(message), UpdateLayer::None};
}

// The version the installed game's newest archive brought.
std::string InstalledVersionOf(const GameManifest &manifest)
{
    for (auto it = manifest.Archives.rbegin(); it != manifest.Archives.rend(); ++it)
        if (!it->Version.empty())
            return it->Version;
    return {};
}

bool ReadWholeFile(const fs::path &path, std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text = bytes.str();
    return bool(in) || in.eof();
}

// Every folder on the way to `path` inside `root` is a real folder (made where missing): a
// link the player put in the game folder, copied as a link, never leads a fetched file out.
bool FoldersOnTheWay(const fs::path &root, const std::string &path)
{
    fs::path at = root;
    const fs::path relative = fs::path(path).parent_path();
    for (const fs::path &part : relative) {
        at /= part;
        std::error_code error;
        const fs::file_status status = fs::symlink_status(at, error);
        if (status.type() == fs::file_type::not_found) {
            if (!fs::create_directory(at, error))
                return false;
        } else if (status.type() != fs::file_type::directory) {
            return false;
        }
    }
    return true;
}

struct Fetcher {
    const ChangesOnlyUpdateSource &Source;
    std::atomic<bool> &Stop;
    std::atomic<std::int64_t> &Fetched;
    std::function<void()> Report;
};

// Fetches `files` (indices of the update archive's entries) by range into the staging folder
// at their paths, replacing what is there.
std::optional<AssemblyOutcome> FetchEntriesInto(const Fetcher &fetcher, const GameManifest &update,
                                                const std::vector<std::size_t> &files, const fs::path &staging)
{
    if (files.empty())
        return std::nullopt;
    const PosixFile::Fd folder(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen())
        return Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "The folder %1 cannot be opened.").arg(QString::fromStdString(staging.string())));
    TransferRequest request(FileDownloadJob::UrlFor(fetcher.Source.BaseUrl, fetcher.Source.UpdateArchiveName),
                            fetcher.Source.Settings);
    const auto stagedName = [](std::size_t index) { return std::string(StagedPrefix) + std::to_string(index); };
    const RangeFetch fetch{update, [&](std::uint32_t) -> TransferRequest & { return request; }, folder.get(), stagedName,
                           fetcher.Stop, fetcher.Fetched, fetcher.Report};
    if (const auto failure = FetchEntryRanges(fetch, PlanEntryRanges(update, files))) {
        switch (failure->Fault) {
        case RangeFetchFault::Cancelled:
            return Outcome(AssemblyOutcome::Cancelled);
        case RangeFetchFault::BadReply:
            // A server whose ranges are not what it says: the whole archive is read instead.
            return Outcome(AssemblyOutcome::WholeArchive,
                           QStringLiteral("a range of the update archive came as HTTP %1, not as asked").arg(failure->Status));
        case RangeFetchFault::EntryDamaged:
            return Outcome(AssemblyOutcome::WholeArchive,
                           QStringLiteral("the range of %1 does not hold its entry").arg(QString::fromStdString(failure->Path)));
        case RangeFetchFault::Transport:
            return Outcome(AssemblyOutcome::Failed, failure->Detail);
        case RangeFetchFault::StagingFailed:
            return Outcome(AssemblyOutcome::Failed,
                           QCoreApplication::translate("LibraryTexts", "The new version cannot be written beside the game (%1).")
                               .arg(QString::fromStdString(failure->Path)));
        }
    }
    for (std::size_t index : files) {
        const ManifestFile &file = update.Files[index];
        if (!FoldersOnTheWay(staging, file.Path) || ::renameat(folder.get(), stagedName(index).c_str(), folder.get(), file.Path.c_str()) != 0
            || ::fchmodat(folder.get(), file.Path.c_str(), file.Mode, 0) != 0)
            return Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "%1 cannot be placed in the new version.")
                                                        .arg(QString::fromStdString(file.Path)));
    }
    return std::nullopt;
}

std::vector<std::size_t> IndicesOf(const GameManifest &manifest, const std::vector<std::string> &paths, bool &allFound)
{
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < manifest.Files.size(); ++i)
        index.emplace(manifest.Files[i].Path, i);
    std::vector<std::size_t> found;
    allFound = true;
    for (const std::string &path : paths) {
        const auto it = index.find(path);
        if (it == index.end())
            allFound = false;
        else
            found.push_back(it->second);
    }
    return found;
}

// The folders a chain of patches builds its steps in, beside the staging folder.
std::array<fs::path, 2> ChainStepFolders(const fs::path &game)
{
    const std::string staging = StagingFolderOf(game).string();
    return {fs::path(staging + ".step1"), fs::path(staging + ".step2")};
}

// Whether a patch's target manifest tells the files the update archive also holds as its
// directory does (size, CRC-32). A patch read with another build's manifest of the same
// version decodes into that build's files; this catches it before anything is applied.
bool AgreesWithArchive(const VersionManifest &target, const GameManifest &update)
{
    std::unordered_map<std::string_view, const ManifestFile *> entries;
    for (const ManifestFile &file : update.Files)
        entries.emplace(file.Path, &file);
    for (const VersionFile &file : target.files) {
        const auto it = entries.find(file.path);
        if (it != entries.end() && (std::uint64_t(it->second->Size) != file.size || it->second->Crc != file.crc32))
            return false;
    }
    return true;
}

// The patch layer; nothing when the patch cannot make this version (the entry layer follows).
std::optional<AssemblyOutcome> AssembleFromPatch(const Fetcher &fetcher, const VersionUpdateJob::Assembly &parts,
                                                 const fs::path &game, const fs::path &staging, GameManifest &record)
{
    std::string baseText = parts.KeptBaseManifest;
    if (baseText.empty() && !ReadWholeFile(parts.BaseManifestFile, baseText))
        return std::nullopt;
    const auto base = ParseVersionManifest(baseText);
    if (!base || parts.PatchFiles.empty() || parts.PatchFiles.size() != parts.Route.size())
        return std::nullopt;
    // A chain goes one patch after another, each from the folder the one before built (two
    // folders beside the game in turn), the last into the staging folder; each step is checked
    // against its target's manifest, and the game folder is switched once, at the end.
    const std::array<fs::path, 2> steps = ChainStepFolders(game);
    struct StepsRemoved {
        const std::array<fs::path, 2> &folders;
        ~StepsRemoved()
        {
            std::error_code ignored;
            for (const fs::path &folder : folders)
                fs::remove_all(folder, ignored);
        }
    } removeSteps{steps};
    std::optional<MappedFile> mapped;
    std::optional<Patch> patch;
    VersionManifest stepBase = *base;
    PatchApplication applied;
    for (std::size_t step = 0; step < parts.PatchFiles.size(); ++step) {
        const bool last = step + 1 == parts.PatchFiles.size();
        patch.reset(); // its payloads point into the mapping replaced next
        mapped = MappedFile::open(parts.PatchFiles[step]);
        if (!mapped)
            return std::nullopt;
        patch = ParsePatch(mapped->bytes(), stepBase);
        if (!patch || patch->target.version != (last ? fetcher.Source.TargetVersion : parts.Route[step].to)
            || (last && !AgreesWithArchive(patch->target, parts.Update)))
            return std::nullopt;
        const fs::path from = step == 0 ? game : steps[(step - 1) % 2], into = last ? staging : steps[step % 2];
        applied = ApplyPatch(*patch, step == 0 ? std::string_view(parts.InstalledVersion) : parts.Route[step].from,
                             from, into, [&](std::uint64_t) { return !fetcher.Stop; });
        if (applied.outcome != PatchApplication::Outcome::Built || last)
            break;
        // Only the last step's gaps can come from the update archive, which holds the target.
        if (!applied.filesToFetch.empty())
            return std::nullopt;
        std::error_code ignored;
        if (step > 0)
            fs::remove_all(from, ignored);
        stepBase = patch->target;
    }
    switch (applied.outcome) {
    case PatchApplication::Outcome::Built:
        break;
    case PatchApplication::Outcome::Cancelled:
        return Outcome(AssemblyOutcome::Cancelled);
    case PatchApplication::Outcome::WriteFailed:
        return Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "The new version cannot be written beside the game (%1).")
                                                    .arg(QString::fromStdString(applied.error)));
    case PatchApplication::Outcome::WrongBase:
    case PatchApplication::Outcome::BadPatch:
        return std::nullopt;
    }
    // Files the player changed since install come from the update archive.
    bool allFound = false;
    const std::vector<std::size_t> missing = IndicesOf(parts.Update, applied.filesToFetch, allFound);
    if (!allFound)
        return std::nullopt;
    if (auto failed = FetchEntriesInto(fetcher, parts.Update, missing, staging))
        return failed;
    // What the patch built is checked already; the fetched files are checked here, on the cores.
    std::vector<std::size_t> fetched;
    for (const std::string &path : applied.filesToFetch)
        fetched.push_back(std::size_t(patch->target.find(path) - patch->target.files.data()));
    if (!FilesNotAsInManifest(patch->target, staging, fetched, ReadingThreadCount(), fetcher.Stop).empty())
        return fetcher.Stop ? std::optional(Outcome(AssemblyOutcome::Cancelled)) : std::nullopt;
    // The record: the update archive's entries over the installed ones, only the target's files.
    std::unordered_set<std::string_view> targetPaths;
    for (const VersionFile &file : patch->target.files)
        targetPaths.insert(file.path);
    GameManifest merged = MergeManifests(parts.Installed, parts.Update);
    std::erase_if(merged.Files, [&](const ManifestFile &file) { return !targetPaths.count(file.Path); });
    record = std::move(merged);
    // Kept for the next patch; without it that patch only fetches it again.
    GameRecord::WriteRecordFile(staging, VersionUpdateJob::KeptVersionManifestFile(staging),
                                WriteVersionManifest(patch->target));
    return Outcome(AssemblyOutcome::Switched);
}

// The entry layer: the installed game linked, the entries that differ fetched over it.
AssemblyOutcome AssembleFromEntries(const Fetcher &fetcher, const VersionUpdateJob::Assembly &parts,
                                    const fs::path &game, const fs::path &staging, GameManifest &record)
{
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    std::string error;
    if (!MirrorGameFolder(game, staging, error))
        return Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "The new version cannot be written beside the game (%1).")
                                                    .arg(QString::fromStdString(error)));
    std::unordered_map<std::string_view, const ManifestFile *> installed;
    for (const ManifestFile &file : parts.Installed.Files)
        installed.emplace(file.Path, &file);
    std::vector<std::size_t> same, changed;
    for (std::size_t i = 0; i < parts.Update.Files.size(); ++i) {
        const ManifestFile &file = parts.Update.Files[i];
        const auto it = installed.find(file.Path);
        const bool equal = it != installed.end() && it->second->Size == file.Size && it->second->Crc == file.Crc;
        (equal ? same : changed).push_back(i);
    }
    // The files taken from the installed game must hold what its manifest says.
    // (An empty list would check every file.)
    if (!same.empty()) {
        std::atomic<std::int64_t> checked{0};
        const VerifyResult check = CheckGameFiles(staging, parts.Update, same, ReadingThreadCount(), checked, fetcher.Stop);
        if (fetcher.Stop)
            return Outcome(AssemblyOutcome::Cancelled);
        std::vector<std::string> damaged;
        for (const DamagedFile &file : check.Damaged)
            damaged.push_back(file.Path);
        bool allFound = false;
        for (std::size_t index : IndicesOf(parts.Update, damaged, allFound))
            changed.push_back(index);
    }
    if (auto failed = FetchEntriesInto(fetcher, parts.Update, changed, staging))
        return *failed;
    record = MergeManifests(parts.Installed, parts.Update);
    return Outcome(AssemblyOutcome::Switched);
}

AssemblyOutcome RunAssembly(const Fetcher &fetcher, const VersionUpdateJob::Assembly &parts, bool withPatch,
                            const std::function<void()> &assembling, UpdateLayer &layer)
{
    const fs::path game = fetcher.Source.GameFolder, staging = StagingFolderOf(game);
    GameManifest record;
    std::optional<AssemblyOutcome> outcome;
    if (withPatch) {
        outcome = AssembleFromPatch(fetcher, parts, game, staging, record);
        layer = UpdateLayer::Patch;
    }
    if (!outcome) {
        layer = UpdateLayer::Entries;
        outcome = AssembleFromEntries(fetcher, parts, game, staging, record);
    }
    std::error_code ignored;
    if (outcome->End == AssemblyOutcome::Switched) {
        assembling();
        if (fetcher.Stop)
            outcome = Outcome(AssemblyOutcome::Cancelled);
        else if (!GameRecord::SaveManifest(staging, record))
            outcome = Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "The new version's record cannot be written."));
    }
    if (outcome->End != AssemblyOutcome::Switched) {
        fs::remove_all(staging, ignored);
        return *outcome;
    }
    const SwitchResult switched = SwitchToStaged(game);
    if (!switched.switched) {
        RecoverInterruptedSwitch(game);
        return Outcome(AssemblyOutcome::Failed, QCoreApplication::translate("LibraryTexts", "The new version cannot be put in place (%1).")
                                                    .arg(QString::fromStdString(switched.error)));
    }
    outcome->Layer = layer;
    return *outcome;
}

} // namespace

VersionUpdateJob::VersionUpdateJob(ChangesOnlyUpdateSource source, QObject *parent)
    : ChangesOnlyUpdate(parent), Source(std::move(source))
{
}

VersionUpdateJob::~VersionUpdateJob()
{
    if (Running)
        Running->Stop = true;
}

ChangesOnlyUpdateFactory VersionUpdateJob::Factory()
{
    return [](ChangesOnlyUpdateSource source) -> ChangesOnlyUpdate * { return new VersionUpdateJob(std::move(source)); };
}

VersionUpdateStep VersionUpdateJob::Step() const
{
    return StateOf(Phase, VersionUpdateStep::Done, VersionUpdateStep::Failed, VersionUpdateStep::Cancelled);
}

std::int64_t VersionUpdateJob::FetchedBytes() const
{
    return FetchedBefore + (Running ? Running->Fetched.load() : 0);
}

bool VersionUpdateJob::Assembling() const
{
    return Running && Running->Assembling;
}

QString VersionUpdateJob::ManifestName(const std::string &folder, const std::string &version)
{
    return QString::fromStdString(folder + ".M." + version + ".manifest");
}

fs::path VersionUpdateJob::KeptVersionManifestFile(const fs::path &gameFolder)
{
    return GameRecord::Folder(gameFolder) / "version.manifest";
}

QString VersionUpdateJob::PatchListName(const std::string &folder)
{
    return QString::fromStdString(folder + ".V");
}

QString VersionUpdateJob::PatchName(const std::string &folder, const std::string &from, const std::string &to)
{
    return QString::fromStdString(folder + ".P." + from + "-" + to + ".patch");
}

void VersionUpdateJob::Fail(const QString &message, bool wholeArchive)
{
    WholeArchive = wholeArchive;
    Finish(JobEnd::Failed, message);
}

void VersionUpdateJob::Begin()
{
    Running = std::make_shared<Work>();
    EnterPhase(Phase, VersionUpdateStep::Fetching);
    SetProgress({0, -1});
    const QString url = FileDownloadJob::UrlFor(Source.BaseUrl, Source.UpdateArchiveName);
    if (url.isEmpty())
        return FinishSoon(JobEnd::Failed, QCoreApplication::translate("LibraryTexts", "The update archive's name is not a file name."));
    auto *end = new ArchiveEndJob(url, Source.Settings);
    RunPart(end, [this, end](JobEnd ended, const QString &message) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        if (ended == JobEnd::Failed)
            return Fail(message, true); // no ranges: the whole archive, as a plain update
        const FileRangeJob::Stretch &got = end->Result();
        FetchedBefore += got.Bytes.size();
        Prepare(got.Bytes, got.File, got.Offset);
    });
}

// Off the UI thread: a switch a kill cut is finished or undone, the installed manifest read and
// the update archive's directory planned as an install plans it.
void VersionUpdateJob::Prepare(QByteArray end, PartValidators validators, std::int64_t offset)
{
    RunInBackground([this, mail = Mailbox(), end, validators, offset, source = Source] {
        auto parts = std::make_shared<Assembly>();
        QString refusal;
        RecoverInterruptedSwitch(source.GameFolder);
        std::error_code ignored;
        for (const fs::path &folder : ChainStepFolders(source.GameFolder)) // a chain a kill cut
            fs::remove_all(folder, ignored);
        auto loaded = GameRecord::LoadManifest(source.GameFolder);
        if (auto *manifest = std::get_if<GameManifest>(&loaded)) {
            parts->Installed = std::move(*manifest);
            parts->InstalledVersion =
                source.InstalledVersion.empty() ? InstalledVersionOf(parts->Installed) : source.InstalledVersion;
        } else {
            refusal = QStringLiteral("The game has no manifest to compare the update with.");
        }
        std::string kept;
        const auto keptManifest =
            GameRecord::ReadRecordFile(KeptVersionManifestFile(source.GameFolder), MaxManifestBytes, kept)
                ? ParseVersionManifest(kept)
                : std::nullopt;
        if (keptManifest && !parts->InstalledVersion.empty() && keptManifest->version == parts->InstalledVersion)
            parts->KeptBaseManifest = std::move(kept);
        auto held = std::make_shared<GrowingArchive>(fs::path(), validators.Length, offset, end);
        held->Abandon(); // only the end is at hand
        auto planned = PlanArchive(ArchiveOpener{{}, held}, false);
        // A directory an install refuses: the whole archive's usual extraction then says why.
        const bool refusedByPlan = std::holds_alternative<ExtractionFailure>(planned);
        if (!refusedByPlan) {
            parts->Update = ManifestOfPlan(std::get<ArchivePlan>(planned),
                                           {source.UpdateArchiveName.toStdString(), source.TargetVersion, validators});
            std::unordered_map<std::string_view, const ManifestFile *> installed;
            for (const ManifestFile &file : parts->Installed.Files)
                installed.emplace(file.Path, &file);
            for (const ManifestFile &file : parts->Update.Files) {
                if (!EntryStreamWriter::Writes(file.Method))
                    refusal = QStringLiteral("%1 is compressed in a way a range cannot fetch.").arg(QString::fromStdString(file.Path));
                const auto it = installed.find(file.Path);
                if (it == installed.end() || it->second->Size != file.Size || it->second->Crc != file.Crc)
                    parts->EntryLayerBytes += std::uint64_t(std::max<std::int64_t>(file.CompressedSize, 0));
            }
        }
        mail.Post([this, parts, refusal, refusedByPlan] {
            if (IsCancelRequested())
                return Finish(JobEnd::Cancelled);
            if (refusedByPlan || !refusal.isEmpty())
                return Fail(refusal, true);
            Parts = parts;
            if (!parts->InstalledVersion.empty() && parts->InstalledVersion != Source.TargetVersion)
                FetchPatchList();
            else
                Assemble(false);
        });
    });
}

// The installed version's manifest, then the patch from it; any failure leaves the entry layer.
void VersionUpdateJob::FetchPatch(const std::string &installedVersion)
{
    const QString folder = QString::fromStdString(Source.TempFolder.string());
    const QString manifestName = ManifestName(Source.FolderName, installedVersion);
    if (!Parts->KeptBaseManifest.empty())
        return FetchRouteStep(0);
    auto *manifest = new FileDownloadJob(manifestName, Source.BaseUrl, folder, Source.Settings);
    RunPart(manifest, [this, manifest, folder, manifestName](JobEnd ended, const QString &) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        FetchedBefore += manifest->FetchedBytes();
        if (ended != JobEnd::Succeeded)
            return Assemble(false);
        Parts->BaseManifestFile = fs::path(folder.toStdString()) / manifestName.toStdString();
        FetchRouteStep(0);
    });
}

// The service's list of patches, fetched into memory (at most its bound, never to disk) and
// read here, a small bounded parse; the route it gives, else the direct patch when there is no
// list (or one that does not parse), else the entry layer.
void VersionUpdateJob::FetchPatchList()
{
    const QString url = FileDownloadJob::UrlFor(Source.BaseUrl, PatchListName(Source.FolderName));
    const auto bound = std::int64_t(MaxPatchListBytes);
    auto *list = new FileRangeJob(url, Source.Settings, bound, 0, bound);
    RunPart(list, [this, list](JobEnd ended, const QString &) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        std::optional<std::vector<ListedPatch>> listed;
        if (ended == JobEnd::Succeeded) {
            const FileRangeJob::Stretch &got = list->Result();
            FetchedBefore += got.Bytes.size();
            if (got.Offset == 0 && got.File.Length == got.Bytes.size())
                listed = ParsePatchList(std::string_view(got.Bytes.constData(), std::size_t(got.Bytes.size())));
        }
        Parts->Route = listed ? ChoosePatchRoute(*listed, Parts->InstalledVersion, Source.TargetVersion, Parts->EntryLayerBytes)
                              : std::vector<ListedPatch>{{Parts->InstalledVersion, Source.TargetVersion, 0}};
        if (Parts->Route.empty())
            return Assemble(false);
        FetchPatch(Parts->InstalledVersion);
    });
}

// One patch of the route after another; a patch that cannot be fetched leaves the entry layer.
void VersionUpdateJob::FetchRouteStep(std::size_t step)
{
    if (step == Parts->Route.size())
        return Assemble(true);
    const ListedPatch &listed = Parts->Route[step];
    const QString folder = QString::fromStdString(Source.TempFolder.string());
    const QString patchName = PatchName(Source.FolderName, listed.from, listed.to);
    std::uint64_t later = 0; // the listed bytes of the steps after this one
    for (std::size_t next = step + 1; next < Parts->Route.size(); ++next)
        later += Parts->Route[next].bytes;
    auto *patch = new FileDownloadJob(patchName, Source.BaseUrl, folder, Source.Settings);
    RunPart(patch, [this, patch, folder, patchName, step](JobEnd ended, const QString &) {
        if (ended == JobEnd::Cancelled)
            return Finish(ended);
        FetchedBefore += patch->FetchedBytes();
        if (ended != JobEnd::Succeeded)
            return Assemble(false);
        Parts->PatchFiles.push_back(fs::path(folder.toStdString()) / patchName.toStdString());
        FetchRouteStep(step + 1);
    });
    // After the part's own report, which knows nothing of the bytes before it.
    connect(patch, &BackgroundJob::progressChanged, this, [this, later](const JobProgress &progress) {
        Planned = progress.Total < 0 ? -1 : FetchedBefore + progress.Total + std::int64_t(later);
        SetProgress({FetchedBefore + progress.Done, Planned});
    });
}

void VersionUpdateJob::Assemble(bool withPatch)
{
    RunInBackground([this, mail = Mailbox(), work = Running, parts = Parts, source = Source, withPatch,
                     before = FetchedBefore] {
        const auto report = [this, mail, work, before] {
            mail.Post([this, done = before + work->Fetched.load()] { SetProgress({done, Planned}); });
        };
        const auto assembling = [this, mail, work] {
            work->Assembling = true;
            mail.Post([this] { EnterPhase(Phase, VersionUpdateStep::Assembling); });
        };
        const Fetcher fetcher{source, work->Stop, work->Fetched, report};
        UpdateLayer layer = UpdateLayer::None;
        const AssemblyOutcome outcome = RunAssembly(fetcher, *parts, withPatch, assembling, layer);
        mail.Post([this, outcome] {
            switch (outcome.End) {
            case AssemblyOutcome::Switched:
                Made = outcome.Layer;
                return Finish(JobEnd::Succeeded);
            case AssemblyOutcome::WholeArchive:
                return Fail(QStringLiteral("The server's ranges of the update archive are not its bytes (%1).").arg(outcome.Message), true);
            case AssemblyOutcome::Failed:
                return Fail(outcome.Message);
            case AssemblyOutcome::Cancelled:
                return Finish(JobEnd::Cancelled);
            }
        });
    });
}

void VersionUpdateJob::StopWork()
{
    BackgroundJob::StopWork();
    if (Running)
        Running->Stop = true;
}
