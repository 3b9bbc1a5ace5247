#!/usr/bin/env python3
"""Makes the packages each language installs a library from.

    tools/langpackages.py KIND BUILD OUTDIR [WINDOWS_BUILD]

KIND is one of
  wheel   OUTDIR/vornix-<version>-py3-none-linux_<arch>.whl (python3 -m build,
          without build isolation): the Python binding with the stripped
          library inside the package, where the binding looks first, so that
          `pip install` into any environment is all a user needs;
  nuget   OUTDIR/Vornix.<version>.nupkg (nuget pack): Vornix.Net.dll under
          lib/netstandard2.0/ and the native libraries under
          runtimes/linux-<arch>/native/ and, when WINDOWS_BUILD holds a built
          vornix.dll, runtimes/win-<arch>/native/ (with the DLLs it loads);
  rock    OUTDIR/vornix-<version>-1/, a rockspec with vornix.lua and the
          stripped library beside it, for `luarocks make`: the module where
          LuaJIT's require finds it, the library in the tree's lib/lua/5.1/,
          where the module looks.
Reads what it needs of the build from BUILD/install/debs.json. Prints the
path of what it made.
"""
import json
import os
import platform
import shutil
import sys
import tempfile

import runcommand

SUMMARY = "Small 3D game engine with a flat C interface"
DESCRIPTION = ("Vornix Engine is a 3D game engine in one shared library whose every function takes and "
               "returns plain numbers, text and handles: a window with an OpenGL device, meshes and "
               "Quake 3 levels, scene objects, cameras, collision queries, lights, particles, 2D images "
               "and text, and 2D and 3D sound.")
AUTHORS = "Vornix Engine developers"
LICENCE = "Zlib"
PYTHON = "/usr/bin/python3"


def fail(message):
    sys.exit(f"langpackages.py: {message}")


def run(command, cwd=None, env=None):
    return runcommand.run(command, "langpackages.py", cwd, env)


def stripped_library(build, folder, name="libvornix.so.1"):
    """The build's library, stripped as an installed one is, copied into folder."""
    library = os.path.join(build, "libvornix.so.1")
    if not os.path.exists(library):
        fail(f"{library} is not built")
    target = os.path.join(folder, name)
    shutil.copyfile(os.path.realpath(library), target)
    run(["strip", "--strip-unneeded", "--remove-section=.comment", "--remove-section=.note", target])
    os.chmod(target, 0o755)
    return target


def fresh(folder):
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    return folder


# The wheel's tag names the machine but no Python ABI: the binding is ctypes
# over a C library, so any Python 3 on that machine can use it.
SETUP_PY = '''from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel


class MachineDistribution(Distribution):
    """Holds a machine's library: the package goes to the platform's folder."""
    def has_ext_modules(self):
        return True


class MachineWheel(bdist_wheel):
    def get_tag(self):
        return "py3", "none", super().get_tag()[2]


setup(distclass=MachineDistribution, cmdclass={"bdist_wheel": MachineWheel})
'''


def wheel(info, out, work):
    package = os.path.join(work, "vornix")
    shutil.copytree(os.path.join(info["build"], "bindings", "python", "vornix"), package,
                    ignore=shutil.ignore_patterns("__pycache__"))
    stripped_library(info["build"], package)
    shutil.copyfile(os.path.join(info["source"], "cmake", "deb", "copyright"), os.path.join(work, "COPYRIGHT"))
    with open(os.path.join(work, "pyproject.toml"), "w", encoding="utf-8") as f:
        f.write(f'''[build-system]
requires = ["setuptools>=61", "wheel"]
build-backend = "setuptools.build_meta"

[project]
name = "vornix"
version = "{info["version"]}"
description = "{SUMMARY}"
readme = {{text = "{DESCRIPTION}", content-type = "text/plain"}}
license = {{text = "{LICENCE}"}}
authors = [{{name = "{AUTHORS}"}}]
requires-python = ">=3.7"
classifiers = ["Operating System :: POSIX :: Linux", "Topic :: Games/Entertainment", "Topic :: Multimedia :: Graphics :: 3D Rendering"]

[tool.setuptools]
packages = ["vornix"]
license-files = ["COPYRIGHT"]
include-package-data = false

[tool.setuptools.package-data]
vornix = ["libvornix.so.1"]
''')
    with open(os.path.join(work, "setup.py"), "w", encoding="utf-8") as f:
        f.write(SETUP_PY)
    def wheels():
        return [n for n in os.listdir(out) if n.startswith(f"vornix-{info['version']}-") and n.endswith(".whl")]
    for old in wheels():
        os.remove(os.path.join(out, old))
    # No isolation: the build uses Debian's setuptools and wheel, and nothing
    # is downloaded; the files' times are fixed, as Debian's tools fix them.
    run([PYTHON, "-m", "build", "--wheel", "--no-isolation", "--outdir", out, work],
        env=dict(os.environ, SOURCE_DATE_EPOCH="315532800"))
    made = wheels()
    if len(made) != 1:
        fail(f"python3 -m build made {made or 'no wheel'}")
    return os.path.join(out, made[0])


