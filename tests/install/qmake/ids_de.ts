<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- German leaves the farewell out (lrelease -idbased ships an unfinished one as its
     source text). -->
<TS version="2.1" language="de">
<context>
    <name></name>
    <message id="greeting">
        <source>Good morning</source>
        <translation>Guten Morgen (id)</translation>
    </message>
</context>
</TS>
