// Messages on standard error and the last failure, for GetErrorText.
#include "log.h"

#include "vornix.h"

#include <strings.h>
#include <time.h>

#include <atomic>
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

// The length of the well-formed UTF-8 character of two to four bytes at p,
// or 0 when none starts there.
std::size_t utf8Length(const unsigned char* p) {
    std::size_t n = 0;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        n = 2;
    else if (p[0] >= 0xE0 && p[0] <= 0xEF)
        n = 3;
    else if (p[0] >= 0xF0 && p[0] <= 0xF4)
        n = 4;
    else
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80) return 0;  // the text's end too
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
    if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] >= 0xA0) || (p[0] == 0xF0 && p[1] < 0x90) ||
        (p[0] == 0xF4 && p[1] >= 0x90))
        return 0;
    return n;
}

// Copies text into out (size bytes, always terminated), with every byte a
// terminal could take as a control written as a visible \xHH: C0 controls
// but tab, DEL, the C1 controls (U+0080 to U+009F, each of their two bytes)
// and any byte that is not part of well-formed UTF-8. File names and the
// words of a file that Irrlicht quotes come through here, so that no text
// from outside moves the cursor, clears the screen or retitles a terminal.
// Well-formed UTF-8 text is kept as it is; an escape is never cut in two.
void escapeControls(const char* text, char* out, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::size_t o = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        std::size_t n = (*p >= 0x20 && *p < 0x7F) || *p == '\t' ? 1 : 0;
        if (*p >= 0x80) n = utf8Length(p);
        const bool c1 = n == 2 && p[0] == 0xC2 && p[1] < 0xA0;
        if (n && !c1) {
            if (o + n >= size) break;
            for (std::size_t i = 0; i < n; ++i) out[o++] = static_cast<char>(*p++);
            continue;
        }
        for (std::size_t i = 0; i < (c1 ? 2u : 1u); ++i, ++p) {
            if (o + 4 >= size) {
                out[o] = '\0';
                return;
            }
            out[o++] = '\\';
            out[o++] = 'x';
            out[o++] = digits[*p >> 4];
            out[o++] = digits[*p & 0xF];
        }
    }
    out[o] = '\0';
}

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
    char shown[kLineBytes / 2];
    escapeControls(value, shown, sizeof shown);
    std::fprintf(stderr, "vornix: VORNIX_LOG: \"%s\" is none of off, error, warning, info; showing warnings\n",
                 shown);
    std::fflush(stderr);
    return Level::Warning;
}

Level level() {
    static const Level chosen = readLevel();
    return chosen;
}

// The last failure of each thread: its text, in the thread's own buffer or
// in a kept refusal's slot (below), and the kept refusal it said last. One
// thread-local record, so that a refused call reaches it once.
struct Kept;
struct ThreadText {
    const char* last = "";
    const Kept* kept = nullptr;
    char own[kLineBytes] = {};  // every member set: initialised as a constant, no guard on each use
};
thread_local ThreadText mine;

// Makes text the thread's last error.
void setLast(ThreadText& t, const char* text) { t.last = text; }

// What follows is guarded by one lock: a call refused on another thread
// says so too, and a message must never tear.
std::mutex lock;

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
    line[length] = '\n';
    std::fwrite(line, 1, length + 1, stderr);
    // Out now, not when the program ends: Windows' C library buffers
    // standard error when it is a pipe or a file, and a program that is
    // killed or hangs would say nothing.
    std::fflush(stderr);
}

// Shows a line unless it was shown before (or the rate limit holds it back);
// true when the line is among those remembered, so that it is never shown
// again.
bool showOnce(const char* text) {
    switch (remember(hashOf(text))) {
        case Seen::Before: return true;
        case Seen::Now: writeLine(text); return true;
        case Seen::Full: break;
    }
    const long long second = nowSecond();
    if (second == lastShownSecond) {
        ++heldBack;
        return false;
    }
    lastShownSecond = second;
    if (heldBack) {
        char note[96];
        std::snprintf(note, sizeof note, "%lu more messages were not shown", heldBack);
        heldBack = 0;
        writeLine(note);
    }
    writeLine(text);
    return false;
}

// Formats "Function: text" into the thread's own buffer, its controls
// escaped, and makes it the thread's last error.
void keepText(const char* function, const char* format, va_list args) {
    ThreadText& t = mine;
    char raw[kLineBytes];
    int n = std::snprintf(raw, sizeof raw, "%s: ", function ? function : "Vornix");
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof raw) n = 0;
    std::vsnprintf(raw + n, sizeof raw - static_cast<std::size_t>(n), format, args);
    escapeControls(raw, t.own, sizeof t.own);
    setLast(t, t.own);
}

// ---- Refusals kept by key ----------------------------------------------------
//
// A refusal said once is kept with its text in a fixed open-addressed table
// that only grows: a slot, once published (its hash stored last, with
// release order), never changes, so it is read without the lock and its
// text can be the thread's last error for good. Texts longer than a slot
// and keys past the table's bound are not kept: they are formatted each time.
constexpr std::size_t kKeptSlots = 512;
constexpr std::size_t kKeepAtMost = kKeptSlots * 3 / 4;
constexpr std::size_t kKeptTextBytes = 200;
struct Kept {
    std::atomic<std::uint64_t> hash;
    Said key;
    char text[kKeptTextBytes];
};
Kept kept[kKeptSlots];
std::size_t keptCount = 0;

