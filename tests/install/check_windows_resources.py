"""Checks the Windows resource script and manifest against the project's version
and the program's facts, as text: the script is read here the way the compiler
would take its statements (check_compiled_resources.py checks the compiled object).
   check_windows_resources.py RESOURCES_DIR GENERATED_VERSION_HEADER PROJECT_VERSION"""
import os
import re
import sys
import xml.etree.ElementTree as ET

FAILURES = []


def expect(what, got, want):
    if got != want:
        FAILURES.append("%s: %r, want %r" % (what, got, want))


def header_macros(path):
    with open(path) as f:
        return dict(re.findall(r'^#define[ \t]+(\w+)[ \t]+(.+?)[ \t]*$', f.read(), re.M))


def resolve(token, macros):
    token = macros.get(token, token)
    return token[1:-1] if token.startswith('"') else token


def check_rc(resources, macros, version):
    with open(os.path.join(resources, "morvane.rc")) as f:
        text = re.sub(r"//[^\n]*", "", f.read())
    expect("include of the version header", '#include "morvane_version.h"' in text, True)
    expect("language", re.findall(r"^\s*LANGUAGE\s+(\S+)\s*,\s*(\S+)", text, re.M), [("0x04", "0x02")])
    icons = re.findall(r'^\s*(\w+)\s+ICON\s+"([^"]+)"', text, re.M)
    expect("icon groups", icons, [("DEFAULT_ICON", "morvane.ico")])
    manifests = re.findall(r'^\s*1\s+24\s+"([^"]+)"', text, re.M)
    expect("manifest resource", manifests, ["morvane.manifest"])
    for name in [icon for _, icon in icons] + manifests:
        expect("%s exists" % name, os.path.isfile(os.path.join(resources, name)), True)
    quad = ".".join(resolve(macros.get(part, part), macros) for part in
                    ("MORVANE_VERSION_MAJOR", "MORVANE_VERSION_MINOR",
                     "MORVANE_VERSION_PATCH", "MORVANE_VERSION_TWEAK"))
    expect("version quad of the header", quad, version)
    for key in ("FILEVERSION", "PRODUCTVERSION"):
        found = re.findall(r"^\s*%s\s+(.+?)\s*$" % key, text, re.M)
        parts = [resolve(p.strip(), macros) for p in found[0].split(",")] if found else []
        expect(key, ".".join(parts), version)
    expect("FILETYPE (application)", re.findall(r"^\s*FILETYPE\s+(\S+)", text, re.M), ["0x1"])
    expect("string table blocks", re.findall(r'BLOCK\s+"([0-9A-Fa-f]{8})"', text), ["080403A8"])
    values = {key: resolve(value.strip(), macros)
              for key, value in re.findall(r'VALUE\s+"(\w+)"\s*,\s*([^\n]+)', text)}
    expect("Translation", values.pop("Translation", None), "0x0804, 936")
    expect("version strings", values, {
        "Comments": "Morvane", "CompanyName": "Morvane", "FileDescription": "Morvane",
        "ProductName": "Morvane", "FileVersion": version, "ProductVersion": version})


def check_manifest(resources, version):
    ns = {"asm": "urn:schemas-microsoft-com:asm.v1"}
    root = ET.parse(os.path.join(resources, "morvane.manifest")).getroot()
    expect("manifest root", root.tag, "{urn:schemas-microsoft-com:asm.v1}assembly")
    own = root.find("asm:assemblyIdentity", ns)
    expect("program version in the manifest", own is not None and own.get("version"), version)
    deps = [d.attrib for d in root.findall("asm:dependency/asm:dependentAssembly/asm:assemblyIdentity", ns)]
    expect("dependencies", [(d.get("type"), d.get("name"), d.get("version"),
                             d.get("processorArchitecture"), d.get("publicKeyToken")) for d in deps],
           [("win32", "Microsoft.Windows.Common-Controls", "6.0.0.0", "x86", "6595b64144ccf1df")])


def main(resources, header, version):
    macros = header_macros(header)
    expect("MORVANE_VERSION", macros.get("MORVANE_VERSION"), '"%s"' % version)
    expect("MORVANE_PRODUCT_NAME", macros.get("MORVANE_PRODUCT_NAME"), '"Morvane"')
    check_rc(resources, macros, version)
    check_manifest(resources, version)
    for failure in FAILURES:
        print("FAIL: " + failure)
    if not FAILURES:
        print("ok: resource script and manifest carry version %s" % version)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
