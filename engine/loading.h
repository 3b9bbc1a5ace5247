// What Irrlicht says while the library asks it for something, and the real
// reason a file did not load.
#pragma once

#include "handles.h"

#include <cstddef>

namespace vx {

// Irrlicht's log lines, as its logger hands them to the library's receiver.
// Information is passed on only at VORNIX_LOG=info; warnings and errors are
// passed on under the name of the function running, or held by an Attempt.
void heardFromIrrlicht(irr::ELOG_LEVEL level, const char* text);

// One request to Irrlicht that can fail (a load, a device). While it lasts,
// Irrlicht's lines are passed on under the function's name; its warnings and
// errors are held, so that a failure can carry one of them in its reason, and
// its own summary of a failed load of the file ("Could not load ...: file")
// is dropped, the library's reason taking its place. What is held and not
// carried is passed on when the attempt ends.
class Attempt {
public:
    Attempt(const char* function, const char* fileName);
    ~Attempt();
    Attempt(const Attempt&) = delete;
    Attempt& operator=(const Attempt&) = delete;

    // The attempt failed: the first error Irrlicht logged, or else its first
    // warning, for the reason; "" when there was neither. It is not passed on
    // later, nor is anything else Irrlicht said about the file.
    const char* takeReason();

    // Irrlicht's own summary gave this reason for the failure ("" when it
    // gave none beyond the file being corrupt): "out of memory" when a
    // loader's allocation failed.
    const char* summaryReason() const { return summary_; }

    // Called by heardFromIrrlicht for the attempt running.
    void hear(irr::ELOG_LEVEL level, const char* text);

private:
    void keepSummaryReason(const char* text);

    static constexpr int kHeld = 4;
    static constexpr int kLineBytes = 512;
    const char* function_;
    const char* fileName_;
    Attempt* outer_;
    int held_ = 0;
    int taken_ = -1;
    bool failed_ = false;
    char summary_[64] = "";
    irr::ELOG_LEVEL levels_[kHeld];
    char lines_[kHeld][kLineBytes];
};

// One reference to an Irrlicht object (a file, an image), given back when
// the scope ends, by an exception too.
template <typename T>
class Held {
public:
    explicit Held(T* object) : object_(object) {}
    ~Held() {
        if (object_) object_->drop();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_;
};

// Whether some loader of a kind takes an opened file, by its name or contents.
using LoaderCheck = bool (*)(irr::io::IReadFile* file);
// The video driver's image loaders (textures, bitmap fonts): by the name
// extension first, then by the contents.
bool imageLoaderTakes(irr::io::IReadFile* file);

// The system's reason for an error number, as the rest of a sentence
// ("permission denied"), in buffer.
const char* systemReason(int error, char* buffer, std::size_t size);

// Whether a name may be handed to a loader: an entry of a mounted archive,
// a regular file, or nothing at all (the loader's failure then says where it
// was looked for). A folder, FIFO, device or socket is refused at once as a
// failure of function, with its reason ("it is a folder, not a file", "it is
// not a regular file (a FIFO)"): read as a file, a folder never ends and a
// FIFO never opens.
bool loadable(const char* function, const char* fileName);

// Says (as a failure of function) why a file gave nothing: it is not there
// (with the working directory), cannot be read (the system's reason), is of
// a format no loader takes (what names the loaders: "mesh"), or a loader
// took it and failed, so it is corrupt: then with what Irrlicht said about
// it during the attempt.
void notLoaded(const char* function, const char* fileName, Attempt& attempt, LoaderCheck takes, const char* what);

}  // namespace vx
