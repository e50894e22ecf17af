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
<context>
    <name>Options</name>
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
</TS>
