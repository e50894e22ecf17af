#include "stream_fixtures.h"

#include <arpa/inet.h>
#include <fdk-aac/aacdecoder_lib.h>
#include <fdk-aac/aacenc_lib.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "build_paths.h"
#include "ports.h"
#include "stream/shout_client.h"
#include "tone.h"

namespace st {

namespace {

bool TcpPortFree(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(static_cast<uint16_t>(port));
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 0;
    close(fd);
    return ok;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}   // namespace

std::vector<Frame> SplitMpegAudio(const std::vector<uint8_t>& d) {
    static const int kBitrates[2][16] = {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},   // MPEG-1 L2
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};   // MPEG-2 L2
    static const int kRates[2][4] = {{44100, 48000, 32000, 0}, {22050, 24000, 16000, 0}};
    std::vector<Frame> frames;
    size_t at = 0;
    while (at + 4 <= d.size()) {
        if (d[at] != 0xFF || (d[at + 1] & 0xE0) != 0xE0) break;
        const int mpeg2 = (d[at + 1] & 0x08) ? 0 : 1;
        const int layer = (d[at + 1] >> 1) & 3;
        const int kbps = kBitrates[mpeg2][d[at + 2] >> 4];
        const int rate = kRates[mpeg2][(d[at + 2] >> 2) & 3];
        const int padding = (d[at + 2] >> 1) & 1;
        if (layer != 2 || kbps == 0 || rate == 0) break;
        const size_t length = static_cast<size_t>(144 * kbps * 1000 / rate + padding);
        if (at + length > d.size()) break;
        frames.emplace_back(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + length));
        at += length;
    }
    return frames;
}

