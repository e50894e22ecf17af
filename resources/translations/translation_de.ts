<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>Videoeingang kann nicht starten, vielleicht nicht angeschlossen?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>Audio-Ein-/Ausgabe kann nicht starten.
Bitte Abtastrate oder Verbindungen prüfen.
Eingang: %1
Ausgang: %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Audiofehler</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Eingang: %2&lt;br&gt;Ausgang: %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Frei</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Verbleibend</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>Speicherplatz hat die Untergrenze von %1m erreicht</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Als Telefonbuch laden: </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Datensicherung abgeschlossen</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Alle Daten gespeichert in:
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Fehler bei der Datensicherung</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Daten wiederherstellen</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>Wirklich alle Daten wiederherstellen aus:
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Fehler bei der Wiederherstellung</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Wiederherstellung abgeschlossen</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Alle Daten wiederhergestellt

Das Programm muss neu starten</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Zur Stationsliste hinzugefügt:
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
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>ZENU Subscribe Build %1</source>
        <translation>ZENU Subscribe Build %1</translation>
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
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Anrufen</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Anruf annehmen</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorieren</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Ablehnen</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>Select audio I/O</source>
        <translation>Audio-Ein-/Ausgabe wählen</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Audiotreiber</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Wasapi-Latenz</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>Eingang FS = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>Ausgang FS = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>ASIO-Gerät</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Systemsteuerung</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Eingabegerät</translation>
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
        <translation>Liste der Audioeingänge</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Eingangskanal für Mono-Stream:</translation>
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
        <translation>Ausgabegerät</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>Liste der Audioausgänge</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Ausgangskanal:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Beide</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Vela-Einstellungen</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Vela-Controller-App öffnen</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Vela-Steuerung</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>TARVO-Einstellungen</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Tarvo-D-Controller-App öffnen</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>TARVO-D-Steuerung</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Mikrofon auf Kopfhörer testen</translation>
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
        <translation>Abbrechen</translation>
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
        <translation>deaktiviert</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>nicht angeschlossen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>output</source>
        <translation>Ausgang</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>Ihr gewähltes Audio-%1 ist %2:
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! Eingang FS = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! Ausgang FS = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Abtastraten ungleich</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>Für Wasapi Shared müssen die Abtastraten von Ein- und Ausgang gleich sein!</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>Select a station</source>
        <translation>Sender auswählen</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Neu..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>löschen</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>leeren</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>Senderliste</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Codec nicht unterstützt</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Zuletzt benutzt</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Sender löschen</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>&quot;%1&quot; wird entfernt,
sind Sie sicher?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Fehler beim Öffnen</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>Telefonbuch-URL</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Fehler beim Herunterladen</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Zu viele Weiterleitungen</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Falscher Telefonbuchtyp</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Fehler im Dateinamen</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>Das lokale Telefonbuch kann nicht überschrieben werden.
Bitte benennen Sie es auf Ihrem Webserver um.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>Kann nicht entschlüsselt werden</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>Der gespeicherte Schlüssel kann dieses Telefonbuch zurzeit nicht lesen; es bleibt erhalten und wird beim nächsten Start erneut gelesen.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Code eingeben</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Stationsname</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Geben Sie das heutige Passwort der Station ein:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Eingehender Anruf von:
</translation>
    </message>
</context>
</TS>
