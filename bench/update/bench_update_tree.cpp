// The game of the update bench and its new versions:
//   bench_update_tree base DIR MIB      a game of about MIB MiB: two packs (half and a quarter
//                                       of it, incompressible like packed assets) and a few
//                                       thousand smaller files (text, machine-code-like, random)
//   bench_update_tree few DIR           2 % of the smaller files changed (a few KiB each)
//   bench_update_tree pack DIR          three scattered 64 KiB edits and one 4 KiB insertion in
//                                       the large pack, and one new file
//   bench_update_tree all DIR           every file changed (scattered small edits)
// A new version edits DIR in place: the caller copies the base there first.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char *const LargePack = "data/world.pak";
const char *const SecondPack = "data/sounds.pak";

std::string Random(std::mt19937_64 &random, std::size_t bytes)
{
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i < bytes; i += 8) {
        const std::uint64_t word = random();
        std::memcpy(out.data() + i, &word, std::min<std::size_t>(8, bytes - i));
    }
    return out;
}

std::string Text(std::mt19937_64 &random, std::size_t bytes)
{
    static const char *words[] = {"level", "actor", "spawn", "texture", "shader", "volume", "trigger",
                                  "script", "light", "mesh", "sound", "quest", "dialog", "= 1;", "= 0;"};
    std::string text;
    while (text.size() < bytes) {
        text += words[random() % 15];
        text += random() % 7 ? ' ' : '\n';
    }
    text.resize(bytes);
    return text;
}

std::string MachineCode(std::mt19937_64 &random, std::size_t bytes)
{
    std::string out;
    while (out.size() < bytes) {
        const std::size_t run = 16 + random() % 240;
        if (random() % 4 == 0)
            out.append(run, '\0');
        else
            for (std::size_t i = 0; i < run; ++i)
                out.push_back(char("\x48\x89\xe5\x8b\x45\xfc\xc3\x0f\x1f\x44\x00\xe8"[random() % 12]));
        if (random() % 8 == 0)
            out += Random(random, 8 + random() % 56);
    }
    out.resize(bytes);
    return out;
}

void Write(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Read(const fs::path &path)
{
    std::ostringstream bytes;
    bytes << std::ifstream(path, std::ios::binary).rdbuf();
    return bytes.str();
}

// Overwrites `length` bytes at `offset` of the file in place.
void Overwrite(const fs::path &path, std::uint64_t offset, const std::string &bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(std::streamoff(offset));
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

void MakeBase(const fs::path &dir, std::uint64_t mib)
{
    std::mt19937_64 random(1);
    const std::uint64_t mb = 1 << 20;
    // The packs are written in pieces: no copy of half a GiB in memory.
    for (const auto &[name, size] : {std::pair{LargePack, mib * mb / 2}, std::pair{SecondPack, mib * mb / 4}}) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream pack(dir / name, std::ios::binary | std::ios::trunc);
        for (std::uint64_t written = 0; written < size; written += 4 * mb) {
            const std::string piece = Random(random, std::size_t(std::min(4 * mb, size - written)));
            pack.write(piece.data(), std::streamsize(piece.size()));
        }
    }
    std::uint64_t left = mib * mb / 4;
    for (int n = 0; left > 0; ++n) {
        const std::size_t size = std::size_t(std::min<std::uint64_t>(left, 1024 + random() % (160 * 1024)));
        const int kind = int(random() % 3);
        const std::string folder = "files/" + std::to_string(n % 40) + "/";
        if (kind == 0)
            Write(dir / (folder + "script" + std::to_string(n) + ".txt"), Text(random, size));
        else if (kind == 1)
            Write(dir / (folder + "module" + std::to_string(n) + ".so"), MachineCode(random, size));
        else
            Write(dir / (folder + "texture" + std::to_string(n) + ".dds"), Random(random, size));
        left -= size;
    }
    Write(dir / "Game.exe", MachineCode(random, 8 * mb));
}

std::vector<fs::path> SmallerFiles(const fs::path &dir)
{
    std::vector<fs::path> files;
    for (const auto &entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().parent_path().filename() != "data")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A few KiB rewritten in the middle of a file, the way a rebuilt asset or module differs.
void EditFile(std::mt19937_64 &random, const fs::path &path, std::size_t edits, std::size_t length)
{
    const std::uint64_t size = fs::file_size(path);
    for (std::size_t i = 0; i < edits; ++i) {
        const std::size_t bytes = std::size_t(std::min<std::uint64_t>(length, size));
        Overwrite(path, size > bytes ? random() % (size - bytes) : 0, Random(random, bytes));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_update_tree base DIR MIB | few DIR | pack DIR | all DIR\n");
        return 2;
    }
    const std::string kind = argv[1];
    const fs::path dir = argv[2];
    std::mt19937_64 random(std::hash<std::string>()(kind));
    if (kind == "base" && argc == 4) {
        MakeBase(dir, std::stoull(argv[3]));
    } else if (kind == "few") {
        std::vector<fs::path> files = SmallerFiles(dir);
        std::shuffle(files.begin(), files.end(), random);
        files.resize(std::max<std::size_t>(1, files.size() / 50));
        for (const fs::path &file : files)
            EditFile(random, file, 1 + random() % 3, 512 + random() % 3584);
    } else if (kind == "pack") {
        const fs::path pack = dir / LargePack;
        const std::uint64_t size = fs::file_size(pack);
        for (const double at : {0.13, 0.47, 0.81})
            Overwrite(pack, std::uint64_t(double(size) * at), Random(random, 64 * 1024));
        // The insertion: the pack rewritten whole, as a packer would.
        std::string bytes = Read(pack);
        bytes.insert(std::size_t(double(size) * 0.62), Random(random, 4096));
        Write(pack, bytes);
        Write(dir / "data/extra/new-area.pak", Random(random, 2 << 20));
    } else if (kind == "all") {
        for (const fs::path &file : SmallerFiles(dir))
            EditFile(random, file, 1, 256);
        for (const char *pack : {LargePack, SecondPack})
            EditFile(random, dir / pack, std::size_t(fs::file_size(dir / pack) >> 23), 256); // one per 8 MiB
        EditFile(random, dir / "Game.exe", 64, 64);
    } else {
        std::fprintf(stderr, "bench_update_tree: unknown kind %s\n", kind.c_str());
        return 2;
    }
    return 0;
}
