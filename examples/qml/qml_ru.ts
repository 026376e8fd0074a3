<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>Меню языков</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Привет! Это окно говорит по-русски.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Дата: %1</translation>
    </message>
</context>
</TS>
