// Archives: the input is added as a zip (or pk3) archive the way OpenZipFile
// adds one, and every file it lists is opened and read to its end.
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace irr;
    io::IFileSystem* fs = fz::device()->getFileSystem();
    io::IReadFile* file = fz::memoryFile(data, size, "fuzz." FUZZ_EXT);
    const u32 before = fs->getFileArchiveCount();
    if (fs->addFileArchive(file, true, false, io::EFAT_ZIP) && fs->getFileArchiveCount() > before) {
        io::IFileArchive* archive = fs->getFileArchive(fs->getFileArchiveCount() - 1);
        const io::IFileList* list = archive->getFileList();
        char buffer[4096];
        for (u32 i = 0; i < list->getFileCount(); ++i) {
            if (list->isDirectory(i)) continue;
            io::IReadFile* entry = archive->createAndOpenFile(i);
            if (!entry) continue;
            while (entry->read(buffer, sizeof buffer) > 0) {
            }
            entry->drop();
        }
        fs->removeFileArchive(archive);
    }
    file->drop();
    return 0;
}
