// deps.sh's non-free sources file: derived from the machine's own apt sources (sample
// trees in a temporary folder here), so a mirror stays in use and Signed-By agrees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <string>

#include "build_paths.h"
#include "process.h"
#include "tempdir.h"

namespace {

// Runs the nonfree_sources function of scripts/apt_sources.sh in a real bash against small apt
// folders and compares its whole output and exit code. Each table row gives the files to write and
// the stanza expected, or null when no source should be found. The test loops over the rows,
// builds a fresh folder for each, starts the shell and waits for it to end before reading the
// results.
struct Case {
    const char* what;
    std::map<std::string, std::string> files;   // path under the apt folder, content
    const char* expected;   // nullptr: no main source found
};

// Lines that begin with a space continue the field in this format, and " ." stands for an empty
// line, so the block must come through with its leading spaces. The expected text has "Signed-By:
// " with a trailing blank, because the value on the field's own line is empty.
const char* const kKeyBlock =
    "Signed-By:\n"
    " -----BEGIN PGP PUBLIC KEY BLOCK-----\n"
    " .\n"
    " mQINBGPLtestkeyAAAA\n"
    " -----END PGP PUBLIC KEY BLOCK-----\n";

// In the second row the first stanza has the wrong suite, the next is disabled and the third is
// deb-src only. The fourth matches despite lower-case names and a tab, and of its two URIs the
// first, file:/srv/mirror/debian, is expected. The matching rows all expect the suites "bookworm
// bookworm-updates" and the component non-free, whatever else the source listed.
const Case kCases[] = {
    {"deb822 main with its keyring",
     {{"sources.list.d/debian.sources",
       "Types: deb\nURIs: http://mirror.lan/debian\nSuites: bookworm bookworm-updates\nComponents: main\n"
       "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"}},
     "Types: deb\nURIs: http://mirror.lan/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"
     "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n"},
    {"security stanza first, disabled and source-only stanzas skipped",
     {{"sources.list.d/debian.sources",
       "# local mirror\n"
       "Types: deb\nURIs: http://mirror.lan/debian-security\nSuites: bookworm-security\nComponents: main\n\n"
       "Types: deb\nURIs: http://old.lan/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n\n"
       "Types: deb-src\nURIs: http://src.lan/debian\nSuites: bookworm\nComponents: main\n\n"
       "types: deb deb-src\nuris: file:/srv/mirror/debian http://second.lan/debian\n"
       "suites:\tbookworm\ncomponents: main contrib\n"}},
     "Types: deb\nURIs: file:/srv/mirror/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"},
    {"inline key block kept whole",
     {{"sources.list.d/debian.sources",
       std::string("Types: deb\nURIs: http://mirror.lan/debian\nSuites: bookworm\nComponents: main\n") +
           kKeyBlock}},
     "Types: deb\nURIs: http://mirror.lan/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"
     "Signed-By: \n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n mQINBGPLtestkeyAAAA\n"
     " -----END PGP PUBLIC KEY BLOCK-----\n"},
    {"one-line sources.list with options",
     {{"sources.list",
       "# deb cdrom:[Debian GNU/Linux 12 _Bookworm_]/ bookworm main\n"
       "deb-src http://src.lan/debian bookworm main\n"
       "deb [arch=amd64 signed-by=/etc/apt/keyrings/lan.gpg] http://mirror.lan/debian bookworm main "
       "contrib\n"}},
     "Types: deb\nURIs: http://mirror.lan/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"
     "Signed-By: /etc/apt/keyrings/lan.gpg\n"},
    {"one-line file in sources.list.d, no keyring named",
     {{"sources.list.d/local.list",
       "deb [ arch=amd64 ] file:/srv/mirror/debian bookworm contrib main # ours\n"}},
     "Types: deb\nURIs: file:/srv/mirror/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"},
    {"sources.list is read before sources.list.d",
     {{"sources.list", "deb http://first.lan/debian bookworm main\n"},
      {"sources.list.d/a.sources",
       "Types: deb\nURIs: http://second.lan/debian\nSuites: bookworm\nComponents: main\n"}},
     "Types: deb\nURIs: http://first.lan/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"},
    {"sources.list.d by name, .list and .sources alike",
     {{"sources.list.d/b.sources",
       "Types: deb\nURIs: http://b.lan/debian\nSuites: bookworm\nComponents: main\n"},
      {"sources.list.d/a.list", "deb http://a.lan/debian bookworm main\n"},
      {"sources.list.d/0.list.disabled", "deb http://never.lan/debian bookworm main\n"}},
     "Types: deb\nURIs: http://a.lan/debian\nSuites: bookworm bookworm-updates\nComponents: non-free\n"},
    {"nothing of the release's main",
     {{"sources.list",
       "deb http://a.lan/debian bullseye main\n"
       "deb http://a.lan/debian bookworm-updates main\n"
       "deb http://a.lan/debian bookworm contrib\n"
       "deb cdrom:/media/cdrom/ bookworm main\n"},
      {"sources.list.d/x.sources",
       "Types: deb\nURIs: http://a.lan/debian\nSuites: bookworm-backports\nComponents: main\n\n"
       "Types: deb\nURIs: http://a.lan/debian\nSuites: bookworm\nComponents: non-free non-free-firmware\n"}},
     nullptr},
    {"no sources at all", {}, nullptr},
};

TEST(AptSources, NonFreeSourcesFollowTheMachinesOwn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so files of an earlier row cannot be picked up by a later one.
        zt::TempDir dir;
        const std::string etc = dir.File("apt");
        ::mkdir(etc.c_str(), 0755);
        ::mkdir((etc + "/sources.list.d").c_str(), 0755);
        // An ofstream makes no folders and fails silently, which is why both directories are
        // created first. The temporary stream is closed at the end of the statement, so the
        // content is on file before the shell starts.
        for (const auto& [path, content] : c.files) std::ofstream(etc + "/" + path) << content;

        zt::PeerProcess shell;
        // After the -c text, "sh" becomes $0, the script path $1 and the apt folder $2. Passing
        // the paths as arguments keeps them whole even with blanks in them. A failed ASSERT ends
        // the whole test, so the remaining rows are not run.
        ASSERT_TRUE(shell.Start({"bash", "-c", ". \"$1\" && nonfree_sources bookworm \"$2\"", "sh",
                                 std::string(zt::paths::kSourceDir) + "/scripts/apt_sources.sh", etc},
                                dir.path()))
            << shell.Error();
        ASSERT_TRUE(shell.WaitForExit(std::chrono::seconds(20)));
        const int code = shell.Stop();
        if (c.expected) {
            EXPECT_EQ(code, 0);
            // Compares the full text, so field order, blanks and the final newline all count.
            EXPECT_EQ(shell.Output(), c.expected);
        } else {
            // Exactly 1 is asked for, not just a failure: bash gives 127 for an unknown command,
            // so a renamed function would not pass as "nothing found".
            EXPECT_EQ(code, 1);
            EXPECT_EQ(shell.Output(), "");
        }
    }
}

}   // namespace
