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
        <source>PulseAudio latency</source>
        <translation>Latenza PulseAudio</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latenza</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latenza in millisecondi</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>Controllo
JACK</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>Server JACK</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Per PulseAudio (condiviso), le frequenze di campionamento di ingresso e uscita devono essere uguali !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>Latenza ALSA</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>Nessuna scheda audio trovata</translation>
    </message>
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
        <source>The reply is larger than %1 MB.</source>
        <translation>La risposta supera %1 MB.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>La risposta non è terminata entro %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Non è stato possibile salvare la rubrica %1.
Il file sul disco è invariato.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Errore di salvataggio</translation>
    </message>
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
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Aggiungi rubrica da un URL</translation>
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
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Errore di salvataggio</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Non è stato possibile salvare la playlist %1.
Il file sul disco è invariato.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Questi file non possono essere riprodotti o il loro percorso è troppo lungo (al massimo %1 byte) e non sono stati aggiunti:
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>Il video di %1 non può essere salvato</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>Il percorso di un elemento della playlist ha al massimo %1 byte:
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fatto</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Rinomina</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Crea playlist</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importa</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Pubblica</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Regola il livello in dB</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>al file originale</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Apri ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Salva come..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Elimina file</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Renderizza</translation>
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
        <translation>Accetta</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Dissolvenza in entrata</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Dissolvenza in uscita</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserisci</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Ritaglia</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Importa file</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Tutti i file supportati (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;File audio (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Crea una nuova playlist che inizia con </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Il file esiste</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>Usare </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl invece?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Nuovo nome</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Rinomina l'elemento della playlist</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Rinomina il file</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Questo file è citato da 1 altro file.
Eliminare entrambi i file?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>Questo file è citato da %1 altri file.
Eliminare tutti i file?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Riferimento al file</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Salva il file modificato in un nuovo file.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>Il file esiste, sovrascrivere?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Errore del file</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>Impossibile salvare il file</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>Salva l'intera playlist in un nuovo file wave non compresso.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Salva l'area selezionata in un nuovo file wave non compresso.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> invece?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>Non è stato possibile salvare la selezione nel file (disco pieno?).
Il file è invariato.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Accetta livello</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Dissolvenza in entrata</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Dissolvenza in uscita</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Taglia</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copia</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Ritaglia</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inserisci</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Ripristina</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Annulla (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Ripeti (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>Modifica non riuscita</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>Non è stato possibile scrivere completamente la versione modificata (il disco è pieno?).
Il file non è stato modificato.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>Non è stato possibile conservare la versione precedente a questa modifica (il disco è pieno?).
Il file non è stato modificato.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>La versione modificata non ha potuto sostituire il file.
Il file non è stato modificato.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>Annullamento non riuscito</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>Non è stato possibile conservare la versione attuale per Ripeti (il disco è pieno?).
Il file non è stato modificato.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La versione precedente non ha potuto sostituire il file.
Il file e la sua cronologia non sono stati modificati.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>Ripetizione non riuscita</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>Non è stato possibile conservare la versione attuale per Annulla (il disco è pieno?).
Il file non è stato modificato.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La versione annullata non ha potuto sostituire il file.
Il file e la sua cronologia non sono stati modificati.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>Scartare tutti i %1 passi di modifica e tornare al file com'era?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>Ripristino non riuscito</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>La versione originale non ha potuto sostituire il file.
La cronologia delle modifiche è conservata.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Regola livello
%1 dB</translation>
    </message>
    <message>
        <source>Level&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</source>
        <translation>Livello&lt;br&gt;&lt;a href=&quot;level=0&quot;&gt;&lt;span style=&quot; text-decoration: none; color:#0000ff;&quot;&gt;%1 dB&lt;/span&gt;&lt;/a&gt;</translation>
    </message>
    <message>
        <source>Level
%1 dB</source>
        <translation>Livello
%1 dB</translation>
    </message>
    <message>
        <source>Action needed</source>
        <translation>Azione necessaria</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>Non hai ancora applicato la modifica del livello</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Importazione file audio</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>Cosa vuoi fare?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>Importa nelle registrazioni</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Importa per FT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Importazione file</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>&quot;%1&quot; non contiene audio importabile.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>Nessuna telecamera: la chiamata continua senza video</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protezione pulsante</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Questo interromperà la diretta.

Disconnettere?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Apri file da riprodurre</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Tutti i file supportati (*.wav *.bwf *.zpl);;File audio (*.wav *.bwf);;Playlist (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Scegli il file in cui registrare...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Nome del progetto</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Componi un nome per le nuove registrazioni:</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Riproduci da... premimi</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>Nessun audio ricevuto</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Seleziona una stazione...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Seleziona una stazione</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Invita ospiti via email</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Registra su... premimi</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Scegli il file in cui registrare...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Scegli il file in cui registrare</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Riproduci da... premimi</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Apri file da riprodurre...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Apri file da riprodurre</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>OUT

IN</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Registra</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Microfono acceso/trasmetti</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Microfono acceso e trasmissione</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Silenzia suoneria</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Livello cuffie</translation>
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
        <translation>Cuffie mute/attive</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Talkback</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Tastierino</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Livello microfono</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Livello del microfono</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Preascolto on/off</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>Codice PIN errato</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Avviso di trasmissione</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>Nessuna destinazione codec impostata.
In attesa di una chiamata...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Errore di connessione</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Errore del microfono</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Tentata chiamata a </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Chiamata in arrivo da: </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Nome utente o password errati.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Nessuna risposta</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Ma quell'utente non è online.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Ma quell'utente ha annullato la chiamata.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Ma quell'utente è occupato.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Ma quell&apos;indirizzo non è raggiungibile.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Ma quell'utente ha rifiutato il formato richiesto.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Ma quell'utente non sembra esistere.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Chiamata rifiutata dal server SIP.
Forse non sei registrato?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Ricevuta una risposta non valida.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>Server SIP non disponibile.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Tempo scaduto.
Nessun flusso in ingresso.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>Registrazione SIP..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>Server SIP sconosciuto,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>Impossibile registrarsi.
Forse nome utente o password errati?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Microfono muto on/off</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Livello cuffie
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>PREASCOLTO</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Monitor prima dell'uscita</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>PREASCOLTO DOPO FADER DI USCITA</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Silenzia microfono</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>MUTO</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Filtro passa-alto</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>TAGLIO BASSI</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Ingresso stereo o mono</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STEREO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Livello monitor in dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>LIVELLO  PREASCOLTO</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Lettore di file audio</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Preferiti</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>File fissati</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Ordina elenco</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Modalità di riproduzione</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Contenitori</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>File audio</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>File fissati</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Aggiungi cartella, unità o cloud</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Aggiungi contenitore</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Rimuovi contenitore</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Elenco dei contenitori preferiti</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Opzioni di ordinamento</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Opzioni di riproduzione dei file</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Elenco dei file audio</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Aggiungi all'elenco dei fissati</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Rimuovi dall'elenco dei fissati</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Elenco dei file fissati</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo on/off: si sente solo il file</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo on off</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Livello di riproduzione</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>per data</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>per dimensione</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Invertito</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Modalità di riproduzione</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Doppio clic</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Riproduci - Stop</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Riproduci al clic</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Loop - Stop</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Imposta:</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Imposta alias</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Imposta tasto rapido</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Aggiungi un contenitore di file wav</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Livello di riproduzione
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>File non trovato</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Frequenza di campionamento non supportata.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Sono ammessi solo file a 16, 24 o 32 bit.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Errore del file %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Formato dati non supportato %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>Impossibile caricare la playlist</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Almeno un file ha %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>Forse un file citato non esiste?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>Impossibile caricare il file</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Livello microfono
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Modifica stazione</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nome</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>Il nome della stazione nella rubrica.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocollo</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP: RTP semplice verso IP:PORTA. SC-RTP: lo stesso flusso inviato su ogni interfaccia di rete attiva, e su IPv4 e IPv6 dove entrambe le parti lo consentono. SIP (N/ACIP): una chiamata tramite un server SIP o direttamente al codec remoto. SHOUTcast e Icecast: un flusso verso un server di streaming.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>destinazione</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP: IP:PORTA o URL:PORTA, oppure SRV: e un record DNS SRV. SIP: la parte utente del codec remoto e il server SIP uniti da @, oppure solo il codec. SHOUTcast e Icecast: IP:PORTA o URL:PORTA.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>stun</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>Il server STUN, un URL o un indirizzo; usato solo per SIP.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titolo</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>Il titolo del flusso inviato al server di streaming.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utente</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>Il tuo accesso per SIP, SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>password</source>
        <translation>password</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>La tua password per SIP, SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>mount point</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>Il mount point su un server SHOUTcast o Icecast.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>risposta</translation>
    </message>
    <message>
        <source>description</source>
        <translation>descrizione</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>La descrizione del flusso per SHOUTcast e Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>formato</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>Il formato del flusso in uscita.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>canali</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>frequenza di campionamento</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>La frequenza di campionamento del flusso in uscita.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>bitrate</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>Il bitrate del flusso in uscita.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>frame</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Quanti frame audio entrano in un pacchetto. Ogni voce mostra il bitrate lordo Rb e i pacchetti al secondo; meno pacchetti alleggeriscono la rete con un po' più di ritardo.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>buffer
jitter (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>buffer jitter (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Buffer aggiuntivo solo per il flusso di ritorno.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>buffer jitter
dinamico (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>buffer jitter dinamico (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Intervallo di buffer dinamico solo per il flusso di ritorno.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Modalità talkback ( push to talk )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VIDEO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Registrazione automatica attiva</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>risoluzione</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>frequenza fotogrammi</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>bitrate video</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>intervallo
fotogramma completo</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>intervallo fotogramma completo</translation>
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
        <source>Add a station</source>
        <translation>Aggiungi una stazione</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>Il campo %1 è troppo lungo: una stazione vi conserva al massimo %2 byte.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Inizio automatico</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Fine automatica</translation>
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
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Contatore file</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Data e ora</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Usa nome del progetto</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Usa nome della stazione</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>ID chiamante</translation>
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
        <translation>Apri file da riprodurre...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Scegli il file in cui registrare...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>Da un file</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>Da un URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Aggiungi stazione...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Lettore di file audio</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Editor audio</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Seleziona una stazione...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Seleziona I/O audio...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Seleziona video ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Seleziona video</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Opzioni...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Scorciatoie da tastiera ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Modifica scorciatoie da tastiera</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Informazioni</translation>
    </message>
    <message>
        <source>available</source>
        <translation>disponibile</translation>
    </message>
    <message>
        <source>away</source>
        <translation>assente</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>al telefono</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>occupato</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>offline</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Aggiungi rubrica</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Strumenti</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Presenza</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Aggiungi rubrica da un file</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>File csv (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Carica rubrica</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Rubrica caricata correttamente</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>A causa dei criteri di sistema attuali,&lt;br&gt;non è possibile creare una registrazione in questa posizione:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Scegli un'altra posizione di registrazione nelle Opzioni</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Nessuno</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Riproduci</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Riproduci/Pausa</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Riproduci/Stop</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Microfono</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connetti</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Registra</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Alza volume microfono</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Abbassa volume microfono</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Alza volume cuffie</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Abbassa volume cuffie</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Alza volume riproduzione</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Abbassa volume riproduzione</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Precedente</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Successivo</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Elenco registrazioni</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Aggiungi</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Reimposta</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Predefinito</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Elimina</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Salva</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Tasto</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Lettore</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Editor</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Finestra live</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Premi un tasto. Combinalo con Ctrl o Alt.</translation>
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
        <translation>Tastierino </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Barra spaziatrice</translation>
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
        <translation>Invio</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Invio (tastierino)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Ins</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Canc</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Sinistra</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Destra</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Giù</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Pag su</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Pag giù</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume giù</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume su</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Media: riproduci</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Media: stop</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Media: precedente</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Media: successivo</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Media: registra</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Media: pausa</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Classico</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Grigio</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Oro</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Grigio 3D</translation>
    </message>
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
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>Il server non risponde più durante il caricamento (niente per %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>Il server non risponde più durante l'accesso (niente per %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>Il server non risponde più al cambio della cartella %1 (niente per %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>Il server %1 non è più nelle opzioni</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Invia l'intero file a %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Invia da %1 a %2 (%3 s) a %4</translation>
    </message>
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
        <source>No camera found</source>
        <translation>Nessuna telecamera trovata</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>Nessuna scheda DeckLink trovata</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>L'indirizzo del server %1 non inizia con https://: nome utente e password vengono inviati solo su una connessione cifrata con un certificato verificato</translation>
    </message>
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
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>L'indirizzo del server %1 non inizia con https://: nome utente e password vengono inviati solo su una connessione cifrata con un certificato verificato</translation>
    </message>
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
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Telecamera non impostata</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Telecamera</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Errore della telecamera</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>Coda troppo lunga per recuperare</translation>
    </message>
</context>
</TS>
