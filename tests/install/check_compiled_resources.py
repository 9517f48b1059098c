"""Compiles the Windows resource script, with its icon and manifest, into a COFF
object with the MinGW resource compiler, then reads the object back, both its
resource section directly and as a script through the same tool, and checks
what it carries: the version block, the icon group with its images, and the
manifest.
   check_compiled_resources.py WINDRES PREPROCESSOR RESOURCES_DIR GENERATED_DIR PROJECT_VERSION WORK_DIR"""
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
CHINESE_PRC = 0x0804
GBK = 936
IMAGE_FILE_MACHINE_AMD64 = 0x8664

FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append("%s: %r, want %r" % (what, got, want))


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        print("FAIL: %s exited with %d:\n%s" % (" ".join(command), done.returncode, done.stdout))
        sys.exit(1)


def align4(offset):
    return (offset + 3) & ~3


def utf16z(data, offset):
    end = offset
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources_of(obj):
    """(type, name) -> (language, data) for every resource in the object's .rsrc
    section: a tree of directories by type, name and language, then data entries."""
    machine, sections = struct.unpack_from("<HH", obj)
    expect("COFF machine of the object", hex(machine), hex(IMAGE_FILE_MACHINE_AMD64))
    optional_header_size = struct.unpack_from("<H", obj, 16)[0]
    rsrc = None
    for index in range(sections):
        header = 20 + optional_header_size + 40 * index
        name = obj[header:header + 8].rstrip(b"\0")
        size, offset = struct.unpack_from("<II", obj, header + 16)
        if name == b".rsrc":
            rsrc = obj[offset:offset + size]
    if rsrc is None:
        FAILURES.append("no .rsrc section in the object")
        return {}

    def entries(directory):
        named, numbered = struct.unpack_from("<HH", rsrc, directory + 12)
        for index in range(named + numbered):
            key, target = struct.unpack_from("<II", rsrc, directory + 16 + 8 * index)
            if key & 0x80000000:
                length = struct.unpack_from("<H", rsrc, key & 0x7FFFFFFF)[0]
                start = (key & 0x7FFFFFFF) + 2
                key = rsrc[start:start + 2 * length].decode("utf-16-le")
            yield key, target

    found = {}
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                # In an object the data offset is relative to the section, which
                # the linker's relocation turns into an address.
                offset, size = struct.unpack_from("<II", rsrc, leaf)
                if (kind, name) in found:
                    FAILURES.append("resource %r %r appears twice" % (kind, name))
                found[(kind, name)] = (language, rsrc[offset:offset + size])
    return found


def version_node(data, offset):
    """One node of a version block: (key, value bytes, children), and the offset after it."""
    length, value_length, text = struct.unpack_from("<HHH", data, offset)
    key, at = utf16z(data, offset + 6)
    at = align4(at)
    value_size = value_length * 2 if text else value_length
    value = data[at:at + value_size]
    at = align4(at + value_size)
    children = []
    while at < offset + length:
        child, at = version_node(data, at)
        children.append(child)
        at = align4(at)
    return (key, value, children), offset + length


def text_value(value):
    return value.decode("utf-16-le").rstrip("\0")


def quad(most, least):
    return "%d.%d.%d.%d" % (most >> 16, most & 0xFFFF, least >> 16, least & 0xFFFF)


def check_version(found, version):
    language, data = found.get((RT_VERSION, 1), (None, b""))
    expect("version block language", language, CHINESE_PRC)
    if not data:
        FAILURES.append("no version block")
        return
    (key, fixed, children), _ = version_node(data, 0)
    expect("version block key", key, "VS_VERSION_INFO")
    fields = struct.unpack("<13I", fixed)
    expect("fixed version signature", hex(fields[0]), hex(0xFEEF04BD))
    expect("file version", quad(fields[2], fields[3]), version)
    expect("product version", quad(fields[4], fields[5]), version)
    expect("file type (application)", fields[9], 1)
    blocks = {child[0]: child for child in children}
    expect("version blocks", sorted(blocks), ["StringFileInfo", "VarFileInfo"])
    tables = {table[0]: table for table in blocks.get("StringFileInfo", ("", b"", []))[2]}
    expect("string tables (Chinese PRC, GBK)", sorted(tables), ["080403A8"])
    strings = {name: text_value(value) for name, value, _ in tables.get("080403A8", ("", b"", []))[2]}
    expect("version strings", strings, {
        "Comments": "Morvane", "CompanyName": "Morvane", "FileDescription": "Morvane",
        "ProductName": "Morvane", "FileVersion": version, "ProductVersion": version})
    translations = [value for name, value, _ in blocks.get("VarFileInfo", ("", b"", []))[2]
                    if name == "Translation"]
    expect("translation", [struct.unpack("<HH", value) for value in translations], [(CHINESE_PRC, GBK)])


