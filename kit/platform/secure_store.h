#pragma once

// Secure store: protects short secrets (stored credentials) with a per-user AES-256 key
// kept outside the data folder, so a backup of the data folder never carries it.
// Two key back ends, chosen by configuration and never switched on a failure: a key
// file created 0600, or the Secret Service through libsecret (bounded by a time-out,
// because a locked keyring's unlock prompt must not hang the GUI). After a time-out the
// key counts as unavailable for a hold-off, so a run of reads waits once, not once per value.
// Thread ownership: the GUI thread; no lock.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

enum class KeyBackend { File, SecretService };

struct SecureStoreConfig {
    KeyBackend backend = KeyBackend::File;
    QString keyFile;   // File: the key's path; its folder is made 0700 when missing
    int timeoutMs = 3000;   // SecretService: bound of each look-up or store
    // SecretService: after a time-out no look-up is tried again for this long; a user who
    // unlocks the keyring meanwhile is served at the next value after it.
    int holdOffMs = 60000;
    std::function<int64_t()> nowMs;   // monotonic ms; the steady clock when empty (tests inject one)
};

// Settings of the back end choice: "Platform/KeyStore" = "file" (default) or "secret-service".
constexpr const char* kKeyStoreSetting = "Platform/KeyStore";

class SecureStore {
public:
    static constexpr int kKeyBytes = 32;
    static constexpr int kPrefixBytes = 8;
    static constexpr const char* kMarker = "7319";   // follows the prefix in every value
    static constexpr const char* kKeyName = "nbbGavjvePok";

    explicit SecureStore(SecureStoreConfig config = {});
    ~SecureStore();
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;

    // Base64 without trailing "=" of AES-256-CBC over prefix, marker, plain bytes and zero
    // fill to a multiple of 16; empty on any failure.
    QByteArray encrypt(const QByteArray& plain);
    // The plain bytes (cut at their first zero byte); empty on failure or a missing marker.
    QByteArray decrypt(const QByteArray& value);

    const QString& lastError() const { return lastError_; }
    // True while the key could not be had because its service timed out (the hold-off):
    // a value that gave nothing then is unreadable for now, not wrong or empty.
    bool keyUnavailable() const;
    const SecureStoreConfig& config() const { return config_; }

    // The default key file: $XDG_CONFIG_HOME/Orvell/zenu-subscribe.key.
    static QString defaultKeyFile();

private:
    bool openKey();
    bool openKeyFile();
    bool openSecretKey();
    bool setError(const QString& step, const QString& detail);

    SecureStoreConfig config_;
    int64_t now() const;

    QByteArray key_;   // cached once read or made: it never changes afterwards
    bool timedOut_ = false;
    int64_t retryAt_ = 0;   // with timedOut_: no look-up before this time
    QString lastError_;
};
