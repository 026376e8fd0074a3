<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- A regional variant: tw takes zh_TW, so this file is filed under zh-hk, with the
     locale zh_HK. Qt has no catalogue of its own for it: its buttons take Qt's zh_TW. -->
<TS version="2.1" language="zh_HK">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>語言選單</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>你好！呢個視窗講香港中文。</translation>
    </message>
</context>
</TS>
