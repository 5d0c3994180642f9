#!/usr/bin/env python3
"""The manual pages document what --help lists: each option of vimble and vimble-drive has its entry
under OPTIONS, each driver command under COMMANDS, and no entry names an option that is gone.

Usage: man_pages_test.py PATH/TO/vimble PATH/TO/vimble-drive PACKAGING_DIR"""
import re
import subprocess
import sys


def entries(page, section):
    """The heads of the .TP entries of one section of a roff page, as the reader sees them."""
    text = open(page).read().replace("\\-", "-").replace("\\(dq", '"')
    body = re.search(rf"^\.SH {section}\n(.*?)(?=^\.SH |\Z)", text, re.MULTILINE | re.DOTALL)
    return [m.group(1) for m in re.finditer(r"^\.TP\n(.*)$", body.group(1) if body else "", re.MULTILINE)]


def help_of(program):
    return subprocess.run([program, "--help"], capture_output=True, text=True, check=True, timeout=30).stdout


def check(program, page, failures):
    shown = help_of(program)
    listed = set(re.findall(r"--[a-z][a-z-]*", shown.split("Commands:")[0]))
    documented = {o for head in entries(page, "OPTIONS") for o in re.findall(r"--[a-z][a-z-]*", head)}
    failures += [f"{page}: {o} is in --help but has no entry under OPTIONS" for o in sorted(listed - documented)]
    failures += [f"{page}: {o} has an entry but --help does not list it" for o in sorted(documented - listed)]
    if "Commands:" in shown:
        commands = set(shown.split("Commands:")[1].split())
        described = {c for head in entries(page, "COMMANDS") for c in re.findall(r"[a-z_]+", head)}
        failures += [f"{page}: the command {c} has no entry under COMMANDS" for c in sorted(commands - described)]
        failures += [f"{page}: {c} is described but the driver has no such command"
                     for c in sorted(described - commands)]
    return len(listed)


vimble, drive, packaging = sys.argv[1:]
failures = []
counted = check(vimble, f"{packaging}/vimble.6", failures) + check(drive, f"{packaging}/vimble-drive.6", failures)
for failure in failures:
    print("FAIL:", failure)
print(f"{counted} options checked against the manual pages, {len(failures)} faults")
sys.exit(1 if failures else 0)
