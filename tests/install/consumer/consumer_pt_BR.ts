<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>Consumer</name>
    <message>
        <source>Hello</source>
        <translation>Olá</translation>
    </message>
</context>
</TS>
