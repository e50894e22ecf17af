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
</TS>