std::vector<Frame> SplitAdts(const std::vector<uint8_t>& d) {
    std::vector<Frame> frames;
    size_t at = 0;
    while (at + 7 <= d.size()) {
        if (d[at] != 0xFF || (d[at + 1] & 0xF6) != 0xF0) break;
        const size_t length = (static_cast<size_t>(d[at + 3] & 3) << 11) |
                              (static_cast<size_t>(d[at + 4]) << 3) | (d[at + 5] >> 5);
        if (length < 7 || at + length > d.size()) break;
        frames.emplace_back(d.begin() + static_cast<long>(at), d.begin() + static_cast<long>(at + length));
        at += length;
    }
    return frames;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<Frame> FfmpegFrames(const std::string& dir, const std::string& codec, int rate, int channels,
                                int kbps, double seconds, double toneHz) {
    const std::string out = dir + "/tone." + codec;
    std::ostringstream source;
    source << "sine=frequency=" << toneHz << ":sample_rate=" << rate << ":duration=" << seconds;
    zt::PeerProcess ff;
    const bool adts = codec == "aac";
    if (!ff.Start({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i", source.str(), "-ac",
                   std::to_string(channels), "-c:a", codec, "-b:a", std::to_string(kbps) + "k", "-f",
                   adts ? "adts" : "mp2", out},
                  dir))
        return {};
    if (!ff.WaitForExit(std::chrono::seconds(30)) || ff.Stop() != 0) return {};
    const std::vector<uint8_t> bytes = ReadFileBytes(out);
    return adts ? SplitAdts(bytes) : SplitMpegAudio(bytes);
}

std::vector<Frame> HeAacFrames(int rate, int channels, int kbps, double seconds, double toneHz) {
    HANDLE_AACENCODER enc = nullptr;
    if (aacEncOpen(&enc, 0, static_cast<UINT>(channels)) != AACENC_OK) return {};
    std::vector<Frame> frames;
    bool ok = aacEncoder_SetParam(enc, AACENC_AOT, 5) == AACENC_OK &&
              aacEncoder_SetParam(enc, AACENC_SAMPLERATE, static_cast<UINT>(rate)) == AACENC_OK &&
              aacEncoder_SetParam(enc, AACENC_CHANNELMODE, channels == 2 ? MODE_2 : MODE_1) == AACENC_OK &&
              aacEncoder_SetParam(enc, AACENC_BITRATE, static_cast<UINT>(kbps * 1000)) == AACENC_OK &&
              aacEncoder_SetParam(enc, AACENC_TRANSMUX, TT_MP4_ADTS) == AACENC_OK &&
              aacEncEncode(enc, nullptr, nullptr, nullptr, nullptr) == AACENC_OK;
    AACENC_InfoStruct info{};
    ok = ok && aacEncInfo(enc, &info) == AACENC_OK;
    if (ok) {
        std::vector<int16_t> pcm = zt::ToInt16(zt::Tone(rate, channels, seconds, toneHz, -12.0));
        const size_t step = static_cast<size_t>(info.frameLength) * static_cast<size_t>(channels);
        std::vector<uint8_t> out(info.maxOutBufBytes ? info.maxOutBufBytes : 8192);
        for (size_t at = 0; at + step <= pcm.size(); at += step) {
            void* inPtr = pcm.data() + at;
            INT inId = IN_AUDIO_DATA, inSize = static_cast<INT>(step * 2), inElSize = 2;
            void* outPtr = out.data();
            INT outId = OUT_BITSTREAM_DATA, outSize = static_cast<INT>(out.size()), outElSize = 1;
            AACENC_BufDesc inDesc{1, &inPtr, &inId, &inSize, &inElSize};
            AACENC_BufDesc outDesc{1, &outPtr, &outId, &outSize, &outElSize};
            AACENC_InArgs inArgs{};
            inArgs.numInSamples = static_cast<INT>(step);
            AACENC_OutArgs outArgs{};
            if (aacEncEncode(enc, &inDesc, &outDesc, &inArgs, &outArgs) != AACENC_OK) break;
            if (outArgs.numOutBytes > 0) frames.emplace_back(out.begin(), out.begin() + outArgs.numOutBytes);
        }
    }
    aacEncClose(&enc);
    return frames;
}

std::string Icecast::MountStatus(const std::string& mount) const {
    const std::string status = Status();
    const std::string url = "\"listenurl\":\"http://127.0.0.1:" + std::to_string(port_) + mount + "\"";
    const size_t at = status.find(url);
    if (at == std::string::npos) return "";
    const size_t open = status.rfind('{', at);
    const size_t close = status.find('}', at);
    return status.substr(open, close - open + 1);
}

std::string HttpGet(int port, const std::string& path, const std::string& userColonPassword) {
    zt::TempDir dir("httpget");
    const std::string out = dir.File("body");
    std::vector<std::string> argv = {"curl", "-s", "-m", "3", "-o", out};
    if (!userColonPassword.empty()) {
        argv.push_back("-u");
        argv.push_back(userColonPassword);
    }
    argv.push_back("http://127.0.0.1:" + std::to_string(port) + path);
    zt::PeerProcess curl;
    if (!curl.Start(argv, dir.path())) return "";
    if (!curl.WaitForExit(std::chrono::seconds(5))) return "";
    curl.Stop();
    const std::vector<uint8_t> body = ReadFileBytes(out);
    return std::string(body.begin(), body.end());
}

bool Icecast::Start(const zt::TempDir& dir) {
    std::ifstream in(zt::paths::kIcecastTemplate);
    const std::string base((std::istreambuf_iterator<char>(in)), {});
    if (base.empty()) return false;
    logDir_ = dir.File("icecast-log");
    mkdir(logDir_.c_str(), 0755);
    chmod(dir.path().c_str(), 0755);
    std::string security = "<security><chroot>0</chroot></security>";
    // icecast2 refuses to run as root: it drops to its own user, which must own the logs.
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("icecast2");
        if (!pw) return false;
        if (chown(logDir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) return false;
        const group* gr = getgrgid(pw->pw_gid);
        security = "<security><chroot>0</chroot><changeowner><user>icecast2</user><group>" +
                   std::string(gr ? gr->gr_name : "icecast") + "</group></changeowner></security>";
    }
    // icecast 2.4.4 now and then dies of SIGSEGV while it starts, more often on a
    // loaded machine; a fresh start after a short pause serves.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        port_ = -1;
        for (int tries = 0; tries < 50 && port_ < 0; ++tries) {
            const int p = zt::FreeTcpPort();
            if (p > 0 && p < 65535 && TcpPortFree(p + 1)) port_ = p;
        }
        if (port_ < 0) return false;
        std::string config = base;
        config = ReplaceAll(config, "@PORT@", std::to_string(port_));
        config = ReplaceAll(config, "@SOURCE_PASSWORD@", kSourcePassword);
        config = ReplaceAll(config, "@ADMIN_PASSWORD@", kAdminPassword);
        config = ReplaceAll(config, "@ICY_MOUNT@", kIcyMount);
        config = ReplaceAll(config, "@LOG_DIR@", logDir_);
        config = ReplaceAll(config, "@SECURITY@", security);
        const std::string path = dir.File("icecast.xml");
        std::ofstream(path) << config;
        if (!process_.Start({"icecast2", "-c", path}, dir.path())) return false;
        if (process_.WaitForTcpPort(port_, std::chrono::seconds(10)) &&
            process_.WaitForTcpPort(port_ + 1, std::chrono::seconds(5))) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (process_.Running() && std::chrono::steady_clock::now() < end) {
                if (Status().find("\"icestats\"") != std::string::npos) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        process_.Stop();
    }
    return false;
}

std::string Icecast::Log() const {
    const std::vector<uint8_t> bytes = ReadFileBytes(logDir_ + "/error.log");
    return process_.Output() + std::string(bytes.begin(), bytes.end());
}

bool Icecast::WaitForMount(const std::string& mount, const std::string& title, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        const std::string status = Status();
        if (status.find(mount + "\"") != std::string::npos &&
            (title.empty() || status.find("\"title\":\"" + title + "\"") != std::string::npos))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

struct PacedFeeder::Impl {
    std::thread thread;
};

PacedFeeder::PacedFeeder(ShoutClient* client, std::vector<Frame> frames, double frameMs) : impl_(new Impl) {
    impl_->thread = std::thread([client, frames = std::move(frames), frameMs] {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < frames.size(); ++i) {
            std::this_thread::sleep_until(
                start + std::chrono::microseconds(static_cast<int64_t>(1000.0 * frameMs * i)));
            ShoutClientSend(client, frames[i].data(), static_cast<int32_t>(frames[i].size()));
        }
    });
}

PacedFeeder::~PacedFeeder() { Join(); }

void PacedFeeder::Join() {
    if (impl_->thread.joinable()) impl_->thread.join();
}

bool ListenToMount(const zt::TempDir& dir, int port, const std::string& mount, double seconds,
                   const std::string& wavPath, int channels) {
    zt::PeerProcess ff;
    if (!ff.Start({"ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-i",
                   "http://127.0.0.1:" + std::to_string(port) + mount, "-t", std::to_string(seconds), "-ac",
                   std::to_string(channels), "-ar", "48000", "-c:a", "pcm_s16le", wavPath},
                  dir.path()))
        return false;
    if (!ff.WaitForExit(std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 8000))) {
        ff.Stop();
        return false;
    }
    return ff.Stop() == 0;
}

