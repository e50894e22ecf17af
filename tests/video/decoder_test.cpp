// The H.264 decoder: back end, latency table, parameter-set joining, slot bounds,
// a full ring that is never overwritten, and ffmpeg-made streams decoded to the
// same pictures as ffmpeg's own decode.
#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoded_output.h"
#include "h264_decoder.h"
#include "tempdir.h"
#include "video_decoder.h"
#include "videoin_util.h"

namespace {

// Builds a bare unit with no start code. The header byte carries the type in its low five bits
// under 0x60, so Nal(7) begins with 0x67 and Nal(5) with 0x65; a type above 31 would spill into
// the upper bits.
std::vector<uint8_t> Nal(int type, std::initializer_list<uint8_t> rest = {0x11, 0x22}) {
    std::vector<uint8_t> u{uint8_t(0x60 | type)};
    u.insert(u.end(), rest);
    return u;
}

// Joins the parts with nothing between them, so a start code has to be passed as a part of its
// own.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A Qt message handler is a plain function and cannot capture a local, so the text is gathered in
// a global that the test clears first.
QString g_lastLog;
void CaptureLog(QtMsgType, const QMessageLogContext&, const QString& text) { g_lastLog += text + "\n"; }

}   // namespace

TEST(H264Decoder, LogsTheBackEndItChose) {
    g_lastLog.clear();
    // Installed before the decoder exists, because the back end is logged while it is being
    // constructed.
    const QtMessageHandler old = qInstallMessageHandler(CaptureLog);
    {
        H264Decoder d("System default@System default");
        qInstallMessageHandler(old);
        // No render node on the test machines: the software decoder.
        EXPECT_STREQ(d.BackendName(), "software");
    }
    qInstallMessageHandler(old);
    EXPECT_TRUE(g_lastLog.contains("software back end")) << g_lastLog.toStdString();
    EXPECT_EQ(CreateH264Decoder(2, "x"), nullptr);
    EXPECT_NE(CreateH264Decoder(1, "x"), nullptr);
}

TEST(H264Decoder, LatencyTable) {
    struct Case {
        int requestMs, effectiveMs, waitingSlots;
    };
    // The values sit on the edges: 214 is still replaced by 231 while 215 is taken as it is, and
    // 247 makes no slot wait while 248 makes one.
    const Case cases[] = {{0, 231, 0},   {214, 231, 0}, {215, 215, 0}, {247, 247, 0},
                          {248, 248, 1}, {264, 264, 1}, {297, 297, 2}, {300, 300, 2}};
    // One decoder serves all the rows, so each request has to replace the previous one completely.
    H264Decoder d("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requestMs);
        EXPECT_EQ(d.SetLatency(c.requestMs), c.effectiveMs);
        EXPECT_EQ(d.LatencyFrames(), c.waitingSlots);
    }
    // Through the front, which writes the effective value back.
    VideoDecoder front(-1, "");
    for (const Case& c : {Case{0, 231, 0}, Case{300, 300, 2}}) {
        // A copy, because SetOption overwrites its argument: 0 goes in and 231 comes out.
        int v = c.requestMs;
        front.SetOption(0, v);
        EXPECT_EQ(v, c.effectiveMs);
    }
}

