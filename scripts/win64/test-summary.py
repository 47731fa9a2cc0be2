#!/usr/bin/env python3
"""Totals of a CTest run of Qt Test programs, from CTest's LastTest.log:
the checks passed, failed and skipped over all programs, and each reason
a check was skipped for with how many times (the Windows run skips what
Wine or this machine cannot give)."""
import collections
import re
import sys

log = open(sys.argv[1], encoding="utf-8", errors="replace").read()
passed = failed = skipped = 0
for m in re.finditer(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped", log, re.M):
    passed += int(m.group(1))
    failed += int(m.group(2))
    skipped += int(m.group(3))
reasons = collections.Counter()
for m in re.finditer(r"^SKIP   : (\w+)::\w+(?:\(.*?\))? (.*)$", log, re.M):
    reasons[(m.group(1), m.group(2).strip())] += 1
programs_skipped = re.findall(r"^SKIP: (.*)$", log, re.M)
title = sys.argv[2] if len(sys.argv) > 2 else "Tests"
print(f"{title}: checks skipped, by reason:")
for (cls, why), n in sorted(reasons.items()):
    print(f"  {n:4d}  {cls}: {why}")
for why in sorted(set(programs_skipped)):
    print(f"  program skipped: {why} ({programs_skipped.count(why)}x)")
print(f"{title}: {passed} passed, {failed} failed, {skipped} skipped")
