#!/usr/bin/env python3
"""Makes the Debian packages of a build, as a distribution would split it.

    tools/debs.py BUILD OUTDIR

Each install component of the build (cmake/Install.cmake) is staged under
/usr with `cmake --install --component` and becomes the package its stanza
in cmake/deb/control names. Programs and libraries are stripped as Debian's
tools strip them; their debug symbols go to <package>-dbgsym, found by
build id. Every package carries cmake/deb/copyright and the entries of
cmake/deb/changelog from its version down (and cmake/deb/<component>.lintian-overrides
and the maintainer scripts cmake/deb/<component>.postinst and so on, where there
are such); the library's package has its
shlibs file and the ldconfig trigger instead of maintainer scripts;
dpkg-shlibdeps works out the dependencies of the packages with programs.
Prints the path of each package made.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import stat
import sys

import runcommand

ELF_MAGIC = b"\x7fELF"
MAINTAINER_SCRIPTS = ["preinst", "postinst", "prerm", "postrm"]
# Fields in the order Debian's tools write them.
FIELD_ORDER = ["Package", "Source", "Version", "Auto-Built-Package", "Architecture", "Multi-Arch", "Maintainer",
               "Installed-Size", "Depends", "Suggests", "Section", "Priority", "Description", "Build-Ids"]


def fail(message):
    sys.exit(f"debs.py: {message}")


def run(command, cwd=None, env=None):
    return runcommand.run(command, "debs.py", cwd, env)


def stanzas(path):
    """The paragraphs of a control file as dicts of field to value (continuation lines kept)."""
    paragraphs, current, field = [], {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line.strip():
                if current:
                    paragraphs.append(current)
                current, field = {}, None
            elif line[0] in " \t":
                if field is None:
                    fail(f"{path}: a continuation line before any field")
                current[field] += "\n" + line
            else:
                field, _, value = line.partition(":")
                current[field] = value.strip()
    if current:
        paragraphs.append(current)
    return paragraphs


def changelog_from(path, version):
    """The changelog's entries from the one of this version down: a package of
    an earlier version does not claim later changes."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    match = re.search(rf"^vornix \({re.escape(version)}\) ", text, re.M)
    if not match:
        fail(f"{path} has no entry for version {version}: add one at its top")
    return text[match.start():]


def compressed(data):
    """gzip -9n: no file name, no time stamp, so the same input gives the same bytes."""
    return gzip.compress(data, compresslevel=9, mtime=0)


def files_under(root):
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            yield os.path.join(folder, name)


def is_elf(path):
    if os.path.islink(path) or not os.path.isfile(path):
        return False
    with open(path, "rb") as f:
        return f.read(4) == ELF_MAGIC


def build_id(path):
    match = re.search(r"Build ID: ([0-9a-f]+)", run(["readelf", "-n", path]))
    if not match:
        fail(f"{path} has no build id: its debug symbols could not be found by it")
    return match.group(1)


def split_debug(elf, debug_root):
    """Moves the debug symbols of elf to debug_root's .build-id tree and strips
    it as dh_strip does. Gives its build id."""
    bid = build_id(elf)
    debug = os.path.join(debug_root, "usr/lib/debug/.build-id", bid[:2], bid[2:] + ".debug")
    os.makedirs(os.path.dirname(debug), exist_ok=True)
    run(["objcopy", "--only-keep-debug", "--compress-debug-sections", elf, debug])
    os.chmod(debug, 0o644)
    shared = re.search(r"\.so(\.|$)", os.path.basename(elf)) is not None
    run(["strip", "--remove-section=.comment", "--remove-section=.note"] + (["--strip-unneeded"] if shared else [])
        + [elf])
    return bid


def normalise_modes(root):
    """Folders 755; programs and scripts 755; everything else, shared libraries included, 644."""
    for folder, dirs, files in os.walk(root):
        os.chmod(folder, 0o755)
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            executable = os.stat(path).st_mode & stat.S_IXUSR and not re.search(r"\.so(\.|$)", name)
            os.chmod(path, 0o755 if executable else 0o644)


def installed_size(root):
    total = 0
    for path in files_under(root):
        if not os.path.relpath(path, root).startswith("DEBIAN"):
            total += (os.lstat(path).st_size + 1023) // 1024
    return str(max(total, 1))


