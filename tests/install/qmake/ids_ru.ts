<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name></name>
    <message id="greeting">
        <source>Good morning</source>
        <translation>Доброе утро (id)</translation>
    </message>
    <message id="farewell">
        <source>Good night</source>
        <translation>Спокойной ночи (id)</translation>
    </message>
</context>
</TS>
