#pragma once
// Puts the DeckLink layer into the program: the back end ("none" unless the
// environment variable ZENU_DECKLINK_BACKEND or the setting "Video/DeckLinkBackend"
// says "test"), the decoder's DeckLink output, and the "Blackmagic" cameras of a
// view finder. GUI thread, at start-up before any decoder or camera exists.

#include <QString>

#include "view_finder.h"

// The back end chosen by the environment, else by the setting, else "none".
QString ChosenDeckLinkBackend();
void InstallDeckLink();
// Makes a BMCamera for the driver "Blackmagic"; null for any other driver.
ViewFinder::CameraFactory DeckLinkCameraFactory();
