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
        <translation>The phasor table is full: at most 20 phasors can be defined. Delete a phasor with the K command or clear the table with the C command.</translation>
    </message>
    <message>
        <source>Za dużo znaczników kątów: można zaznaczyć najwyżej 400 kątów, po jednym dla każdej pary wektorów. Usuń znaczniki kątów i zaznacz potrzebne kąty od nowa.</source>
        <translation>Too many angle markers: at most 400 angles can be marked, one for each pair of phasors. Remove the angle markers and mark the angles you need again.</translation>
    </message>
    <message>
        <source>w górę</source>
        <translation>up</translation>
    </message>
    <message>
        <source>w dół</source>
        <translation>down</translation>
    </message>
    <message>
        <source>Dziennik poleceń</source>
        <translation>Command log</translation>
    </message>
    <message>
        <source>Wyniki</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Separator dziesiętny</source>
        <translation>Decimal separator</translation>
    </message>
    <message>
        <source>Podział okna</source>
        <translation>Window divider</translation>
    </message>
    <message>
        <source>Wykres wskazowy</source>
        <translation>Phasor diagram</translation>
    </message>
    <message>
        <source>Przykłady</source>
        <translation>Examples</translation>
    </message>
    <message>
        <source>Zamknij</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Zaznacz kąt</source>
        <translation>Mark an angle</translation>
    </message>
    <message>
        <source>Od:</source>
        <translation>From:</translation>
    </message>
    <message>
        <source>Do:</source>
        <translation>To:</translation>
    </message>
    <message>
        <source>Anuluj</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Usuń znaczniki kątów</source>
        <translation>Remove angle markers</translation>
    </message>
    <message>
        <source>Obrót w %1 s</source>
        <translation>One turn in %1 s</translation>
    </message>
    <message>
        <source>Eksportuj obraz…</source>
        <translation>Export image…</translation>
    </message>
    <message>
        <source>Kopiuj obraz</source>
        <translation>Copy image</translation>
    </message>
    <message>
        <source>Eksportuj rysunek SVG</source>
        <translation>Export SVG drawing</translation>
    </message>
    <message>
        <source>Eksportuj dokument PDF</source>
        <translation>Export PDF document</translation>
    </message>
    <message>
        <source>Eksportuj animację</source>
        <translation>Export animation</translation>
    </message>
    <message>
        <source>Kopiuj</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Zaznacz wszystko</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Przeglądarka nie pozwala skopiować linku do schowka. Link: %1</source>
        <translation>The browser does not allow copying the link to the clipboard. Link: %1</translation>
    </message>
    <message>
        <source>Przeglądarka nie pozwala skopiować obrazu do schowka. Użyj „Eksportuj obraz…”.</source>
        <translation>The browser does not allow copying the image to the clipboard. Use “Export image…”.</translation>
    </message>
    <message>
        <source>Zmienisz go w polu „Separator:” na dole panelu.</source>
        <translation>You can change it in the “Separator:” field at the bottom of the panel.</translation>
    </message>
    <message>
        <source>Fazorys nie uruchomił się w tej przeglądarce.</source>
        <translation>Fazorys did not start in this browser.</translation>
    </message>
    <message>
        <source>Przeglądarka:</source>
        <translation>Browser:</translation>
    </message>
    <message>
        <source>Błąd strony</source>
        <translation>Page error</translation>
    </message>
    <message>
        <source>Nie udało się wczytać skryptów strony</source>
        <translation>The page's scripts could not be loaded</translation>
    </message>
    <message>
        <source>Nie udało się wczytać rdzenia programu (WebAssembly)</source>
        <translation>The program's core (WebAssembly) could not be loaded</translation>
    </message>
    <message>
        <source>Nie udało się przygotować strony</source>
        <translation>The page could not be set up</translation>
    </message>
    <message>
        <source>szeregowy_rl.fzr</source>
        <translation>Series RL circuit</translation>
    </message>
    <message>
        <source>trojfazowy.fzr</source>
        <translation>Three-phase set</translation>
    </message>
    <message>
        <source>wektory.fzr</source>
        <translation>Phasors</translation>
    </message>
    <message>
        <source>Program pozwala na prezentację wykresów wektorowych pradów i napięć 
w układach prądu zmiennego sinusoidalnego.

POLECENIA:
Polecenie składa się z kilku słów i liczb oddzielonych spacjami.
Pierwsza litera polecenia określa jego znaczenie (wielkość litery nie ma 
znaczenia).
UWAGA: Program nie jest odporny na błędy składniowe!!! 

--------------------------------------------------------------------
U - wprowadzanie nowego napięcia:
     UR 12 -4       - składowe kartezjańskie (sposób domyślny)
     U1 3 4 k       - składowe kartezjańskie
     U2 10 60 b     - składowe biegunowe

