#!/usr/bin/python3
"""Reads the running Tvime window through AT-SPI, as a screen reader does: every
control's role and name against the window description, then a solve started
through the accessibility interface and the report pane's text against the
command line's report.
    atspi_probe.py CONTROLS_TSV REPORT_FILE
CONTROLS_TSV is print_form_controls' output, REPORT_FILE tvime-cli's report of x+2=5."""
import sys
import time

import pyatspi

ROLES = {
    "edit": {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY},
    "button": {pyatspi.ROLE_PUSH_BUTTON},
    "checkbox": {pyatspi.ROLE_CHECK_BOX},
    "pane": {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY},
}


def find_application(name, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name!r} on the accessibility bus")


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def main():
    controls = [line.rstrip("\n").split("\t") for line in open(sys.argv[1], encoding="utf-8")]
    report = open(sys.argv[2], encoding="utf-8").read().rstrip("\n")
    app = find_application("Tvime")
    failures = 0
    named = {}
    for node in descendants(app):
        named.setdefault(node.name, []).append(node)
    found = {}
    for name, kind, spoken in controls:
        nodes = [n for n in named.get(spoken, []) if n.getRole() in ROLES[kind]]
        if len(nodes) != 1:
            print(f"FAIL {name}: {len(nodes)} controls named {spoken!r} with role {kind}")
            failures += 1
            continue
        found[name] = nodes[0]

    if "Edit1" in found and "Button1" in found and "RichEdit1" in found:
        found["Edit1"].queryEditableText().setTextContents("x+2=5")
        found["Button1"].queryAction().doAction(0)
        text = found["RichEdit1"].queryText()
        end = time.time() + 20
        while time.time() < end and text.characterCount == 0:
            time.sleep(0.2)
        shown = text.getText(0, text.characterCount)
        if shown != report:
            print(f"FAIL the pane reads {shown[:200]!r}, not the report")
            failures += 1
        line, start, stop = text.getTextAtOffset(0, pyatspi.TEXT_BOUNDARY_LINE_START)
        if line.rstrip("\n") != report.split("\n")[0]:
            print(f"FAIL the first line reads {line!r}")
            failures += 1

    passed = len(controls) - failures
    print(f"{passed} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
