// The program as main() runs it, driven by its script from inside the event loop
// (program_script_probe.cpp): every step runs without a failure, every bound key acts
// exactly as it does on the live panel whatever has the focus, and after the close
// with a dialog open the process ends with code 0 within 2 s.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "build_paths.h"
#include "process.h"
#include "tempdir.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

std::string Lines(const std::string& out, const std::string& tag) {
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind(tag, 0) == 0) kept += line + "\n";
    return kept;
}

TEST(ProgramScript, EveryWindowKeyAndDropThenACloseThatEndsTheProcess) {
    for (const char* tool : {"sox"})
        if (!zt::PeerProcess::ProgramAvailable(tool)) GTEST_SKIP() << tool << " not installed";
    zt::TempDir dir("script");
    const std::string wav = dir.File("take.wav"), mp3 = dir.File("song.mp3"), csv = dir.File("stations.csv");
    ASSERT_EQ(std::system(
                  ("sox -n -r 48000 -c 2 -b 16 '" + wav + "' synth 1 sine 440 vol 0.2 2>/dev/null").c_str()),
              0);
    ASSERT_EQ(
        std::system(("ffmpeg -v error -y -i '" + wav + "' -c:a libmp3lame -b:a 128k '" + mp3 + "'").c_str()),
        0);
    { std::ofstream(csv) << "Name,Server,Protocol\nScripted,127.0.0.1:5004,34\n"; }
    // No sound card here: an empty ALSA configuration keeps Qt's device listings short
    // (under the sanitizers a full one takes tens of seconds).
    std::ofstream(dir.File("alsa.conf")) << "";
    const zt::PeerProcess::Env env = {{"QT_QPA_PLATFORM", "offscreen"},
                                      {"ALSA_CONFIG_PATH", dir.File("alsa.conf")},
                                      {"HOME", dir.File("home")},
                                      {"XDG_CONFIG_HOME", dir.File("config")},
                                      {"XDG_DATA_HOME", dir.File("data")},
                                      {"XDG_RUNTIME_DIR", dir.path()},
                                      {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir.File("no-bus")},
                                      {"PULSE_SERVER", "unix:" + dir.File("no-pulse")},
                                      {"ZENU_SCRIPT_SHOTS", zt::paths::kScreenshotDir},
                                      {"ZENU_SCRIPT_WAV", wav},
                                      {"ZENU_SCRIPT_MP3", mp3},
                                      {"ZENU_SCRIPT_CSV", csv},
                                      // The leak check runs after the process has ended its work;
                                      // the other sanitizers stay on.
                                      {"ASAN_OPTIONS", "detect_leaks=0"}};
    zt::PeerProcess program;
    ASSERT_TRUE(program.Start({zt::paths::kScriptProbe}, dir.path(), env)) << program.Error();
    ASSERT_TRUE(program.WaitForLine("^CLOSING", 280s)) << program.Output();
    const auto closing = steady_clock::now();
    const bool ended = program.WaitForExit(10s);
    const double seconds = duration<double>(steady_clock::now() - closing).count();
    const int code = program.Stop();
    ASSERT_TRUE(ended) << program.Output();
    EXPECT_EQ(code, 0) << program.Output();
    EXPECT_LT(seconds, 2.0) << "from the close to the end of the process";
    const std::string out = program.Output();
    EXPECT_EQ(Lines(out, "FAIL"), "") << out;
    EXPECT_NE(Lines(out, "STEP menu").find("actionAbout"), std::string::npos) << out;
    EXPECT_NE(Lines(out, "STEP key"), "") << out;
    for (const char* drop : {"drop take.wav taken", "drop song.mp3 taken", "drop stations.csv taken"})
        EXPECT_NE(out.find(drop), std::string::npos) << drop << "\n" << out;
    EXPECT_NE(out.find("ENDED 0"), std::string::npos) << out;
}

}   // namespace