I - wprowadzanie nowego prądu:
     Ix 10 30       - składowe kartezjańskie (sposób domyślny)
     I1 -2 0 k      - składowe kartezjańskie
     I2 4 -90 b     - składowe biegunowe

S - sumowanie wektorów
     s Ux U1 U2     - tworzy wektor Ux jako sumę wektorów U1 i U2

T - przesnięcie początku wektora do końca innego wektora
     t U1 U2        - wektor U1 przesuwany jest do końca wektora U2

K - kasowanie wektora:
     k U2           - kasowanie wektora U2

C - czyszczenie danych:
     c              - kasuj wszystkie wektory
--------------------------------------------------------------------</source>
        <translation>The program shows phasor diagrams of the currents and voltages
in sinusoidal alternating-current circuits.

COMMANDS:
A command is a few words and numbers separated by spaces.
The first letter of a command gives its meaning (upper and lower case
are the same).
NOTE: The program does not guard against syntax errors!!!

--------------------------------------------------------------------
U - entering a new voltage:
     UR 12 -4       - Cartesian components (the default)
     U1 3 4 k       - Cartesian components
     U2 10 60 b     - polar components

I - entering a new current:
     Ix 10 30       - Cartesian components (the default)
     I1 -2 0 k      - Cartesian components
     I2 4 -90 b     - polar components

S - adding phasors
     s Ux U1 U2     - makes phasor Ux the sum of phasors U1 and U2

T - moving a phasor's start to the end of another phasor
     t U1 U2        - phasor U1 is moved to the end of phasor U2

K - deleting a phasor:
     k U2           - deletes phasor U2

C - clearing the data:
     c              - deletes all phasors
--------------------------------------------------------------------</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation>Separator:</translation>
    </message>
    <message>
        <source>Eksportuj animację…</source>
        <translation>Export animation…</translation>
    </message>
    <message>
        <source>Adres strony…</source>
        <translation>Page address…</translation>
    </message>
    <message>
        <source>Adres strony</source>
        <translation>Page address</translation>
    </message>
    <message>
        <source>Adres strony w linkach:</source>
        <translation>The page's address in links:</translation>
    </message>
    <message>
        <source>Pliki wektorów (*.fzr)</source>
        <translation>Phasor files (*.fzr)</translation>
    </message>
    <message>
        <source>Inne pliki (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Obraz PNG (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>Obraz PNG 2× (*.png)</source>
        <translation>PNG image 2× (*.png)</translation>
    </message>
    <message>
        <source>Obraz PNG 3× (*.png)</source>
        <translation>PNG image 3× (*.png)</translation>
    </message>
    <message>
        <source>Rysunek SVG (*.svg)</source>
        <translation>SVG drawing (*.svg)</translation>
    </message>
    <message>
        <source>Dokument PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Animacja GIF (*.gif)</source>
        <translation>GIF animation (*.gif)</translation>
    </message>
    <message>
        <source>Nieznany format obrazu: %1 (PNG, SVG albo PDF)</source>
        <translation>Unknown image format: %1 (PNG, SVG or PDF)</translation>
    </message>
    <message>
        <source>Wartości: amplitudy</source>
        <translation>Values: peak</translation>
    </message>
    <message>
        <source>Wartości: skuteczne</source>
        <translation>Values: RMS</translation>
    </message>
    <message>
        <source>Obliczenia</source>
        <translation>Calculations</translation>
    </message>
    <message>
        <source>Układ trójfazowy…</source>
        <translation>Three-phase set…</translation>
    </message>
    <message>
        <source>Zaznacz kąt między napięciem a prądem („Zaznacz kąt…”), aby zobaczyć obliczenia.</source>
        <translation>Mark an angle between a voltage and a current (“Mark an angle…”) to see the calculations.</translation>
    </message>
    <message>
        <source>Napięcie fazowe [V]:</source>
        <translation>Phase voltage [V]:</translation>
    </message>
    <message>
        <source>Kąt pierwszej fazy [°]:</source>
        <translation>First phase's angle [°]:</translation>
    </message>
    <message>
        <source>Kolejność faz:</source>
        <translation>Phase sequence:</translation>
    </message>
    <message>
        <source>Napięcia przewodowe</source>
        <translation>Line voltages</translation>
    </message>
    <message>
        <source>Obciążenie symetryczne</source>
        <translation>Balanced load</translation>
    </message>
    <message>
        <source>Prąd [A]:</source>
        <translation>Current [A]:</translation>
    </message>
    <message>
        <source>cos φ:</source>
        <translation>cos φ:</translation>
    </message>
</context>
</TS>
