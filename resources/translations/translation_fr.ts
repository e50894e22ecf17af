<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>CLiveLib</name>
    <message>
        <source>Can not start video input, Maybe not connected ?</source>
        <translation>Impossible de démarrer l'entrée vidéo, peut-être non connectée ?</translation>
    </message>
    <message>
        <source>Can not start audio I/O.
Please check the sample-rate or connections.
Input: %1
Output: %2</source>
        <translation>Impossible de démarrer les E/S audio.
Vérifiez la fréquence d'échantillonnage ou les connexions.
Entrée : %1
Sortie : %2</translation>
    </message>
    <message>
        <source>Audio error</source>
        <translation>Erreur audio</translation>
    </message>
    <message>
        <source>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Input: %2&lt;br&gt;Output: %3</source>
        <translation>&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Entrée : %2&lt;br&gt;Sortie : %3</translation>
    </message>
    <message>
        <source>Free</source>
        <translation>Libre</translation>
    </message>
    <message>
        <source>Remaining</source>
        <translation>Restant</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Disk space reached lower limit of %1m</source>
        <translation>L'espace disque a atteint la limite basse de %1m</translation>
    </message>
</context>
<context>
    <name>Intake</name>
    <message>
        <source>Load as Phonebook: </source>
        <translation>Charger comme annuaire : </translation>
    </message>
    <message>
        <source>Backup data done</source>
        <translation>Sauvegarde des données terminée</translation>
    </message>
    <message>
        <source>All Data Saved to:
%1</source>
        <translation>Toutes les données enregistrées dans :
%1</translation>
    </message>
    <message>
        <source>Backup data error</source>
        <translation>Erreur de sauvegarde des données</translation>
    </message>
    <message>
        <source>Restore data</source>
        <translation>Restaurer les données</translation>
    </message>
    <message>
        <source>Are you sure to restore all data from:
%1</source>
        <translation>Voulez-vous vraiment restaurer toutes les données depuis :
%1</translation>
    </message>
    <message>
        <source>Restore data error</source>
        <translation>Erreur de restauration des données</translation>
    </message>
    <message>
        <source>Restore data done</source>
        <translation>Restauration terminée</translation>
    </message>
    <message>
        <source>All Data Restored

Application needs to restart</source>
        <translation>Toutes les données restaurées

Le programme doit redémarrer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Added to station list:
</source>
        <translation>Ajoutée à la liste des stations :
</translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>About Info</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Orvell</source>
        <translation>Orvell</translation>
    </message>
    <message>
        <source>&amp;copy; %1 Orvell. All rights reserved.</source>
        <translation>&amp;copy; %1 Orvell. Tous droits réservés.</translation>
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
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Call</source>
        <translation>Appeler</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
</context>
<context>
    <name>callwarning</name>
    <message>
        <source>Dialog</source>
        <translation>Fenêtre</translation>
    </message>
    <message>
        <source>TextLabel</source>
        <translation>Texte</translation>
    </message>
    <message>
        <source>Pickup call</source>
        <translation>Décrocher</translation>
    </message>
    <message>
        <source>Ignore</source>
        <translation>Ignorer</translation>
    </message>
    <message>
        <source>Reject</source>
        <translation>Refuser</translation>
    </message>
</context>
<context>
    <name>chooseaudioio</name>
    <message>
        <source>PulseAudio latency</source>
        <translation>Latence PulseAudio</translation>
    </message>
    <message>
        <source>Latency</source>
        <translation>Latence</translation>
    </message>
    <message>
        <source>Latency in milliseconds</source>
        <translation>Latence en millisecondes</translation>
    </message>
    <message>
        <source>JACK
control</source>
        <translation>Contrôle
JACK</translation>
    </message>
    <message>
        <source>JACK</source>
        <translation>JACK</translation>
    </message>
    <message>
        <source>JACK server</source>
        <translation>Serveur JACK</translation>
    </message>
    <message>
        <source>For PulseAudio (shared), samplerates of input and output have to be the same !</source>
        <translation>Pour PulseAudio (partagé), les fréquences d'échantillonnage de l'entrée et de la sortie doivent être identiques !</translation>
    </message>
    <message>
        <source>ALSA latency</source>
        <translation>Latence ALSA</translation>
    </message>
    <message>
        <source>No sound card found</source>
        <translation>Aucune carte son trouvée</translation>
    </message>
    <message>
        <source>Select audio I/O</source>
        <translation>Choisir les E/S audio</translation>
    </message>
    <message>
        <source>Audio driver type</source>
        <translation>Type de pilote audio</translation>
    </message>
    <message>
        <source>Wasapi Latency</source>
        <translation>Latence Wasapi</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Input FS = 44100 Hz </source>
        <translation>FS entrée = 44100 Hz </translation>
    </message>
    <message>
        <source>Output FS = 44100 Hz </source>
        <translation>FS sortie = 44100 Hz </translation>
    </message>
    <message>
        <source>ASIO device</source>
        <translation>Périphérique ASIO</translation>
    </message>
    <message>
        <source>ASIO
Control Panel</source>
        <translation>ASIO
Panneau de configuration</translation>
    </message>
    <message>
        <source>Input device</source>
        <translation>Périphérique d'entrée</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stéréo</translation>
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
        <translation>liste des entrées audio</translation>
    </message>
    <message>
        <source>Input channel for mono stream:</source>
        <translation>Canal d'entrée du flux mono :</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Left+Right</source>
        <translation>Gauche+Droite</translation>
    </message>
    <message>
        <source>Output device</source>
        <translation>Périphérique de sortie</translation>
    </message>
    <message>
        <source>audio output list</source>
        <translation>liste des sorties audio</translation>
    </message>
    <message>
        <source>Output channel:</source>
        <translation>Canal de sortie :</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>Les deux</translation>
    </message>
    <message>
        <source>Vela settings</source>
        <translation>Réglages Vela</translation>
    </message>
    <message>
        <source>Open Vela Controller App</source>
        <translation>Ouvrir l'application Vela Controller</translation>
    </message>
    <message>
        <source>Vela Control</source>
        <translation>Contrôle Vela</translation>
    </message>
    <message>
        <source>TARVO settings</source>
        <translation>Réglages TARVO</translation>
    </message>
    <message>
        <source>Open Tarvo-D Controller app</source>
        <translation>Ouvrir l'application Tarvo-D Controller</translation>
    </message>
    <message>
        <source>TARVO-D Control</source>
        <translation>Contrôle TARVO-D</translation>
    </message>
    <message>
        <source>Test Mic to Heaphones</source>
        <translation>Tester le micro dans le casque</translation>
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
        <translation>Annuler</translation>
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
        <translation>désactivé</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>retiré</translation>
    </message>
    <message>
        <source>unplugged</source>
        <translation>débranché</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>device</source>
        <translation>périphérique</translation>
    </message>
    <message>
        <source>input</source>
        <translation>entrée</translation>
    </message>
    <message>
        <source>output</source>
        <translation>sortie</translation>
    </message>
    <message>
        <source>Your currently selected audio %1 is %2:
%3</source>
        <translation>Votre %1 audio choisi est %2 :
%3</translation>
    </message>
    <message>
        <source>ASIO</source>
        <translation>ASIO</translation>
    </message>
    <message>
        <source>! Input FS = %1 Hz</source>
        <translation>! FS entrée = %1 Hz</translation>
    </message>
    <message>
        <source>! Output FS = %1 Hz</source>
        <translation>! FS sortie = %1 Hz</translation>
    </message>
    <message>
        <source>Samplerates not Equal</source>
        <translation>Fréquences d'échantillonnage différentes</translation>
    </message>
    <message>
        <source>For Wasapi Shared, samplerates of input and output have to be the same !</source>
        <translation>Avec Wasapi Shared, les fréquences d'entrée et de sortie doivent être identiques !</translation>
    </message>
</context>
<context>
    <name>choosestation</name>
    <message>
        <source>The reply is larger than %1 MB.</source>
        <translation>La réponse dépasse %1 Mo.</translation>
    </message>
    <message>
        <source>The reply did not end within %1 s.</source>
        <translation>La réponse ne s'est pas terminée en %1 s.</translation>
    </message>
    <message>
        <source>The phonebook %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>Le répertoire %1 n'a pas pu être enregistré.
Le fichier sur le disque est inchangé.</translation>
    </message>
    <message>
        <source>Save error</source>
        <translation>Erreur d'enregistrement</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Sélectionner une station</translation>
    </message>
    <message>
        <source>New..</source>
        <translation>Nouvelle..</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nouvelle</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>delete</source>
        <translation>supprimer</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Trier</translation>
    </message>
    <message>
        <source>clear</source>
        <translation>effacer</translation>
    </message>
    <message>
        <source>station list</source>
        <translation>liste des stations</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Unsupported codec</source>
        <translation>Codec non pris en charge</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Last used</source>
        <translation>Dernière utilisation</translation>
    </message>
    <message>
        <source>Delete Station</source>
        <translation>Supprimer la station</translation>
    </message>
    <message>
        <source>Removing &quot;%1&quot;,
