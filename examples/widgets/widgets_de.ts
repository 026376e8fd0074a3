<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- A language beyond the library's five: filed under its own key, de, with the locale
     de_DE when corvessaSetLanguage() switches to it. -->
<TS version="2.1" language="de">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Corvessa-Beispiel</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Sprache</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Hallo! Dieses Fenster spricht Deutsch.</translation>
    </message>
    <message numerus="yes">
        <source>%n language(s) on offer</source>
        <translation>
            <numerusform>%n Sprache im Angebot</numerusform>
            <numerusform>%n Sprachen im Angebot</numerusform>
        </translation>
    </message>
</context>
</TS>
