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
    <message>
        <source>Nieznane polecenie „%1” — nic się nie zmieniło.</source>
        <translation>Unknown command “%1”: nothing changed.</translation>
    </message>
    <message>
        <source>Nie ma wskazu %1 — nic się nie zmieniło.</source>
        <translation>There is no phasor %1: nothing changed.</translation>
    </message>
    <message>
        <source>Brakuje nazwy wskazu — nic się nie zmieniło.</source>
        <translation>A phasor's name is missing: nothing changed.</translation>
    </message>
    <message>
        <source>T z jedną nazwą: wskaz %1 zaczyna się znów w środku.</source>
        <translation>T with one name: %1 starts at the centre again.</translation>
    </message>
    <message>
        <source>Suma z jednym składnikiem: %1 jest kopią %2.</source>
        <translation>A sum of one term: %1 is a copy of %2.</translation>
    </message>
    <message>
        <source>Wskaz %1 był już usunięty — nic się nie zmieniło.</source>
        <translation>%1 was deleted already: nothing changed.</translation>
    </message>
    <message>
        <source>Użyto ostatnich wartości usuniętego wskazu %1.</source>
        <translation>The last values of the deleted phasor %1 were used.</translation>
    </message>
    <message>
        <source>Separator dziesiętny to „%1”.</source>
        <translation>The decimal separator is “%1”.</translation>
    </message>
    <message>
        <source>Link zaznacza kąt %1, ale nie ma wskazu %2; pominięto ten znacznik.</source>
        <translation>The link marks the angle %1, but there is no phasor %2; the marker is left out.</translation>
    </message>
    <message>
        <source>Pominięto też inne znaczniki linku, którym brakuje wskazów (%1).</source>
        <translation>The link's other markers without their phasors are left out too (%1).</translation>
    </message>
    <message>
        <source>Wskaz %1 wychodzi poza rysunek.</source>
        <translation>%1 lies outside the picture.</translation>
    </message>
    <message>
        <source>Wskazy %1 wychodzą poza rysunek.</source>
        <translation>%1 lie outside the picture.</translation>
    </message>
    <message>
        <source>ind.</source>
        <translation>ind.</translation>
    </message>
    <message>
        <source>poj.</source>
        <translation>cap.</translation>
    </message>
    <message>
        <source>Tabela wektorów jest pełna: można zdefiniować najwyżej 20 wektorów. Usuń wektor poleceniem K albo wyczyść tabelę poleceniem C.</source>
        <translation>The phasor table is full: at most 20 phasors can be defined. Delete a phasor with the command K or clear the table with the command C.</translation>
    </message>
    <message>
        <source>Za dużo znaczników kątów: można zaznaczyć najwyżej 400 kątów, po jednym dla każdej pary wektorów. Usuń znaczniki kątów i zaznacz potrzebne kąty od nowa.</source>
        <translation>Too many angle markers: at most 400 angles can be marked, one for each pair of phasors. Remove the angle markers and mark the angles you need again.</translation>
    </message>
</context>
</TS>
