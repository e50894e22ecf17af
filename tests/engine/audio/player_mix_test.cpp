// The file player through the engine's audio path, end to end: a 44.1 kHz file
// played into a 48 kHz engine, with the play timer and both device threads on
// their own threads as in the program.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "audio_fixture.h"
#include "files/render_job.h"
#include "rtp/sender.h"
#include "tempdir.h"
#include "tone.h"

namespace {

constexpr int kFileRate = 44100;
constexpr int kRate = 48000;
constexpr int kBlock = 480;   // device block: 10 ms
constexpr double kSeconds = 1.5;   // four render block boundaries (16384 frames each)
constexpr double kFileDb = -6.0;
constexpr double kMicDb = -20.0;
constexpr double kMicHz = 400.0;
// The converter's gain at 48 kHz output (441 / 480).
const double kConverterDb = 20.0 * std::log10(441.0 / 480.0);

struct Session {
    std::vector<float> out;   // playback, 2 channels
    std::vector<float> rec;   // record blocks, 2 channels
    std::vector<float> sent;   // the frames handed to the sender, 2 channels
    int recChannels = 0;
    bool ended = false;   // the play timer reported the end
};

// Where the signal is: first and one past the last frame above -80 dBFS.
void SoundSpan(const std::vector<float>& x, int channels, size_t* first, size_t* end) {
    const size_t frames = x.size() / channels;
    *first = frames;
    *end = 0;
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            if (std::fabs(x[i * channels + c]) > 1e-4f) {
                if (*first == frames) *first = i;
                *end = i + 1;
            }
        }
    }
}

class PlayerMix : public AudioEngine {
protected:
    void SetUp() override {
        AudioEngine::SetUp();
        path_ = dir_.File("programme.wav");
        // Left 1 kHz, right 1.5 kHz: pitch and channel order show apart.
        ASSERT_TRUE(zt::WriteWav(
            path_, zt::MultiTone(kFileRate, 2, kSeconds, {{1000.0, kFileDb, 0}, {1500.0, kFileDb, 1}}),
            kFileRate, 2, 16));
        std::strcpy(item_.path, path_.c_str());
        request_.fileRate = kFileRate;
        request_.itemCount = 1;
        request_.items = &item_;
        request_.itemIndex = -1;
        request_.startMs = -1;
    }
    void TearDown() override {
        AudioEngine::TearDown();
        std::free(item_.parts);
        std::free(item_.levels);
    }

    void ConfigureStereo() {
        Configure(2, 2, 2, 0);
        config.inputRate = config.outputRate = kRate;
        // The test drains the sender queue itself, as the sender thread would.
        StopSenderThread(&engine->senderQueue);
    }

    // Plays the file with the device threads paced in real time; the timer steps
    // every 2 ms until the player reports the end.
    Session Play(int blocks) {
        Session s;
        const std::vector<int32_t> mic =
            zt::ToInt32(zt::Tone(kRate, 2, blocks * kBlock / double(kRate) + 0.1, kMicHz, kMicDb), 32);
        LivelibStartPlay(&engine, &request_);
        LivelibSetPlayOn(&engine, true);
        const auto t0 = std::chrono::steady_clock::now();
        const auto period = std::chrono::microseconds(10000);
        std::atomic<bool> stop{false};
        std::thread timer([&] {
            while (!stop.load()) {
                if (LivelibPlayTimer(&engine, false) == 0) {
                    s.ended = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        std::thread output([&] {
            std::vector<int32_t> buf(2 * kBlock);
            for (int b = 0; b < blocks; ++b) {
                std::this_thread::sleep_until(t0 + b * period);
                LivelibAudioOutput(&engine, buf.data(), kBlock);
                for (int32_t v : buf) s.out.push_back(static_cast<float>(v / 2147483648.0));
            }
        });
        std::thread input([&] {
            std::vector<int32_t> buf(2 * kBlock);
            SenderQueue& q = engine->senderQueue;
            for (int b = 0; b < blocks; ++b) {
                std::this_thread::sleep_until(t0 + b * period);
                std::memcpy(buf.data(), mic.data() + static_cast<size_t>(b) * 2 * kBlock,
                            sizeof(int32_t) * buf.size());
                const RecordBlock* r = LivelibAudioInput(&engine, buf.data(), kBlock, true);
                s.recChannels = r->channels;
                for (int i = 0; i < r->frames * r->channels; ++i)
                    s.rec.push_back(static_cast<float>(r->samples[i] / 2147483648.0));
                while (q.index.Taken() != q.index.Written()) {
                    const uint32_t taken = q.index.Taken();
                    const int slot = static_cast<int>(taken & (kSenderQueueSlots - 1));
                    const auto* f = reinterpret_cast<const int32_t*>(q.slots[slot].get());
                    for (int i = 0; i < q.slotBytes[slot] / 4; ++i)
                        s.sent.push_back(static_cast<float>(f[i] / 2147483648.0));
                    q.index.ReadUpdate(taken + 1);
                }
            }
        });
        output.join();
        input.join();
        stop = true;
        timer.join();
        LivelibSetPlayOn(&engine, false);
        return s;
    }

    zt::TempDir dir_;
    std::string path_;
    PlaylistItem item_{};
    PlayRequest request_{};
};

// Pitch, level, length and continuity of one channel pair's played-back file.
void CheckProgramme(const std::vector<float>& x, double gainDb, const char* where) {
    SCOPED_TRACE(where);
    size_t first = 0, end = 0;
    SoundSpan(x, 2, &first, &end);
    ASSERT_LT(first, end);
    // The whole file, converted to 48 kHz, within 1 ms.
    EXPECT_NEAR(static_cast<double>(end - first), kSeconds * kRate, 48.0);
    const float* mid = x.data() + 2 * (first + 2000);
    const size_t frames = end - first - 4000;
    EXPECT_NEAR(zt::DominantFrequency(mid, frames, 2, 0, kRate), 1000.0, 0.5);
    EXPECT_NEAR(zt::DominantFrequency(mid, frames, 2, 1, kRate), 1500.0, 0.5);
    EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 2, 0, kRate, 1000.0), kFileDb + kConverterDb + gainDb, 0.3);
    EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 2, 1, kRate, 1500.0), kFileDb + kConverterDb + gainDb, 0.3);
    // A dropped, repeated or zeroed stretch at a block boundary (render blocks of
    // 16384 frames, device blocks of 480, converter pieces) breaks the tone.
    const auto gaps = zt::FindGaps(x.data() + 2 * (first + 100), end - first - 200, 2, -1, kRate, -40.0, 0.5);
    EXPECT_TRUE(gaps.empty()) << "first gap at " << (gaps.empty() ? 0.0 : gaps[0].StartMs(kRate)) << " ms";
    // One lost or doubled frame per render block shifts the tone's phase and
    // leaves the error some 30 dB under it; the clean conversion measures near 78.
    for (int c = 0; c < 2; ++c) {
        const double snr = zt::SnrDb(mid, frames, 2, c, kRate, c == 0 ? 1000.0 : 1500.0);
        EXPECT_GT(snr, 60.0) << "channel " << c;
    }
}

