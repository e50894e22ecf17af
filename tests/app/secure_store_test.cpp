// Secure store: the protected-value layout checked by deciphering it independently,
// the key file's place and mode, and the Secret Service back end against gnome-keyring
// on a private session bus (dbus-run-session), locked and unanswered cases included.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "build_paths.h"
#include "platform/secure_store.h"
#include "process.h"
#include "session_bus.h"
#include "tempdir.h"

namespace {

SecureStoreConfig FileConfig(const std::string& path) {
    SecureStoreConfig config;
    config.keyFile = QString::fromStdString(path);
    return config;
}

QByteArray ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// AES-256-CBC, zero vector, no padding: the layout as a reader outside the store sees it.
QByteArray Raw(bool encrypt, const QByteArray& key, const QByteArray& in) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char iv[16] = {};
    EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr,
                      reinterpret_cast<const unsigned char*>(key.constData()), iv, encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray out(in.size(), '\0');
    int n = 0;
    int tail = 0;
    const bool ok =
        EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                         reinterpret_cast<const unsigned char*>(in.constData()), in.size()) == 1 &&
        EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out.left(n + tail) : QByteArray();
}

QByteArray Base64NoPad(const QByteArray& bytes) {
    QByteArray text = bytes.toBase64();
    while (text.endsWith('=')) text.chop(1);
    return text;
}

TEST(SecureStore, ValueLayoutEdgeTable) {
    zt::TempDir dir;
    SecureStore store(FileConfig(dir.File("cfg/Orvell/zenu.key")));
    const struct {
        QByteArray plain;
        int blocks;
        int fill;
    } cases[] = {
        {"", 1, 4},   // prefix and marker alone: still one whole block
        {"abcd", 1, 0}, {"abcde", 2, 15}, {QByteArray(20, 'x'), 2, 0}, {"p\xc3\xa4ss w\xc3\xb6rd", 2, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain.constData());
        const QByteArray value = store.encrypt(c.plain);
        ASSERT_FALSE(value.isEmpty()) << store.lastError().toStdString();
        EXPECT_TRUE(store.lastError().isEmpty());
        EXPECT_FALSE(value.endsWith('='));
        const QByteArray cipher = QByteArray::fromBase64(value);
        ASSERT_EQ(cipher.size(), 16 * c.blocks);

        const QByteArray block = Raw(false, ReadAll(dir.File("cfg/Orvell/zenu.key")), cipher);
        ASSERT_EQ(block.size(), 16 * c.blocks);
        EXPECT_TRUE(std::regex_match(block.left(8).toStdString(), std::regex("-?[0-9]+")))
            << block.left(8).toStdString();
        EXPECT_EQ(block.mid(8, 4), QByteArray(SecureStore::kMarker));
        EXPECT_EQ(block.mid(12, c.plain.size()), c.plain);
        EXPECT_EQ(block.mid(12 + c.plain.size()), QByteArray(c.fill, '\0'));

        EXPECT_EQ(store.decrypt(value), c.plain);
        EXPECT_EQ(store.decrypt(cipher.toBase64()), c.plain);   // with its "=" restored
    }
}

TEST(SecureStore, TwoProtectionsDifferAndBothUnprotect) {
    zt::TempDir dir;
    SecureStore store(FileConfig(dir.File("k/zenu.key")));
    const QByteArray a = store.encrypt("secret");
    const QByteArray b = store.encrypt("secret");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    EXPECT_EQ(store.decrypt(a), QByteArray("secret"));
    EXPECT_EQ(store.decrypt(b), QByteArray("secret"));
}

