#!/usr/bin/env python3
"""The translation check finds each kind of fault in a small .ts file, and passes a good one."""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_translations import problems_of  # noqa: E402


def ts_file(messages):
    body = ''.join(f'<message><source>{s}</source><translation{a}>{t}</translation></message>'
                   for s, t, a in messages)
    return f'<?xml version="1.0" encoding="utf-8"?><TS version="2.1" language="de_DE">' \
           f'<context><name>Texts</name>{body}</context></TS>'


CASES = [
    # (why, source, translation, translation's attributes, what the check must say or None)
    ('a finished translation', 'Install', 'Installieren', '', None),
    ('placeholders kept, reordered', '%1 of %2 files', '%2 Dateien, davon %1', '', None),
    ('a new text not yet translated', 'Verify', '', ' type="unfinished"', 'not translated'),
    ('a changed text keeps its old translation as unfinished', 'Play now', 'Spielen', ' type="unfinished"', 'not translated'),
    ('finished but empty', 'Repair', '', '', 'not translated'),
    ('a text gone from the sources', 'Old text', 'Alter Text', ' type="vanished"', 'no longer in the sources'),
    ('an obsolete text', 'Older text', 'Älterer Text', ' type="obsolete"', 'no longer in the sources'),
    ('a placeholder lost', 'Deleting %1...', 'Lösche...', '', 'placeholders differ'),
    ('a placeholder added', 'Clean Up...', 'Räume %1 auf...', '', 'placeholders differ'),
    ('a placeholder renumbered', 'Speed: %1 MB/s', 'Tempo: %2 MB/s', '', 'placeholders differ'),
    ('an escaped ampersand lost', 'Save E-mail &amp;&amp; Password', 'E-Mail &amp; Passwort speichern', '',
     '"&&" differs'),
    ('leading spaces lost', '   Search...', 'Suchen...', '', 'leading spaces differ'),
]


class ProblemsOf(unittest.TestCase):
    def test_each_kind_of_fault(self):
        with tempfile.TemporaryDirectory() as scratch:
            for why, source, translation, attributes, expected in CASES:
                with self.subTest(why):
                    path = Path(scratch) / 'case.ts'
                    path.write_text(ts_file([(source, translation, attributes)]), encoding='utf-8')
                    found = problems_of(path)
                    if expected is None:
                        self.assertEqual(found, [])
                    else:
                        self.assertEqual(len(found), 1, found)
                        self.assertTrue(found[0].startswith(expected), found)

    def test_plural_forms_are_read(self):
        with tempfile.TemporaryDirectory() as scratch:
            path = Path(scratch) / 'plural.ts'
            path.write_text('<TS version="2.1"><context><name>T</name><message numerus="yes">'
                            '<source>%n file(s)</source><translation><numerusform>%n Datei</numerusform>'
                            '<numerusform>%n Dateien</numerusform></translation></message></context></TS>',
                            encoding='utf-8')
            self.assertEqual(problems_of(path), [])


if __name__ == '__main__':
    unittest.main()