Are you sure ?</source>
        <translation>Suppression de « %1 »,
êtes-vous sûr ?</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Retirer</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Open error</source>
        <translation>Erreur d&apos;ouverture</translation>
    </message>
    <message>
        <source>Phonebook URL</source>
        <translation>URL de l&apos;annuaire</translation>
    </message>
    <message>
        <source>Download error</source>
        <translation>Erreur de téléchargement</translation>
    </message>
    <message>
        <source>Too many redirections</source>
        <translation>Trop de redirections</translation>
    </message>
    <message>
        <source>Incorrect Phonebook type</source>
        <translation>Type d&apos;annuaire incorrect</translation>
    </message>
    <message>
        <source>Filename error</source>
        <translation>Erreur de nom de fichier</translation>
    </message>
    <message>
        <source>Can not overwrite local phonebook.
Please rename it on your webserver.</source>
        <translation>Impossible d&apos;écraser l&apos;annuaire local.
Veuillez le renommer sur votre serveur web.</translation>
    </message>
    <message>
        <source>Cannot be deciphered</source>
        <translation>Impossible à déchiffrer</translation>
    </message>
    <message>
        <source>The stored key cannot read this phonebook now; it is kept and read again at the next start.</source>
        <translation>La clé enregistrée ne peut pas lire cet annuaire pour l&apos;instant ; il est conservé et relu au prochain démarrage.</translation>
    </message>
</context>
<context>
    <name>stationpincode</name>
    <message>
        <source>Enter Code</source>
        <translation>Saisir le code</translation>
    </message>
    <message>
        <source>Station Name</source>
        <translation>Nom de la station</translation>
    </message>
    <message>
        <source>Enter today's password for the station:</source>
        <translation>Saisissez le mot de passe du jour pour la station :</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>xplatform</name>
    <message>
        <source>Incoming call from:
</source>
        <translation>Appel entrant de :
</translation>
    </message>
</context>
<context>
    <name>ChooseURL</name>
    <message>
        <source>Add phonebook from a URL</source>
        <translation>Ajouter un annuaire depuis une URL</translation>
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
        <translation>Annuler</translation>
    </message>
</context>
<context>
    <name>Edit</name>
    <message>
        <source>Save error</source>
        <translation>Erreur d&apos;enregistrement</translation>
    </message>
    <message>
        <source>The playlist %1 could not be saved.
The file on disk is unchanged.</source>
        <translation>La liste de lecture %1 n&apos;a pas pu être enregistrée.
Le fichier sur le disque est inchangé.</translation>
    </message>
    <message>
        <source>These files cannot be played or their path is too long (%1 bytes at most) and were not added:
%2</source>
        <translation>Ces fichiers ne peuvent pas être lus ou leur chemin est trop long (%1 octets au plus) et n'ont pas été ajoutés :
%2</translation>
    </message>
    <message>
        <source>The video of %1 cannot be saved</source>
        <translation>La vidéo de %1 ne peut pas être enregistrée</translation>
    </message>
    <message>
        <source>A playlist item's path holds %1 bytes at most:
%2</source>
        <translation>Le chemin d'un élément de liste de lecture compte au plus %1 octets :
%2</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
    <message>
        <source>Create playlist</source>
        <translation>Créer une liste de lecture</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Publish</source>
        <translation>Publier</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Édition</translation>
    </message>
    <message>
        <source>Adjust level in dB</source>
        <translation>Ajuster le niveau en dB</translation>
    </message>
    <message>
        <source>to original file</source>
        <translation>vers le fichier d'origine</translation>
    </message>
    <message>
        <source>Open ...</source>
        <translation>Ouvrir ...</translation>
    </message>
    <message>
        <source>Save as..</source>
        <translation>Enregistrer sous..</translation>
    </message>
    <message>
        <source>Delete file</source>
        <translation>Supprimer le fichier</translation>
    </message>
    <message>
        <source>Render</source>
        <translation>Rendu</translation>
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
        <translation>Accepter</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fondu entrant</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fondu sortant</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Import file</source>
        <translation>Importer un fichier</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Audio files (*.wav *.mp2 *.mp3 *.mus *.bwf);;Playlist (*.zpl)</source>
        <translation>Tous les fichiers pris en charge (*.wav *.mp2 *.mp3 *.mus *.bwf *.zpl);;Fichiers audio (*.wav *.mp2 *.mp3 *.mus *.bwf);;Liste de lecture (*.zpl)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Create a new playlist starting with </source>
        <translation>Créer une nouvelle liste de lecture commençant par </translation>
    </message>
    <message>
        <source>File exists</source>
        <translation>Le fichier existe</translation>
    </message>
    <message>
        <source>Use </source>
        <translation>Utiliser </translation>
    </message>
    <message>
        <source>.zpl instead ?</source>
        <translation>.zpl à la place ?</translation>
    </message>
    <message>
        <source>New Name</source>
        <translation>Nouveau nom</translation>
    </message>
    <message>
        <source>Rename the playlist item</source>
        <translation>Renommer l'élément de la liste de lecture</translation>
    </message>
    <message>
        <source>Rename the file</source>
        <translation>Renommer le fichier</translation>
    </message>
    <message>
        <source>This file is referred to by 1 other file.
Delete both files ?</source>
        <translation>Ce fichier est référencé par 1 autre fichier.
Supprimer les deux fichiers ?</translation>
    </message>
    <message>
        <source>This file is referred to by %1 other files.
Delete all files ?</source>
        <translation>Ce fichier est référencé par %1 autres fichiers.
Supprimer tous les fichiers ?</translation>
    </message>
    <message>
        <source>File referral</source>
        <translation>Référence de fichier</translation>
    </message>
    <message>
        <source>Save the edited file to new file.</source>
        <translation>Enregistrer le fichier modifié dans un nouveau fichier.</translation>
    </message>
    <message>
        <source>File Exists, Overwrite ?</source>
        <translation>Le fichier existe, l'écraser ?</translation>
    </message>
    <message>
        <source>File error</source>
        <translation>Erreur de fichier</translation>
    </message>
    <message>
        <source>File cannot be saved</source>
        <translation>Impossible d'enregistrer le fichier</translation>
    </message>
    <message>
        <source>Save the whole playlist to a new uncompressed wave file.</source>
        <translation>Enregistrer toute la liste de lecture dans un nouveau fichier wave non compressé.</translation>
    </message>
    <message>
        <source>Save the selected area to a new uncompressed wave file.</source>
        <translation>Enregistrer la zone sélectionnée dans un nouveau fichier wave non compressé.</translation>
    </message>
    <message>
        <source> instead ?</source>
        <translation> à la place ?</translation>
    </message>
</context>
<context>
    <name>EditorCore</name>
    <message>
        <source>The selection could not be stored in the file (is the disk full?).
Your file is unchanged.</source>
        <translation>La sélection n'a pas pu être enregistrée dans le fichier (disque plein ?).
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>Accept level</source>
        <translation>Accepter le niveau</translation>
    </message>
    <message>
        <source>Fade In</source>
        <translation>Fondu entrant</translation>
    </message>
    <message>
        <source>Fade Out</source>
        <translation>Fondu sortant</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Couper</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Rogner</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insérer</translation>
    </message>
    <message>
        <source>Revert</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Undo (%1)</source>
        <translation>Annuler (%1)</translation>
    </message>
    <message>
        <source>Redo (%1)</source>
        <translation>Rétablir (%1)</translation>
    </message>
    <message>
        <source>Edit failed</source>
        <translation>Échec de la modification</translation>
    </message>
    <message>
        <source>The edited version could not be written completely (is the disk full?).
Your file is unchanged.</source>
        <translation>La version modifiée n'a pas pu être écrite entièrement (le disque est-il plein ?).
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>The version before this edit could not be kept (is the disk full?).
Your file is unchanged.</source>
        <translation>La version précédant cette modification n'a pas pu être conservée (le disque est-il plein ?).
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>The edited version could not replace your file.
Your file is unchanged.</source>
        <translation>La version modifiée n'a pas pu remplacer votre fichier.
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>Undo failed</source>
        <translation>Échec de l'annulation</translation>
    </message>
    <message>
        <source>The current version could not be kept for Redo (is the disk full?).
Your file is unchanged.</source>
        <translation>La version actuelle n'a pas pu être conservée pour Rétablir (le disque est-il plein ?).
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>The earlier version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La version antérieure n'a pas pu remplacer votre fichier.
Votre fichier et son historique sont inchangés.</translation>
    </message>
    <message>
        <source>Redo failed</source>
        <translation>Échec du rétablissement</translation>
    </message>
    <message>
        <source>The current version could not be kept for Undo (is the disk full?).
