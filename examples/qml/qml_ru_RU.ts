<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Named by locale; filed under the key ru. One plural form is still empty. -->
<TS version="2.1" language="ru_RU">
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
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation>
            <numerusform>На выбор %n язык</numerusform>
            <numerusform>На выбор %n языка</numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
