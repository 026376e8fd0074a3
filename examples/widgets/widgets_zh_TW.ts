<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Corvessa 範例</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>你好！這個視窗說繁體中文。</translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation>今天是 %1</translation>
    </message>
</context>
</TS>
