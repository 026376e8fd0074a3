<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>Hello</name>
    <message>
        <source>Hello, world!</source>
        <translation>Привет, мир!</translation>
    </message>
</context>
</TS>
