"""What the generated vornix module is built on: finding the library, the
handle, text and record types, and the small conveniences of each."""
import ctypes
import math
import os
import sys
import sysconfig

WINDOWS = os.name == "nt"
LIBRARY_NAME = "vornix.dll" if WINDOWS else "libvornix.so.1"


def _find_library():
    """VORNIX_LIBRARY when set; else the library next to this package or in a
    folder above it (the build tree holds it two folders up), or in that
    folder's multiarch library folder (an installed prefix's
    lib/x86_64-linux-gnu/, three up) or, on Windows, its bin/ (the SDK's,
    three up); on Windows then beside the script and on PATH, which Windows
    no longer searches for a library Python loads; else the loader's own
    search. On Windows the DLLs vornix.dll loads are found beside it."""
    given = os.environ.get("VORNIX_LIBRARY")
    if given:
        return given
    subfolders = ("", "bin") if WINDOWS else ("", sysconfig.get_config_var("MULTIARCH") or "")
    here = os.path.dirname(os.path.abspath(__file__))
    folder = here
    for _ in range(5):
        for sub in subfolders:
            candidate = os.path.join(folder, sub, LIBRARY_NAME)
            if os.path.exists(candidate):
                return candidate
        folder = os.path.dirname(folder)
    if WINDOWS:
        script = os.path.dirname(os.path.abspath(sys.argv[0])) if sys.argv and sys.argv[0] else os.getcwd()
        for folder in [script] + os.environ.get("PATH", "").split(os.pathsep):
            candidate = os.path.join(folder, LIBRARY_NAME)
            if folder and os.path.isfile(candidate):
                return candidate
    return LIBRARY_NAME


library_path = _find_library()
library = ctypes.CDLL(library_path)


class Handle(ctypes.c_void_p):
    """An opaque handle: pointer-sized, so 64-bit values survive. A null
    handle is false and equal to None and 0."""

    def __bool__(self):
        return bool(self.value)

    def __eq__(self, other):
        if isinstance(other, Handle):
            return (self.value or 0) == (other.value or 0)
        if other is None or (isinstance(other, int) and other == 0):
            return not self.value
        return NotImplemented

    def __hash__(self):
        return hash(self.value or 0)

    def __repr__(self):
        return "%s(%s)" % (type(self).__name__, hex(self.value) if self.value else "null")


class Text(ctypes.c_char_p):
    """Narrow text: str is passed as UTF-8, bytes as they are."""

    @classmethod
    def from_param(cls, value):
        if isinstance(value, str):
            value = value.encode("utf-8")
        return ctypes.c_char_p.from_param(value)


def text_result(result, function, arguments):
    """Text a function returns, as str."""
    return result.decode("utf-8", "replace") if result else ""


def record_result(record):
    """A record a function returns the address of, copied out."""
    def check(result, function, arguments):
        return record.from_buffer_copy(result.contents) if result else record()
    return check


class Vec3Methods:
    """Arithmetic for Vec3: +, -, * and / by a number, ==, iteration, length."""

    def __add__(self, other):
        return type(self)(self.X + other.X, self.Y + other.Y, self.Z + other.Z)

    def __sub__(self, other):
        return type(self)(self.X - other.X, self.Y - other.Y, self.Z - other.Z)

    def __mul__(self, k):
        return type(self)(self.X * k, self.Y * k, self.Z * k)

    __rmul__ = __mul__

    def __truediv__(self, k):
        return type(self)(self.X / k, self.Y / k, self.Z / k)

    def __neg__(self):
        return type(self)(-self.X, -self.Y, -self.Z)

    def __eq__(self, other):
        return tuple(self) == tuple(other)

    def __iter__(self):
        return iter((self.X, self.Y, self.Z))

    def __repr__(self):
        return "Vec3(%g, %g, %g)" % (self.X, self.Y, self.Z)

    def dot(self, other):
        return self.X * other.X + self.Y * other.Y + self.Z * other.Z

    def length(self):
        return math.sqrt(self.dot(self))


record_methods = {"Vec3": (Vec3Methods,)}


def check_layout(record, size, offsets):
    """The layout ctypes gives a record must be the one C gives it."""
    actual = {name: getattr(record, name).offset for name in offsets}
    if ctypes.sizeof(record) != size or actual != offsets:
        raise ImportError("vornix: %s is laid out as %s (%d bytes), not as the library's %s (%d bytes)"
                          % (record.__name__, actual, ctypes.sizeof(record), offsets, size))


def truth_result(result, function, arguments):
    """A result that is 1 or 0, as True or False."""
    return bool(result)


class WrongArgument(TypeError, ctypes.ArgumentError):
    """An argument of the wrong type or kind, named as the caller wrote it."""


def _wanted(argtype):
    """What an argument type wants, in the caller's words."""
    if isinstance(argtype, type) and issubclass(argtype, (Handle, ctypes.Structure)):
        return "a " + argtype.__name__
    target = getattr(argtype, "_type_", None)
    if isinstance(target, type) and issubclass(target, (Handle, ctypes.Structure)):
        return "a %s (or byref of one)" % target.__name__
    if argtype in (Text, ctypes.c_wchar_p):
        return "a str"
    if argtype is ctypes.c_float:
        return "a number"
    if argtype in (ctypes.c_int, ctypes.c_uint):
        return "an int (or a bool, for a flag)"
    return "a " + getattr(argtype, "__name__", str(argtype))


def _given(value):
    if value is None:
        return "None"
    name = type(value).__name__
    return ("an " if name[0] in "aeiou" else "a ") + name


def bind(name, restype, argtypes, doc, errcheck=None, argnames=()):
    """The library's function name, as a Python function that names the
    function and the argument when an argument is of the wrong type."""
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = argtypes
    if errcheck:
        function.errcheck = errcheck
    count = len(argtypes)

    def call(*args):
        if len(args) != count:
            raise TypeError("%s takes %d argument%s (%s), %d given"
                            % (name, count, "" if count == 1 else "s", ", ".join(argnames), len(args)))
        try:
            return function(*args)
        except ctypes.ArgumentError as error:
            # ctypes says "argument N: ..." of the first it could not convert.
            try:
                i = int(str(error).split(":")[0].split()[-1]) - 1
            except ValueError:
                raise error from None
            raise WrongArgument("%s: argument %s wants %s, got %s"
                                % (name, argnames[i], _wanted(argtypes[i]), _given(args[i]))) from None

    call.__name__ = call.__qualname__ = name
    call.__doc__ = doc
    call.function = function
    return call
