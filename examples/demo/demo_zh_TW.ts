<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>Demo</name>
    <message>
        <source>This program now speaks English.</source>
        <translation>這個程式現在說繁體中文。</translation>
    </message>
</context>
</TS>
