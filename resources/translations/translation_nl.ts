<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>Kan video-ingang niet starten, misschien niet aangesloten?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>Kan audio-in/uitvoer niet starten.
Controleer de samplefrequentie of de verbindingen.
Ingang: %1
Uitgang: %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Audiofout</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Ingang: %2&lt;br&gt;Uitgang: %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Vrij</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Resterend</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>Schijfruimte heeft de ondergrens van %1m bereikt</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Laden als telefoonboek: </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Back-up van gegevens voltooid</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Alle gegevens opgeslagen in:
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Fout bij back-up van gegevens</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Gegevens herstellen</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>Weet u zeker dat u alle gegevens wilt herstellen uit:
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Fout bij herstellen van gegevens</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Herstellen voltooid</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Alle gegevens hersteld

Het programma moet opnieuw starten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Toegevoegd aan de zenderlijst:
</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Info</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Sluiten</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Alle rechten voorbehouden.</translation>
    </message>
    <message>
        <source>ZENU Subscribe Build %1</source>
        <translation>ZENU Subscribe build %1</translation>
    </message>
    <message>
        <source>ZENU Subscribe V %1</source>
        <translation>ZENU Subscribe V %1</translation>
    </message>
</context>
<context>
    <name>asktocall</name>
    <message>
        <source>Dialog</source>
        <translation>Venster</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Bellen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Venster</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Tekst</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Oproep aannemen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Negeren</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Weigeren</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>Select audio I/O</source>
        <translation>Audio-in/uitvoer kiezen</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Type audiostuurprogramma</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Wasapi-latentie</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>Ingang FS = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>Uitgang FS = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>ASIO-apparaat</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Configuratiescherm</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Invoerapparaat</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>5.1 Surround</source>
        <translation>5.1 Surround</translation>
    </message>
    <message>
        <source>7.1 Surround</source>
        <translation>7.1 Surround</translation>
    </message>
    <message>
        <source>audio input list</source>
        <translation>lijst audio-ingangen</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Ingangskanaal voor monostream:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Left+Right</source>
        <translation>Links+Rechts</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Uitvoerapparaat</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>lijst audio-uitgangen</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Uitgangskanaal:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Vela-instellingen</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Vela Controller-app openen</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Vela-bediening</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>TARVO-instellingen</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Tarvo-D Controller-app openen</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>TARVO-D-bediening</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Microfoon op koptelefoon testen</translation>
    </message>
    <message>
        <source>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</source>
        <translation>QPushButton { height: 2em; background: transparent; border-width: 6px; border-radius: 6px; border-image: url(:/pushbuttongray) 6 6 6 6 stretch; }
QPushButton:disabled { border-image: url(:/pushbuttonoffgray) 6 6 6 6 stretch; }
QPushButton:checked { border-image: url(:/pushbuttonsel) 6 6 6 6 stretch; }
QPushButton:pressed { border-image: url(:/pushbuttonselh) 6 6 6 6 stretch; }</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>C</source>
        <translation>C</translation>
    </message>
    <message>
        <source>LFE</source>
        <translation>LFE</translation>
    </message>
    <message>
        <source>SL</source>
        <translation>SL</translation>
    </message>
    <message>
        <source>SR</source>
        <translation>SR</translation>
    </message>
    <message>
        <source>SLs</source>
        <translation>SLs</translation>
    </message>
    <message>
        <source>SRs</source>
        <translation>SRs</translation>
    </message>
    <message>
        <source>SLr</source>
        <translation>SLr</translation>
    </message>
    <message>
        <source>SRr</source>
        <translation>SRr</translation>
    </message>
    <message>
        <source>%1</source>
        <translation>%1</translation>
    </message>
    <message>
        <source>disabled</source>
        <translation>uitgeschakeld</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>verwijderd</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>losgekoppeld</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>device</source>
        <translation>apparaat</translation>
    </message>
    <message>
        <source>input</source>
        <translation>ingang</translation>
    </message>
    <message>
        <source>output</source>
        <translation>uitgang</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>Uw gekozen audio-%1 is %2:
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! Ingang FS = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! Uitgang FS = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Samplefrequenties niet gelijk</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>Bij Wasapi Shared moeten de samplefrequenties van in- en uitgang gelijk zijn!</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>Select a station</source>
        <translation>Selecteer een station</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Nieuw..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nieuw</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>verwijderen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sorteren</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>wissen</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>stationslijst</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Codec niet ondersteund</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Laatst gebruikt</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Station verwijderen</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>&quot;%1&quot; wordt verwijderd,
weet u het zeker?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Bijwerken</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Fout bij openen</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>Telefoonboek-URL</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Downloadfout</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Te veel omleidingen</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Onjuist type telefoonboek</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Fout in bestandsnaam</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>Het lokale telefoonboek kan niet worden overschreven.
Geef het een andere naam op uw webserver.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>Kan niet worden ontcijferd</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>De opgeslagen sleutel kan dit telefoonboek nu niet lezen; het blijft bewaard en wordt bij de volgende start opnieuw gelezen.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Code invoeren</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Zendernaam</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Voer het wachtwoord van vandaag voor de zender in:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Inkomende oproep van:
</translation>
    </message>
</context>
</TS>
