<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- Traditional Chinese of Taiwan, filed under the key tw. -->
<TS version="2.1" language="zh_TW">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>語言選單</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>你好！這個視窗說繁體中文。</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>日期：%1</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation>
            <numerusform>可選 %n 種語言</numerusform>
        </translation>
    </message>
</context>
</TS>
