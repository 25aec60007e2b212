#!/usr/bin/env python3
"""make-profile-tree.py ROOT [FILES]: writes a browser profile set below ROOT
(ROOT/Local and ROOT/Roaming as the user's application-data folders): Chrome
(two profiles), Edge, Opera and Firefox, FILES cache files in all (100,000 by
default) spread over their caches, beside each profile's history and cookie
files and the user data no cleaner may touch. Prints the paths the cleaner
should remove, relative to ROOT, one a line, on standard output."""
import os
import sys

root = sys.argv[1]
total = int(sys.argv[2]) if len(sys.argv) > 2 else 100000

caches = [
    r"Local/Google/Chrome/User Data/Default/Cache/Cache_Data",
    r"Local/Google/Chrome/User Data/Profile 1/Cache/Cache_Data",
    r"Local/Microsoft/Edge/User Data/Default/Cache/Cache_Data",
    r"Local/Opera Software/Opera Stable/Cache/Cache_Data",
    r"Local/Mozilla/Firefox/Profiles/k2x1.default-release/cache2/entries",
]
traces = [
    r"Local/Google/Chrome/User Data/Default/History",
    r"Local/Google/Chrome/User Data/Default/Network/Cookies",
    r"Local/Google/Chrome/User Data/Profile 1/History",
    r"Local/Microsoft/Edge/User Data/Default/History",
    r"Roaming/Opera Software/Opera Stable/History",
    r"Roaming/Mozilla/Firefox/Profiles/k2x1.default-release/cookies.sqlite",
    r"Roaming/Mozilla/Firefox/Profiles/k2x1.default-release/formhistory.sqlite",
]
kept = [
    r"Local/Google/Chrome/User Data/Default/Bookmarks",
    r"Local/Google/Chrome/User Data/Default/Login Data",
    r"Roaming/Mozilla/Firefox/Profiles/k2x1.default-release/places.sqlite",
]


def write(relative, size):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\0" * size)


listed = []
for i in range(total):
    # A cache's files sit in subfolders of 1,000, as a large cache's index spreads them.
    relative = "%s/%02d/f_%06x" % (caches[i % len(caches)], (i // len(caches)) // 1000, i)
    write(relative, 512)
    listed.append(relative)
for relative in traces:
    write(relative, 4096)
    listed.append(relative)
for relative in kept:
    write(relative, 4096)
print("\n".join(listed))
