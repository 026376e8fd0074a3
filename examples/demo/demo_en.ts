<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Demo</name>
    <message>
        <source>This program now speaks English.</source>
        <translation>This program now speaks English.</translation>
    </message>
</context>
</TS>
