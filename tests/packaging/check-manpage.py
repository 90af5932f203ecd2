#!/usr/bin/env python3
"""check-manpage.py PROGRAM PAGE: every option PROGRAM --help lists is in the manual page PAGE
(roff), and every option the page lists is in --help."""
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z0-9-]*)")


def help_options(program):
    run = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=60)
    if run.returncode != 0:
        sys.exit(f"{program} --help ended with status {run.returncode}: {run.stderr}")
    return set(OPTION.findall(run.stdout))


def page_options(path):
    with open(path, encoding="utf-8") as f:
        text = "\n".join(line for line in f if not line.startswith('.\\"'))
    # roff writes a minus as \- ; font changes (\fB, \fR ...) and break points (\:) are no text.
    text = re.sub(r"\\f[BIRP]|\\:|\\&", "", text).replace("\\-", "-")
    return set(OPTION.findall(text))


def main():
    program, page = sys.argv[1], sys.argv[2]
    listed, documented = help_options(program), page_options(page)
    if not listed:
        sys.exit(f"{program} --help lists no option")
    status = 0
    for option in sorted(listed - documented):
        print(f"{page}: lacks {option}, which {program} --help lists")
        status = 1
    for option in sorted(documented - listed):
        print(f"{page}: lists {option}, which {program} --help does not")
        status = 1
    if status == 0:
        print(f"{page}: the {len(listed)} options of --help, no other: {' '.join(sorted(listed))}")
    return status


if __name__ == "__main__":
    sys.exit(main())
