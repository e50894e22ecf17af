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
        <source>PulseAudio latency</source>
        <translation>PulseAudio-Latenz</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenz</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latenz in Millisekunden</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>JACK-
Steuerung</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>JACK-Server</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Für PulseAudio (geteilt) müssen die Abtastraten von Ein- und Ausgang gleich sein !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>ALSA-Latenz</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>Keine Soundkarte gefunden</translation>
    </message>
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
        <source>The reply is larger than %1 MB.</source>
        <translation>Die Antwort ist größer als %1 MB.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>Die Antwort endete nicht innerhalb von %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Das Telefonbuch %1 konnte nicht gespeichert werden.
Die Datei auf der Platte ist unverändert.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Fehler beim Speichern</translation>
    </message>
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
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Telefonbuch von einer URL hinzufügen</translation>
    </message>
    <message>
        <source>url</source>
        <translation>URL</translation>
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
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Fehler beim Speichern</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Die Wiedergabeliste %1 konnte nicht gespeichert werden.
Die Datei auf der Platte ist unverändert.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Diese Dateien können nicht abgespielt werden oder ihr Pfad ist zu lang (höchstens %1 Bytes) und wurden nicht hinzugefügt:
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>Das Video von %1 kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>Der Pfad eines Playlist-Eintrags hat höchstens %1 Bytes:
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Wiedergabeliste erstellen</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Veröffentlichen</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Pegel in dB anpassen</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>zur Originaldatei</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Öffnen ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Speichern unter..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Datei löschen</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendern</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>AFT</source>
        <translation>AFT</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>Übernehmen</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Datei importieren</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Alle unterstützten Dateien (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audiodateien (*.wav *.mp2 *.mp3 *.mus *.bwf);;Wiedergabeliste (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Eine neue Wiedergabeliste erstellen, beginnend mit </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Datei existiert</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>Stattdessen </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl verwenden?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Neuer Name</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Eintrag der Wiedergabeliste umbenennen</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Datei umbenennen</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Auf diese Datei verweist 1 andere Datei.
Beide Dateien löschen?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>Auf diese Datei verweisen %1 andere Dateien.
Alle Dateien löschen?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Dateiverweis</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Die bearbeitete Datei in einer neuen Datei speichern.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>Datei existiert, überschreiben?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Dateifehler</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>Datei kann nicht gespeichert werden</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>Die ganze Wiedergabeliste in einer neuen unkomprimierten Wave-Datei speichern.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Den ausgewählten Bereich in einer neuen unkomprimierten Wave-Datei speichern.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> verwenden?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>Die Auswahl konnte nicht in der Datei gespeichert werden (ist die Platte voll?).
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Pegel übernehmen</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Einblenden</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Ausblenden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Zuschneiden</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Rückgängig (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Wiederholen (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>Bearbeitung fehlgeschlagen</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>Die bearbeitete Fassung konnte nicht vollständig geschrieben werden (ist der Datenträger voll?).
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>Die Fassung vor dieser Bearbeitung konnte nicht aufbewahrt werden (ist der Datenträger voll?).
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>Die bearbeitete Fassung konnte Ihre Datei nicht ersetzen.
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>Rückgängig fehlgeschlagen</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>Die aktuelle Fassung konnte nicht für Wiederholen aufbewahrt werden (ist der Datenträger voll?).
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>Die frühere Fassung konnte Ihre Datei nicht ersetzen.
Ihre Datei und ihr Verlauf sind unverändert.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>Wiederholen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>Die aktuelle Fassung konnte nicht für Rückgängig aufbewahrt werden (ist der Datenträger voll?).
Ihre Datei ist unverändert.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>Die rückgängig gemachte Fassung konnte Ihre Datei nicht ersetzen.
Ihre Datei und ihr Verlauf sind unverändert.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>Alle %1 Bearbeitungsschritte verwerfen und zur Datei im ursprünglichen Zustand zurückkehren?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>Zurücksetzen fehlgeschlagen</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>Die Originalfassung konnte Ihre Datei nicht ersetzen.
Der Bearbeitungsverlauf bleibt erhalten.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Pegel anpassen
%1 dB</translation>
    </message>
    <message>
        <source>Level&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</source>
        <translation>Pegel&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Level
%1 dB</source>
        <translation>Pegel
%1 dB</translation>
    </message>
    <message>
        <source>Action needed</source>
        <translation>Aktion erforderlich</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>Sie haben die Pegeländerung noch nicht angewendet</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Audiodatei-Import</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>Was möchten Sie tun?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>In Aufnahmen importieren</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Für FT importieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Dateiimport</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>„%1“ enthält kein Audio, das importiert werden kann.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>Keine Kamera: das Gespräch läuft ohne Video weiter</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Tastensperre</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Damit wird der Live-Stream beendet.

Trennen?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Datei zum Abspielen öffnen</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Alle unterstützten Dateien (*.wav *.bwf *.zpl);;Audiodateien (*.wav *.bwf);;Wiedergabeliste (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Datei für die Aufnahme wählen...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Projektname</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Einen Namen für Ihre neuen Aufnahmen bilden:</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Abspielen von... hier drücken</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>Kein Ton empfangen</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Station wählen...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Station wählen</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Gäste per E-Mail einladen</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Aufnehmen nach... hier drücken</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Datei für die Aufnahme wählen...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Datei für die Aufnahme wählen</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Abspielen von... hier drücken</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Datei zum Abspielen öffnen...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Datei zum Abspielen öffnen</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>AUS

EIN</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Mikro an/senden</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Mikrofon an und senden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Klingel stumm</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Kopfhörerpegel</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>-20dB</source>
        <translation>-20dB</translation>
    </message>
    <message>
        <source>Headphone Mute/Unmute</source>
        <translation>Kopfhörer stumm/laut</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Gegensprechen</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Wähltastatur</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Mikropegel</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Mikrofonpegel</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Vorhören ein/aus</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>PIN-Code falsch</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Sendewarnung</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>Es ist kein Codec-Ziel eingestellt.
Warte auf einen Anruf...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Verbindungsfehler</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Mikrofonfehler</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Versuchter Anruf bei </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Eingehender Anruf von: </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Falscher Benutzername oder falsches Passwort.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Keine Antwort</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Aber dieser Teilnehmer ist nicht online.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Aber dieser Teilnehmer hat den Anruf abgebrochen.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Aber dieser Teilnehmer ist besetzt.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Aber diese Adresse ist nicht erreichbar.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Aber dieser Teilnehmer hat das angefragte Format abgelehnt.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Aber dieser Teilnehmer scheint nicht zu existieren.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Anruf vom SIP-Server abgelehnt.
Sind Sie vielleicht nicht registriert?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Fehlerhafte Antwort empfangen.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>SIP-Server nicht erreichbar.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Zeitüberschreitung.
Kein Eingangsstrom mehr.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>SIP-Registrierung..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>SIP-Server nicht bekannt,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>Registrierung nicht möglich.
Benutzername oder Passwort vielleicht falsch?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Mikro stumm ein/aus</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Kopfhörerpegel
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Abhören</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>VORHÖREN</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Abhören vor dem Ausgang</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>VORHÖREN NACH AUSGANGSREGLER</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Mikrofon stumm</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>STUMM</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Trittschallfilter</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>LO CUT</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Stereo- oder Mono-Eingang</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STEREO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Abhörpegel in dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>VORHÖR-  PEGEL</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Sounddatei-Player</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>Angeheftete Dateien</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Liste sortieren</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Wiedergabemodus</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Container</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Sounddateien</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>Angeheftete Dateien</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Ordner, Laufwerk oder Cloud hinzufügen</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Container hinzufügen</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Container entfernen</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Liste der Favoriten-Container</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Sortieroptionen</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Wiedergabeoptionen für Dateien</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Liste der Sounddateien</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Zur Liste der angehefteten Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Aus der Liste der angehefteten Dateien entfernen</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Liste der angehefteten Dateien</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo ein/aus: Nur die Datei ist zu hören</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo ein aus</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Wiedergabepegel</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>nach Zeit</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>nach Größe</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Umgekehrt</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Wiedergabemodus</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doppelklick</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Abspielen - Stopp</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Abspielen bei Treffer</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Schleife - Stopp</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Setzen:</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Alias setzen</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Kurztaste setzen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Einen Container für WAV-Dateien hinzufügen</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Wiedergabepegel
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Nicht unterstützte Abtastrate.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Nur Dateien mit 16, 24 oder 32 Bit sind erlaubt.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Dateifehler %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Nicht unterstütztes Datenformat %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>Wiedergabeliste kann nicht geladen werden</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Mindestens eine Datei hat %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>Existiert vielleicht eine verwiesene Datei nicht?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>Datei kann nicht geladen werden</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Mikropegel
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Station bearbeiten</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>Der Name der Station im Telefonbuch.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>Protokoll</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP: reines RTP an IP:PORT. SC-RTP: derselbe Stream über jede aktive Netzwerkschnittstelle und über IPv4 und IPv6, wo beide Seiten es zulassen. SIP (N/ACIP): ein Anruf über einen SIP-Server oder direkt zum entfernten Codec. SHOUTcast und Icecast: ein Stream zu einem Streaming-Server.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP: IP:PORT oder URL:PORT, oder SRV: und ein DNS-SRV-Eintrag. SIP: der Benutzerteil des entfernten Codecs und der SIP-Server, verbunden durch @, oder nur der Codec. SHOUTcast und Icecast: IP:PORT oder URL:PORT.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>STUN</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>Der STUN-Server, eine URL oder eine Adresse; nur für SIP verwendet.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>Der Stream-Titel, der an den Streaming-Server gesendet wird.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>Ihre eigene Anmeldung für SIP, SHOUTcast oder Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>Ihr eigenes Passwort für SIP, SHOUTcast oder Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>Mountpoint</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>Der Mountpoint auf einem SHOUTcast- oder Icecast-Server.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>Antwort</translation>
    </message>
    <message>
        <source>description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>Die Stream-Beschreibung für SHOUTcast und Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>Das Format des ausgehenden Streams.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>Kanäle</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>Abtastrate</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>Die Abtastrate des ausgehenden Streams.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>Die Bitrate des ausgehenden Streams.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Wie viele Audio-Frames in ein Paket gehen. Jeder Eintrag zeigt die Brutto-Bitrate Rb und die Pakete pro Sekunde; weniger Pakete entlasten das Netz bei etwas mehr Verzögerung.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>Jitter-
puffer (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>Jitterpuffer (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Zusätzlicher Puffer nur für den zurückkommenden Stream.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>dynamischer Jitter-
puffer (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>dynamischer Jitterpuffer (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Dynamischer Pufferbereich nur für den zurückkommenden Stream.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Gegensprech-Modus ( Push to Talk )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VIDEO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Automatische Aufnahme ein</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>Bildrate</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>Video-Bitrate</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>Vollbild-
intervall</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>Vollbildintervall</translation>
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
        <source>Add a station</source>
        <translation>Station hinzufügen</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>Das Feld „%1“ ist zu lang: eine Station speichert dort höchstens %2 Bytes.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Automatischer Anfang</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Automatisches Ende</translation>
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
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Dateizähler</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Datum/Uhrzeit-Stempel</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Projektname verwenden</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Stationsname verwenden</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>Anrufer-ID</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Datei zum Abspielen öffnen...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Datei für die Aufnahme wählen...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>Aus einer Datei</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>Von einer URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Station hinzufügen...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Sounddatei-Player</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Audio-Editor</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Station wählen...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Audio-E/A wählen...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Video wählen ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Video wählen</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Optionen...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Tastenkürzel ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Tastenkürzel bearbeiten</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>available</source>
        <translation>verfügbar</translation>
    </message>
    <message>
        <source>away</source>
        <translation>abwesend</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>am Telefon</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>beschäftigt</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Telefonbuch hinzufügen</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Präsenz</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Telefonbuch aus einer Datei hinzufügen</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Telefonbuch laden</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Telefonbuch erfolgreich geladen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>Wegen der aktuellen Systemrichtlinien&lt;br&gt;kann an diesem Ort keine Aufnahme angelegt werden:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Bitte wählen Sie in den Optionen einen anderen Aufnahmeort</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Abspielen/Pause</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Abspielen/Stopp</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Mikro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Aufnahme</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Mikropegel lauter</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Mikropegel leiser</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Kopfhörer lauter</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Kopfhörer leiser</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Wiedergabe lauter</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Wiedergabe leiser</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorherige</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Nächste</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Aufnahmeliste</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Taste</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Player</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Live-Fenster</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Taste eingeben. Mit Strg oder Alt kombinieren.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Ctrl+</source>
        <translation>Strg+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Keypad </source>
        <translation>Ziffernblock </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Pos1</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Ende</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Bild auf</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Bild ab</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Leiser</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Lauter</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Medien: Abspielen</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Medien: Stopp</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Medien: Zurück</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Medien: Weiter</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Medien: Aufnahme</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Medien: Pause</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Gold</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Grau 3D</translation>
    </message>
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
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>Der Server antwortet nicht mehr während des Hochladens (nichts seit %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>Der Server antwortet nicht mehr bei der Anmeldung (nichts seit %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>Der Server antwortet nicht mehr beim Wechsel in das Verzeichnis %1 (nichts seit %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>Der Server %1 ist nicht mehr in den Optionen</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Sendet die ganze Datei an %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Sendet %1 bis %2 (%3 s) an %4</translation>
    </message>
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
        <source>No camera found</source>
        <translation>Keine Kamera gefunden</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>Keine DeckLink-Karte gefunden</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>Die Serveradresse %1 beginnt nicht mit https://: Benutzername und Passwort werden nur über eine verschlüsselte Verbindung mit geprüftem Zertifikat gesendet</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>Die Serveradresse %1 beginnt nicht mit https://: Benutzername und Passwort werden nur über eine verschlüsselte Verbindung mit geprüftem Zertifikat gesendet</translation>
    </message>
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
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Keine Kamera gesetzt</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Kamera</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Kamerafehler</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>Warteschlange zu lang zum Aufholen</translation>
    </message>
</context>
</TS>
