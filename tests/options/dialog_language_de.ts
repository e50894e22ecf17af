<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Options</name>
    <message><source>at 2 seconds</source><translation>nach 2 Sekunden</translation></message>
    <message><source>Last loaded:</source><translation>Zuletzt geladen:</translation></message>
    <message><source>OUT stream</source><translation>AUSGANG</translation></message>
    <message><source>General</source><translation>Allgemein</translation></message>
    <message><source>All</source><translation>Alle</translation></message>
    <message><source>Default</source><translation>Standard</translation></message>
    <message><source>System Locale (%1)</source><translation>Systemsprache (%1)</translation></message>
</context>
</TS>
