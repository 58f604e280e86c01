<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>ressources</name>
    <message>
        <source>TR_Essai</source>
        <translation>Test text</translation>
    </message>
</context>
</TS>
