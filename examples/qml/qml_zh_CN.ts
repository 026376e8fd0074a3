<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Partly translated: the count is still unfinished. -->
<TS version="2.1" language="zh_CN">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>语言菜单</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>你好！这个窗口说简体中文。</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>日期：%1</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation type="unfinished">
            <numerusform></numerusform>
        </translation>
    </message>
</context>
</TS>
