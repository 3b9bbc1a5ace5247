// The library's messages: one line each on standard error,
//   vornix: Function: what is wrong
// and the last failure or misuse kept for GetErrorText.
//
// VORNIX_LOG (read once) sets how much is shown: off, error, warning (the
// default) or info. The last failure is kept whatever is shown. A line is
// shown once however often it recurs, so a mistake repeated in a frame loop
// says so once; past a bound on the distinct lines remembered, lines are
// rate-limited and the number held back is told. Formatting goes into fixed
// buffers: a failure in a frame loop allocates nothing.
#pragma once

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

// The last failure or misuse as "Function: text"; "" when there was none.
const char* lastError();
// Forgets the last failure: lastError() is "" until the next one.
void clearError();

// Says what an exception that reached an exported function was ("out of
// memory" for std::bad_alloc, its what() text otherwise). Call it from a
// handler only; signature is the function's __PRETTY_FUNCTION__, of which
// the name is used.
[[gnu::cold]] void escaped(const char* signature) noexcept;

}  // namespace vx

// Every exported function is a function-try-block closed by VX_CATCH(value):
// no exception crosses the interface; the function says what it was and
// returns value, its failure value (nothing for a void function). The name
// comes from __PRETTY_FUNCTION__ rather than the __func__ the guards are
// given: the compiler would otherwise keep that one pointer in a register
// across the whole body for the handler's sake.
#define VX_CATCH(...)                          \
    catch (...) {                              \
        ::vx::escaped(__PRETTY_FUNCTION__);    \
        return __VA_ARGS__;                    \
    }
