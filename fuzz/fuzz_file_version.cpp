// The PE and ELF version readers, on the image and through a file on disk.
#include "FuzzScratch.h"
#include "platform/FileVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray image(reinterpret_cast<const char *>(data), qsizetype(size));
    PeVersionText(image);
    ElfVersionText(image);
    FileVersionText(FuzzScratch::WriteFile(QStringLiteral("program"), data, size));
    return 0;
}
