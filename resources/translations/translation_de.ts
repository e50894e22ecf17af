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
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Helles Design</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Dunkles Design</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Große Uhranzeige</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Statusleuchte</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Audioeingang</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Mikrofonregler sperren</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Mikrofonregler als Pegelsteller</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Mikrofon stumm statt Vorhören</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Einbindung externer Regler</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbindung</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Tastenschutz</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Beim Start automatisch verbinden</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Netzwerk-Jitteranzeigen einblenden</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Warnung bei Verbindungsverlust:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>ab 1 Sekunde Ausfall</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>ab 2 Sekunden</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>ab 3 Sekunden</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>ab 4 Sekunden</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>ab 5 Sekunden</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Netzwerkschnittstelle</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Automatisch weiterleiten</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Nummer ein</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Nummer aus</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Protokollstufe</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Tage aufbewahren</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Basisordner der Protokolldateien:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Benutzerdaten:</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sichern</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Sprache:</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch nach Aktualisierungen suchen</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Standard-Telefonbuch:</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Jetzt laden</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Beim Start neu laden</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Konfiguration laden</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Entfernte Konfiguration neu laden</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Zuletzt geladen:</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Aufnahmeordner:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Auswählen...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Aufnahmemodus:</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Aufnahmekanäle:</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>wie Station</translation>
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
        <source>Recording Format:</source>
        <translation>Aufnahmeformat:</translation>
    </message>
    <message>
        <source>16 bit</source>
        <translation>16 Bit</translation>
    </message>
    <message>
        <source>24 bit</source>
        <translation>24 Bit</translation>
    </message>
    <message>
        <source>Auto Record</source>
        <translation>Automatisch aufnehmen</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Aufnahmen automatisch zum Abspielen laden</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Aufnahmen automatisch abspielen</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Blendenart im Editor:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logarithmisch</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>dB-logarithmisch</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identität</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>SIP-Server</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>Anzeigename</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Zusätzliche Identitäten für eingehende Anrufe verwenden</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Benutzer&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Passwort&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP-Server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Eingabe der Rufnummer</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>IPv6 verwenden, wenn verfügbar</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Automatisch annehmen</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>RTP-Port</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Zeitlimit für Rahmen</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 Sekunde</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 Sekunden</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 Sekunden</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 Sekunden</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 Sekunden</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Präsenz</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Welche Stationen</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Hochladen</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Neuer Server</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Server entfernen</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>Verzeichnis</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>Ländercode</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>id</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>DIRA archive</source>
        <translation>DIRA-Archiv</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Vorname</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Nachname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telefon&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Beitrag</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Cloud-Ziel</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>FTP-Ziel</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Öffnet die Ports am Router</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instanz</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>als Titel</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>als Schlagwort</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Am Raster ausrichten</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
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
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Audioeingang direkt</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>Ausgangsstrom</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>Eingangsstrom</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>Ausgangs- und Eingangsstrom gemischt</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>Ausgangs- und Eingangsstrom als getrennte Kanäle</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>Ausgangs- und Eingangsstrom als getrennte Dateien</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>Die letzten 5 verbundenen</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>Der RTP-Port „%1“ ist keine Portnummer von 1 bis 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Systemsprache (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Basisordner der Protokolldateien für alle Instanzen wählen</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Aufnahmeordner wählen</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Wird geladen...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Cloud-Ordner wählen</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-Datei</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>Reporter</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>country</source>
        <translation>Land</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>department</source>
        <translation>Abteilung</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Der Pfad der Datei ist zu lang (256 Byte oder mehr): %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Bitte einen Dateinamen eingeben</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Der Dateiname darf weder „/“, „\“ noch „..“ enthalten</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Die zu übertragende Datei kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nichts zu konvertieren</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Datei wird erstellt: </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Keine gültige Abtastrate</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>Eine Übertragung läuft</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Verbindung wird hergestellt...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>Keine Verbindung möglich</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>Der Host-Schlüssel von %1 hat sich geändert (jetzt %2); das Hochladen wird verweigert. Entfernen Sie den alten Schlüssel aus %3 nur, wenn der Schlüssel des Servers wirklich ersetzt wurde.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>Der Server %1 ist noch nicht bekannt. Der Fingerabdruck seines Host-Schlüssels ist
%2
Diesem Schlüssel vertrauen?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>Der Host-Schlüssel von %1 wurde nicht akzeptiert</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Anmeldung nicht möglich</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>SFTP kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>Wechsel in das Verzeichnis nicht möglich: </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>Wird hochgeladen: </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>Hochladen kann nicht gestartet werden</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Hochladen fertig: </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP abgebrochen</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>FTP-Fehler: </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>FTP-Fehler</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Fehler beim Erstellen des Video-Audio-Teils</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>FTP-Fehler: Die Videodatei kann nicht erstellt/geöffnet werden</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Nichts zu konvertieren</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Die zu übertragende Datei kann nicht erstellt werden</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>Choose Video</source>
        <translation>Video auswählen</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Eingangstreiber</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>Liste der Videoeingänge</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>Auswahl der Auflösung</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>Auswahl der Bildrate</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Wenn das Bild auf dem Kopf steht</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Vertikal spiegeln</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Spiegeln für Frontkameras</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Horizontal spiegeln</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Ausgangstreiber</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>Liste der Videoausgänge</translation>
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
        <source>Input</source>
        <translation>Eingang</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Ausgang</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Aktualisierung</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>Eine neuere Version von Zenu Live ist verfügbar: 1.1.7
Möchten Sie Zenu Live beenden und diese neueste Version herunterladen?
Nach dem Herunterladen können Sie Zenu Live über die alte Version installieren.
Versionsverlauf:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Herunterladen</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Diese Version überspringen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>Eine neuere Version von %1 ist verfügbar: %2
%3
Versionsverlauf seit Ihrer Version %4:</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>Eine neuere Version von %1 ist verfügbar: %2
Versionsverlauf seit Ihrer Version %3:</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>Dialog</source>
        <translation>Dialog</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Rechteinhaber</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Beitragstyp</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Bearbeiter</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Themenkennung</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Quelle</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Informat</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-Datei</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Aufnahmeort</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorität</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Ressort</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Verteiler</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Zieltabelle</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>RA-Zieltabelle</translation>
    </message>
    <message>
        <source>Audiocodec</source>
        <translation>Audiocodec</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fill in the details of the server/codec you want to connect to.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Geben Sie die Angaben des Servers/Codecs ein, mit dem Sie sich verbinden möchten.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Legen Sie das zu verwendende Protokoll fest.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Der Pfad der Datei ist zu lang (256 Byte oder mehr): %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Datei geladen</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Keine Berechtigung für diese Tabelle.&lt;br&gt;Bitte wenden Sie sich an den Support.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Angehalten</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nichts zu konvertieren</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Der Dateiname darf nicht leer sein und weder „/“, „\“ noch „..“ enthalten</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Datei wird erstellt: </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Nicht angemeldet: Die Datei wurde nicht gesendet</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Verlauf wird abgerufen...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Fehler beim Anmelden des Uploads</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Fehler beim Hochladen: %1, Status: %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>Upload wird angemeldet</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>Transaktions-ID kann nicht abgerufen werden</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>SSL-Zertifikatsfehler:
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Anmeldung nicht möglich</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Angemeldet</translation>
    </message>
</context>
<context>
    <name>uploadDIRA</name>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>Dateiname</translation>
    </message>
    <message>
        <source>box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>Anmerkungen</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-Datei</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>Codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>destinations</source>
        <translation>Ziele</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Letzte Änderung</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>Upload-Status</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Der Pfad der Datei ist zu lang (256 Byte oder mehr): %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>Keine DIRA-Serveradresse in den Optionen</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Nichts zu konvertieren</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Der Dateiname darf nicht leer sein und weder „/“, „\“ noch „..“ enthalten</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Datei wird erstellt: </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>Box wird angelegt...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>Metadaten der Datei werden gesendet...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Verbindung wird hergestellt</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Wird hochgeladen</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>Upload wird abgeschlossen...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Verlauf wird abgerufen...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Fehler beim Hochladen: %1, Status: %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Fehler beim Hochladen</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Fehler beim Abschließen der Box</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Fertig!</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Fehler beim Anlegen der Box</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Fehler beim Senden der Metadaten</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Fehler beim Abrufen der Ziele: %1, Status: %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Fehler beim Verlauf: %1, Status: %2</translation>
    </message>
</context>
</TS>