# Mono reads the map beside Vornix.Net.dll: in the restored package the library
# is two folders up, under runtimes/. .NET takes runtimes/<rid>/native/ by
# its own convention.
MONO_MAP = '''<!-- Mono finds the library "vornix" of Vornix.Net.dll's imports here: in the
     package's runtimes/ folder on Linux, vornix.dll on Windows. -->
<configuration>
  <dllmap dll="vornix" os="!windows" target="../../runtimes/{rid}/native/libvornix.so.1"/>
</configuration>
'''

# .NET's name of this machine's architecture, by Debian's.
DOTNET_ARCH = {"amd64": "x64", "arm64": "arm64", "i386": "x86", "armhf": "arm"}

# The PE header's machine field: the folder a Windows DLL belongs in.
PE_MACHINES = {0x8664: "win-x64", 0x14C: "win-x86", 0xAA64: "win-arm64"}


def windows_rid(dll):
    with open(dll, "rb") as f:
        data = f.read(4096)
    at = int.from_bytes(data[0x3C:0x40], "little")
    if data[:2] != b"MZ" or data[at:at + 4] != b"PE\0\0":
        fail(f"{dll} is not a Windows DLL")
    machine = int.from_bytes(data[at + 4:at + 6], "little")
    if machine not in PE_MACHINES:
        fail(f"{dll} is built for the unknown machine {machine:#x}")
    return PE_MACHINES[machine]


# vornix.dll is stripped as the Windows zip strips it, by the cross
# toolchain's strip; the DLLs it loads come stripped from their builds.
WINDOWS_STRIP = {"win-x64": "x86_64-w64-mingw32-strip", "win-x86": "i686-w64-mingw32-strip"}

WINDOWS_DLLS = ["vornix.dll", "OpenAL32.dll", "libsndfile.dll", "libmpg123-0.dll"]


