// Irrlicht's log lines and the reasons a file did not load.
#include "loading.h"

#include "files.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace vx {
namespace {

Attempt* running = nullptr;

Level levelOf(irr::ELOG_LEVEL level) {
    switch (level) {
        case irr::ELL_ERROR: return Level::Error;
        case irr::ELL_WARNING: return Level::Warning;
        default: return Level::Info;
    }
}

bool endsWith(const char* text, const char* tail) {
    const std::size_t n = std::strlen(text), m = std::strlen(tail);
    return m <= n && std::strcmp(text + n - m, tail) == 0;
}

// The system's reason, as the rest of a sentence: "permission denied".
void lowerFirst(char* text) {
    if (text[0] && !(text[1] && std::isupper(static_cast<unsigned char>(text[1]))))
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
}

// Whether a mounted archive holds the name, as a file or as a folder.
bool inAnArchive(irr::io::IFileSystem* fs, const irr::io::path& path, bool folder = false) {
    for (irr::u32 i = 0; i < fs->getFileArchiveCount(); ++i)
        if (fs->getFileArchive(i)->getFileList()->findFile(path, folder) != -1) return true;
    return false;
}

}  // namespace

void heardFromIrrlicht(irr::ELOG_LEVEL level, const char* text) {
    if (running)
        running->hear(level, text);
    else
        passOn(levelOf(level), nullptr, text);
}

Attempt::Attempt(const char* function, const char* fileName)
    : function_(function), fileName_(fileName), outer_(running) {
    running = this;
}

Attempt::~Attempt() {
    running = outer_;
    for (int i = 0; i < held_; ++i) {
        if (failed_) {
            // Said in the reason already: the line carried (a loader asked
            // twice, by name and by contents, may say it twice), and what
            // Irrlicht said about the file itself.
            if (taken_ >= 0 && std::strcmp(lines_[i], lines_[taken_]) == 0) continue;
            if (fileName_ && *fileName_ && endsWith(lines_[i], fileName_)) continue;
        }
        passOn(levelOf(levels_[i]), function_, lines_[i]);
    }
}

const char* Attempt::takeReason() {
    failed_ = true;
    for (irr::ELOG_LEVEL wanted : {irr::ELL_ERROR, irr::ELL_WARNING})
        for (int i = 0; i < held_; ++i)
            if (levels_[i] == wanted) {
                taken_ = i;
                return lines_[i];
            }
    return "";
}

void Attempt::hear(irr::ELOG_LEVEL level, const char* text) {
    if (!text) return;
    // Irrlicht's own summary of this file's failure ("Could not load mesh,
    // out of memory: file"): the library's reason replaces it, keeping what
    // it says beyond the file being corrupt.
    if (fileName_ && *fileName_ && std::strncmp(text, "Could not", 9) == 0 && endsWith(text, fileName_)) {
        keepSummaryReason(text);
        return;
    }
    if ((level == irr::ELL_ERROR || level == irr::ELL_WARNING) && held_ < kHeld) {
        levels_[held_] = level;
        std::strncpy(lines_[held_], text, kLineBytes - 1);
        lines_[held_][kLineBytes - 1] = '\0';
        ++held_;
        return;
    }
    passOn(levelOf(level), function_, text);
}

void Attempt::keepSummaryReason(const char* text) {
    const char* comma = std::strchr(text, ',');
    const char* colon = comma ? std::strstr(comma, ": ") : nullptr;
    if (!comma || !colon) return;
    const char* start = comma + 1;
    while (*start == ' ') ++start;
    const std::size_t n = static_cast<std::size_t>(colon - start);
    if (n == 0 || n >= sizeof summary_) return;
    std::memcpy(summary_, start, n);
    summary_[n] = '\0';
    // A corrupt file is what the library's reason says anyway.
    if (std::strcmp(summary_, "file corrupt") == 0) summary_[0] = '\0';
}

bool imageLoaderTakes(irr::io::IReadFile* file) {
    irr::video::IVideoDriver* driver = context.VideoDriver;
    for (irr::u32 i = 0; i < driver->getImageLoaderCount(); ++i) {
        irr::video::IImageLoader* loader = driver->getImageLoader(i);
        file->seek(0);
        if (loader->isALoadableFileExtension(file->getFileName()) || loader->isALoadableFileFormat(file)) return true;
    }
    return false;
}

const char* systemReason(int error, char* buffer, std::size_t size) {
    std::snprintf(buffer, size, "%s", std::strerror(error));
    lowerFirst(buffer);
    return buffer;
}

bool loadable(const char* function, const char* fileName) {
    irr::io::IFileSystem* fs = context.Device->getFileSystem();
    const irr::io::path path(fileName);
    // The file system looks in the archives first.
    if (inAnArchive(fs, path)) return true;
    const FileKind kind = fileKind(fileName);
    if (inAnArchive(fs, path, true) || kind == FileKind::Folder) {
        fail(function, "cannot load \"%s\": it is a folder, not a file", fileName);
        return false;
    }
    if (kind != FileKind::Missing && kind != FileKind::Regular) {
        fail(function, "cannot load \"%s\": it is not a regular file (%s)", fileName, kindName(kind));
        return false;
    }
    return true;
}

void notLoaded(const char* function, const char* fileName, Attempt& attempt, LoaderCheck takes, const char* what) {
    const char* heard = attempt.takeReason();
    // A file refused for its size is not opened again to ask which loader
    // takes it: an archive unpacks the whole entry to open it.
    if (*heard && std::strstr(heard, ": too large")) {
        fail(function, "cannot load \"%s\": too large (%s)", fileName, heard);
        return;
    }
    irr::io::IFileSystem* fs = context.Device->getFileSystem();
    const irr::io::path path(fileName);
    if (!fs->existFile(path)) {
        fail(function, "cannot open \"%s\" (working directory %s): no such file", fileName,
             fs->getWorkingDirectory().c_str());
        return;
    }
    const bool archived = inAnArchive(fs, path);
    irr::io::IReadFile* file = fs->createAndOpenFile(path);
    if (!file) {
        // The system's reason, when the file is one of its own.
        std::FILE* own = archived ? nullptr : openFile(fileName, "rb");
        const int error = errno;
        if (own) std::fclose(own);
        if (own || archived) {
            fail(function, "cannot open \"%s\"", fileName);
            return;
        }
        char reason[128];
        fail(function, "cannot open \"%s\": %s", fileName, systemReason(error, reason, sizeof reason));
        return;
    }
    const bool taken = takes(file);
    file->drop();
    if (!taken) {
        fail(function, "cannot load \"%s\": format not supported (no %s loader reads it)", fileName, what);
        return;
    }
    // A loader whose allocation failed: the same reason as for any call that
    // runs out of memory.
    if (std::strcmp(attempt.summaryReason(), "out of memory") == 0) {
        fail(function, "out of memory");
        return;
    }
    // A loader that found sizes beyond what it takes says so; that is the
    // reason, not a corrupt file.
    if (*heard && std::strstr(heard, ": too large"))
        fail(function, "cannot load \"%s\": too large (%s)", fileName, heard);
    else if (*heard)
        fail(function, "cannot load \"%s\": the file is corrupt (%s)", fileName, heard);
    else
        fail(function, "cannot load \"%s\": the file is corrupt (the %s loader could not read it)", fileName, what);
}

}  // namespace vx