def write_control(root, fields):
    lines = [f"{name}: {fields[name]}" for name in FIELD_ORDER if fields.get(name)]
    os.makedirs(os.path.join(root, "DEBIAN"), exist_ok=True)
    with open(os.path.join(root, "DEBIAN/control"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def write_md5sums(root):
    lines = []
    for path in files_under(root):
        rel = os.path.relpath(path, root)
        if rel.startswith("DEBIAN") or os.path.islink(path):
            continue
        with open(path, "rb") as f:
            lines.append(f"{hashlib.md5(f.read()).hexdigest()}  {rel}\n")
    with open(os.path.join(root, "DEBIAN/md5sums"), "w", encoding="utf-8") as f:
        f.writelines(lines)


def build_deb(root, out, fields):
    normalise_modes(root)
    fields["Installed-Size"] = installed_size(root)
    write_control(root, fields)
    write_md5sums(root)
    for name in os.listdir(os.path.join(root, "DEBIAN")):
        os.chmod(os.path.join(root, "DEBIAN", name), 0o755 if name in MAINTAINER_SCRIPTS else 0o644)
    deb = os.path.join(out, f"{fields['Package']}_{fields['Version']}_{fields['Architecture']}.deb")
    run(["dpkg-deb", "--root-owner-group", "-Zxz", "--build", root, deb])
    return deb


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build, out = (os.path.abspath(a) for a in sys.argv[1:])
    with open(os.path.join(build, "install/debs.json"), encoding="utf-8") as f:
        conf = json.load(f)
    meta = os.path.join(conf["source"], "cmake/deb")
    version, soversion, libdir = conf["version"], conf["soversion"], conf["libdir"]
    arch = run(["dpkg", "--print-architecture"]).strip()

    def substitute(value):
        return value.replace("@VERSION@", version).replace("@SOVERSION@", soversion)

    control = stanzas(os.path.join(meta, "control"))
    common, packages = control[0], control[1:]
    components = [p["Component"] for p in packages]
    if sorted(components) != sorted(conf["components"]):
        fail(f"cmake/deb/control packages the components {components}, the build installs {conf['components']}")
    with open(os.path.join(meta, "copyright"), "rb") as f:
        copyright_text = f.read()
    changelog = compressed(changelog_from(os.path.join(meta, "changelog"), version).encode("utf-8"))

    stage = os.path.join(out, ".stage")
    shutil.rmtree(stage, ignore_errors=True)
    os.makedirs(stage)
    # dpkg-shlibdeps wants a source tree: a control file naming the packages,
    # and the library's shlibs line for the programs linked against it.
    library_package = substitute(next(p["Package"] for p in packages if p["Component"] == "runtime"))
    shlibs = f"libvornix {soversion} {library_package} (>= {version})\n"
    source_tree = os.path.join(stage, "source")
    os.makedirs(os.path.join(source_tree, "debian"))
    with open(os.path.join(source_tree, "debian/control"), "w", encoding="utf-8") as f:
        f.write(f"Source: {common['Source']}\n")
        for p in packages:
            f.write(f"\nPackage: {substitute(p['Package'])}\nArchitecture: {p['Architecture']}\n")
    with open(os.path.join(source_tree, "debian/shlibs.local"), "w", encoding="utf-8") as f:
        f.write(shlibs)

    made = []
    for p in packages:
        name = substitute(p["Package"])
        root = os.path.join(stage, name)
        env = dict(os.environ, DESTDIR=root)
        run(["cmake", "--install", build, "--prefix", "/usr", "--component", p["Component"]], env=env)
        if not os.path.isdir(root):
            fail(f"the component {p['Component']} installs nothing")
        elves = [path for path in files_under(root) if is_elf(path)]
        debug_root = os.path.join(stage, name + "-dbgsym")
        build_ids = [split_debug(elf, debug_root) for elf in elves]

        # A finding lintian is told to pass over, each with the reason beside it.
        overrides = os.path.join(meta, p["Component"] + ".lintian-overrides")
        if os.path.exists(overrides):
            target = os.path.join(root, "usr/share/lintian/overrides", name)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(overrides, target)
        for script in MAINTAINER_SCRIPTS:
            source = os.path.join(meta, p["Component"] + "." + script)
            if os.path.exists(source):
                os.makedirs(os.path.join(root, "DEBIAN"), exist_ok=True)
                shutil.copyfile(source, os.path.join(root, "DEBIAN", script))
        doc = os.path.join(root, "usr/share/doc", name)
        os.makedirs(doc, exist_ok=True)
        with open(os.path.join(doc, "copyright"), "wb") as f:
            f.write(copyright_text)
        with open(os.path.join(doc, "changelog.gz"), "wb") as f:
            f.write(changelog)

        fields = {k: substitute(v) for k, v in p.items() if k != "Component"}
        fields.update(Source=common["Source"], Version=version, Maintainer=common["Maintainer"], Priority="optional")
        if fields["Architecture"] == "any":
            fields["Architecture"] = arch
        if "@SHLIBS@" in fields.get("Depends", ""):
            if not elves:
                fail(f"{name} asks for the dependencies of its programs but has none")
            shlibdeps = run(["dpkg-shlibdeps", "-O", f"-l{os.path.join(stage, library_package, 'usr', libdir)}",
                             "-e"] + elves, cwd=source_tree)
            match = re.search(r"^shlibs:Depends=(.*)$", shlibdeps, re.M)
            fields["Depends"] = fields["Depends"].replace("@SHLIBS@", match.group(1) if match else "")
        if p["Component"] == "runtime":
            os.makedirs(os.path.join(root, "DEBIAN"), exist_ok=True)
            with open(os.path.join(root, "DEBIAN/shlibs"), "w", encoding="utf-8") as f:
                f.write(shlibs)
            # The system runs ldconfig once after the packages are unpacked.
            with open(os.path.join(root, "DEBIAN/triggers"), "w", encoding="utf-8") as f:
                f.write("activate-noawait ldconfig\n")
        made.append(build_deb(root, out, fields))

        if build_ids:
            os.makedirs(os.path.join(debug_root, "usr/share/doc"), exist_ok=True)
            os.symlink(name, os.path.join(debug_root, "usr/share/doc", name + "-dbgsym"))
            debug_fields = {
                "Package": name + "-dbgsym", "Source": common["Source"], "Version": version,
                "Auto-Built-Package": "debug-symbols", "Architecture": fields["Architecture"],
                "Multi-Arch": fields.get("Multi-Arch", ""), "Maintainer": common["Maintainer"],
                "Depends": f"{name} (= {version})", "Section": "debug", "Priority": "optional",
                "Description": f"debug symbols for {name}", "Build-Ids": " ".join(sorted(build_ids)),
            }
            made.append(build_deb(debug_root, out, debug_fields))

    shutil.rmtree(stage)
    for deb in made:
        print(deb)


if __name__ == "__main__":
    main()