TEST(SecureStore, ValuesThatAreNotOursGiveEmpty) {
    zt::TempDir dir;
    SecureStore store(FileConfig(dir.File("k/zenu.key")));
    ASSERT_FALSE(store.encrypt("warm-up").isEmpty());
    const QByteArray key = ReadAll(dir.File("k/zenu.key"));
    ASSERT_EQ(key.size(), SecureStore::kKeyBytes);
    SecureStore other(FileConfig(dir.File("other/zenu.key")));
    const QByteArray foreign = other.encrypt("secret");
    ASSERT_FALSE(foreign.isEmpty());

    const struct {
        const char* what;
        QByteArray value;
        QByteArray expected;
    } cases[] = {
        {"same layout, right marker", Base64NoPad(Raw(true, key, QByteArray("12345678") + "7319" + "abcd")),
         "abcd"},
        {"wrong marker", Base64NoPad(Raw(true, key, QByteArray("12345678") + "0000" + "abcd")), ""},
        {"marker cut by a zero",
         Base64NoPad(Raw(true, key, QByteArray("12345678") + "73" + QByteArray(6, '\0'))), ""},
        {"another key", foreign, ""},
        {"not base64", "@@@@not-base64@@@@", ""},
        {"not whole blocks", Base64NoPad(QByteArray(20, 'a')), ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(store.decrypt(c.value), c.expected);
    }
    // A zero byte in the plain value ends it.
    EXPECT_EQ(store.decrypt(store.encrypt(QByteArray("ab\0cd", 5))), QByteArray("ab"));
}

TEST(SecureStore, KeyFileIsPrivateAndOutsideTheDataFolder) {
    zt::TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    setenv("XDG_DATA_HOME", dir.File("data").c_str(), 1);
    const QString path = SecureStore::defaultKeyFile();
    EXPECT_EQ(path.toStdString(), dir.File("config") + "/Orvell/zenu-subscribe.key");
    EXPECT_FALSE(path.startsWith(QString::fromStdString(dir.File("data"))));

    SecureStore store;   // the default configuration: the key file
    EXPECT_EQ(store.config().backend, KeyBackend::File);
    const QByteArray value = store.encrypt("pw");
    ASSERT_FALSE(value.isEmpty()) << store.lastError().toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(path.toLocal8Bit().constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, SecureStore::kKeyBytes);
    ASSERT_EQ(::stat(dir.File("config/Orvell").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The key persists: a later store (the next start) reads what the first made.
    SecureStore next;
    EXPECT_EQ(next.decrypt(value), QByteArray("pw"));
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}

TEST(SecureStore, MalformedKeyFileIsReportedAndKept) {
    zt::TempDir dir;
    const std::string path = dir.File("zenu.key");
    std::ofstream(path) << "too short";
    SecureStore store(FileConfig(path));
    EXPECT_TRUE(store.encrypt("pw").isEmpty());
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_TRUE(store.decrypt("AAAAAAAAAAAAAAAAAAAAAA").isEmpty());
    EXPECT_EQ(ReadAll(path), QByteArray("too short"));   // never replaced: values hang on it
}

// ---- Secret Service back end ----

struct ProbeResult {
    int exit = -1;
    std::string out;
    std::string error;
    long ms = -1;
};

class SecretServiceStore : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "dbus-send"}) {
            if (!zt::PeerProcess::ProgramAvailable(program)) GTEST_SKIP() << program << " not installed";
        }
        ::mkdir(dir_.File("run").c_str(), 0700);
    }

    // One store operation in a session of its own, beside a keyring daemon in `mode`
    // (unlock, locked, stalled-prompt); the keyrings persist in this test's folder.
    ProbeResult Run(const std::string& mode, const std::string& op, const std::string& text,
                    int timeoutMs = 3000) {
        zt::PeerProcess session;
        const zt::PeerProcess::Env env = {{"HOME", dir_.path()},
                                          {"XDG_DATA_HOME", dir_.File("data")},
                                          {"XDG_CONFIG_HOME", dir_.File("config")},
                                          {"XDG_RUNTIME_DIR", dir_.File("run")}};
        EXPECT_TRUE(session.Start(
            {"dbus-run-session", "--", zt::paths::kKeyringSession, mode, "--", zt::paths::kStoreProbe,
             "secret-service", std::to_string(timeoutMs), "unused", op, text},
            dir_.path(), env))
            << session.Error();
        ProbeResult r;
        EXPECT_TRUE(session.WaitForExit(std::chrono::seconds(60))) << session.Output();
        r.exit = session.Stop();
        const std::string log = session.Output();
        std::smatch m;
        if (std::regex_search(log, m, std::regex("ms:([0-9]+)"))) r.ms = std::stol(m[1]);
        if (std::regex_search(log, m, std::regex("error:([^\n]*)"))) r.error = m[1];
        if (std::regex_search(log, m, std::regex("value:([^\n]*)"))) r.out = m[1];
        return r;
    }

    zt::TempDir dir_;
};

