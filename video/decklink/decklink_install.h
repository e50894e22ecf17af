#pragma once
// Puts the DeckLink layer into the program: the back end ("none" unless the
// environment variable ZENU_DECKLINK_BACKEND or the setting "Video/DeckLinkBackend"
// says "test"), the decoder's DeckLink output, and the "Blackmagic" cameras of a
// view finder. GUI thread, at start-up before any decoder or camera exists.

#include <QString>

#include "video/view_finder.h"

// The back end chosen by the environment, else by the setting (when the program's
// store is open), else "none".
QString ChosenDeckLinkBackend();
// Selects that back end; an unknown name leaves "none". GUI thread, while no
// DeckLink input or output runs.
void ApplyDeckLinkBackendChoice();
// The back end from the environment and the decoder's output hooks; the setting is
// applied again by ApplyDeckLinkBackendChoice once the store is open.
void InstallDeckLink();
// Makes a BMCamera for the driver "Blackmagic"; null for any other driver.
ViewFinder::CameraFactory DeckLinkCameraFactory();
