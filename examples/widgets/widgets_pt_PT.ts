<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- A regional variant: pt_BR takes the key pt, so this file is filed under pt-pt, with the
     locale pt_PT. Qt has no catalogue of its own for it: its buttons take Qt's pt_BR. -->
<TS version="2.1" language="pt_PT">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Exemplo do Corvessa</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Olá! Esta janela fala português europeu.</translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation>Hoje é %1</translation>
    </message>
</context>
</TS>