Your file is unchanged.</source>
        <translation>La version actuelle n'a pas pu être conservée pour Annuler (le disque est-il plein ?).
Votre fichier est inchangé.</translation>
    </message>
    <message>
        <source>The undone version could not replace your file.
Your file and its history are unchanged.</source>
        <translation>La version annulée n'a pas pu remplacer votre fichier.
Votre fichier et son historique sont inchangés.</translation>
    </message>
    <message>
        <source>Discard all %1 edit steps and go back to the file as it was?</source>
        <translation>Abandonner les %1 étapes de modification et revenir au fichier tel qu'il était ?</translation>
    </message>
    <message>
        <source>Revert failed</source>
        <translation>Échec du rétablissement de l'original</translation>
    </message>
    <message>
        <source>The original version could not replace your file.
The edit history is kept.</source>
        <translation>La version d'origine n'a pas pu remplacer votre fichier.
L'historique des modifications est conservé.</translation>
    </message>
    <message>
        <source>Adjust level
%1 dB</source>
        <translation>Ajuster le niveau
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
        <translation>Action requise</translation>
    </message>
    <message>
        <source>You have not applied the level-change yet</source>
        <translation>Vous n'avez pas encore appliqué le changement de niveau</translation>
    </message>
</context>
<context>
    <name>ImportFile</name>
    <message>
        <source>Audio file import</source>
        <translation>Importation de fichier audio</translation>
    </message>
    <message>
        <source>What do you want to do ?</source>
        <translation>Que voulez-vous faire ?</translation>
    </message>
    <message>
        <source>Import to Recordings</source>
        <translation>Importer dans les enregistrements</translation>
    </message>
    <message>
        <source>Import for FT</source>
        <translation>Importer pour FT</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>File import</source>
        <translation>Importation de fichier</translation>
    </message>
    <message>
        <source>&quot;%1&quot; holds no audio that can be imported.</source>
        <translation>« %1 » ne contient aucun audio importable.</translation>
    </message>
</context>
<context>
    <name>LiveBase</name>
    <message>
        <source>No camera: the call goes on without video</source>
        <translation>Pas de caméra : l'appel continue sans vidéo</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protection du bouton</translation>
    </message>
    <message>
        <source>This will stop the Live Stream.

Disconnect ?</source>
        <translation>Cela arrêtera le flux en direct.

Déconnecter ?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Ouvrir un fichier à lire</translation>
    </message>
    <message>
        <source>All supported files (*.wav *.bwf *.zpl);;Audio files (*.wav *.bwf);;Playlist (*.zpl)</source>
        <translation>Tous les fichiers pris en charge (*.wav *.bwf *.zpl);;Fichiers audio (*.wav *.bwf);;Liste de lecture (*.zpl)</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Choisir le fichier d'enregistrement...</translation>
    </message>
    <message>
        <source>Project Name</source>
        <translation>Nom du projet</translation>
    </message>
    <message>
        <source>Construct a name for your new recordings:</source>
        <translation>Composez un nom pour vos nouveaux enregistrements :</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Lire depuis... appuyez ici</translation>
    </message>
</context>
<context>
    <name>LiveWindow</name>
    <message>
        <source>No audio received</source>
        <translation>Aucun son reçu</translation>
    </message>
    <message>
        <source>Zenu Live</source>
        <translation>Zenu Live</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Choisissez une station...</translation>
    </message>
    <message>
        <source>Select a station</source>
        <translation>Choisir une station</translation>
    </message>
    <message>
        <source>50:00</source>
        <translation>50:00</translation>
    </message>
    <message>
        <source>Invite guests via email</source>
        <translation>Inviter des invités par e-mail</translation>
    </message>
    <message>
        <source>Record to... press me</source>
        <translation>Enregistrer vers... appuyez ici</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Choisir le fichier d'enregistrement...</translation>
    </message>
    <message>
        <source>Choose file to record to</source>
        <translation>Choisir le fichier d'enregistrement</translation>
    </message>
    <message>
        <source>Play from... press me</source>
        <translation>Lire depuis... appuyez ici</translation>
    </message>
    <message>
        <source>Open file for playing...</source>
        <translation>Ouvrir un fichier à lire...</translation>
    </message>
    <message>
        <source>Open file for playing</source>
        <translation>Ouvrir un fichier à lire</translation>
    </message>
    <message>
        <source>OUT

IN</source>
        <translation>SORT

ENTR</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Mic on/transmit</source>
        <translation>Micro actif/émission</translation>
    </message>
    <message>
        <source>Microphone on and transmit</source>
        <translation>Microphone actif et émission</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Mute Bell</source>
        <translation>Couper la sonnerie</translation>
    </message>
    <message>
        <source>Headphone level</source>
        <translation>Niveau du casque</translation>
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
        <translation>Casque muet/actif</translation>
    </message>
    <message>
        <source>00:00:00</source>
        <translation>00:00:00</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Talk Back</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Dail Pad</source>
        <translation>Clavier de numérotation</translation>
    </message>
    <message>
        <source>Mic level</source>
        <translation>Niveau micro</translation>
    </message>
    <message>
        <source>Microphone level</source>
        <translation>Niveau du microphone</translation>
    </message>
    <message>
        <source>Switch Cue On/Off</source>
        <translation>Pré-écoute marche/arrêt</translation>
    </message>
    <message>
        <source>Pincode incorrect</source>
        <translation>Code PIN incorrect</translation>
    </message>
    <message>
        <source>Transmit warning</source>
        <translation>Avertissement d'émission</translation>
    </message>
    <message>
        <source>There is no codec destination set.
Waiting for a call...</source>
        <translation>Aucune destination de codec n'est définie.
En attente d'un appel...</translation>
    </message>
    <message>
        <source>Connect error</source>
        <translation>Erreur de connexion</translation>
    </message>
    <message>
        <source>Mic error</source>
        <translation>Erreur du microphone</translation>
    </message>
    <message>
        <source>Tried to call </source>
        <translation>Tentative d'appel vers </translation>
    </message>
    <message>
        <source>Incoming call from: </source>
        <translation>Appel entrant de : </translation>
    </message>
    <message>
        <source>Wrong user name or password.</source>
        <translation>Nom d'utilisateur ou mot de passe incorrect.</translation>
    </message>
    <message>
        <source>No answer</source>
        <translation>Pas de réponse</translation>
    </message>
    <message>
        <source>
But that user is not online.</source>
        <translation>
Mais cet utilisateur n'est pas en ligne.</translation>
    </message>
    <message>
        <source>
But that user cancelled the call.</source>
        <translation>
Mais cet utilisateur a annulé l'appel.</translation>
    </message>
    <message>
        <source>
But that user is busy.</source>
        <translation>
Mais cet utilisateur est occupé.</translation>
    </message>
    <message>
        <source>
But that address cannot be reached.</source>
        <translation>
Mais cette adresse est injoignable.</translation>
    </message>
    <message>
        <source>
But that user refused the requested format.</source>
        <translation>
Mais cet utilisateur a refusé le format demandé.</translation>
    </message>
    <message>
        <source>
But that user does not seem to exist.</source>
        <translation>
Mais cet utilisateur ne semble pas exister.</translation>
    </message>
    <message>
        <source>Call refused by SIP server.
Maybe you're not registered ?</source>
        <translation>Appel refusé par le serveur SIP.
Peut-être n'êtes-vous pas enregistré ?</translation>
    </message>
    <message>
        <source>Malformed response received.</source>
        <translation>Réponse mal formée reçue.</translation>
    </message>
    <message>
        <source>SIP Server down.</source>
        <translation>Serveur SIP hors service.</translation>
    </message>
    <message>
        <source>Time out.
No input stream anymore.</source>
        <translation>Délai dépassé.
Plus de flux entrant.</translation>
    </message>
    <message>
        <source>SIP registering..</source>
        <translation>Enregistrement SIP..</translation>
    </message>
    <message>
        <source>SIP Server not known,</source>
        <translation>Serveur SIP inconnu,</translation>
    </message>
    <message>
        <source>Can not register.
Maybe username or password wrong ?</source>
        <translation>Enregistrement impossible.
Nom d'utilisateur ou mot de passe erroné ?</translation>
    </message>
    <message>
        <source>Mic Mute On/Off</source>
        <translation>Micro muet marche/arrêt</translation>
    </message>
    <message>
        <source>Headphone level
%1 dB</source>
        <translation>Niveau du casque
%1 dB</translation>
    </message>