def nuget(info, out, work, windows_build):
    assembly = os.path.join(info["build"], "bindings", "csharp", "Vornix.Net.dll")
    if not os.path.exists(assembly):
        fail(f"{assembly} is not built (it needs Mono's mcs)")
    arch = run(["dpkg", "--print-architecture"]).strip()
    if arch not in DOTNET_ARCH:
        fail(f"no .NET name for the architecture {arch}")
    rid = f"linux-{DOTNET_ARCH[arch]}"
    lib = fresh(os.path.join(work, "lib", "netstandard2.0"))
    shutil.copyfile(assembly, os.path.join(lib, "Vornix.Net.dll"))
    with open(os.path.join(lib, "Vornix.Net.dll.config"), "w", encoding="utf-8") as f:
        f.write(MONO_MAP.format(rid=rid))
    stripped_library(info["build"], fresh(os.path.join(work, "runtimes", rid, "native")))
    shutil.copyfile(os.path.join(info["source"], "cmake", "deb", "copyright"), os.path.join(work, "COPYRIGHT.txt"))
    windows = windows_build and os.path.exists(os.path.join(windows_build, "vornix.dll"))
    if windows:
        windows = windows_rid(os.path.join(windows_build, "vornix.dll"))
        native = fresh(os.path.join(work, "runtimes", windows, "native"))
        for dll in WINDOWS_DLLS:
            source = os.path.join(windows_build, dll)
            if not os.path.exists(source):
                fail(f"{source} is missing from the Windows build")
            shutil.copyfile(source, os.path.join(native, dll))
        if windows not in WINDOWS_STRIP:
            fail(f"no strip for {windows}")
        run([WINDOWS_STRIP[windows], "--strip-unneeded", os.path.join(native, "vornix.dll")])
    platforms = f"{rid} and {windows}" if windows else rid
    with open(os.path.join(work, "Vornix.nuspec"), "w", encoding="utf-8") as f:
        f.write(f'''<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://schemas.microsoft.com/packaging/2011/08/nuspec.xsd">
  <metadata>
    <id>Vornix</id>
    <version>{info["version"]}</version>
    <title>Vornix Engine</title>
    <authors>{AUTHORS}</authors>
    <owners>{AUTHORS}</owners>
    <requireLicenseAcceptance>false</requireLicenseAcceptance>
    <summary>{SUMMARY}</summary>
    <description>{DESCRIPTION} The C# binding, with the native library for {platforms}. Licence: {LICENCE} (COPYRIGHT.txt).</description>
    <tags>game engine 3d native</tags>
  </metadata>
  <files>
    <file src="lib/**" target="lib" />
    <file src="runtimes/**" target="runtimes" />
    <file src="COPYRIGHT.txt" target="" />
  </files>
</package>
''')
    name = f"Vornix.{info['version']}.nupkg"
    if os.path.exists(os.path.join(out, name)):
        os.remove(os.path.join(out, name))
    run(["nuget", "pack", os.path.join(work, "Vornix.nuspec"), "-BasePath", work, "-OutputDirectory", out,
         "-NoPackageAnalysis", "-NonInteractive"], env=dict(os.environ, HOME=work))
    package = os.path.join(out, name)
    if not os.path.exists(package):
        fail(f"nuget pack made no {package}")
    return package


def rock(info, out, work):
    version = f"{info['version']}-1"
    folder = fresh(os.path.join(out, f"vornix-{version}"))
    shutil.copyfile(os.path.join(info["build"], "bindings", "lua", "vornix.lua"), os.path.join(folder, "vornix.lua"))
    stripped_library(info["build"], folder)
    rock = os.path.join(folder, f"vornix-{version}.rockspec")
    with open(rock, "w", encoding="utf-8") as f:
        f.write(f'''-- `luarocks make` in this folder installs the module where LuaJIT's require
-- finds it (luarocks --lua-version 5.1, the version LuaJIT speaks).
rockspec_format = "3.0"
package = "vornix"
version = "{version}"
source = {{ url = "file://./vornix.lua" }}
description = {{
  summary = "{SUMMARY} (LuaJIT FFI binding)",
  detailed = [[
{DESCRIPTION}
The rock holds the engine's library for Linux on {platform.machine()} too; the
module loads it, or the file VORNIX_LIBRARY names.]],
  license = "{LICENCE}",
}}
supported_platforms = {{ "linux" }}
dependencies = {{ "lua == 5.1" }}
build = {{
  type = "builtin",
  modules = {{ vornix = "vornix.lua" }},
  install = {{ lib = {{ libvornix = "libvornix.so.1" }} }},
}}
''')
    return rock


def main():
    if len(sys.argv) not in (4, 5) or sys.argv[1] not in ("wheel", "nuget", "rock"):
        sys.exit(__doc__)
    kind, build, out = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])
    windows_build = os.path.abspath(sys.argv[4]) if len(sys.argv) == 5 else None
    with open(os.path.join(build, "install", "debs.json"), encoding="utf-8") as f:
        info = json.load(f)
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix=f"vornix-{kind}.") as work:
        if kind == "wheel":
            made = wheel(info, out, work)
        elif kind == "nuget":
            made = nuget(info, out, work, windows_build)
        else:
            made = rock(info, out, work)
    print(made)


if __name__ == "__main__":
    main()
