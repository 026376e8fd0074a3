<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>LanguageWindow</name>
    <message>
        <source>Corvessa example</source>
        <translation>Exemplo Corvessa</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Idioma</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Olá! Esta janela fala português.</translation>
    </message>
    <message>
        <source>Today is %1</source>
        <translation>Hoje é %1</translation>
    </message>
</context>
</TS>
