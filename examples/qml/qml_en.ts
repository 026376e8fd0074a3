<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>Language menu</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Hello! This window speaks English.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Date: %1</translation>
    </message>
</context>
</TS>
