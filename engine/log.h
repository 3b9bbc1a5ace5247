// The library's messages: one line each on standard error,
//   vornix: Function: what is wrong
// and the last failure or misuse kept for GetErrorText.
//
// VORNIX_LOG (read once) sets how much is shown: off, error, warning (the
// default) or info. The last failure is kept whatever is shown, one for each
// thread (as errno is): GetErrorText tells a thread what its own last call
// said. A line is shown once however often it recurs, so a mistake repeated
// in a frame loop says so once; past a bound on the distinct lines
// remembered, lines are rate-limited and the number held back is told.
// Formatting goes into fixed buffers: a failure in a frame loop allocates
// nothing, and a refusal said before (refused, below) is not even formatted.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

namespace vx {

enum class Level { Off, Error, Warning, Info };

// A failure: something the client asked for could not be done (a file that
// does not load, a window that does not open). Kept for GetErrorText.
[[gnu::cold]] void fail(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
// A misuse: a call the library refused (a dead handle, a null address, the
// engine not started). Kept for GetErrorText.
[[gnu::cold]] void misuse(const char* function, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Passes on a line of Irrlicht's own log at its level, under the function
// running (or "Irrlicht"); not kept for GetErrorText.
void passOn(Level level, const char* function, const char* text);

// Whether lines of this level are shown.
bool shown(Level level);

// The calling thread's last failure or misuse as "Function: text"; "" when
// there was none since the thread began or last cleared it.
const char* lastError();
// Forgets the calling thread's last failure: lastError() is "" until the next.
void clearError();

// What a refusal's text is made of: the function, the format and the values
// put into it. Texts named by a value (%s) must be static names, so that the
// same key always gives the same text.
struct Said {
    static constexpr unsigned kValues = 4;
    const char* function;
    const char* format;
    std::uintptr_t value[kValues];  // unused ones 0
};
// A refusal said before under this key: the calling thread's last error is
// its text again, and nothing is formatted or written. False when it is new.
// The key comes in registers, word by word (unused values 0).
bool saidBefore(const char* function, const char* format, std::uintptr_t v0, std::uintptr_t v1, std::uintptr_t v2,
                std::uintptr_t v3);
// Says a refusal (as misuse) and keeps its text under key for saidBefore.
[[gnu::cold]] void sayAndKeep(const Said& key, const char* format, ...) __attribute__((format(printf, 2, 3)));

template <typename T>
std::uintptr_t saidValue(T v) {
    static_assert(std::is_pointer_v<T> || std::is_integral_v<T> || std::is_enum_v<T>,
                  "a refusal's key holds pointers, static names and integers");
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<std::uintptr_t>(v);
    else
        return static_cast<std::uintptr_t>(v);
}

// The I-th value of a refusal's key as a word, 0 past the last.
template <unsigned I, typename... Values>
std::uintptr_t saidWord(Values... values) {
    if constexpr (I < sizeof...(Values)) {
        const std::uintptr_t words[] = {saidValue(values)...};
        return words[I];
    } else {
        return 0;
    }
}

// A misuse that may recur in a loop: the first time its text is formatted,
// said and kept; after that the call costs a lookup of its key, passed word
// by word (a key built in memory would be zeroed first, at a cost).
template <typename... Values>
inline void refused(const char* function, const char* format, Values... values) {
    static_assert(sizeof...(Values) <= Said::kValues, "too many values for a refusal's key");
    if (saidBefore(function, format, saidWord<0>(values...), saidWord<1>(values...), saidWord<2>(values...),
                   saidWord<3>(values...)))
        return;
    sayAndKeep(Said{function, format, {saidValue(values)...}}, format, values...);
}

// Says what an exception that reached an exported function was ("out of
// memory" for std::bad_alloc, its what() text otherwise). Call it from a
// handler only, with the function's name.
[[gnu::cold]] void escaped(const char* function) noexcept;

}  // namespace vx

// Every exported function is a function-try-block closed by VX_CATCH(value):
// no exception crosses the interface; the function says what it was and
// returns value, its failure value (nothing for a void function).
#define VX_CATCH(...)                  \
    catch (...) {                      \
        ::vx::escaped(__func__);       \
        return __VA_ARGS__;            \
    }