TEST_F(PlayerMix, PlaysTheFileIntoBothPathsAtTheirRate) {
    ConfigureStereo();
    struct Case {
        bool solo;
        double gainDb;
    } cases[] = {{true, -12.0}, {false, -6.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "solo " << c.solo << " gain " << c.gainDb);
        LivelibSetPlayerGain(&engine, c.gainDb, c.gainDb, c.solo);
        const int blocks = static_cast<int>(kSeconds * kRate / kBlock) + 30;
        const Session s = Play(blocks);
        EXPECT_TRUE(s.ended);
        ASSERT_EQ(s.recChannels, 2);
        ASSERT_EQ(s.out.size(), static_cast<size_t>(blocks) * 2 * kBlock);
        ASSERT_EQ(s.rec.size(), static_cast<size_t>(blocks) * 2 * kBlock);

        // Playback: the player alone (the monitor is off while it plays).
        CheckProgramme(s.out, c.gainDb, "playback");
        size_t first = 0, end = 0;
        SoundSpan(s.out, 2, &first, &end);
        EXPECT_LT(zt::GoertzelDbfs(s.out.data() + 2 * first, end - first, 2, 0, kRate, kMicHz), -90.0);

        // What goes to the sender is the record block, frame for frame.
        ASSERT_GE(s.sent.size() + 2 * kBlock, s.rec.size());
        const size_t common = std::min(s.sent.size(), s.rec.size());
        for (size_t i = 0; i < common; ++i) ASSERT_EQ(s.sent[i], s.rec[i]) << "sample " << i;

        // Capture: the player replaces the microphone when solo, else is mixed over it.
        if (c.solo) {
            CheckProgramme(s.rec, c.gainDb, "capture");
            SoundSpan(s.rec, 2, &first, &end);
            EXPECT_LT(
                zt::GoertzelDbfs(s.rec.data() + 2 * (first + 2000), end - first - 4000, 2, 0, kRate, kMicHz),
                -90.0);
        } else {
            // The microphone runs on before and after the file: measure where both are.
            const float* mid = s.rec.data() + 2 * 20000;
            const size_t frames = 40000;
            EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 2, 0, kRate, kMicHz), kMicDb, 0.3);
            EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 2, 0, kRate, 1000.0), kFileDb + kConverterDb + c.gainDb,
                        0.3);
            EXPECT_NEAR(zt::GoertzelDbfs(mid, frames, 2, 1, kRate, 1500.0), kFileDb + kConverterDb + c.gainDb,
                        0.3);
        }
    }
}

// Restarts, play on and off and solo changes from the GUI thread while the timer
// and both device threads run flat out: the sanitizers watch the hand-over.
TEST_F(PlayerMix, RestartWhileBothDeviceThreadsRead) {
    ConfigureStereo();
    LivelibStartPlay(&engine, &request_);
    LivelibSetPlayOn(&engine, true);
    std::atomic<bool> stop{false};
    std::atomic<long> outputs{0}, inputs{0};
    std::thread timer([&] {
        while (!stop.load()) {
            LivelibPlayTimer(&engine, false);
            std::this_thread::yield();
        }
    });
    std::thread output([&] {
        std::vector<int32_t> buf(2 * kBlock);
        while (!stop.load()) {
            LivelibAudioOutput(&engine, buf.data(), kBlock);
            ++outputs;
        }
    });
    std::thread input([&] {
        std::vector<int32_t> buf(2 * kBlock, 1 << 20);
        SenderQueue& q = engine->senderQueue;
        while (!stop.load()) {
            LivelibAudioInput(&engine, buf.data(), kBlock, true);
            q.index.ReadUpdate(q.index.Written());
            ++inputs;
        }
    });
    for (int i = 0; i < 80; ++i) {
        request_.itemIndex = i % 2 ? 0 : -1;
        request_.startMs = i % 3 ? -1 : 500;
        LivelibStartPlay(&engine, &request_);
        EXPECT_NE(LivelibGetPlayInfo(&engine), nullptr);
        LivelibSetPlayerGain(&engine, -3.0, -3.0, i % 4 < 2);
        LivelibSetPlayOn(&engine, i % 7 != 6);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    stop = true;
    timer.join();
    output.join();
    input.join();
    EXPECT_GT(outputs.load(), 0);
    EXPECT_GT(inputs.load(), 0);
}

}   // namespace
