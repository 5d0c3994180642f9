#!/usr/bin/env python3
"""Every test CTest lists has a name that reads the same in every build: no case value printed as
raw bytes or heap addresses, and no case of a table known only by its index, so `ctest -R NAME`
picks the same tests everywhere.

Usage: test_names_test.py CTEST BUILD_DIR"""
import re
import subprocess
import sys

ctest, build = sys.argv[1:]
listing = subprocess.run([ctest, "-N", "--test-dir", build], capture_output=True, text=True, check=True).stdout
names = [m.group(1) for m in re.finditer(r"^\s*Test\s+#\d+: (.*)$", listing, re.MULTILINE)]
bad = [n for n in names if "GetParam" in n or "object <" in n or re.search(r"/\d+$", n)]
for name in bad:
    print("unreadable test name:", name[:160])
print(f"{len(names)} test names, {len(bad)} unreadable")
sys.exit(1 if bad or not names else 0)
