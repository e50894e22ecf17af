#pragma once
// One station's connection profile: a fixed plain record copied by value between
// the station lists, the engine binding and the live panel. Texts that do not fit
// their array are stored empty, never cut (see SafeStrCopy).

#include <cstdint>

constexpr int kStationTextSize = 256;

struct StationProfile {
    char folder[kStationTextSize];
    char name[kStationTextSize];
    char server[kStationTextSize];
    char user[kStationTextSize];
    char password[kStationTextSize];
    char mount[kStationTextSize];
    char description[kStationTextSize];
    char streamTitle[kStationTextSize];
    char sdpAttributes[kStationTextSize];
    char secureSeed[kStationTextSize];
    int32_t protocol;
    uint8_t globalRtpUdp;
    uint8_t reserved;
    uint8_t sendPassword;
    uint8_t filterOnPassword;
    int32_t jitter;   // low 16 bits: extra buffer ms; high 16 bits: dynamic range ms
    int32_t bitrate;
    uint8_t compatMode;   // 0 none, 1 Mayah, 2 Prodys, 3 Comrex
    uint8_t compatCodec;   // 0 MP2, 2 AAC-LC, 3 AAC-HE
    int32_t compatBitrate;
    int8_t codec;   // CodecId; -1 (255) = no codec
    int8_t channels;
    int32_t sampleRate;
    int8_t reqCodec;
    uint8_t reqChannels;
    int32_t reqBitrate;
    int32_t reqSampleRate;
    char stunServer[kStationTextSize];
    uint8_t answerMode;   // 255 "symmetric", 0 "force format"
    uint8_t qos;
    uint8_t frames;   // 0..4
    int32_t locked;
    int16_t videoHeight;
    int16_t videoWidth;
    int32_t videoBitrate;
    int32_t videoKeyInterval;
    int32_t videoFramerate;
    int32_t ptime;
    uint8_t pushToTalk;
    uint8_t autoRecord;
    int32_t opusCbr;
    uint8_t streamCloning;
    uint8_t clearMode;
    char streamIcon[kStationTextSize];
    char recName[kStationTextSize];
    uint8_t hidden;
    char startTime[32];
    char duration[32];
    char hostcode[64];
    uint8_t redial;
};

// The values a station gets when a row or element leaves a field out.
void StationProfileInitDefaults(StationProfile* station);

// The text that names the application's default SIP account in a station's User.
constexpr const char* kDefaultUserText = "Default user";