</context>
<context>
    <name>MicPopup</name>
    <message>
        <source>Monitor</source>
        <translation>Écoute</translation>
    </message>
    <message>
        <source>CUE</source>
        <translation>PRÉ-ÉCOUTE</translation>
    </message>
    <message>
        <source>Pre output monitor</source>
        <translation>Écoute avant la sortie</translation>
    </message>
    <message>
        <source>CUE POST OUTPUT FADER</source>
        <translation>PRÉ-ÉCOUTE APRÈS FADER DE SORTIE</translation>
    </message>
    <message>
        <source>Mute Microphone</source>
        <translation>Couper le microphone</translation>
    </message>
    <message>
        <source>MUTE</source>
        <translation>MUET</translation>
    </message>
    <message>
        <source>Lo Cut filter</source>
        <translation>Filtre coupe-bas</translation>
    </message>
    <message>
        <source>LO CUT</source>
        <translation>COUPE-BAS</translation>
    </message>
    <message>
        <source>Stereo or Mono input</source>
        <translation>Entrée stéréo ou mono</translation>
    </message>
    <message>
        <source>STEREO</source>
        <translation>STÉRÉO</translation>
    </message>
    <message>
        <source>Monitor level in dB</source>
        <translation>Niveau d'écoute en dB</translation>
    </message>
    <message>
        <source>dB</source>
        <translation>dB</translation>
    </message>
    <message>
        <source>CUE  LEVEL</source>
        <translation>NIVEAU  ÉCOUTE</translation>
    </message>
</context>
<context>
    <name>Player</name>
    <message>
        <source>Sound File Player</source>
        <translation>Lecteur de fichiers son</translation>
    </message>
    <message>
        <source>Favorite</source>
        <translation>Favoris</translation>
    </message>
    <message>
        <source>Pinned Files</source>
        <translation>Fichiers épinglés</translation>
    </message>
    <message>
        <source>Sort List</source>
        <translation>Trier la liste</translation>
    </message>
    <message>
        <source>Play mode</source>
        <translation>Mode de lecture</translation>
    </message>
    <message>
        <source>Containers</source>
        <translation>Conteneurs</translation>
    </message>
    <message>
        <source>Sound Files</source>
        <translation>Fichiers son</translation>
    </message>
    <message>
        <source>Pinned files</source>
        <translation>Fichiers épinglés</translation>
    </message>
    <message>
        <source>Add Folder, Drive or Cloud</source>
        <translation>Ajouter un dossier, un lecteur ou un cloud</translation>
    </message>
    <message>
        <source>Add container</source>
        <translation>Ajouter un conteneur</translation>
    </message>
    <message>
        <source>Remove Container</source>
        <translation>Retirer le conteneur</translation>
    </message>
    <message>
        <source>Favorite Containers list</source>
        <translation>Liste des conteneurs favoris</translation>
    </message>
    <message>
        <source>Sorting options</source>
        <translation>Options de tri</translation>
    </message>
    <message>
        <source>File playing options</source>
        <translation>Options de lecture des fichiers</translation>
    </message>
    <message>
        <source>Sound File list</source>
        <translation>Liste des fichiers son</translation>
    </message>
    <message>
        <source>Add to Pinned list</source>
        <translation>Ajouter à la liste des épinglés</translation>
    </message>
    <message>
        <source>Remove from Pinned list</source>
        <translation>Retirer de la liste des épinglés</translation>
    </message>
    <message>
        <source>Pinned File list</source>
        <translation>Liste des fichiers épinglés</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Switch Solo On/Off : Only the file is heard</source>
        <translation>Solo marche/arrêt : seul le fichier est entendu</translation>
    </message>
    <message>
        <source>Switch Solo On Off</source>
        <translation>Solo marche arrêt</translation>
    </message>
    <message>
        <source>Play level</source>
        <translation>Niveau de lecture</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>by Time</source>
        <translation>par date</translation>
    </message>
    <message>
        <source>by Size</source>
        <translation>par taille</translation>
    </message>
    <message>
        <source>Reversed</source>
        <translation>Inversé</translation>
    </message>
    <message>
        <source>Play Mode</source>
        <translation>Mode de lecture</translation>
    </message>
    <message>
        <source>Double click</source>
        <translation>Double-clic</translation>
    </message>
    <message>
        <source>Play - Stop</source>
        <translation>Lecture - Arrêt</translation>
    </message>
    <message>
        <source>Play on Hit</source>
        <translation>Lecture au clic</translation>
    </message>
    <message>
        <source>Loop - Stop</source>
        <translation>Boucle - Arrêt</translation>
    </message>
    <message>
        <source>Set:</source>
        <translation>Définir :</translation>
    </message>
    <message>
        <source>Set Alias</source>
        <translation>Définir un alias</translation>
    </message>
    <message>
        <source>Set Shortkey</source>
        <translation>Définir une touche de raccourci</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Add a wav file container</source>
        <translation>Ajouter un conteneur de fichiers wav</translation>
    </message>
    <message>
        <source>Play level
%1 dB</source>
        <translation>Niveau de lecture
%1 dB</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>Unsupported sample-rate.</source>
        <translation>Fréquence d'échantillonnage non prise en charge.</translation>
    </message>
    <message>
        <source>Only 16, 24 or 32-bit files allowed.</source>
        <translation>Seuls les fichiers 16, 24 ou 32 bits sont autorisés.</translation>
    </message>
    <message>
        <source>File error %1</source>
        <translation>Erreur de fichier %1</translation>
    </message>
    <message>
        <source>Unsupported data Format %1</source>
        <translation>Format de données non pris en charge %1</translation>
    </message>
    <message>
        <source>Can not load playlist</source>
        <translation>Impossible de charger la liste de lecture</translation>
    </message>
    <message>
        <source>At least one file has %1</source>
        <translation>Au moins un fichier a %1</translation>
    </message>
    <message>
        <source>Maybe a referred file doesn't exist?</source>
        <translation>Un fichier référencé n'existe peut-être pas ?</translation>
    </message>
    <message>
        <source>Can not load file</source>
        <translation>Impossible de charger le fichier</translation>
    </message>
    <message>
        <source>Mic level
%1 dB</source>
        <translation>Niveau micro
%1 dB</translation>
    </message>
</context>
<context>
    <name>addstation</name>
    <message>
        <source>Edit station</source>
        <translation>Modifier la station</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>The station's name in the phonebook.</source>
        <translation>Le nom de la station dans l'annuaire.</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocole</translation>
    </message>
    <message>
        <source>RTP: plain RTP to IP:PORT. SC-RTP: the same stream sent over every active network interface, and over IPv4 and IPv6 where both ends allow. SIP (N/ACIP): a call through a SIP server or straight to the remote codec. SHOUTcast and Icecast: a stream to a streaming server.</source>
        <translation>RTP : RTP simple vers IP:PORT. SC-RTP : le même flux envoyé sur chaque interface réseau active, et en IPv4 et IPv6 lorsque les deux extrémités le permettent. SIP (N/ACIP) : un appel via un serveur SIP ou directement vers le codec distant. SHOUTcast et Icecast : un flux vers un serveur de streaming.</translation>
    </message>
    <message>
        <source>destination</source>
        <translation>destination</translation>
    </message>
    <message>
        <source>RTP: IP:PORT or URL:PORT, or SRV: and a DNS SRV record. SIP: the remote codec's user part and the SIP server joined by @, or the codec alone. SHOUTcast and Icecast: IP:PORT or URL:PORT.</source>
        <translation>RTP : IP:PORT ou URL:PORT, ou SRV: et un enregistrement DNS SRV. SIP : la partie utilisateur du codec distant et le serveur SIP reliés par @, ou le codec seul. SHOUTcast et Icecast : IP:PORT ou URL:PORT.</translation>
    </message>
    <message>
        <source>stun</source>
        <translation>stun</translation>
    </message>
    <message>
        <source>The STUN server, a URL or an address; used only for SIP.</source>
        <translation>Le serveur STUN, une URL ou une adresse ; utilisé uniquement pour SIP.</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titre</translation>
    </message>
    <message>
        <source>The stream title sent to the streaming server.</source>
        <translation>Le titre du flux envoyé au serveur de streaming.</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utilisateur</translation>
    </message>
    <message>
        <source>Your own log-on for SIP, SHOUTcast or Icecast.</source>
        <translation>Votre propre identifiant pour SIP, SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>password</source>
        <translation>mot de passe</translation>
    </message>
    <message>
        <source>Your own password for SIP, SHOUTcast or Icecast.</source>
        <translation>Votre propre mot de passe pour SIP, SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>mount</source>
        <translation>point de montage</translation>
    </message>
    <message>
        <source>The mount point on a SHOUTcast or Icecast server.</source>
        <translation>Le point de montage sur un serveur SHOUTcast ou Icecast.</translation>
    </message>
    <message>
        <source>answer</source>
        <translation>réponse</translation>
    </message>
    <message>
        <source>description</source>
        <translation>description</translation>
    </message>
    <message>
        <source>The stream description for SHOUTcast and Icecast.</source>
        <translation>La description du flux pour SHOUTcast et Icecast.</translation>
    </message>
    <message>
        <source>format</source>
        <translation>format</translation>
    </message>
    <message>
        <source>The format of the outgoing stream.</source>
        <translation>Le format du flux sortant.</translation>
    </message>
    <message>
        <source>channels</source>
        <translation>canaux</translation>
    </message>
    <message>
        <source>sample rate</source>
        <translation>fréquence d'échantillonnage</translation>
    </message>
    <message>
        <source>The sample rate of the outgoing stream.</source>
        <translation>La fréquence d'échantillonnage du flux sortant.</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>débit binaire</translation>
    </message>
    <message>
        <source>The bit rate of the outgoing stream.</source>
        <translation>Le débit binaire du flux sortant.</translation>
    </message>
    <message>
        <source>frames</source>
        <translation>trames</translation>
    </message>
    <message>
        <source>How many audio frames go into one packet. Each entry shows the gross bit rate Rb and the packets per second; fewer packets ease the network at a little more delay.</source>
        <translation>Combien de trames audio vont dans un paquet. Chaque entrée indique le débit brut Rb et les paquets par seconde ; moins de paquets soulagent le réseau au prix d'un peu plus de latence.</translation>
    </message>
    <message>
        <source>jitter
