<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Пример Corvessa</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Привет! Это окно говорит по-русски.</translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation>Сегодня %1</translation>
    </message>
</context>
</TS>
