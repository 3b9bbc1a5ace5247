// Messages on standard error and the last failure, for GetErrorText.
#include "log.h"

#include "vornix.h"

#include <strings.h>
#include <time.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>

namespace vx {
namespace {

constexpr std::size_t kLineBytes = 1024;

Level readLevel() {
    const char* value = std::getenv("VORNIX_LOG");
    if (!value || !*value) return Level::Warning;
    struct Named {
        const char* name;
        Level level;
    };
    static const Named names[] = {
        {"off", Level::Off}, {"error", Level::Error}, {"warning", Level::Warning}, {"info", Level::Info}};
    for (const Named& n : names)
        if (strcasecmp(value, n.name) == 0) return n.level;
    std::fprintf(stderr, "vornix: VORNIX_LOG: \"%s\" is none of off, error, warning, info; showing warnings\n",
                 value);
    return Level::Warning;
}

Level level() {
    static const Level chosen = readLevel();
    return chosen;
}

// Everything below is guarded by one lock: Irrlicht and the client may log
// from the client's thread only, but a message must never tear.
std::mutex lock;
char last[kLineBytes];

// The lines already shown, by a hash of their text, in a fixed open-addressed
// set. Once it holds kRememberAtMost lines, new lines are shown at most one a
// second and the rest counted; the count comes out with the next line shown.
constexpr std::size_t kSlots = 1024;
constexpr std::size_t kRememberAtMost = kSlots * 3 / 4;
std::uint64_t remembered[kSlots];
std::size_t rememberedCount = 0;
long long lastShownSecond = -1;
unsigned long heldBack = 0;

std::uint64_t hashOf(const char* text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        h ^= *p;
        h *= 1099511628211ull;
    }
    return h ? h : 1;  // 0 marks a free slot
}

enum class Seen { Before, Now, Full };

Seen remember(std::uint64_t h) {
    std::size_t i = h & (kSlots - 1);
    while (remembered[i] != 0) {
        if (remembered[i] == h) return Seen::Before;
        i = (i + 1) & (kSlots - 1);
    }
    if (rememberedCount >= kRememberAtMost) return Seen::Full;
    remembered[i] = h;
    ++rememberedCount;
    return Seen::Now;
}

long long nowSecond() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec);
}

// Writes "vornix: text" as one line with one write.
void writeLine(const char* text) {
    char line[kLineBytes + 16];
    int n = std::snprintf(line, sizeof line, "vornix: %s", text);
    if (n < 0) return;
    std::size_t length = static_cast<std::size_t>(n) < sizeof line - 1 ? static_cast<std::size_t>(n) : sizeof line - 2;
    for (std::size_t i = 0; i < length; ++i)
        if (line[i] == '\n' || line[i] == '\r') line[i] = ' ';
    line[length] = '\n';
    std::fwrite(line, 1, length + 1, stderr);
}

// Shows a line unless it was shown before (or the rate limit holds it back).
void show(const char* text) {
    switch (remember(hashOf(text))) {
        case Seen::Before: return;
        case Seen::Now: break;
        case Seen::Full: {
            const long long second = nowSecond();
            if (second == lastShownSecond) {
                ++heldBack;
                return;
            }
            lastShownSecond = second;
            break;
        }
    }
    if (heldBack) {
        char note[96];
        std::snprintf(note, sizeof note, "%lu more messages were not shown", heldBack);
        heldBack = 0;
        writeLine(note);
    }
    writeLine(text);
}

void say(Level at, bool keep, const char* function, const char* format, va_list args) {
    char text[kLineBytes];
    int n = std::snprintf(text, sizeof text, "%s: ", function ? function : "Vornix");
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof text) n = 0;
    std::vsnprintf(text + n, sizeof text - static_cast<std::size_t>(n), format, args);
    std::lock_guard<std::mutex> guard(lock);
    if (keep) std::memcpy(last, text, sizeof last);
    if (shown(at)) show(text);
}

}  // namespace

bool shown(Level at) { return at != Level::Off && static_cast<int>(at) <= static_cast<int>(level()); }

void fail(const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    say(Level::Error, true, function, format, args);
    va_end(args);
}

void misuse(const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    say(Level::Warning, true, function, format, args);
    va_end(args);
}

void passOn(Level at, const char* function, const char* text) {
    if (!shown(at)) return;
    char line[kLineBytes];
    std::snprintf(line, sizeof line, "%s: %s", function ? function : "Irrlicht", text ? text : "");
    std::lock_guard<std::mutex> guard(lock);
    show(line);
}

const char* lastError() { return last; }

void clearError() {
    std::lock_guard<std::mutex> guard(lock);
    last[0] = '\0';
}

void escaped(const char* signature) noexcept {
    // "const char* GetObjectName(NodeHandle)": the word before the parenthesis.
    char function[128];
    const char* open = std::strchr(signature, '(');
    const char* start = open ? open : signature;
    while (start > signature && (std::isalnum(static_cast<unsigned char>(start[-1])) || start[-1] == '_')) --start;
    const std::size_t n = open ? static_cast<std::size_t>(open - start) : std::strlen(signature);
    std::snprintf(function, sizeof function, "%.*s", static_cast<int>(n), start);
    try {
        throw;
    } catch (const std::bad_alloc&) {
        fail(function, "out of memory");
    } catch (const std::exception& e) {
        fail(function, "%s", e.what());
    } catch (...) {
        fail(function, "an unknown exception was raised");
    }
}

}  // namespace vx

const char* GetErrorText(void) try { return vx::lastError(); }
VX_CATCH("")

void ClearErrorText(void) try { vx::clearError(); }
VX_CATCH()

#ifndef _WIN32
// The old name, exported for the programs built with it; Windows has its own
// function of this name, so the DLL leaves it out.
const char* GetLastError(void) try { return vx::lastError(); }
VX_CATCH("")
#endif