buffer(ms)</source>
        <translation>tampon de
gigue (ms)</translation>
    </message>
    <message>
        <source>jitter buffer(ms)</source>
        <translation>tampon de gigue (ms)</translation>
    </message>
    <message>
        <source>Extra buffer for the returning stream only.</source>
        <translation>Tampon supplémentaire pour le flux de retour uniquement.</translation>
    </message>
    <message>
        <source>dynamic jitter
buffer(ms)</source>
        <translation>tampon de gigue
dynamique (ms)</translation>
    </message>
    <message>
        <source>dynamic jitter buffer(ms)</source>
        <translation>tampon de gigue dynamique (ms)</translation>
    </message>
    <message>
        <source>Dynamic buffer range for the returning stream only.</source>
        <translation>Plage de tampon dynamique pour le flux de retour uniquement.</translation>
    </message>
    <message>
        <source>Talk Back mode ( Push to Talk )</source>
        <translation>Mode retour ( appuyer pour parler )</translation>
    </message>
    <message>
        <source>VIDEO</source>
        <translation>VIDÉO</translation>
    </message>
    <message>
        <source>Auto Record on</source>
        <translation>Enregistrement automatique activé</translation>
    </message>
    <message>
        <source>resolution</source>
        <translation>résolution</translation>
    </message>
    <message>
        <source>framerate</source>
        <translation>fréquence d'images</translation>
    </message>
    <message>
        <source>video bitrate</source>
        <translation>débit vidéo</translation>
    </message>
    <message>
        <source>full frame
interval</source>
        <translation>intervalle
d'image complète</translation>
    </message>
    <message>
        <source>full frame interval</source>
        <translation>intervalle d'image complète</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add a station</source>
        <translation>Ajouter une station</translation>
    </message>
    <message>
        <source>The %1 is too long: a station keeps at most %2 bytes there.</source>
        <translation>Le champ %1 est trop long : une station y garde au plus %2 octets.</translation>
    </message>
</context>
<context>
    <name>choosename</name>
    <message>
        <source>Automated Begin</source>
        <translation>Début automatique</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Automated End</source>
        <translation>Fin automatique</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>File Counter</source>
        <translation>Compteur de fichiers</translation>
    </message>
    <message>
        <source>DateTime stamp</source>
        <translation>Horodatage</translation>
    </message>
    <message>
        <source>Use Project Name</source>
        <translation>Utiliser le nom du projet</translation>
    </message>
    <message>
        <source>Use Station Name</source>
        <translation>Utiliser le nom de la station</translation>
    </message>
    <message>
        <source>Caller Id</source>
        <translation>Identifiant de l'appelant</translation>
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
        <translation>Ouvrir un fichier à lire...</translation>
    </message>
    <message>
        <source>Choose file to record to...</source>
        <translation>Choisir le fichier d'enregistrement...</translation>
    </message>
    <message>
        <source>From a file</source>
        <translation>Depuis un fichier</translation>
    </message>
    <message>
        <source>From a URL</source>
        <translation>Depuis une URL</translation>
    </message>
    <message>
        <source>Add Station...</source>
        <translation>Ajouter une station...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Sound file Player</source>
        <translation>Lecteur de fichiers son</translation>
    </message>
    <message>
        <source>Audio Editor</source>
        <translation>Éditeur audio</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>Select a station...</source>
        <translation>Choisir une station...</translation>
    </message>
    <message>
        <source>Select audio I/O...</source>
        <translation>Choisir les E/S audio...</translation>
    </message>
    <message>
        <source>Select video ...</source>
        <translation>Choisir la vidéo ...</translation>
    </message>
    <message>
        <source>Select video</source>
        <translation>Choisir la vidéo</translation>
    </message>
    <message>
        <source>Options...</source>
        <translation>Options...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts ...</source>
        <translation>Raccourcis clavier ...</translation>
    </message>
    <message>
        <source>Edit keyboard shortcuts</source>
        <translation>Modifier les raccourcis clavier</translation>
    </message>
    <message>
        <source>About</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>available</source>
        <translation>disponible</translation>
    </message>
    <message>
        <source>away</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>on the phone</source>
        <translation>au téléphone</translation>
    </message>
    <message>
        <source>busy</source>
        <translation>occupé</translation>
    </message>
    <message>
        <source>offline</source>
        <translation>hors ligne</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Fichier</translation>
    </message>
    <message>
        <source>Add Phonebook</source>
        <translation>Ajouter un annuaire</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Outils</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Présence</translation>
    </message>
    <message>
        <source>Add phonebook from a file</source>
        <translation>Ajouter un annuaire depuis un fichier</translation>
    </message>
    <message>
        <source>csv Files (*.csv)</source>
        <translation>Fichiers csv (*.csv)</translation>
    </message>
    <message>
        <source>Load PhoneBook</source>
        <translation>Charger l'annuaire</translation>
    </message>
    <message>
        <source>Phone book loaded succesfully</source>
        <translation>Annuaire chargé avec succès</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Due to current system policies,&lt;br&gt;a recording can not be created at this location:&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Please choose a different recording location in Options</source>
        <translation>En raison des règles actuelles du système,&lt;br&gt;aucun enregistrement ne peut être créé à cet emplacement :&lt;br&gt;&lt;b&gt;%1&lt;/b&gt;&lt;br&gt;Veuillez choisir un autre emplacement d'enregistrement dans les Options</translation>
    </message>
</context>
<context>
    <name>KeyCommands</name>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Lire</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>Lecture/Pause</translation>
    </message>
    <message>
        <source>Play/Stop</source>
        <translation>Lecture/Arrêt</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêt</translation>
    </message>
    <message>
        <source>Mic</source>
        <translation>Micro</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connecter</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Mic Volume up</source>
        <translation>Monter le volume micro</translation>
    </message>
    <message>
        <source>Mic Volume down</source>
        <translation>Baisser le volume micro</translation>
    </message>
    <message>
        <source>HP Volume up</source>
        <translation>Monter le volume du casque</translation>
    </message>
    <message>
        <source>HP Volume down</source>
        <translation>Baisser le volume du casque</translation>
    </message>
    <message>
        <source>Play Volume up</source>
        <translation>Monter le volume de lecture</translation>
    </message>
    <message>
        <source>Play Volume down</source>
        <translation>Baisser le volume de lecture</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Recordings list</source>
        <translation>Liste des enregistrements</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Ajouter</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Réinitialiser</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Touche</translation>
    </message>
    <message>
        <source>Player</source>
        <translation>Lecteur</translation>
    </message>
    <message>
        <source>Editor</source>
        <translation>Éditeur</translation>
    </message>
    <message>
        <source>Live Window</source>
        <translation>Fenêtre en direct</translation>
    </message>
    <message>
        <source>Type in key. Combine with Ctrl or Alt.</source>
        <translation>Tapez une touche. Combinez avec Ctrl ou Alt.</translation>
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
        <translation>Pavé numérique </translation>
    </message>
    <message>
        <source>Space-bar</source>
        <translation>Barre d'espace</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Entrée (pavé)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Inser</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Suppr</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Début</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Fin</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Page up</source>
        <translation>Page préc.</translation>
    </message>
    <message>
        <source>Page down</source>
        <translation>Page suiv.</translation>
    </message>
    <message>
        <source>Volume down</source>
        <translation>Volume bas</translation>
    </message>
    <message>
        <source>Volume up</source>
        <translation>Volume haut</translation>
    </message>
    <message>
        <source>Media play</source>
        <translation>Média : lecture</translation>
    </message>
    <message>
        <source>Media stop</source>
        <translation>Média : arrêt</translation>
    </message>
    <message>
        <source>Media previous</source>
        <translation>Média : précédent</translation>
    </message>
    <message>
        <source>Media next</source>
        <translation>Média : suivant</translation>
    </message>
    <message>
        <source>Media record</source>
        <translation>Média : enregistrement</translation>
    </message>
    <message>
        <source>Media pause</source>
        <translation>Média : pause</translation>
    </message>
