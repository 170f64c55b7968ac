#!/usr/bin/env python3
"""Fails when a language pack names one message id twice.

The release tool keeps one of two messages with the same id without a word,
so a text added under an id that already exists would silently replace or be
replaced by the other. Every tracked .ts file is checked.

Usage: scripts/check-language-pack.py
"""

import collections
import re
import subprocess
import sys

MESSAGE = re.compile(r'<message id="([^"]+)"')


def main():
    files = subprocess.run(["git", "ls-files", "-z", "*.ts"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    failed = False
    for path in filter(None, files):
        with open(path, encoding="utf-8") as f:
            counts = collections.Counter(MESSAGE.findall(f.read()))
        twice = sorted(i for i, n in counts.items() if n > 1)
        if twice:
            failed = True
            print(f"{path}: message ids given more than once: {', '.join(twice)}")
    if not failed:
        print("Language packs: every message id once")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
