#pragma once
// A configuration folder for a baresip on loopback (config, accounts, contacts):
// the sine source and 48 kHz stereo every test uses, the tone, player, modules
// and account each test chooses. Test thread only.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zt {

struct BaresipFolder {
    int sipPort = 0;   // from FreeSipPort: baresip also listens on sipPort + 1 (TLS)
    int rtpPort = 0;   // rtp_ports rtpPort-rtpPort+1
    // audio_player. The bridge's player alone takes no audio and costs nothing;
    // ALSA's null device is not paced and kept a processor busy for every call.
    std::string player = "aubridge,peer";
    int toneHz = 440;   // what the sine source sends
    std::string extra;   // further config lines, each ending in a newline
    std::vector<std::string> modules;   // loaded in this order (baresip offers codecs in it)
    std::string sndPath;   // snd_path (the sndfile module's dumps) unless empty
    std::string account;   // the accounts line, without its newline
};

inline void WriteBaresipFolder(const std::string& folder, const BaresipFolder& b) {
    std::filesystem::create_directories(folder);
    std::ofstream config(folder + "/config");
    config << "poll_method epoll\nsip_listen 127.0.0.1:" << b.sipPort << "\naudio_player " << b.player
           << "\naudio_source ausine," << b.toneHz
           << "\nausrc_srate 48000\nauplay_srate 48000\n"
              "ausrc_channels 2\nauplay_channels 2\nrtp_ports "
           << b.rtpPort << "-" << b.rtpPort + 1 << "\n"
           << b.extra << "module_path /usr/lib/baresip/modules\n";
    for (const std::string& m : b.modules) config << "module " << m << ".so\n";
    if (!b.sndPath.empty()) config << "snd_path " << b.sndPath << "\n";
    std::ofstream(folder + "/accounts") << b.account << "\n";
    std::ofstream(folder + "/contacts") << "";
}

}   // namespace zt
