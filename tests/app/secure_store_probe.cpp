// One secure-store operation in a process of its own, so that it can run on a private
// session bus (dbus-run-session) with its own keyring daemon.
// Usage: secure_store_probe file|secret-service <timeout ms> <key file> enc|dec|dec-run <text>
// Prints the result on stdout as "value:..." and the store's last error on stderr; exit 0 when the
// result is not empty. The time the operation took goes to stderr as "ms:N".
// dec-run: five reads in a row on a stopped clock ("read:<ms> <unavailable>" each), then the
// clock is moved past the hold-off and one more read follows ("after:<ms> <unavailable>").
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/secure_store.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s file|secret-service timeout-ms key-file enc|dec text\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    SecureStoreConfig config;
    config.backend =
        std::strcmp(argv[1], "secret-service") == 0 ? KeyBackend::SecretService : KeyBackend::File;
    config.timeoutMs = std::atoi(argv[2]);
    config.keyFile = QString::fromLocal8Bit(argv[3]);
    int64_t fakeNow = 1000;
    const bool run = std::strcmp(argv[4], "dec-run") == 0;
    if (run) config.nowMs = [&fakeNow] { return fakeNow; };
    SecureStore store(config);
    const QByteArray text(argv[5]);
    QElapsedTimer clock;
    clock.start();
    if (run) {
        QByteArray result;
        const auto read = [&](const char* label) {
            QElapsedTimer one;
            one.start();
            result = store.decrypt(text);
            std::fprintf(stderr, "%s:%lld %d\n", label, static_cast<long long>(one.elapsed()),
                         store.keyUnavailable() ? 1 : 0);
        };
        for (int i = 0; i < 5; ++i) read("read");
        fakeNow += config.holdOffMs + 1;
        read("after");
        std::printf("value:%s\n", result.constData());
        std::fprintf(stderr, "error:%s\n", store.lastError().toLocal8Bit().constData());
        return result.isEmpty() ? 1 : 0;
    }
    const QByteArray result = std::strcmp(argv[4], "enc") == 0 ? store.encrypt(text) : store.decrypt(text);
    std::printf("value:%s\n", result.constData());
    std::fflush(stdout);
    std::fprintf(stderr, "ms:%lld\n", static_cast<long long>(clock.elapsed()));
    std::fprintf(stderr, "error:%s\n", store.lastError().toLocal8Bit().constData());
    return result.isEmpty() ? 1 : 0;
}