bool ListenToLoasMount(const zt::TempDir& dir, int port, const std::string& mount, double seconds,
                       std::vector<float>* samples, int* rate, int* channels) {
    const std::string path = dir.File("heard.loas");
    zt::PeerProcess curl;
    if (!curl.Start({"curl", "-s", "-o", path, "--max-time", std::to_string(seconds),
                     "http://127.0.0.1:" + std::to_string(port) + mount},
                    dir.path()))
        return false;
    if (!curl.WaitForExit(std::chrono::milliseconds(static_cast<int>(seconds * 1000) + 5000))) {
        curl.Stop();
        return false;
    }
    curl.Stop();   // curl ends with 28 when its time is up: that is the normal end here
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (bytes.empty()) return false;
    HANDLE_AACDECODER dec = aacDecoder_Open(TT_MP4_LOAS, 1);
    if (!dec) return false;
    samples->clear();
    *rate = 0;
    *channels = 0;
    std::vector<INT_PCM> pcm(8 * 2048);
    UCHAR* in = bytes.data();
    UINT size = static_cast<UINT>(bytes.size());
    UINT left = size;
    while (left > 0) {
        UCHAR* buffers[] = {in + (size - left)};
        UINT sizes[] = {left};
        if (aacDecoder_Fill(dec, buffers, sizes, &left) != AAC_DEC_OK) break;
        for (;;) {
            const AAC_DECODER_ERROR e =
                aacDecoder_DecodeFrame(dec, pcm.data(), static_cast<INT>(pcm.size()), 0);
            if (e == AAC_DEC_NOT_ENOUGH_BITS) break;
            if (e != AAC_DEC_OK) continue;   // a frame cut by the start of the capture
            const CStreamInfo* info = aacDecoder_GetStreamInfo(dec);
            if (!info || info->numChannels <= 0) continue;
            *rate = info->sampleRate;
            *channels = info->numChannels;
            for (int i = 0; i < info->frameSize * info->numChannels; ++i)
                samples->push_back(pcm[i] / 32768.0f);
        }
    }
    aacDecoder_Close(dec);
    return !samples->empty();
}

}   // namespace st
