<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>Menu de idiomas</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>Olá! Esta janela fala português.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Data: %1</translation>
    </message>
</context>
</TS>
