<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>Impossibile avviare l'ingresso video, forse non è collegato?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>Impossibile avviare l'I/O audio.
Controlla la frequenza di campionamento o i collegamenti.
Ingresso: %1
Uscita: %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Errore audio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Ingresso: %2&lt;br&gt;Uscita: %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Libero</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Rimanente</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>Lo spazio su disco ha raggiunto il limite minimo di %1m</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Carica come rubrica: </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Backup dei dati completato</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Tutti i dati salvati in:
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Errore nel backup dei dati</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Ripristina dati</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>Ripristinare davvero tutti i dati da:
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Errore nel ripristino dei dati</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Ripristino completato</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Tutti i dati ripristinati

Il programma deve essere riavviato</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Aggiunta all'elenco stazioni:
</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Info</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Tutti i diritti riservati.</translation>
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
        <translation>Finestra</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Chiama</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Testo</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Rispondi</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignora</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Rifiuta</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>Select audio I/O</source>
        <translation>Seleziona I/O audio</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Tipo di driver audio</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Latenza Wasapi</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>FS ingresso = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>FS uscita = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>Dispositivo ASIO</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Pannello di controllo</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Dispositivo di ingresso</translation>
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
        <translation>elenco ingressi audio</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Canale di ingresso per flusso mono:</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Sinistra</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Destra</translation>
    </message>
    <message>
        <source>Left+Right</source>
        <translation>Sinistra+Destra</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Dispositivo di uscita</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>elenco uscite audio</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Canale di uscita:</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Entrambi</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Impostazioni Vela</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Apri l'app Vela Controller</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Controllo Vela</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>Impostazioni TARVO</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Apri l'app Tarvo-D Controller</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>Controllo TARVO-D</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Prova microfono in cuffia</translation>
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
        <translation>Annulla</translation>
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
        <translation>disattivato</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>rimosso</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>scollegato</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>device</source>
        <translation>dispositivo</translation>
    </message>
    <message>
        <source>input</source>
        <translation>ingresso</translation>
    </message>
    <message>
        <source>output</source>
        <translation>uscita</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>Il %1 audio selezionato è %2:
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! FS ingresso = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! FS uscita = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Frequenze di campionamento diverse</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>Con Wasapi Shared le frequenze di ingresso e uscita devono essere uguali!</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>Select a station</source>
        <translation>Seleziona una stazione</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Nuova..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nuova</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>elimina</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Ordina</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>cancella</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>elenco stazioni</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Codec non supportato</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Ultimo uso</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Elimina stazione</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>Rimozione di &quot;%1&quot;,
