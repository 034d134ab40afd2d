<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A stand-in for the system's qtbase_de.qm: the same contexts as Qt's own file, words that
     no real translation has, so that the test sees which file was read. -->
<TS version="2.1" language="de_DE">
<context>
    <name>QPlatformTheme</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen (Probe)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK (Probe)</translation>
    </message>
</context>
<context>
    <name>QLineEdit</name>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren (Probe)</translation>
    </message>
</context>
</TS>
