#!/usr/bin/env python3
"""Every text of the launcher is translated in every shipped language, and nothing else is.

lupdate reads the sources again into copies of the .ts files (the files in the repository stay
untouched); the copies must then hold no unfinished text (new or changed in the sources since
the last translation) and no vanished or obsolete one (a text the sources no longer have).
Each translation must also keep its source's placeholders (%1 ... %9), its escaped "&&" and its
leading spaces, or the program would show wrong figures or a shifted text.

Usage: check_translations.py <lupdate> <source root> <source list> <file.ts>...
"""
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PLACEHOLDER = re.compile(r'%(\d)')


def text_of(element):
    if element is None:
        return ''
    # Texts with several plural forms keep one <numerusform> each.
    forms = element.findall('numerusform')
    return '\n'.join(f.text or '' for f in forms) if forms else (element.text or '')


def problems_of(ts_file):
    found = []
    for context in ET.parse(ts_file).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            kind = translation.get('type') if translation is not None else 'unfinished'
            where = f'{name}: {source!r}'
            if kind in ('vanished', 'obsolete'):
                found.append(f'no longer in the sources: {where}')
                continue
            text = text_of(translation)
            if kind == 'unfinished' or not text:
                found.append(f'not translated: {where}')
                continue
            if sorted(set(PLACEHOLDER.findall(source))) != sorted(set(PLACEHOLDER.findall(text))):
                found.append(f'placeholders differ: {where} -> {text!r}')
            if source.count('&&') != text.count('&&'):
                found.append(f'"&&" differs: {where} -> {text!r}')
            lead = len(source) - len(source.lstrip(' '))
            if len(text) - len(text.lstrip(' ')) != lead:
                found.append(f'leading spaces differ: {where} -> {text!r}')
    return found


def main(argv):
    if len(argv) < 5:
        print(__doc__, file=sys.stderr)
        return 2
    lupdate, root, source_list, ts_files = argv[1], argv[2], argv[3], argv[4:]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        copies = []
        for ts in ts_files:
            copy = Path(scratch) / Path(ts).name
            shutil.copyfile(ts, copy)
            copies.append(str(copy))
        # The same options as the build's update_translations target.
        run = subprocess.run([lupdate, '-locations', 'none', '-I', root, '@' + source_list, '-ts', *copies],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr, file=sys.stderr)
            return 1
        for ts, copy in zip(ts_files, copies):
            found = problems_of(copy)
            print(f'{Path(ts).name}: {"complete" if not found else str(len(found)) + " problem(s)"}')
            for line in found:
                print('  ' + line)
            failures += len(found)
    if failures:
        print('Run: cmake --build <build> --target update_translations, then translate the texts '
              'marked unfinished and remove the vanished ones.')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
