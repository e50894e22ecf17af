# The engine's areas, lowest first: the folders each owns and the areas it uses.
# Targets link exactly these; ZenuLayers.cmake rejects a cycle or an include of an
# area not listed here (public headers under include/ are open to every area).
zenu_layer_declare(util DIRS util)
zenu_layer_declare(records DIRS config catalogue DEPENDS util)
zenu_layer_declare(audio DIRS audio DEPENDS records)
zenu_layer_declare(codecs DIRS codecs codecs/xdpc DEPENDS records util)
zenu_layer_declare(files DIRS files DEPENDS codecs audio records util)
zenu_layer_declare(stream DIRS stream DEPENDS records util)
zenu_layer_declare(rtp DIRS rtp DEPENDS codecs audio records util)
zenu_layer_declare(sip DIRS sip sip/ua sip/sdp sip/stun DEPENDS rtp records util)
zenu_layer_declare(mixer DIRS mixer DEPENDS rtp files audio records)
zenu_layer_declare(engine DIRS . DEPENDS mixer sip stream rtp files audio records)