def check_icons(found, ico_path):
    with open(ico_path, "rb") as f:
        ico = f.read()
    _, _, count = struct.unpack_from("<HHH", ico)
    images = [struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i) for i in range(count)]
    language, group = found.get((RT_GROUP_ICON, "DEFAULT_ICON"), (None, b""))
    expect("icon group language", language, CHINESE_PRC)
    expect("icon groups", [name for kind, name in found if kind == RT_GROUP_ICON], ["DEFAULT_ICON"])
    if len(group) < 6:
        FAILURES.append("no icon group DEFAULT_ICON")
        return
    reserved, kind, entries = struct.unpack_from("<HHH", group)
    expect("icon group header", (reserved, kind), (0, 1))
    expect("images in the icon group", entries, 10)
    expect("images in morvane.ico", count, 10)
    expect("icon group size", len(group), 6 + 14 * entries)
    icons = {name for kind, name in found if kind == RT_ICON}
    expect("icon images compiled", len(icons), 10)
    for index in range(min(entries, count)):
        width, height, colours, _, planes, bits, size, ordinal = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * index)
        i_width, i_height, i_colours, _, i_planes, i_bits, i_size, i_offset = images[index]
        pixels = width or 256
        expect("%d px: entry against morvane.ico" % pixels, (width, height, colours, planes, bits, size),
               (i_width, i_height, i_colours, i_planes, i_bits, i_size))
        icon_language, image = found.get((RT_ICON, ordinal), (None, b""))
        expect("%d px: language" % pixels, icon_language, CHINESE_PRC)
        expect("%d px: image is the one in morvane.ico" % pixels, image == ico[i_offset:i_offset + i_size], True)
        expect("%d px: PNG-compressed" % pixels, image.startswith(b"\x89PNG\r\n\x1a\n"), pixels == 256)


def check_manifest(found, manifest_path, version):
    with open(manifest_path, "rb") as f:
        manifest = f.read()
    language, data = found.get((RT_MANIFEST, 1), (None, b""))
    expect("manifest language", language, CHINESE_PRC)
    expect("manifest resources", [name for kind, name in found if kind == RT_MANIFEST], [1])
    expect("manifest is morvane.manifest", data == manifest, True)
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        FAILURES.append("manifest does not parse: %s" % error)
        return
    ns = {"asm": "urn:schemas-microsoft-com:asm.v1"}
    own = root.find("asm:assemblyIdentity", ns)
    expect("program version in the manifest", own is not None and own.get("version"), version)
    deps = [d.attrib for d in root.findall("asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", ns)]
    expect("dependencies", [(d.get("name"), d.get("version"), d.get("processorArchitecture")) for d in deps],
           [("Microsoft.Windows.Common-Controls", "6.0.0.0", "x86")])


def main(windres, preprocessor, resources, generated, version, work):
    if shutil.which(windres) is None:
        print("FAIL: %s not found; it comes with the Debian package binutils-mingw-w64-x86-64" % windres)
        return 1
    os.makedirs(work, exist_ok=True)
    obj = os.path.join(work, "morvane_rc.o")
    script = os.path.join(work, "morvane_rc.rc")
    for stale in (obj, script):
        if os.path.exists(stale):
            os.remove(stale)
    # The MinGW C compiler is not needed: the host's preprocessor reads the script as C.
    run([windres, "--preprocessor=" + preprocessor, "--preprocessor-arg=-E", "--preprocessor-arg=-xc",
         "--preprocessor-arg=-DRC_INVOKED", "-I", resources, "-I", generated,
         "-i", os.path.join(resources, "morvane.rc"), "-O", "coff", "-o", obj])
    with open(obj, "rb") as f:
        found = resources_of(f.read())
    # The same tool reads the object back as a script: the version block as text.
    run([windres, "-i", obj, "-O", "rc", "-o", script])
    with open(script, encoding="latin-1") as f:
        read_back = f.read()
    for line in ['LANGUAGE 4, 2', 'FILEVERSION %s' % version.replace(".", ", "), 'BLOCK "080403A8"',
                 'VALUE "Translation", 0x804, 936', '"DEFAULT_ICON" 14 /* RT_GROUP_ICON */', '1 24 /* RT_MANIFEST */']:
        expect("read back as a script: %s" % line, line in read_back, True)
    expect("resource types", sorted({kind for kind, _ in found}), [RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST])
    check_version(found, version)
    check_icons(found, os.path.join(resources, "morvane.ico"))
    check_manifest(found, os.path.join(resources, "morvane.manifest"), version)
    for failure in FAILURES:
        print("FAIL: " + failure)
    if not FAILURES:
        print("ok: the compiled object carries version %s, the icon group of ten images and the manifest" % version)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