sei sicuro?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Errore di apertura</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>URL della rubrica</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Errore di download</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Troppi reindirizzamenti</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Tipo di rubrica errato</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Errore nel nome del file</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>Impossibile sovrascrivere la rubrica locale.
Rinominala sul tuo server web.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>Impossibile decifrare</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>La chiave memorizzata non può leggere questa rubrica ora; viene conservata e riletta al prossimo avvio.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Inserisci codice</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Nome stazione</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Inserisci la password di oggi per la stazione:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Chiamata in arrivo da:
</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Generale</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Visualizzazione</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Tema chiaro</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Tema scuro</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Orologio grande</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Spia di stato</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Ingresso audio</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Blocca fader microfono</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Fader microfono come controllo di livello</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Muto microfono invece di preascolto</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Integrazione controllo fader</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connessione</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protezione pulsanti</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Connetti automaticamente all&apos;avvio</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Mostra indicatori di jitter di rete</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Avviso di connessione persa:</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>a 1 secondo di perdita</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>a 2 secondi</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>a 3 secondi</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>a 4 secondi</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>a 5 secondi</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Interfaccia di rete</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Inoltra chiamate automaticamente</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Numero attivazione</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Numero disattivazione</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Livello di registrazione log</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Errori</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tutti</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Giorni di conservazione</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Percorso base dei file di log:</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Apri</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Dati utente:</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Lingua:</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Cerca aggiornamenti automaticamente</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Rubrica predefinita:</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utente</translation>
    </message>
    <message>
        <source>password</source>
        <translation>password</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Carica ora</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Ricarica all&apos;avvio</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Carica configurazione</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Ricarica configurazione remota</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Ultimo caricamento:</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Registrazione</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Percorso di registrazione:</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Scegli...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Modalità di registrazione:</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Canali di registrazione:</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>come la stazione</translation>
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
        <translation>Formato di registrazione:</translation>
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
        <translation>Registrazione automatica</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Carica automaticamente le registrazioni per la riproduzione</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Riproduci automaticamente le registrazioni</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Tipo di dissolvenza in modifica:</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Lineare</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logaritmico</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>Logaritmico in dB</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identità</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>Server SIP</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>nome visualizzato</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Usa identità aggiuntive per le chiamate in arrivo</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuovo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Rimuovi</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nome</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;utente&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Server SIP&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Inserimento del numero</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>Usa IPv6 se disponibile</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Risposta automatica</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>porta RTP</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Timeout di trama</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 secondo</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 secondi</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 secondi</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 secondi</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 secondi</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presenza</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Quali stazioni</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Caricamento</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Nuovo server</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Rimuovi server</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>cartella</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reporter</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>codice paese</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organizzazione</translation>
    </message>
    <message>
        <source>author</source>
        <translation>autore</translation>
    </message>
    <message>
        <source>id</source>
        <translation>id</translation>
    </message>
    <message>
        <source>DIRA archive</source>
        <translation>Archivio DIRA</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Cognome&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telefono&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Servizio</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Destinazione cloud</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>Destinazione FTP</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Rete</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Apre le porte sul router</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Istanza</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>come titolo</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>come tag</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Aggancia alla griglia</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Prova</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Ingresso audio diretto</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>Flusso in USCITA</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>Flusso in ENTRATA</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>Mix dei flussi in USCITA e in ENTRATA</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>Flussi in USCITA e in ENTRATA su canali separati</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>Flussi in USCITA e in ENTRATA in file separati</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>Le ultime 5 connesse</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>La porta RTP «%1» non è un numero di porta da 1 a 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Lingua di sistema (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Scegli il percorso base dei log per tutte le istanze</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Scegli dove registrare</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Caricamento...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Scegli la cartella cloud</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>Dialog</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nome file</translation>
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
        <translation>File BWF</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reporter</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrizione</translation>
    </message>
    <message>
        <source>country</source>
        <translation>paese</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organizzazione</translation>
    </message>
    <message>
        <source>department</source>
        <translation>reparto</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Il percorso del file è troppo lungo (256 byte o più): %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Inserire un nome file</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Il nome file non deve contenere «/», «\» o «..»</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Impossibile creare il file da trasferire</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niente da convertire</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creazione del file: </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Nessuna frequenza di campionamento valida</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>È in corso un trasferimento</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Fermato</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connessione in corso...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>Impossibile connettersi</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>La chiave host di %1 è cambiata (ora %2); il caricamento è rifiutato. Rimuovere la vecchia chiave da %3 solo se la chiave del server è stata davvero sostituita.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>Il server %1 non è ancora conosciuto. L&apos;impronta della sua chiave host è
%2
Considerare attendibile questa chiave?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>La chiave host di %1 non è stata accettata</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Impossibile accedere</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>Impossibile avviare SFTP</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>Impossibile passare alla cartella </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>Caricamento: </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Nascondi</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>Impossibile avviare il caricamento</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Caricamento completato: </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP annullato</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>Errore FTP: </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>Errore FTP</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Errore nella creazione della parte video e audio</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>Errore FTP: impossibile creare/aprire il file video</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Niente da convertire</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Impossibile creare il file da trasferire</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>Choose Video</source>
        <translation>Scegli video</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Driver di ingresso</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>elenco ingressi video</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Risoluzione</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>selezione risoluzione</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>selezione frequenza fotogrammi</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Se l&apos;immagine è capovolta</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Capovolgi verticalmente</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Specchio per fotocamere frontali</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Capovolgi orizzontalmente</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Driver di uscita</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>elenco uscite video</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Ingresso</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Uscita</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Aggiornamento</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>È disponibile una versione più recente di Zenu Live: 1.1.7
Vuoi chiudere Zenu Live e scaricare quest&apos;ultima versione?
Dopo il download puoi installare Zenu Live sopra quella vecchia.
Cronologia delle versioni:</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Scarica</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Salta questa versione</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>È disponibile una versione più recente di %1: %2
%3
Cronologia delle versioni dalla tua versione %4:</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>È disponibile una versione più recente di %1: %2
Cronologia delle versioni dalla tua versione %3:</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>Dialog</source>
        <translation>Finestra</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Titolare dei diritti</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Tipo di servizio</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Commento</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Redattore</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Identificativo del tema</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Fonte</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Formato di ingresso</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>File BWF</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Luogo di registrazione</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorità</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Redazione</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Distributore</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Svuota</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Tabella di destinazione</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nome file</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>Tabella di destinazione RA</translation>
    </message>
    <message>
        <source>Audiocodec</source>
        <translation>Codec audio</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Bitrate</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fill in the details of the server/codec you want to connect to.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Inserisci i dati del server/codec a cui vuoi connetterti.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Imposta il protocollo da usare.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titolo</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Il percorso del file è troppo lungo (256 byte o più): %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>File caricato</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Nessuna autorizzazione per questa tabella.&lt;br&gt;Contatta l&apos;assistenza.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Fermato</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niente da convertire</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Il nome file non deve essere vuoto né contenere «/», «\» o «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creazione del file: </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Accesso non effettuato: il file non è stato inviato</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connessione in corso</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Caricamento in corso</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Recupero della cronologia...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Errore nella registrazione del caricamento</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Pronto!</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Errore nel caricamento: %1, stato: %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>Registrazione del caricamento</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>Impossibile ottenere l&apos;ID della transazione</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>Errore del certificato SSL:
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Impossibile accedere</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Accesso effettuato</translation>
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
        <translation>nome file</translation>
    </message>
    <message>
        <source>box</source>
        <translation>box</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titolo</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrizione</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>note</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>File BWF</translation>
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
        <translation>destinazioni</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Invia</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Ultima modifica</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>Stato del caricamento</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Il percorso del file è troppo lungo (256 byte o più): %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>Nessun indirizzo del server DIRA nelle opzioni</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Niente da convertire</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Il nome file non deve essere vuoto né contenere «/», «\» o «..»</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Creazione del file: </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>Creazione del box...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>Invio dei metadati del file...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connessione in corso</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Caricamento in corso</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>Completamento del caricamento...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Recupero della cronologia...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Errore nel caricamento: %1, stato: %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Errore nel caricamento</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Errore nella chiusura del box</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Pronto!</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Errore nella creazione del box</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Errore nell&apos;invio dei metadati del file</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Errore nel recupero delle destinazioni: %1, stato: %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Errore nella cronologia: %1, stato: %2</translation>
    </message>
</context>
</TS>