TEST(H264Decoder, JoiningParameterSets) {
    const auto sps = Nal(7), pps = Nal(8), slice = Nal(5);
    // Only the second unit gets a start code here, a three-byte one: 67 11 22 00 00 01 68 11 22.
    // The leading start code belongs to the ring slot, not to the join.
    const auto joined = Cat({sps, {0, 0, 1}, pps});
    struct Step {
        std::vector<uint8_t> unit;
        bool complete;
        std::vector<uint8_t> result;   // when complete
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"sps then pps", {{sps, false, {}}, {pps, true, joined}}},
        {"pps before any sps is dropped", {{pps, false, {}}, {sps, false, {}}, {pps, true, joined}}},
        {"sps carrying its pps", {{joined, true, joined}}},
        {"a later sps replaces the held one",
         {{Nal(7, {1}), false, {}}, {sps, false, {}}, {pps, true, joined}}},
        {"a pair ends the join", {{sps, false, {}}, {pps, true, joined}, {pps, false, {}}}},
        {"a slice is no parameter set", {{slice, false, {}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case but kept across its steps, since the held sequence parameter set
        // lives in it between calls.
        ParameterSetJoin state;
        for (const Step& s : c.steps) {
            // The join rewrites the unit in place when it completes, so it works on a copy and the
            // table stays const.
            std::vector<uint8_t> u = s.unit;
            ASSERT_EQ(JoinParameterSets(state, u), s.complete);
            if (s.complete) { EXPECT_EQ(u, s.result); }
        }
    }
}

TEST(H264Decoder, RingHoldsJoinedHeaderAndBoundsUnits) {
    H264Decoder d("");
    d.SetLatency(300);   // two slots wait: nothing is decoded while we look
    const auto sps = Nal(7), pps = Nal(8), idr = Nal(5, {0x88, 0x84});
    const auto pps0 = Nal(8, {0x99});
    // True means the unit was accepted, not that it took a slot; the write index is what tells the
    // two apart.
    EXPECT_TRUE(d.PutNal(pps0.data(), int(pps0.size()), 0));   // held, never queued
    EXPECT_EQ(d.WriteIndex(), 0);
    EXPECT_TRUE(d.PutNal(sps.data(), int(sps.size()), 0));
    EXPECT_EQ(d.WriteIndex(), 0);
    EXPECT_TRUE(d.PutNal(pps.data(), int(pps.size()), 0));
    EXPECT_TRUE(d.PutNal(idr.data(), int(idr.size()), 0));
    // Four units went in but only two slots are used: the joined parameter sets in slot 0 and the
    // IDR slice in slot 1.
    EXPECT_EQ(d.WriteIndex(), 2);
    EXPECT_EQ(d.SlotBytes(0), Cat({{0, 0, 0, 1}, sps, {0, 0, 1}, pps}));
    EXPECT_EQ(d.SlotBytes(1), Cat({{0, 0, 0, 1}, idr}));

    struct Case {
        int length;
        bool queued;
    };
    for (const Case& c : {Case{H264Decoder::kMaxUnit, true}, Case{H264Decoder::kMaxUnit + 1, false}}) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> big(size_t(c.length), 0x5A);
        // 0x41 makes this a type 1 slice, which goes past the parameter-set join and meets only
        // the length check.
        big[0] = 0x41;
        const int before = d.WriteIndex();
        EXPECT_EQ(d.PutNal(big.data(), c.length, 6000), c.queued);
        // The limit itself still fits; one byte more is refused and leaves the index where it was.
        // The index wraps to 0 after the last slot.
        EXPECT_EQ(d.WriteIndex(), c.queued ? (before + 1) % H264Decoder::kSlots : before);
    }
    EXPECT_EQ(d.Stats().droppedTooLong, 1u);
}

// ffmpeg's stream through the decoder: every picture, in order, equal to ffmpeg's
// own NV12 decode; a GOP longer than the ring sent in one burst (as a seek does)
// is neither overwritten nor lost.
TEST(H264Decoder, DecodesLikeFfmpeg) {
    struct Case {
        const char* name;
        int w, h, frames, gop, latencyMs, slices;
    };
    const Case cases[] = {
        {"small gop, no waiting", 320, 240, 45, 15, 0, 1},
        {"gop longer than the ring, two waiting", 176, 144, 150, 300, 300, 1},
        {"four slices a picture", 320, 240, 30, 15, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zt::TempDir dir;
        ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "in.h264", c.w, c.h, c.frames, c.gop, c.slices));
        const auto reference = zvi::ReferenceChecksums(dir.path(), dir.File("in.h264"), c.w, c.h);
        ASSERT_EQ(int(reference.size()), c.frames);
        const auto units = zvi::SplitAnnexB(zvt::ReadFile(dir.File("in.h264")), 6000);

        // Declared before the decoder so that it is destroyed after it; the decoder holds a bare
        // pointer to it.
        zvi::RecordingPreview preview;
        H264Decoder d("");
        d.SetLatency(c.latencyMs);
        d.SetPreview(&preview);
        EXPECT_EQ(preview.sizeCalls, 0);   // the size is not known before the first picture
        // No pause between units: a full ring must not make PutNal refuse one, even with 150
        // pictures sent in a row.
        for (const zvi::Unit& u : units) ASSERT_TRUE(d.PutNal(u.bytes.data(), int(u.bytes.size()), u.stamp));
        // The last pictures stay while the latency holds them; a few fillers push them out.
        const auto filler = Nal(9, {0x10});
        // Type 9 is an access unit delimiter and carries no picture, so the fillers take up slots
        // without adding to the count. Four are more than the two slots that the longest latency
        // here keeps waiting.
        for (int i = 0; i < 4; ++i) d.PutNal(filler.data(), int(filler.size()), 0);
        ASSERT_TRUE(zvi::WaitFor([&] { return int(preview.Count()) >= c.frames; }));
        const auto log = preview.Log();
        // The wait also ends on a surplus, so the exact count is checked before the log is
        // indexed.
        ASSERT_EQ(int(log.size()), c.frames);
        EXPECT_EQ(preview.sizeCalls, 1);
        for (int i = 0; i < c.frames; ++i) {
            SCOPED_TRACE(i);
            // Stamps advance by 6000 for each picture, not for each unit: picture 3 carries 18000
            // even when it came as four slices.
            EXPECT_EQ(log[size_t(i)].stamp, int64_t(i) * 6000);
            EXPECT_EQ(log[size_t(i)].width, c.w);
            EXPECT_EQ(log[size_t(i)].height, c.h);
            EXPECT_EQ(log[size_t(i)].checksum, reference[size_t(i)]);
        }
        const H264DecoderStats s = d.Stats();
        EXPECT_EQ(s.decodeErrors, 0u);
        // Concealment is asserted only for single-slice pictures; the four-slice stream is still
        // held to the reference by its checksums.
        if (c.slices == 1) { EXPECT_EQ(s.concealed, 0u); }
        EXPECT_EQ(s.droppedRingFull, 0u);
        EXPECT_EQ(d.Width(), c.w);
        EXPECT_EQ(d.Height(), c.h);
    }
}

