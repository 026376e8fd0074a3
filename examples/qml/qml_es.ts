<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: BSD-3-Clause -->
<!DOCTYPE TS>
<!-- A language beyond the library's five: filed under its own key, es, with the
     locale es_ES when corvessaSetLanguage() switches to it. -->
<TS version="2.1" language="es">
<context>
    <name>main</name>
    <message>
        <source>Language menu</source>
        <translation>Menú de idiomas</translation>
    </message>
    <message>
        <source>Hello! This window speaks English.</source>
        <translation>¡Hola! Esta ventana habla español.</translation>
    </message>
    <message>
        <source>Date: %1</source>
        <translation>Fecha: %1</translation>
    </message>
</context>
</TS>