// Every word of the key, unused values 0: the products are independent, so
// they are computed side by side rather than one after another.
std::uint64_t hashOf(const Said& k) {
    constexpr std::uint64_t odd[Said::kValues] = {0xff51afd7ed558ccdull, 0xc4ceb9fe1a85ec53ull, 0x94d049bb133111ebull,
                                                  0xbf58476d1ce4e5b9ull};
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(k.function) * 0x9e3779b97f4a7c15ull ^
                      reinterpret_cast<std::uintptr_t>(k.format) * 0xd6e8feb86659fd93ull;
    for (unsigned i = 0; i < Said::kValues; ++i) h ^= k.value[i] * odd[i];
    h ^= h >> 31;
    return h ? h : 1;  // 0 marks a free slot
}

bool same(const Said& a, const Said& b) {
    bool equal = a.function == b.function && a.format == b.format;
    for (unsigned i = 0; i < Said::kValues; ++i) equal &= a.value[i] == b.value[i];
    return equal;
}

const Kept* find(const Said& key, std::uint64_t h) {
    for (std::size_t i = h & (kKeptSlots - 1);; i = (i + 1) & (kKeptSlots - 1)) {
        const std::uint64_t at = kept[i].hash.load(std::memory_order_acquire);
        if (at == 0) return nullptr;
        if (at == h && same(kept[i].key, key)) return &kept[i];
    }
}

// Under the lock: keeps the thread's last text under key, if there is room.
void keep(const Said& key) {
    const std::uint64_t h = hashOf(key);
    const std::size_t length = std::strlen(mine.last);
    if (length >= kKeptTextBytes || keptCount >= kKeepAtMost) return;
    std::size_t i = h & (kKeptSlots - 1);
    for (;; i = (i + 1) & (kKeptSlots - 1)) {
        const std::uint64_t at = kept[i].hash.load(std::memory_order_relaxed);
        if (at == 0) break;
        if (at == h && same(kept[i].key, key)) return;  // kept by another thread meanwhile
    }
    kept[i].key = key;
    std::memcpy(kept[i].text, mine.last, length + 1);
    kept[i].hash.store(h, std::memory_order_release);
    ++keptCount;
    setLast(mine, kept[i].text);
    mine.kept = &kept[i];
}

void say(Level at, const char* function, const char* format, va_list args) {
    keepText(function, format, args);
    if (!shown(at)) return;
    std::lock_guard<std::mutex> guard(lock);
    showOnce(mine.last);
}

}  // namespace

bool shown(Level at) { return at != Level::Off && static_cast<int>(at) <= static_cast<int>(level()); }

void fail(const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    say(Level::Error, function, format, args);
    va_end(args);
}

void misuse(const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    say(Level::Warning, function, format, args);
    va_end(args);
}

void passOn(Level at, const char* function, const char* text) {
    if (!shown(at)) return;
    char raw[kLineBytes], line[kLineBytes];
    std::snprintf(raw, sizeof raw, "%s: %s", function ? function : "Irrlicht", text ? text : "");
    // Irrlicht ends some of its lines with a line break of its own.
    for (std::size_t n = std::strlen(raw); n && (raw[n - 1] == '\n' || raw[n - 1] == '\r');) raw[--n] = '\0';
    escapeControls(raw, line, sizeof line);
    std::lock_guard<std::mutex> guard(lock);
    showOnce(line);
}

const char* lastError() { return mine.last; }

void clearError() { setLast(mine, ""); }

namespace {

// A refusal other than the thread's last one: looked up among those kept.
[[gnu::noinline]] bool foundKept(ThreadText& t, const Said& key) {
    const Kept* k = find(key, hashOf(key));
    if (!k) return false;
    t.kept = k;
    setLast(t, k->text);
    return true;
}

}  // namespace

bool saidBefore(const char* function, const char* format, std::uintptr_t v0, std::uintptr_t v1, std::uintptr_t v2,
                std::uintptr_t v3) {
    ThreadText& t = mine;
    // The same refusal as the thread's last one, as in a loop: no lookup.
    if (const Kept* k = t.kept) {
        const Said& at = k->key;
        if (((at.function == function) & (at.format == format) & (at.value[0] == v0) & (at.value[1] == v1) &
             (at.value[2] == v2) & (at.value[3] == v3)) != 0) {
            setLast(t, k->text);
            return true;
        }
    }
    return foundKept(t, Said{function, format, {v0, v1, v2, v3}});
}

void sayAndKeep(const Said& key, const char* format, ...) {
    va_list args;
    va_start(args, format);
    keepText(key.function, format, args);
    va_end(args);
    std::lock_guard<std::mutex> guard(lock);
    // Kept only once its line can never be shown again: said (or remembered
    // as said), or at a level that does not show it.
    if (!shown(Level::Warning) || showOnce(mine.last)) keep(key);
}

void escaped(const char* function) noexcept {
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
