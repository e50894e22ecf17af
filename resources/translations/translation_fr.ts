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
</TS>
