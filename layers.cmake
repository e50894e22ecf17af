# The program above the engine, lowest first: the folders each layer owns and the
# layers it uses. engine < binding < kit < {live, phonebook, media, video, upload,
# options} < shell. A feature reaches only the kit, the binding and the engine's
# public headers (video and upload also use media's recorder and playlist file);
# only the shell names two features. ZenuLayers.cmake refuses any other include,
# an include into the engine's own folders, and a source folder no layer owns.
zenu_layer_declare(binding DIRS binding binding/meters binding/dialogs binding/devices binding/devices/alsa
                                binding/devices/pulse binding/devices/jack binding/devices/qt)
zenu_layer_declare(kit DIRS kit kit/looks kit/platform DEPENDS binding)
zenu_layer_declare(live DIRS live live/dialogs DEPENDS kit binding)
zenu_layer_declare(phonebook DIRS phonebook DEPENDS kit binding)
zenu_layer_declare(media DIRS media media/editor media/import media/player DEPENDS kit binding)
zenu_layer_declare(video DIRS video video/mp4 video/decklink video/replay video/decoder video/preview
                   DEPENDS media kit binding)
zenu_layer_declare(upload DIRS upload upload/aft upload/dira upload/transfer DEPENDS media kit binding)
zenu_layer_declare(options DIRS options options/dialog options/update options/backup options/provisioning
                   DEPENDS kit binding)
zenu_layer_declare(shell DIRS shell shell/dialogs
                   DEPENDS live phonebook media video upload options kit binding)
