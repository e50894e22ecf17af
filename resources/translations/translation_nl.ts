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
        <source>PulseAudio latency</source>
        <translation>PulseAudio-latentie</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latentie</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latentie in milliseconden</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>JACK-
bediening</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>JACK-server</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Voor PulseAudio (gedeeld) moeten de samplefrequenties van in- en uitgang gelijk zijn !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>ALSA-latentie</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>Geen geluidskaart gevonden</translation>
    </message>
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
        <source>The reply is larger than %1 MB.</source>
        <translation>Het antwoord is groter dan %1 MB.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>Het antwoord eindigde niet binnen %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Het telefoonboek %1 kon niet worden opgeslagen.
Het bestand op schijf is ongewijzigd.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Fout bij opslaan</translation>
    </message>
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
<context>
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Telefoonboek toevoegen vanaf een URL</translation>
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
        <translation>Annuleren</translation>
    </message>
</context>
<context>
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Fout bij opslaan</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>De afspeellijst %1 kon niet worden opgeslagen.
Het bestand op schijf is ongewijzigd.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Deze bestanden kunnen niet worden afgespeeld of hun pad is te lang (hoogstens %1 bytes) en zijn niet toegevoegd:
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>De video van %1 kan niet worden opgeslagen</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>Het pad van een afspeellijstitem is hoogstens %1 bytes:
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Gereed</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Hernoemen</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Afspeellijst maken</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importeren</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Publiceren</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bewerken</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Niveau aanpassen in dB</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>naar het originele bestand</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Openen ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Opslaan als..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Bestand verwijderen</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Renderen</translation>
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
        <translation>Accepteren</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Infaden</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Uitfaden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Invoegen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Bijsnijden</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Terugzetten</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Bestand importeren</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Alle ondersteunde bestanden (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audiobestanden (*.wav *.mp2 *.mp3 *.mus *.bwf);;Afspeellijst (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Een nieuwe afspeellijst maken die begint met </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Bestand bestaat</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>In plaats daarvan </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl gebruiken?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Nieuwe naam</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Het item van de afspeellijst hernoemen</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Het bestand hernoemen</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Naar dit bestand verwijst 1 ander bestand.
Beide bestanden verwijderen?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>Naar dit bestand verwijzen %1 andere bestanden.
Alle bestanden verwijderen?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Bestandsverwijzing</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Het bewerkte bestand in een nieuw bestand opslaan.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>Bestand bestaat, overschrijven?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Bestandsfout</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>Bestand kan niet worden opgeslagen</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>De hele afspeellijst opslaan in een nieuw ongecomprimeerd wave-bestand.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Het geselecteerde gebied opslaan in een nieuw ongecomprimeerd wave-bestand.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> gebruiken?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>De selectie kon niet in het bestand worden opgeslagen (schijf vol?).
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Niveau accepteren</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Infaden</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Uitfaden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Knippen</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopiëren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Bijsnijden</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Invoegen</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Terugzetten</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Ongedaan maken (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Opnieuw (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>Bewerken mislukt</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>De bewerkte versie kon niet volledig worden geschreven (is de schijf vol?).
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>De versie van voor deze bewerking kon niet worden bewaard (is de schijf vol?).
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>De bewerkte versie kon uw bestand niet vervangen.
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>Ongedaan maken mislukt</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>De huidige versie kon niet worden bewaard voor Opnieuw (is de schijf vol?).
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>De eerdere versie kon uw bestand niet vervangen.
Uw bestand en de geschiedenis ervan zijn ongewijzigd.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>Opnieuw uitvoeren mislukt</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>De huidige versie kon niet worden bewaard voor Ongedaan maken (is de schijf vol?).
Uw bestand is ongewijzigd.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>De ongedaan gemaakte versie kon uw bestand niet vervangen.
Uw bestand en de geschiedenis ervan zijn ongewijzigd.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>Alle %1 bewerkingsstappen verwerpen en teruggaan naar het bestand zoals het was?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>Terugzetten mislukt</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>De originele versie kon uw bestand niet vervangen.
De bewerkingsgeschiedenis blijft bewaard.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Niveau aanpassen
%1 dB</translation>
    </message>
    <message>
        <source>Level&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</source>
        <translation>Niveau&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Level
%1 dB</source>
        <translation>Niveau
%1 dB</translation>
    </message>
    <message>
        <source>Action needed</source>
        <translation>Actie vereist</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>U hebt de niveauwijziging nog niet toegepast</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Audiobestand importeren</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>Wat wilt u doen?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>Importeren naar Opnamen</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Importeren voor FT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Bestandsimport</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>&quot;%1&quot; bevat geen audio die kan worden geïmporteerd.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>Geen camera: het gesprek gaat verder zonder video</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Knopbeveiliging</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Hiermee stopt de livestream.

Verbinding verbreken?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nee</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Bestand openen om af te spelen</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Alle ondersteunde bestanden (*.wav *.bwf *.zpl);;Audiobestanden (*.wav *.bwf);;Afspeellijst (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Bestand kiezen om naar op te nemen...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Projectnaam</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Stel een naam samen voor uw nieuwe opnamen:</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Afspelen vanaf... druk hier</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>Geen geluid ontvangen</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Kies een station...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Kies een station</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Gasten uitnodigen via e-mail</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Opnemen naar... druk hier</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Bestand kiezen om naar op te nemen...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Bestand kiezen om naar op te nemen</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Afspelen vanaf... druk hier</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Bestand openen om af te spelen...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Bestand openen om af te spelen</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>UIT

IN</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Opnemen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Microfoon aan/uitzenden</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Microfoon aan en uitzenden</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Bel dempen</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Koptelefoonniveau</translation>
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
        <translation>Koptelefoon dempen/aanzetten</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Terugspreken</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Kiestoetsen</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Microniveau</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Microfoonniveau</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Voorbeluisteren aan/uit</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>Pincode onjuist</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Zendwaarschuwing</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>Er is geen codecbestemming ingesteld.
Wachten op een oproep...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Verbindingsfout</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Microfoonfout</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Geprobeerd te bellen: </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Inkomende oproep van: </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Onjuiste gebruikersnaam of wachtwoord.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Geen antwoord</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Maar die gebruiker is niet online.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Maar die gebruiker heeft de oproep geannuleerd.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Maar die gebruiker is bezet.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Maar dat adres is niet bereikbaar.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Maar die gebruiker heeft het gevraagde formaat geweigerd.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Maar die gebruiker lijkt niet te bestaan.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Oproep geweigerd door de SIP-server.
Misschien bent u niet geregistreerd?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Ongeldig antwoord ontvangen.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>SIP-server onbereikbaar.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Time-out.
Geen invoerstroom meer.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>SIP-registratie..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>SIP-server onbekend,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>Kan niet registreren.
Misschien is de gebruikersnaam of het wachtwoord onjuist?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Micro dempen aan/uit</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Koptelefoonniveau
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Meeluisteren</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>VOORBELUISTEREN</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Meeluisteren vóór de uitgang</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>VOORBELUISTEREN NA UITGANGSFADER</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Microfoon dempen</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>DEMPEN</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Laagafsnijfilter</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>LAAG AF</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Stereo- of mono-invoer</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STEREO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Meeluisterniveau in dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>NIVEAU  VOORBELUISTEREN</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Geluidsbestandspeler</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favorieten</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>Vastgezette bestanden</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Lijst sorteren</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Afspeelmodus</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Containers</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Geluidsbestanden</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>Vastgezette bestanden</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Map, schijf of cloud toevoegen</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Container toevoegen</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Container verwijderen</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Lijst met favoriete containers</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Sorteeropties</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Opties voor het afspelen van bestanden</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Lijst met geluidsbestanden</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Aan de lijst met vastgezette bestanden toevoegen</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Uit de lijst met vastgezette bestanden verwijderen</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Lijst met vastgezette bestanden</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo aan/uit: alleen het bestand is te horen</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo aan uit</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Afspeelniveau</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>op tijd</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>op grootte</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Omgekeerd</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Afspeelmodus</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Dubbelklikken</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Afspelen - Stoppen</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Afspelen bij klik</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Herhalen - Stoppen</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Instellen:</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Alias instellen</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Sneltoets instellen</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Een container met wav-bestanden toevoegen</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Afspeelniveau
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>Bestand niet gevonden</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Niet-ondersteunde samplefrequentie.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Alleen bestanden van 16, 24 of 32 bit zijn toegestaan.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Bestandsfout %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Niet-ondersteund gegevensformaat %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>Afspeellijst kan niet worden geladen</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Minstens één bestand heeft %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>Bestaat een verwezen bestand misschien niet?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>Bestand kan niet worden geladen</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Microniveau
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Station bewerken</translation>
    </message>
    <message>
        <source>name</source>
        <translation>naam</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>De naam van het station in het telefoonboek.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP: gewoon RTP naar IP:POORT. SC-RTP: dezelfde stroom verzonden over elke actieve netwerkinterface, en over IPv4 en IPv6 waar beide kanten dat toestaan. SIP (N/ACIP): een oproep via een SIP-server of rechtstreeks naar de codec op afstand. SHOUTcast en Icecast: een stroom naar een streamingserver.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>bestemming</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP: IP:POORT of URL:POORT, of SRV: en een DNS-SRV-record. SIP: het gebruikersdeel van de codec op afstand en de SIP-server verbonden door @, of alleen de codec. SHOUTcast en Icecast: IP:POORT of URL:POORT.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>stun</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>De STUN-server, een URL of een adres; alleen gebruikt voor SIP.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titel</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>De streamtitel die naar de streamingserver wordt gestuurd.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>gebruiker</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>Uw eigen aanmelding voor SIP, SHOUTcast of Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>password</source>
        <translation>wachtwoord</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>Uw eigen wachtwoord voor SIP, SHOUTcast of Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>mountpoint</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>Het mountpoint op een SHOUTcast- of Icecast-server.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>antwoord</translation>
    </message>
    <message>
        <source>description</source>
        <translation>beschrijving</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>De streambeschrijving voor SHOUTcast en Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formaat</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>Het formaat van de uitgaande stroom.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>kanalen</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>samplefrequentie</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>De samplefrequentie van de uitgaande stroom.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>bitrate</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>De bitrate van de uitgaande stroom.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>frames</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Hoeveel audioframes in één pakket gaan. Elke keuze toont de bruto bitrate Rb en de pakketten per seconde; minder pakketten ontlasten het netwerk ten koste van iets meer vertraging.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>jitter-
buffer (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>jitterbuffer (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Extra buffer alleen voor de terugkerende stroom.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>dynamische jitter-
buffer (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>dynamische jitterbuffer (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Dynamisch bufferbereik alleen voor de terugkerende stroom.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Terugspreekmodus ( push to talk )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VIDEO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Automatisch opnemen aan</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>resolutie</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>beeldsnelheid</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>videobitrate</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>interval
volledig beeld</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>interval volledig beeld</translation>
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
        <source>Add a station</source>
        <translation>Een station toevoegen</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>Het veld %1 is te lang: een station bewaart daar hoogstens %2 bytes.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Automatisch begin</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Naam</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Automatisch einde</translation>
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
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Bestandsteller</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Datum-/tijdstempel</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Projectnaam gebruiken</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Stationsnaam gebruiken</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>Beller-ID</translation>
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
        <translation>Bestand openen om af te spelen...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Bestand kiezen om naar op te nemen...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>Uit een bestand</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>Vanaf een URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Station toevoegen...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Afsluiten</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Geluidsbestandspeler</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Audio-editor</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Kies een station...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Audio-I/O kiezen...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Video kiezen ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Video kiezen</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Opties...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Sneltoetsen ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Sneltoetsen bewerken</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Over</translation>
    </message>
    <message>
        <source>available</source>
        <translation>beschikbaar</translation>
    </message>
    <message>
        <source>away</source>
        <translation>afwezig</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>aan de telefoon</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>bezet</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Bestand</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Telefoonboek toevoegen</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extra</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Aanwezigheid</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Telefoonboek uit een bestand toevoegen</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>CSV-bestanden (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Telefoonboek laden</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Telefoonboek met succes geladen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fout</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>Door het huidige systeembeleid&lt;br&gt;kan op deze locatie geen opname worden gemaakt:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Kies in Opties een andere opnamelocatie</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Geen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Afspelen</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Afspelen/Pauze</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Afspelen/Stoppen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Opnemen</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Microvolume omhoog</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Microvolume omlaag</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Koptelefoonvolume omhoog</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Koptelefoonvolume omlaag</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Afspeelvolume omhoog</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Afspeelvolume omlaag</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Vorige</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Volgende</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Opnamelijst</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Toevoegen</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Opslaan</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Toets</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Speler</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Livevenster</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Druk op een toets. Combineer met Ctrl of Alt.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Ctrl+</source>
        <translation>Ctrl+</translation>
    </message>
    <message>
        <source>Alt+</source>
        <translation>Alt+</translation>
    </message>
    <message>
        <source>Keypad </source>
        <translation>Numeriek </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Spatiebalk</translation>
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
        <translation>Return</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Omhoog</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Omlaag</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Page up</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Page down</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume omlaag</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume omhoog</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Media: afspelen</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Media: stoppen</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Media: vorige</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Media: volgende</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Media: opnemen</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Media: pauze</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Klassiek</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grijs</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Goud</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Grijs 3D</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opties</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Algemeen</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Weergave</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Licht thema</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Donker thema</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Systeem</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Grote klokweergave</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Statuslampje</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Audio-ingang</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Microfoonfader vergrendelen</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Microfoonfader als niveauregeling</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Microfoon dempen in plaats van voorbeluisteren</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Integratie faderbediening</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Verbinding</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Knopbeveiliging</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Automatisch verbinden bij opstarten</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Netwerkjittermeters tonen</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Waarschuwing bij verbroken verbinding:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Uit</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>bij 1 seconde verlies</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>bij 2 seconden</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>bij 3 seconden</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>bij 4 seconden</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>bij 5 seconden</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Netwerkinterface</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Automatisch doorschakelen</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Nummer aan</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Nummer uit</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Logniveau</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fouten</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Dagen bewaren</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Basislocatie van de logbestanden:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Openen</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Configuratie</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Gebruikersgegevens:</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Back-up</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Herstellen</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Taal:</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Automatisch naar updates zoeken</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Standaardtelefoonboek:</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>gebruiker</translation>
    </message>
    <message>
        <source>password</source>
        <translation>wachtwoord</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Nu laden</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Opnieuw laden bij opstarten</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Configuratie laden</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Externe configuratie opnieuw laden</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Laatst geladen:</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Opname</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Opnamelocatie:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Kiezen...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Opnamemodus:</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Opnamekanalen:</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>zoals station</translation>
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
        <translation>Opnameformaat:</translation>
    </message>
    <message>
        <source>16 bit</source>
        <translation>16 bit</translation>
    </message>
    <message>
        <source>24 bit</source>
        <translation>24 bit</translation>
    </message>
    <message>
        <source>Auto Record</source>
        <translation>Automatisch opnemen</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Opnamen automatisch laden om af te spelen</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Opnamen automatisch afspelen</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Soort fade bij bewerken:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Lineair</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logaritmisch</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>dB-logaritmisch</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identiteit</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>SIP-server</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>weergavenaam</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Extra identiteiten gebruiken voor inkomende oproepen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nieuw</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Verwijderen</translation>
    </message>
    <message>
        <source>name</source>
        <translation>naam</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;gebruiker&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;wachtwoord&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP-server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Nummerinvoer</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>IPv6 gebruiken indien beschikbaar</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Automatisch beantwoorden</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>RTP-poort</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Frame-time-out</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 seconden</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 seconden</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 seconden</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 seconden</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Aanwezigheid</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Welke stations</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Uploaden</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Nieuwe server</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Server verwijderen</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>map</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>verslaggever</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>landcode</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organisatie</translation>
    </message>
    <message>
        <source>author</source>
        <translation>auteur</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
    <message>
        <source>DIRA archive</source>
        <translation>DIRA-archief</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Voornaam</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Achternaam&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telefoon&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Item</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Cloudbestemming</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>FTP-bestemming</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Opent de poorten op de router</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instantie</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>als titel</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>als tag</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Uitlijnen op raster</translation>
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
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standaard</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Audio-ingang direct</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>UIT-stream</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>IN-stream</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>UIT- en IN-stream gemengd</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>UIT- en IN-stream als aparte kanalen</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>UIT- en IN-stream als aparte bestanden</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>Laatste 5 verbonden</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>De RTP-poort &quot;%1&quot; is geen poortnummer van 1 tot 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Systeemtaal (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Basislocatie van de logbestanden voor alle instanties kiezen</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Kies waar opgenomen wordt</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Bezig met laden...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Cloudmap kiezen</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>De server antwoordt niet meer tijdens het uploaden (niets gedurende %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>De server antwoordt niet meer tijdens het aanmelden (niets gedurende %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>De server antwoordt niet meer bij het wisselen naar map %1 (niets gedurende %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>De server %1 staat niet meer in de opties</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Verstuurt het hele bestand naar %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Verstuurt %1 tot %2 (%3 s) naar %4</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialoog</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>bestandsnaam</translation>
    </message>
    <message>
        <source>server</source>
        <translation>server</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>bitrate</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-bestand</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>verslaggever</translation>
    </message>
    <message>
        <source>description</source>
        <translation>beschrijving</translation>
    </message>
    <message>
        <source>country</source>
        <translation>land</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organisatie</translation>
    </message>
    <message>
        <source>department</source>
        <translation>afdeling</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Het pad van het bestand is te lang (256 bytes of meer): %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Voer een bestandsnaam in</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>De bestandsnaam mag geen &quot;/&quot;, &quot;\&quot; of &quot;..&quot; bevatten</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Kan het over te dragen bestand niet aanmaken</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niets om te converteren</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Bestand wordt aangemaakt: </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Geen geldige samplefrequentie</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>Er loopt een overdracht</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestopt</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Bezig met verbinden...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>Kan geen verbinding maken</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>De hostsleutel van %1 is gewijzigd (nu %2); het uploaden wordt geweigerd. Verwijder de oude sleutel alleen uit %3 als de sleutel van de server echt vervangen is.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>De server %1 is nog niet bekend. De vingerafdruk van zijn hostsleutel is
%2
Deze sleutel vertrouwen?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>De hostsleutel van %1 is niet geaccepteerd</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Kan niet inloggen</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>Kan SFTP niet starten</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>Kan niet naar de map gaan </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>Bezig met uploaden: </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Verbergen</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>Kan het uploaden niet starten</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Upload klaar: </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP geannuleerd</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>FTP-fout: </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>FTP-fout</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Fout bij het maken van het video- en audiodeel</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>FTP-fout: kan het videobestand niet maken/openen</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Niets om te converteren</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Kan het over te dragen bestand niet aanmaken</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>No camera found</source>
        <translation>Geen camera gevonden</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>Geen DeckLink-kaart gevonden</translation>
    </message>
    <message>
        <source>Choose Video</source>
        <translation>Video kiezen</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Invoerstuurprogramma</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>lijst met video-ingangen</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Resolutie</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>resolutiekeuze</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>beeldsnelheidskeuze</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Als het beeld ondersteboven staat</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Verticaal spiegelen</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Spiegelen voor frontcamera&apos;s</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Horizontaal spiegelen</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Uitvoerstuurprogramma</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>lijst met video-uitgangen</translation>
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
        <source>Input</source>
        <translation>Ingang</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Uitgang</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>Er is een nieuwere versie van Zenu Live beschikbaar: 1.1.7
Wilt u Zenu Live afsluiten en deze nieuwste versie downloaden?
Na het downloaden kunt u Zenu Live over de oude versie installeren.
Versiegeschiedenis:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Downloaden</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Deze versie overslaan</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuleren</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>Er is een nieuwere versie van %1 beschikbaar: %2
%3
Versiegeschiedenis sinds uw versie %4:</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>Er is een nieuwere versie van %1 beschikbaar: %2
Versiegeschiedenis sinds uw versie %3:</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>Het serveradres %1 begint niet met https://: gebruikersnaam en wachtwoord worden alleen verstuurd over een versleutelde verbinding met een gecontroleerd certificaat</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialoog</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Rechthebbende</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Soort item</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Opmerking</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Bewerker</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Onderwerpcode</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Bron</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Invoerformaat</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-bestand</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Opnamelocatie</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Prioriteit</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Taal</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Redactie</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Verdeler</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Wissen</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Doeltabel</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Bestandsnaam</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>RA-doeltabel</translation>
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
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Vul de gegevens in van de server/codec waarmee u verbinding wilt maken.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Stel het te gebruiken protocol in.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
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
        <translation>Tijd</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Het pad van het bestand is te lang (256 bytes of meer): %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Bestand geladen</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Geen toestemming voor deze tabel.&lt;br&gt;Neem contact op met de ondersteuning.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Gestopt</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niets om te converteren</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>De bestandsnaam mag niet leeg zijn en geen &quot;/&quot;, &quot;\&quot; of &quot;..&quot; bevatten</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Bestand wordt aangemaakt: </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Niet ingelogd: het bestand is niet verzonden</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Bezig met verbinden</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Bezig met uploaden</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Geschiedenis ophalen...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Fout bij het registreren van de upload</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Klaar!</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Fout bij uploaden: %1, status: %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>Upload wordt geregistreerd</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>Kan de transactie-ID niet ophalen</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>SSL-certificaatfout:
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Kan niet inloggen</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Ingelogd</translation>
    </message>
</context>
<context>
    <name>uploadDIRA</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>Het serveradres %1 begint niet met https://: gebruikersnaam en wachtwoord worden alleen verstuurd over een versleutelde verbinding met een gecontroleerd certificaat</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>bestandsnaam</translation>
    </message>
    <message>
        <source>box</source>
        <translation>box</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titel</translation>
    </message>
    <message>
        <source>description</source>
        <translation>beschrijving</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>opmerkingen</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>BWF-bestand</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>bitrate</translation>
    </message>
    <message>
        <source>destinations</source>
        <translation>bestemmingen</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Verzenden</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Geschiedenis</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Laatste wijziging</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>Uploadstatus</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Klaar</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Het pad van het bestand is te lang (256 bytes of meer): %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>Geen DIRA-serveradres in de opties</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niets om te converteren</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>De bestandsnaam mag niet leeg zijn en geen &quot;/&quot;, &quot;\&quot; of &quot;..&quot; bevatten</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Bestand wordt aangemaakt: </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>Box wordt aangemaakt...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>Metagegevens van het bestand verzenden...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Bezig met verbinden</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Bezig met uploaden</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>Upload wordt afgerond...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Geschiedenis ophalen...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Fout bij uploaden: %1, status: %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Fout bij het uploaden</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Fout bij het afronden van de box</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Klaar!</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Fout bij het aanmaken van de box</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Fout bij het verzenden van de metagegevens</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Fout bij het ophalen van de bestemmingen: %1, status: %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Fout bij de geschiedenis: %1, status: %2</translation>
    </message>
</context>
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Geen camera ingesteld</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Camera</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Camerafout</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>Wachtrij te lang om bij te werken</translation>
    </message>
</context>
</TS>
