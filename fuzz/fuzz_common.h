// Shared by the fuzz targets: one Irrlicht null device per process, quiet,
// and a file archive that serves the current input under a fixed name so
// that loaders reached only by file name (fonts) read it from memory.
#pragma once
#include <irrlicht.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace fz {

using namespace irr;

inline IrrlichtDevice* device() {
    static IrrlichtDevice* d = [] {
        SIrrlichtCreationParameters p;
        p.DriverType = video::EDT_NULL;
        p.LoggingLevel = ELL_NONE;
        IrrlichtDevice* dev = createDeviceEx(p);
        if (!dev) {
            std::fprintf(stderr, "fuzz: no null device\n");
            std::abort();
        }
        return dev;
    }();
    return d;
}

// A copy of the input as a read file of the given name; the caller drops it.
inline io::IReadFile* memoryFile(const uint8_t* data, size_t size, const io::path& name) {
    void* copy = new u8[size ? size : 1];
    if (size) std::memcpy(copy, data, size);
    return device()->getFileSystem()->createMemoryReadFile(copy, static_cast<s32>(size), name, true);
}

// Serves one buffer under one name (every other name is not found).
class MemoryArchive : public io::IFileArchive {
public:
    explicit MemoryArchive(io::IFileSystem* fs) : list_(fs->createEmptyFileList("", true, true)) {}
    ~MemoryArchive() override { list_->drop(); }

    void set(const uint8_t* data, size_t size, const io::path& name) {
        data_ = data;
        size_ = size;
        name_ = name;
        list_->drop();
        list_ = device()->getFileSystem()->createEmptyFileList("", true, true);
        list_->addItem(name, 0, static_cast<u32>(size), false, 0);
        list_->sort();
    }
    io::IReadFile* createAndOpenFile(const io::path& filename) override {
        return filename == name_ ? memoryFile(data_, size_, name_) : nullptr;
    }
    io::IReadFile* createAndOpenFile(u32 index) override {
        return index == 0 ? memoryFile(data_, size_, name_) : nullptr;
    }
    const io::IFileList* getFileList() const override { return list_; }

private:
    io::IFileList* list_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    io::path name_;
};

}  // namespace fz
