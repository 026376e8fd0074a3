<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Corvessa example</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Hello! This window speaks English.</translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation>Today is %1</translation>
    </message>
</context>
</TS>
