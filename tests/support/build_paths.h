#pragma once
// Paths a test or benchmark program runs with, given to it by zenu_target_paths
// (cmake/ZenuTargetPaths.cmake) in a source CMake writes for the program. A program
// that uses one it was not given fails to link.
namespace zt::paths {
// Trees of the clone.
extern const char kSourceDir[];
extern const char kScreenshotDir[];   // created by the test that saves into it
extern const char kTestPeersDir[];   // tests/peers
extern const char kSipPeersDir[];   // tests/peers/sip
extern const char kDbusPeersDir[];   // tests/peers/dbus
extern const char kSdpFixtures[];
extern const char kProvisioningDir[];
extern const char kXdpcGoldenDir[];
// Files of the source tree.
extern const char kCodesReference[];
extern const char kFileServer[];
extern const char kHttpPeer[];
extern const char kIcecastTemplate[];
extern const char kKeyringSession[];
extern const char kUpdateServer[];
extern const char kXdpcRefScript[];
extern const char kZipMaker[];
// Files of the build tree and of the machine.
extern const char kOptionsTestQm[];
extern const char kLupdate[];
extern const char kEditorWavPy[];   // a command: the interpreter and the script
// Programs built beside the tests.
extern const char kSubscribeBin[];
extern const char kInstanceProbeBin[];
extern const char kEngineTool[];
extern const char kCallStation[];
extern const char kCallVideoStation[];
extern const char kRendezvous[];
extern const char kNoticeProbe[];
extern const char kPlatformProbe[];
extern const char kStoreProbe[];
extern const char kScriptProbe[];
extern const char kEditorRenderChild[];
extern const char kEditorwinCrashChild[];
}   // namespace zt::paths