</context>
<context>
    <name>Options</name>
    <message>
        <source>Classic</source>
        <translation>Classique</translation>
    </message>
    <message>
        <source>Grey</source>
        <translation>Gris</translation>
    </message>
    <message>
        <source>Gold</source>
        <translation>Or</translation>
    </message>
    <message>
        <source>Grey 3D</source>
        <translation>Gris 3D</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>General</source>
        <translation>Général</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>Affichage</translation>
    </message>
    <message>
        <source>Light Theme</source>
        <translation>Thème clair</translation>
    </message>
    <message>
        <source>Dark Theme</source>
        <translation>Thème sombre</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Large Clock Display</source>
        <translation>Grande horloge</translation>
    </message>
    <message>
        <source>Status light</source>
        <translation>Voyant d&apos;état</translation>
    </message>
    <message>
        <source>Audio In</source>
        <translation>Entrée audio</translation>
    </message>
    <message>
        <source>Microphone Fader  lock</source>
        <translation>Verrouiller le fader du micro</translation>
    </message>
    <message>
        <source>Microphone Fader as Level Control</source>
        <translation>Fader du micro comme réglage de niveau</translation>
    </message>
    <message>
        <source>Mic Mute instead of Cue</source>
        <translation>Coupure micro au lieu de pré-écoute</translation>
    </message>
    <message>
        <source>Fader control integration</source>
        <translation>Intégration du contrôle de fader</translation>
    </message>
    <message>
        <source>Connection</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Button Guard</source>
        <translation>Protection des boutons</translation>
    </message>
    <message>
        <source>Auto Connect on Startup</source>
        <translation>Connexion automatique au démarrage</translation>
    </message>
    <message>
        <source>Display network jitter meters</source>
        <translation>Afficher les indicateurs de gigue réseau</translation>
    </message>
    <message>
        <source>Connection Lost Alert:</source>
        <translation>Alerte de perte de connexion :</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>at 1 second loss</source>
        <translation>à 1 seconde de perte</translation>
    </message>
    <message>
        <source>at 2 seconds</source>
        <translation>à 2 secondes</translation>
    </message>
    <message>
        <source>at 3 seconds</source>
        <translation>à 3 secondes</translation>
    </message>
    <message>
        <source>at 4 seconds</source>
        <translation>à 4 secondes</translation>
    </message>
    <message>
        <source>at 5 seconds</source>
        <translation>à 5 secondes</translation>
    </message>
    <message>
        <source>Network interface</source>
        <translation>Interface réseau</translation>
    </message>
    <message>
        <source>Call forward automatically</source>
        <translation>Renvoi d&apos;appel automatique</translation>
    </message>
    <message>
        <source>number On</source>
        <translation>Numéro activer</translation>
    </message>
    <message>
        <source>number Off</source>
        <translation>Numéro désactiver</translation>
    </message>
    <message>
        <source>Logging level</source>
        <translation>Niveau de journalisation</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Erreurs</translation>
    </message>
    <message>
        <source>All</source>
        <translation>Tous</translation>
    </message>
    <message>
        <source>Keep days</source>
        <translation>Jours de conservation</translation>
    </message>
    <message>
        <source>Log files Base Location :</source>
        <translation>Emplacement de base des journaux :</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Config</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>User Data:</source>
        <translation>Données utilisateur :</translation>
    </message>
    <message>
        <source>Backup</source>
        <translation>Sauvegarder</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>Restaurer</translation>
    </message>
    <message>
        <source>Language:</source>
        <translation>Langue :</translation>
    </message>
    <message>
        <source>Check for updates automatically</source>
        <translation>Rechercher automatiquement les mises à jour</translation>
    </message>
    <message>
        <source>Default Phonebook:</source>
        <translation>Annuaire par défaut :</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>user</source>
        <translation>utilisateur</translation>
    </message>
    <message>
        <source>password</source>
        <translation>mot de passe</translation>
    </message>
    <message>
        <source>Load now</source>
        <translation>Charger maintenant</translation>
    </message>
    <message>
        <source>Reload at startup</source>
        <translation>Recharger au démarrage</translation>
    </message>
    <message>
        <source>Load Configuration</source>
        <translation>Charger la configuration</translation>
    </message>
    <message>
        <source>Reload remote configuration</source>
        <translation>Recharger la configuration distante</translation>
    </message>
    <message>
        <source>Last loaded:</source>
        <translation>Dernier chargement :</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>Enregistrement</translation>
    </message>
    <message>
        <source>Recording location:</source>
        <translation>Emplacement d&apos;enregistrement :</translation>
    </message>
    <message>
        <source>Choose...</source>
        <translation>Choisir...</translation>
    </message>
    <message>
        <source>Recording Mode:</source>
        <translation>Mode d&apos;enregistrement :</translation>
    </message>
    <message>
        <source>Recording Channels:</source>
        <translation>Canaux d&apos;enregistrement :</translation>
    </message>
    <message>
        <source>as Station</source>
        <translation>comme la station</translation>
    </message>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stéréo</translation>
    </message>
    <message>
        <source>Recording Format:</source>
        <translation>Format d&apos;enregistrement :</translation>
    </message>
    <message>
        <source>16 bit</source>
        <translation>16 bits</translation>
    </message>
    <message>
        <source>24 bit</source>
        <translation>24 bits</translation>
    </message>
    <message>
        <source>Auto Record</source>
        <translation>Enregistrement automatique</translation>
    </message>
    <message>
        <source>Auto load recordings for Playing</source>
        <translation>Charger automatiquement les enregistrements pour la lecture</translation>
    </message>
    <message>
        <source>Auto play recordings</source>
        <translation>Lire automatiquement les enregistrements</translation>
    </message>
    <message>
        <source>Edit Fade Type:</source>
        <translation>Type de fondu à l&apos;édition :</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>Linéaire</translation>
    </message>
    <message>
        <source>Log</source>
        <translation>Logarithmique</translation>
    </message>
    <message>
        <source>dB Log</source>
        <translation>Logarithmique en dB</translation>
    </message>
    <message>
        <source>SIP</source>
        <translation>SIP</translation>
    </message>
    <message>
        <source>Identity</source>
        <translation>Identité</translation>
    </message>
    <message>
        <source>SIP server</source>
        <translation>Serveur SIP</translation>
    </message>
    <message>
        <source>displayname</source>
        <translation>nom affiché</translation>
    </message>
    <message>
        <source>Use extra identities for incoming calls</source>
        <translation>Utiliser des identités supplémentaires pour les appels entrants</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
    <message>
        <source>name</source>
        <translation>nom</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;user&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;utilisateur&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;password&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;mot de passe&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;SIP server&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Serveur SIP&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Dial number input</source>
        <translation>Saisie du numéro</translation>
    </message>
    <message>
        <source>Use IPV6 when available</source>
        <translation>Utiliser IPv6 si disponible</translation>
    </message>
    <message>
        <source>Auto answer</source>
        <translation>Réponse automatique</translation>
    </message>
    <message>
        <source>rtp port</source>
        <translation>port RTP</translation>
    </message>
    <message>
        <source>Framing timeout</source>
        <translation>Délai de trame</translation>
    </message>
    <message>
        <source>1 second</source>
        <translation>1 seconde</translation>
    </message>
    <message>
        <source>2 seconds</source>
        <translation>2 secondes</translation>
    </message>
    <message>
        <source>3 seconds</source>
        <translation>3 secondes</translation>
    </message>
    <message>
        <source>4 seconds</source>
        <translation>4 secondes</translation>
    </message>
    <message>
        <source>5 seconds</source>
        <translation>5 secondes</translation>
    </message>
    <message>
        <source>Presence</source>
        <translation>Présence</translation>
    </message>
    <message>
        <source>Which stations</source>
        <translation>Quelles stations</translation>
    </message>
    <message>
        <source>Upload</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>New Server</source>
        <translation>Nouveau serveur</translation>
    </message>
    <message>
        <source>Remove Server</source>
        <translation>Supprimer le serveur</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;URL&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>directory</source>
        <translation>répertoire</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reporter</translation>
    </message>
    <message>
        <source>country code</source>
        <translation>code pays</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organisation</translation>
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
        <translation>Archive DIRA</translation>
    </message>
    <message>
        <source>FT</source>
        <translation>FT</translation>
    </message>
    <message>
        <source>Given name</source>
        <translation>Prénom</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Surname&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Nom&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Telephone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Téléphone&lt;span style=&quot; color:#ff0000;&quot;&gt;*&lt;/span&gt;&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Story</source>
        <translation>Sujet</translation>
    </message>
    <message>
        <source>Cloud Destination</source>
        <translation>Destination cloud</translation>
    </message>
    <message>
        <source>FTP Destination</source>
        <translation>Destination FTP</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>Réseau</translation>
    </message>
    <message>
        <source>UPnP</source>
        <translation>UPnP</translation>
    </message>
    <message>
        <source>Opens the ports on the router</source>
        <translation>Ouvre les ports sur le routeur</translation>
    </message>
    <message>
        <source>Instance</source>
        <translation>Instance</translation>
    </message>
    <message>
        <source>as title</source>
        <translation>comme titre</translation>
    </message>
    <message>
        <source>as tag</source>
        <translation>comme mot-clé</translation>
    </message>
    <message>
        <source>Snap to grid</source>
        <translation>Aligner sur la grille</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>Audio input direct</source>
        <translation>Entrée audio directe</translation>
    </message>
    <message>
        <source>OUT stream</source>
        <translation>Flux SORTANT</translation>
    </message>
    <message>
        <source>IN stream</source>
        <translation>Flux ENTRANT</translation>
    </message>
    <message>
        <source>OUT and IN stream Mix</source>
        <translation>Mixage des flux SORTANT et ENTRANT</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate channels</source>
        <translation>Flux SORTANT et ENTRANT sur des canaux séparés</translation>
    </message>
    <message>
        <source>OUT and IN stream as separate files</source>
        <translation>Flux SORTANT et ENTRANT dans des fichiers séparés</translation>
    </message>
    <message>
        <source>Last 5 Connected</source>
        <translation>Les 5 dernières connectées</translation>
    </message>
    <message>
        <source>The rtp port &quot;%1&quot; is not a port number from 1 to 65535.</source>
        <translation>Le port RTP « %1 » n&apos;est pas un numéro de port de 1 à 65535.</translation>
    </message>
    <message>
        <source>System Locale (%1)</source>
        <translation>Langue du système (%1)</translation>
    </message>
    <message>
        <source>Choose Log files base location for all Instances</source>
        <translation>Choisir l&apos;emplacement de base des journaux pour toutes les instances</translation>
    </message>
    <message>
        <source>Choose location to record to</source>
        <translation>Choisir l&apos;emplacement d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation>Chargement...</translation>
    </message>
    <message>
        <source>Choose Cloud Directory</source>
        <translation>Choisir le dossier cloud</translation>
    </message>
