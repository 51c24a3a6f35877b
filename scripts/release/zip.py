"""Writes a zip archive that is the same bytes on every build: its members in the order given, each
dated SOURCE_DATE_EPOCH (in UTC, as zip's local times are read back the same anywhere), each a
plain file readable by all (none is a program for the host), no owners, no extra fields and no
comment.

Usage: zip.py [--dos] OUT.zip < MEMBERS
MEMBERS: one "NAME<TAB>FILE" a line, NAME the member's path in the archive.
--dos: the names must be 8.3 in capitals, and the members are marked as made on DOS (no Unix modes),
as DOS's own zip programs write them.
"""
import os
import re
import sys
import time
import zipfile

DOS_NAME = re.compile(r'^[A-Z0-9_$~!#%&@^-]{1,8}(\.[A-Z0-9_$~!#%&@^-]{1,3})?$')


def main():
    args = sys.argv[1:]
    dos = '--dos' in args
    args = [a for a in args if a != '--dos']
    if len(args) != 1:
        sys.exit('usage: zip.py [--dos] OUT.zip < MEMBERS')
    epoch = int(os.environ['SOURCE_DATE_EPOCH'])
    # Zip's dates begin in 1980.
    when = time.gmtime(max(epoch, 315532800))[:6]
    members = [line.rstrip('\n').split('\t') for line in sys.stdin if line.strip()]
    names = [name for name, _ in members]
    if len(set(n.upper() for n in names)) != len(names):
        sys.exit('zip.py: two members of one name')
    with zipfile.ZipFile(args[0], 'w') as z:
        for name, path in members:
            if dos and not all(DOS_NAME.match(part) for part in name.split('/')):
                sys.exit(f'zip.py: {name} is not an 8.3 name in capitals')
            info = zipfile.ZipInfo(name, when)
            info.compress_type = zipfile.ZIP_DEFLATED
            if dos:
                info.create_system = 0
                info.external_attr = 0x20  # the archive bit, as DOS sets it on a new file
            else:
                info.create_system = 3
                info.external_attr = 0o100644 << 16
            with open(path, 'rb') as f:
                z.writestr(info, f.read(), compresslevel=9)


main()
