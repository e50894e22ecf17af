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
</TS>
