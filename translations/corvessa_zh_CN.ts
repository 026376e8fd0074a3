<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QCorvessa</name>
    <message>
        <source>STR_CHINESE_SIMPLIFIED</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>STR_ENGLISH</source>
        <translation>English</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>STR_CHINESE_SIMPLIFIED</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>STR_ENGLISH</source>
        <translation>English</translation>
    </message>
    <message>
        <source>STR_PORTUGUESE</source>
        <translation>Português</translation>
    </message>
    <message>
        <source>STR_RUSSIAN</source>
        <translation>Русский</translation>
    </message>
</context>
</TS>