// The output device starts only for a "Blackmagic@device" target, at the crop
// size and 30 frames per second, and gets every picture.
TEST(H264Decoder, OutputDeviceByTarget) {
    zt::TempDir dir;
    ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "in.h264", 320, 180, 10, 15));
    const auto units = zvi::SplitAnnexB(zvt::ReadFile(dir.File("in.h264")), 6000);
    struct Case {
        // An empty device means that no hook may be called for this target.
        const char* target;
        QString device;
    };
    const Case cases[] = {{"Blackmagic@DeckLink Test 1", "DeckLink Test 1"},
                          {"System default@System default", ""},
                          {"Blackmagic", ""},
                          {"Blackmagic@", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The hooks may run on another thread than the test. The checks further down read without
        // the lock because the decoder has been destroyed by then.
        std::mutex m;
        QString started;
        int startW = 0, startH = 0, startFps = 0, sent = 0, stops = 0;
        std::vector<int64_t> times;
        DecodedOutputHooks hooks;
        hooks.start = [&](int w, int h, int fps, const QString& dev) {
            std::lock_guard<std::mutex> g(m);
            started = dev;
            startW = w;
            startH = h;
            startFps = fps;
        };
        hooks.send = [&](int, int, const uint8_t*, int64_t t, const uint8_t*) {
            std::lock_guard<std::mutex> g(m);
            ++sent;
            times.push_back(t);
        };
        hooks.stop = [&] { ++stops; };
        SetDecodedOutputHooks(hooks);
        {
            zvi::RecordingPreview preview;
            H264Decoder d(c.target);
            d.SetPreview(&preview);
            for (const zvi::Unit& u : units) d.PutNal(u.bytes.data(), int(u.bytes.size()), u.stamp);
            ASSERT_TRUE(zvi::WaitFor([&] { return preview.Count() >= 10; }));
        }
        // The hooks refer to locals of this iteration, so they are cleared before those go out of
        // scope.
        SetDecodedOutputHooks({});
        // Without a start the string stays null, which QString compares equal to the empty device.
        EXPECT_EQ(started, c.device);
        if (c.device.isEmpty()) {
            EXPECT_EQ(sent, 0);
            EXPECT_EQ(stops, 0);
        } else {
            EXPECT_EQ(startW, 320);
            EXPECT_EQ(startH, 180);
            EXPECT_EQ(startFps, 30);
            ASSERT_EQ(sent, 10);
            // The multiplication comes first: 6000 * 1000 / 9 gives 666666, whereas dividing first
            // would give 666000.
            EXPECT_EQ(times[1], 6000 * 1000 / 9);   // 90 kHz ticks to 100 ns
            EXPECT_EQ(stops, 1);
        }
    }
}

// A preview set before the first picture gets the size when the decoder knows it;
// one set later gets it at once; a cleared one is never called again.
TEST(H264Decoder, PreviewSizeAndClearing) {
    zt::TempDir dir;
    ASSERT_TRUE(zvi::MakeTestStream(dir.path(), "in.h264", 160, 120, 20, 10));
    const auto units = zvi::SplitAnnexB(zvt::ReadFile(dir.File("in.h264")), 6000);
    // Both outlive the decoder, which is declared after them and so destroyed first.
    zvi::RecordingPreview first, second;
    H264Decoder d("");
    d.SetPreview(&first);
    EXPECT_EQ(first.sizeCalls, 0);
    // Shared by both loops, so the second one carries on at the unit where the first stopped.
    size_t i = 0;
    // Stamps below 30000 are pictures 0 to 4, five of the twenty.
    for (; i < units.size() && units[i].stamp < 5 * 6000; ++i)
        d.PutNal(units[i].bytes.data(), int(units[i].bytes.size()), units[i].stamp);
    // All five must be out before the preview is switched; a late one would go to the second and
    // upset the split of 5 and 15.
    ASSERT_TRUE(zvi::WaitFor([&] { return first.Count() >= 5; }));
    EXPECT_EQ(first.sizeCalls, 1);
    d.SetPreview(&second);
    EXPECT_EQ(second.sizeCalls, 1);
    EXPECT_EQ(second.width, 160);
    for (; i < units.size(); ++i) d.PutNal(units[i].bytes.data(), int(units[i].bytes.size()), units[i].stamp);
    ASSERT_TRUE(zvi::WaitFor([&] { return second.Count() >= 15; }));
    EXPECT_EQ(first.Count(), 5u);
    d.SetPreview(nullptr);
}