</context>
<context>
    <name>Upload</name>
    <message>
        <source>The server stopped answering during the upload (nothing for %1 s)</source>
        <translation>Le serveur ne répond plus pendant l'envoi (rien depuis %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering during the login (nothing for %1 s)</source>
        <translation>Le serveur ne répond plus pendant la connexion (rien depuis %1 s)</translation>
    </message>
    <message>
        <source>The server stopped answering at the change to directory %1 (nothing for %2 s)</source>
        <translation>Le serveur ne répond plus au changement vers le dossier %1 (rien depuis %2 s)</translation>
    </message>
    <message>
        <source>The server %1 is no longer in the options</source>
        <translation>Le serveur %1 ne figure plus dans les options</translation>
    </message>
    <message>
        <source>Sends the whole file to %1</source>
        <translation>Envoie le fichier entier vers %1</translation>
    </message>
    <message>
        <source>Sends %1 to %2 (%3 s) to %4</source>
        <translation>Envoie de %1 à %2 (%3 s) vers %4</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nom du fichier</translation>
    </message>
    <message>
        <source>server</source>
        <translation>serveur</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>débit</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Fichier BWF</translation>
    </message>
    <message>
        <source>reporter</source>
        <translation>reporter</translation>
    </message>
    <message>
        <source>description</source>
        <translation>description</translation>
    </message>
    <message>
        <source>country</source>
        <translation>pays</translation>
    </message>
    <message>
        <source>organisation</source>
        <translation>organisation</translation>
    </message>
    <message>
        <source>department</source>
        <translation>service</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>FTP</source>
        <translation>FTP</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Le chemin du fichier est trop long (256 octets ou plus) : %1</translation>
    </message>
    <message>
        <source>Enter a file name</source>
        <translation>Saisissez un nom de fichier</translation>
    </message>
    <message>
        <source>The file name must not contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Le nom du fichier ne doit contenir ni « / », ni « \ », ni « .. »</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Impossible de créer le fichier à transférer</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Rien à convertir</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Création du fichier : </translation>
    </message>
    <message>
        <source>No valid sample rate</source>
        <translation>Aucune fréquence d&apos;échantillonnage valide</translation>
    </message>
    <message>
        <source>A transfer is running</source>
        <translation>Un transfert est en cours</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Connecting...</source>
        <translation>Connexion...</translation>
    </message>
    <message>
        <source>Can not connect</source>
        <translation>Connexion impossible</translation>
    </message>
    <message>
        <source>The host key of %1 has changed (now %2); the upload is refused. Remove the old key from %3 only if the server&apos;s key was really replaced.</source>
        <translation>La clé d&apos;hôte de %1 a changé (maintenant %2) ; l&apos;envoi est refusé. Ne supprimez l&apos;ancienne clé de %3 que si la clé du serveur a réellement été remplacée.</translation>
    </message>
    <message>
        <source>The server %1 is not known yet. Its host key fingerprint is
%2
Trust this key?</source>
        <translation>Le serveur %1 n&apos;est pas encore connu. L&apos;empreinte de sa clé d&apos;hôte est
%2
Faire confiance à cette clé ?</translation>
    </message>
    <message>
        <source>The host key of %1 was not accepted</source>
        <translation>La clé d&apos;hôte de %1 n&apos;a pas été acceptée</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Connexion au compte impossible</translation>
    </message>
    <message>
        <source>Can not start SFTP</source>
        <translation>Impossible de démarrer SFTP</translation>
    </message>
    <message>
        <source>Can not change to directory </source>
        <translation>Impossible d&apos;aller dans le répertoire </translation>
    </message>
    <message>
        <source>Uploading: </source>
        <translation>Envoi en cours : </translation>
    </message>
    <message>
        <source>Hide</source>
        <translation>Masquer</translation>
    </message>
    <message>
        <source>Can not start uploading</source>
        <translation>Impossible de démarrer l&apos;envoi</translation>
    </message>
    <message>
        <source>Upload ready: </source>
        <translation>Envoi terminé : </translation>
    </message>
    <message>
        <source>FTP cancelled</source>
        <translation>FTP annulé</translation>
    </message>
    <message>
        <source>FTP error: </source>
        <translation>Erreur FTP : </translation>
    </message>
    <message>
        <source>FTP error</source>
        <translation>Erreur FTP</translation>
    </message>
    <message>
        <source>Error creating Video Audio part</source>
        <translation>Erreur à la création de la partie vidéo et audio</translation>
    </message>
    <message>
        <source>FTP error: Cannot create/open the video file</source>
        <translation>Erreur FTP : impossible de créer/ouvrir le fichier vidéo</translation>
    </message>
</context>
<context>
    <name>archive</name>
    <message>
        <source>Nothing to convert</source>
        <translation>Rien à convertir</translation>
    </message>
    <message>
        <source>Can not create the file to transfer</source>
        <translation>Impossible de créer le fichier à transférer</translation>
    </message>
</context>
<context>
    <name>choosevideoio</name>
    <message>
        <source>No camera found</source>
        <translation>Aucune caméra trouvée</translation>
    </message>
    <message>
        <source>No DeckLink card found</source>
        <translation>Aucune carte DeckLink trouvée</translation>
    </message>
    <message>
        <source>Choose Video</source>
        <translation>Choisir la vidéo</translation>
    </message>
    <message>
        <source>Input Driver</source>
        <translation>Pilote d&apos;entrée</translation>
    </message>
    <message>
        <source>video input list</source>
        <translation>liste des entrées vidéo</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>Résolution</translation>
    </message>
    <message>
        <source>resolution selection</source>
        <translation>choix de la résolution</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>i/s</translation>
    </message>
    <message>
        <source>framerate selection</source>
        <translation>choix de la fréquence d&apos;images</translation>
    </message>
    <message>
        <source>If the picture is upside down</source>
        <translation>Si l&apos;image est à l&apos;envers</translation>
    </message>
    <message>
        <source>Flip Vertical</source>
        <translation>Retourner verticalement</translation>
    </message>
    <message>
        <source>Mirror for Front Cameras</source>
        <translation>Miroir pour caméras frontales</translation>
    </message>
    <message>
        <source>Flip Horizontal</source>
        <translation>Retourner horizontalement</translation>
    </message>
    <message>
        <source>Output Driver</source>
        <translation>Pilote de sortie</translation>
    </message>
    <message>
        <source>video output list</source>
        <translation>liste des sorties vidéo</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>Sortie</translation>
    </message>
</context>
<context>
    <name>swupdate</name>
    <message>
        <source>Update</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source>A newer version of Zenu Live is available: 1.1.7
Do you want to quit Zenu Live and download this latest version ?
After downloading you can install Zenu Live over the old one.
Version history:</source>
        <translation>Une version plus récente de Zenu Live est disponible : 1.1.7
