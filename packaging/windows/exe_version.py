#!/usr/bin/env python3
"""Prints the version a Windows program's version resource carries:
   exe_version.py PROGRAM.exe
prints "FILEVERSION FileVersion ProductVersion OriginalFilename", the first
the fixed a.b.c.d numbers, the others the Nynorsk string table's texts."""
import struct
import sys


def string_value(data, key):
    """The text after the version resource's entry named `key`."""
    marker = (key + "\0").encode("utf-16-le")
    at = data.find(marker)
    if at < 0:
        return "-"
    at += len(marker)
    while data[at:at + 2] == b"\0\0":
        at += 2
    end = at
    while data[end:end + 2] != b"\0\0":
        end += 2
    return data[at:end].decode("utf-16-le")


def fixed_version(data):
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        return "-"
    most, least = struct.unpack_from("<II", data, at + 8)
    return f"{most >> 16}.{most & 0xFFFF}.{least >> 16}.{least & 0xFFFF}"


def main():
    data = open(sys.argv[1], "rb").read()
    # The installer carries Tvime.exe, resources and all, as raw data; its own
    # version resource comes after that (resources sort by type), so the last
    # one is the program's.
    at = data.rfind("VS_VERSION_INFO".encode("utf-16-le"))
    if at < 0:
        print(f"{sys.argv[1]}: no version resource", file=sys.stderr)
        return 1
    data = data[at:]
    fields = [string_value(data, key) for key in ("FileVersion", "ProductVersion", "OriginalFilename")]
    print(fixed_version(data), *fields)
    return 0


sys.exit(main())
