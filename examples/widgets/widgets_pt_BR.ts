<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Named by locale and filed under the key pt. Older than the sources: the date line and the
     count are missing, and the menu's translation is unfinished (lrelease ships it). -->
<TS version="2.1" language="pt_BR">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Exemplo do Corvessa</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation type="unfinished">&amp;Idioma</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Olá! Esta janela fala português.</translation>
    </message>
</context>
</TS>
