<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Named by locale, as real projects name their files; filed under the key ru. -->
<TS version="2.1" language="ru_RU">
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
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation>
            <numerusform>На выбор %n язык</numerusform>
            <numerusform>На выбор %n языка</numerusform>
            <numerusform>На выбор %n языков</numerusform>
        </translation>
    </message>
</context>
</TS>
