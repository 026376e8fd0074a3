<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>Hello</name>
    <message>
        <source>Hello, world!</source>
        <translation>Hallo, Welt!</translation>
    </message>
</context>
</TS>