TEST_F(SecretServiceStore, KeyLivesInTheUnlockedKeyringAcrossSessions) {
    const ProbeResult made = Run("unlock", "enc", "station-password");
    ASSERT_EQ(made.exit, 0) << made.error;
    EXPECT_EQ(made.error, "");
    EXPECT_EQ(QByteArray::fromBase64(QByteArray::fromStdString(made.out)).size(), 32);
    // No key file: this back end keeps the key only in the Secret Service.
    struct stat st {};
    EXPECT_NE(::stat(dir_.File("config/Orvell/zenu-subscribe.key").c_str(), &st), 0);

    const ProbeResult read = Run("unlock", "dec", made.out);
    EXPECT_EQ(read.exit, 0) << read.error;
    EXPECT_EQ(read.out, "station-password");
}

TEST_F(SecretServiceStore, LockedKeyringGivesEmptyAndKeepsTheKey) {
    const ProbeResult made = Run("unlock", "enc", "pw");
    ASSERT_EQ(made.exit, 0) << made.error;
    for (const char* mode : {"locked", "stalled-prompt"}) {
        SCOPED_TRACE(mode);
        const ProbeResult locked = Run(mode, "dec", made.out, 1000);
        EXPECT_EQ(locked.exit, 1);
        EXPECT_EQ(locked.out, "");
        EXPECT_NE(locked.error, "");
        EXPECT_GE(locked.ms, 0);
        EXPECT_LT(locked.ms, 1000 + 2000);
    }
    // The locked key was not replaced by a fresh one.
    const ProbeResult read = Run("unlock", "dec", made.out);
    EXPECT_EQ(read.exit, 0) << read.error;
    EXPECT_EQ(read.out, "pw");
}

TEST_F(SecretServiceStore, UnansweredPromptEndsAtTheTimeOut) {
    // No keyring yet: storing the first key asks the user for a new keyring's password,
    // and nobody answers.
    const ProbeResult r = Run("stalled-prompt", "enc", "pw", 1000);
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
    EXPECT_GE(r.ms, 900);
    EXPECT_LT(r.ms, 1000 + 2000);   // generous: a loaded machine, never an unbounded wait
}

// A Secret Service that owns its name and never answers: the first read waits out the
// bound, the next ones of the same run return at once as unavailable (not as a value),
// and once the hold-off has passed the store asks the service again.
TEST(SecureStoreUnansweredService, OneTimeOutCoversTheReadsThatFollowIt) {
    if (!zt::PeerProcess::ProgramAvailable("dbus-daemon")) GTEST_SKIP() << "dbus-daemon not installed";
    zt::TempDir dir;
    zt::SessionBus bus;
    ASSERT_TRUE(bus.Start()) << bus.Error();
    zt::PeerProcess service;
    ASSERT_TRUE(bus.StartFake(service, {"stall", "org.freedesktop.secrets"})) << bus.Error();

    zt::PeerProcess::Env env = bus.Env();
    env["HOME"] = dir.path();
    env["XDG_CONFIG_HOME"] = dir.File("config");
    env["XDG_RUNTIME_DIR"] = dir.path();
    zt::PeerProcess probe;
    const int timeoutMs = 1000;
    ASSERT_TRUE(probe.Start({zt::paths::kStoreProbe, "secret-service", std::to_string(timeoutMs), "unused",
                             "dec-run", "AAAAAAAAAAAAAAAAAAAAAA"},
                            dir.path(), env))
        << probe.Error();
    ASSERT_TRUE(probe.WaitForExit(std::chrono::seconds(60))) << probe.Output();
    EXPECT_EQ(probe.Stop(), 1);
    const std::string log = probe.Output();

    std::vector<std::pair<long, int>> reads;
    const std::regex line("read:([0-9]+) ([01])");
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        reads.emplace_back(std::stol((*it)[1]), std::stoi((*it)[2]));
    ASSERT_EQ(reads.size(), 5u) << log;
    EXPECT_GE(reads[0].first, timeoutMs - 100) << log;   // the one wait
    EXPECT_EQ(reads[0].second, 1) << log;
    long rest = 0;
    for (size_t i = 1; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].second, 1) << log;
        rest += reads[i].first;
    }
    // The old store waited the full bound for each of them (4 s here).
    EXPECT_LT(rest, timeoutMs) << log;

    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, std::regex("after:([0-9]+) ([01])"))) << log;
    EXPECT_GE(std::stol(m[1]), timeoutMs - 100) << "asked again after the hold-off: " << log;
    EXPECT_NE(log.find("value:\n"), std::string::npos) << log;
    EXPECT_NE(log.find("error:Error secret service"), std::string::npos) << log;
}

}   // namespace
