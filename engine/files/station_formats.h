#pragma once
// Persistent forms of station lists: the station CSV file, the profiles XML of
// SIP user agents and their SDP profiles, and the discovery filter XML.

#include <cstdint>
#include <string>

#include "config/station_profile.h"

constexpr int kStationStoreSize = 4096;
constexpr int kStationColumnSet = 37;   // the 43 columns "profile" to "Redial"
// The same columns and then "StreamIcon" and "Hidden": phonebook files keep a station's
// icon and hidden flag through a save.
constexpr int kStationColumnSetWithIcons = 39;

// Both importers fill one process-wide store and return its pointer array; the
// caller copies what it keeps before the next import.
StationProfile** ImportStationsCsv(const char* bytes, int length, int* count, int lockedDefault);
StationProfile** ImportProfilesXml(const char* bytes, int length, int* count, int lockedDefault);

// Appends the station file to out.
void ExportStationsCsv(int columnSet, StationProfile* const* stations, int count, std::string* out);

struct DiscoveryFilter {
    char name[256];
    int32_t optionCount;
    char** options;
};

// Works on text in place (its last byte becomes a terminator). The array ends with
// an entry whose name is empty; it belongs to the parser until its next call.
int ParseFilterXml(char* text, int length, DiscoveryFilter** filters);

// One parsed profile of the profiles XML.
struct ProfileEntry {
    char name[256];
    char sdpAttributes[1024];
    int32_t codec;
    int32_t bitrate;
    int32_t sampleRate;
    int32_t channels;
    int32_t ptime;
    int32_t opusCbr;
};

// Fills entry from an SDP text; false when no codec was recognised.
bool ParseProfileSdp(const char* sdp, int length, ProfileEntry* entry);
