<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Named by locale and filed under the key pt; the date line is missing. -->
<TS version="2.1" language="pt_BR">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>Menu de idiomas</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Olá! Esta janela fala português.</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation>
            <numerusform>%n idioma à escolha</numerusform>
            <numerusform>%n idiomas à escolha</numerusform>
        </translation>
    </message>
</context>
</TS>
