<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pl">
<context>
    <name>Fazorys</name>
    <message>
        <source>Otwórz</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Zapisz</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Wykresy czasowe</source>
        <translation>Waveforms</translation>
    </message>
    <message>
        <source>Przebiegi czasowe</source>
        <translation>Waveforms</translation>
    </message>
    <message>
        <source>Instrukcja</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Siatka</source>
        <translation>Grid</translation>
    </message>
    <message>
        <source>Osie</source>
        <translation>Axes</translation>
    </message>
    <message>
        <source>Skala siatki</source>
        <translation>Grid step</translation>
    </message>
    <message>
        <source>Wprowadź polecenie:</source>
        <translation>Enter a command:</translation>
    </message>
    <message>
        <source>Skala napięcia U [V/dz]</source>
        <translation>Voltage scale U [V/div]</translation>
    </message>
    <message>
        <source>Skala prądu I [A/dz]</source>
        <translation>Current scale I [A/div]</translation>
    </message>
    <message>
        <source>Jesteś pewny?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Etykiety</source>
        <translation>Labels</translation>
    </message>
    <message>
        <source>Etykiety z wartościami</source>
        <translation>Labels with values</translation>
    </message>
    <message>
        <source>Dopasuj skale</source>
        <translation>Fit scales</translation>
    </message>
    <message>
        <source>Zaznacz kąt…</source>
        <translation>Mark an angle…</translation>
    </message>
    <message>
        <source>Animacja</source>
        <translation>Animation</translation>
    </message>
    <message>
        <source>Kopiuj link</source>
        <translation>Copy link</translation>
    </message>
    <message>
        <source>Język: polski</source>
        <translation>Language: English</translation>
    </message>
</context>
</TS>