Voulez-vous quitter Zenu Live et télécharger cette dernière version ?
Après le téléchargement, vous pouvez installer Zenu Live par-dessus l&apos;ancienne.
Historique des versions :</translation>
    </message>
    <message>
        <source>Download</source>
        <translation>Télécharger</translation>
    </message>
    <message>
        <source>Skip this version</source>
        <translation>Ignorer cette version</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
%3
Version history since your version %4:</source>
        <translation>Une version plus récente de %1 est disponible : %2
%3
Historique des versions depuis votre version %4 :</translation>
    </message>
    <message>
        <source>A newer version of %1 is available: %2
Version history since your version %3:</source>
        <translation>Une version plus récente de %1 est disponible : %2
Historique des versions depuis votre version %3 :</translation>
    </message>
</context>
<context>
    <name>uploadAFT</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>L'adresse du serveur %1 ne commence pas par https:// : le nom d'utilisateur et le mot de passe ne sont envoyés que par une connexion chiffrée avec un certificat vérifié</translation>
    </message>
    <message>
        <source>Dialog</source>
        <translation>Dialogue</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Rechteinhaber</source>
        <translation>Ayant droit</translation>
    </message>
    <message>
        <source>Beitragstyp</source>
        <translation>Type de sujet</translation>
    </message>
    <message>
        <source>Kommentar</source>
        <translation>Commentaire</translation>
    </message>
    <message>
        <source>Bearbeiter</source>
        <translation>Éditeur</translation>
    </message>
    <message>
        <source>VSat</source>
        <translation>VSat</translation>
    </message>
    <message>
        <source>Themenkennung</source>
        <translation>Identifiant du thème</translation>
    </message>
    <message>
        <source>Quelle</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Informat</source>
        <translation>Format d&apos;entrée</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Fichier BWF</translation>
    </message>
    <message>
        <source>Aufnahmeort</source>
        <translation>Lieu d&apos;enregistrement</translation>
    </message>
    <message>
        <source>Priority</source>
        <translation>Priorité</translation>
    </message>
    <message>
        <source>Sprache</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>Ressort</source>
        <translation>Rubrique</translation>
    </message>
    <message>
        <source>Verteiler</source>
        <translation>Distributeur</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Effacer</translation>
    </message>
    <message>
        <source>Zieltabelle</source>
        <translation>Table cible</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>Nom du fichier</translation>
    </message>
    <message>
        <source>RA-Zieltabelle</source>
        <translation>Table cible RA</translation>
    </message>
    <message>
        <source>Audiocodec</source>
        <translation>Codec audio</translation>
    </message>
    <message>
        <source>Bitrate</source>
        <translation>Débit</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Fill in the details of the server/codec you want to connect to.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Saisissez les détails du serveur/codec auquel vous voulez vous connecter.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Set the protocol to use.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation>&lt;html&gt;&lt;head/&gt;&lt;body&gt;&lt;p&gt;Définissez le protocole à utiliser.&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titre</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Le chemin du fichier est trop long (256 octets ou plus) : %1</translation>
    </message>
    <message>
        <source>File loaded</source>
        <translation>Fichier chargé</translation>
    </message>
    <message>
        <source>No permission for this table.&lt;br&gt;Please contact support.</source>
        <translation>Aucune autorisation pour cette table.&lt;br&gt;Veuillez contacter le support.</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Arrêté</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Rien à convertir</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Le nom du fichier ne doit être ni vide ni contenir « / », « \ » ou « .. »</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Création du fichier : </translation>
    </message>
    <message>
        <source>Not logged in: the file was not sent</source>
        <translation>Non connecté : le fichier n&apos;a pas été envoyé</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Récupération de l&apos;historique...</translation>
    </message>
    <message>
        <source>Error at registering upload</source>
        <translation>Erreur à l&apos;enregistrement de l&apos;envoi</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Terminé !</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Erreur d&apos;envoi : %1, état : %2</translation>
    </message>
    <message>
        <source>Registering upload</source>
        <translation>Enregistrement de l&apos;envoi</translation>
    </message>
    <message>
        <source>Can not get transaction ID</source>
        <translation>Impossible d&apos;obtenir l&apos;identifiant de transaction</translation>
    </message>
    <message>
        <source>SSL certificate error:
</source>
        <translation>Erreur de certificat SSL :
</translation>
    </message>
    <message>
        <source>Can not log in</source>
        <translation>Connexion au compte impossible</translation>
    </message>
    <message>
        <source>Logged in</source>
        <translation>Connecté</translation>
    </message>
</context>
<context>
    <name>uploadDIRA</name>
    <message>
        <source>The server address %1 does not begin with https://: the user name and password are sent only over an encrypted connection with a verified certificate</source>
        <translation>L'adresse du serveur %1 ne commence pas par https:// : le nom d'utilisateur et le mot de passe ne sont envoyés que par une connexion chiffrée avec un certificat vérifié</translation>
    </message>
    <message>
        <source>DIRA</source>
        <translation>DIRA</translation>
    </message>
    <message>
        <source>file name</source>
        <translation>nom du fichier</translation>
    </message>
    <message>
        <source>box</source>
        <translation>boîte</translation>
    </message>
    <message>
        <source>title</source>
        <translation>titre</translation>
    </message>
    <message>
        <source>description</source>
        <translation>description</translation>
    </message>
    <message>
        <source>remarks</source>
        <translation>remarques</translation>
    </message>
    <message>
        <source>BWF</source>
        <translation>BWF</translation>
    </message>
    <message>
        <source>BWF file</source>
        <translation>Fichier BWF</translation>
    </message>
    <message>
        <source>codec</source>
        <translation>codec</translation>
    </message>
    <message>
        <source>bitrate</source>
        <translation>débit</translation>
    </message>
    <message>
        <source>destinations</source>
        <translation>destinations</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>Boîte</translation>
    </message>
    <message>
        <source>Last change</source>
        <translation>Dernière modification</translation>
    </message>
    <message>
        <source>Upload status</source>
        <translation>État de l&apos;envoi</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Terminé</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>The path of the file is too long (256 bytes or more): %1</source>
        <translation>Le chemin du fichier est trop long (256 octets ou plus) : %1</translation>
    </message>
    <message>
        <source>No DIRA server address in the options</source>
        <translation>Aucune adresse de serveur DIRA dans les options</translation>
    </message>
    <message>
        <source>Nothing to convert</source>
        <translation>Rien à convertir</translation>
    </message>
    <message>
        <source>The file name must not be empty nor contain &quot;/&quot;, &quot;\&quot; or &quot;..&quot;</source>
        <translation>Le nom du fichier ne doit être ni vide ni contenir « / », « \ » ou « .. »</translation>
    </message>
    <message>
        <source>Creating the file: </source>
        <translation>Création du fichier : </translation>
    </message>
    <message>
        <source>Creating box...</source>
        <translation>Création de la boîte...</translation>
    </message>
    <message>
        <source>Send file metadata...</source>
        <translation>Envoi des métadonnées du fichier...</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>Connexion</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>Envoi en cours</translation>
    </message>
    <message>
        <source>Finishing upload...</source>
        <translation>Finalisation de l&apos;envoi...</translation>
    </message>
    <message>
        <source>Getting history...</source>
        <translation>Récupération de l&apos;historique...</translation>
    </message>
    <message>
        <source>Error at upload:%1, status:%2</source>
        <translation>Erreur d&apos;envoi : %1, état : %2</translation>
    </message>
    <message>
        <source>Error at uploading</source>
        <translation>Erreur à l&apos;envoi</translation>
    </message>
    <message>
        <source>Error at finishing box</source>
        <translation>Erreur à la finalisation de la boîte</translation>
    </message>
    <message>
        <source>Ready !</source>
        <translation>Terminé !</translation>
    </message>
    <message>
        <source>Error at creating box</source>
        <translation>Erreur à la création de la boîte</translation>
    </message>
    <message>
        <source>Error at post file metadata</source>
        <translation>Erreur à l&apos;envoi des métadonnées du fichier</translation>
    </message>
    <message>
        <source>Error at getting destinations:%1, status:%2</source>
        <translation>Erreur à la récupération des destinations : %1, état : %2</translation>
    </message>
    <message>
        <source>Error at history:%1, status:%2</source>
        <translation>Erreur d&apos;historique : %1, état : %2</translation>
    </message>
</context>
<context>
    <name>QTCamera</name>
    <message>
        <source>Camera not set</source>
        <translation>Caméra non définie</translation>
    </message>
</context>
<context>
    <name>ShowViewFinder</name>
    <message>
        <source>Camera</source>
        <translation>Caméra</translation>
    </message>
</context>
<context>
    <name>ViewFinder</name>
    <message>
        <source>Camera error</source>
        <translation>Erreur de caméra</translation>
    </message>
</context>
<context>
    <name>x264thread</name>
    <message>
        <source>Queue to large to catchup</source>
        <translation>File trop longue pour rattraper le retard</translation>
    </message>
</context>
</TS>
