<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The source language's file as lupdate leaves it: nothing translated. The helper completes
     it, so that English reads as the source texts even after another language. -->
<TS version="2.1" language="en">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
