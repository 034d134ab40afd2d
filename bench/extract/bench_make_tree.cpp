// Writes the mixed game-like tree of the extraction benchmark into a folder: header-like
// text files, shared-library-like binaries and random blobs, a third of the size each.
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

// Fills the folder in three passes, one per kind of file, each adding files of random size until a
// third of the requested size is reached, then adds one program file at the root. One generator
// with a fixed seed is passed through every step, so the same MIB gives the same tree in every
// run; an added, removed or reordered draw changes all that follows it.
void WriteFile(const fs::path &path, const std::string &bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Adds whole lines until the size is reached, then cuts to exactly `bytes`, so the last line may
// end in the middle of a word.
std::string HeaderText(std::mt19937_64 &random, std::size_t bytes)
{
    static const char *words[] = {"int", "const", "struct", "return", "unsigned", "static", "inline",
                                  "void", "char", "size_t", "template", "typename", "namespace"};
    std::string text = "#pragma once\n";
    while (text.size() < bytes) {
        text += "#define QV_";
        text += std::to_string(random() % 100000);
        text += ' ';
        for (int i = 0; i < 6; ++i) {
            // 13 is the number of entries in `words`; the two must change together.
            text += words[random() % 13];
            text += ' ';
        }
        text += "\n";
    }
    text.resize(bytes);
    return text;
}

// Machine-code-like: runs of a small alphabet, tables of zeros, some random stretches.
std::string LibraryBytes(std::mt19937_64 &random, std::size_t bytes)
{
    std::string data;
    data.reserve(bytes);
    while (data.size() < bytes) {
        // Kinds 1 and 2 both take the 24-letter alphabet, so about half the runs are of that sort,
        // a quarter zeros and a quarter random.
        const auto kind = random() % 4;
        const std::size_t run = 256 + random() % 4096;
        for (std::size_t i = 0; i < run; ++i) {
            if (kind == 0)
                data += char(0);
            else if (kind == 3)
                data += char(random());
            else
                data += char(0x40 + random() % 24);
        }
    }
    // A run is 256 to 4351 bytes long, so the last one can overshoot by up to 4350.
    data.resize(bytes);
    return data;
}

// Fills whole 8-byte words only: of 4000003 bytes the last 3 stay zero.
std::string RandomBytes(std::mt19937_64 &random, std::size_t bytes)
{
    std::string data(bytes, '\0');
    for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
        const std::uint64_t value = random();
        std::memcpy(&data[i], &value, 8);
    }
    return data;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_make_tree FOLDER MIB\n");
        return 2;
    }
    const fs::path root = argv[1];
    // For MIB 300 this is 314572800 / 3 = 104857600 bytes.
    const std::size_t third = std::size_t(std::stoul(argv[2])) * 1024 * 1024 / 3;
    std::mt19937_64 random(42);

    std::size_t written = 0;
    // The size is checked before each file, so a pass overshoots by less than one file. With MIB 3
    // a third is 1048576 bytes, yet the blob pass still writes one file of at least 4000000.
    for (int i = 0; written < third; ++i) {
        const std::size_t size = 2000 + random() % 60000;
        // Spreads the headers over 40 folders: header 41 goes into module1.
        WriteFile(root / "include" / ("module" + std::to_string(i % 40)) / ("header" + std::to_string(i) + ".h"),
                  HeaderText(random, size));
        written += size;
    }
    written = 0;
    for (int i = 0; written < third; ++i) {
        const std::size_t size = 500000 + random() % 4000000;
        WriteFile(root / "lib" / ("libpart" + std::to_string(i) + ".so"), LibraryBytes(random, size));
        written += size;
    }
    written = 0;
    for (int i = 0; written < third; ++i) {
        const std::size_t size = 4000000 + random() % 12000000;
        WriteFile(root / "data" / ("blob" + std::to_string(i) + ".pak"), RandomBytes(random, size));
        written += size;
    }
    // Comes on top of the three thirds, whatever MIB is.
    WriteFile(root / "Game.exe", LibraryBytes(random, 3000000));
    return 0;
}
