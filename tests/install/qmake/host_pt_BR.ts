<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Host</name>
    <message>
        <source>Good morning</source>
        <translation>Bom dia</translation>
    </message>
    <message>
        <source>Good night</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
