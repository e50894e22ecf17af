/*
 * Turns short secrets into Base64 text and back with one AES key that is loaded on first use and
 * then cached. encrypt and decrypt both start with openKey, which returns the cached key, refuses
 * during the hold-off after a time-out, or goes to the configured back end. The file back end
 * creates its key so that competing starts end up with the same one; the other offers a fresh key
 * to LoadOrStoreSecretKey and takes back whichever is in force. Failures of the key or the cipher
 * are left in lastError_, which a successful openKey clears.
 */
#include "secure_store.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "kit/platform/aes_cbc.h"
#include "secret_key.h"

namespace {

constexpr int kBlock = 16;

// AES-256-CBC without padding over whole blocks. The vector is fixed (zero) because a
// value is exactly its blocks; the random prefix makes equal values differ.
bool Cipher(bool encrypt, const QByteArray& key, const QByteArray& in, QByteArray* out) {
    // CBC without padding can't take a partial block: decoded text of 20 bytes is refused here,
    // and so is an empty value.
    if (in.isEmpty() || in.size() % kBlock != 0) return false;
    const unsigned char iv[kBlock] = {};
    return AesCbcPass(encrypt, false, key, iv, in, out);
}

// Exactly 8 characters of the signed decimal text of a random 64-bit number; a short
// text is padded, or decrypt would drop part of the marker with the prefix.
QByteArray RandomPrefix() {
    // For example -1234567890123456789 gives "-1234567", and 42 gives "00000042".
    QByteArray text = QByteArray::number(static_cast<qint64>(QRandomGenerator::global()->generate64()));
    if (text.size() < SecureStore::kPrefixBytes) text = text.rightJustified(SecureStore::kPrefixBytes, '0');
    return text.left(SecureStore::kPrefixBytes);
}

// mkdir -p where every folder made here is 0700: the key's folder is the user's alone.
bool MakePrivateFolder(const QString& path) {
    // Cleaning drops a trailing slash, without which path() would return the same folder again
    // instead of its parent.
    const QString clean = QDir::cleanPath(path);
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    // Parents come first. The recursion ends at a folder that exists, whose mode is left alone, or
    // at the root, which is its own parent.
    if (parent != clean && !MakePrivateFolder(parent)) return false;
    // EEXIST counts as success because another process may make the folder between the check and
    // this call.
    return ::mkdir(QFile::encodeName(clean).constData(), 0700) == 0 || errno == EEXIST;
}

bool ReadKeyFile(const QByteArray& path, QByteArray* key, QString* why) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    struct stat st {};
    // The checks use the open descriptor, so they concern the same file that is read below. The
    // size must be exactly 32 bytes; a key saved as 64 hex digits is refused.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == SecureStore::kKeyBytes;
    if (ok) {
        key->resize(SecureStore::kKeyBytes);
        ok = ::read(fd, key->data(), SecureStore::kKeyBytes) == SecureStore::kKeyBytes;
    }
    ::close(fd);
    // Never replaced when malformed: every value protected so far hangs on it.
    if (!ok) *why = QStringLiteral("not a %1-byte key file").arg(SecureStore::kKeyBytes);
    return ok;
}

// A fresh key written to a private temporary file and linked into place: link() never
// replaces an existing file, so two first starts agree on one key, and a reader never
// sees a partly written one.
bool CreateKeyFile(const QByteArray& path, QString* why) {
    unsigned char fresh[SecureStore::kKeyBytes];
    if (RAND_bytes(fresh, sizeof fresh) != 1) {
        *why = QStringLiteral("no random bytes");
        return false;
    }
    // The temporary file sits in the key's own folder because link() can't cross file systems.
    // mkstemp overwrites the X's in this buffer, which then holds the real name for link and
    // unlink.
    QByteArray temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());   // 0600
    if (fd < 0) {
        OPENSSL_cleanse(fresh, sizeof fresh);
        *why = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    // Synced before it gets its final name; otherwise a crash could leave a short file there,
    // which ReadKeyFile refuses and nothing replaces.
    const bool written =
        ::write(fd, fresh, sizeof fresh) == static_cast<ssize_t>(sizeof fresh) && ::fsync(fd) == 0;
    OPENSSL_cleanse(fresh, sizeof fresh);
    ::close(fd);
    // EEXIST means that another start was first. This key is dropped, and openKeyFile goes on to
    // read the one that is in place.
    const bool linked = written && (::link(temp.constData(), path.constData()) == 0 || errno == EEXIST);
    if (!linked) *why = QString::fromLocal8Bit(strerror(errno));
    ::unlink(temp.constData());
    return linked;
}

}   // namespace

SecureStore::SecureStore(SecureStoreConfig config) : config_(std::move(config)) {
    if (config_.backend == KeyBackend::File && config_.keyFile.isEmpty()) config_.keyFile = defaultKeyFile();
}

SecureStore::~SecureStore() {
    if (!key_.isEmpty()) OPENSSL_cleanse(key_.data(), key_.size());
}

QString SecureStore::defaultKeyFile() {
    // With a different path here the next start would make a new key, and values protected by the
    // old one would no longer decrypt.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Orvell/zenu-subscribe.key");
}

// An empty detail means success: it clears the last error and returns true, so callers can end
// with setError({}, {}). A failure must therefore pass a non-empty detail.
bool SecureStore::setError(const QString& step, const QString& detail) {
    lastError_ = detail.isEmpty() ? QString() : QStringLiteral("Error %1 %2").arg(step, detail);
    return detail.isEmpty();
}

int64_t SecureStore::now() const {
    if (config_.nowMs) return config_.nowMs();
    // A steady clock, so setting the system time neither shortens nor stretches the hold-off.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// With the default hold-off of 60000 ms, a time-out noted at 5000 keeps this true up to 64999; at
// 65000 openKey may ask the service again.
bool SecureStore::keyUnavailable() const { return key_.isEmpty() && timedOut_ && now() < retryAt_; }

bool SecureStore::openKey() {
    if (!key_.isEmpty()) return setError({}, {});
    if (keyUnavailable()) return setError("secret service", "unavailable after a time-out");
    return config_.backend == KeyBackend::SecretService ? openSecretKey() : openKeyFile();
}

bool SecureStore::openKeyFile() {
    const QByteArray path = QFile::encodeName(config_.keyFile);
    if (path.isEmpty()) return setError("open key file", "no path");
    if (!MakePrivateFolder(QFileInfo(config_.keyFile).path()))
        return setError("create key folder", strerror(errno));
    QString why;
    // The check merely saves work. A file that appears after it is kept, since CreateKeyFile never
    // overwrites, and a file that exists but can't be read fails below and stays as it is.
    if (::access(path.constData(), F_OK) != 0 && !CreateKeyFile(path, &why))
        return setError("create key file", why);
    QByteArray key;
    if (!ReadKeyFile(path, &key, &why)) return setError("read key file", why);
    key_ = key;
    OPENSSL_cleanse(key.data(), key.size());
    return setError({}, {});
}

bool SecureStore::openSecretKey() {
    // Made before it is known whether a key exists; LoadOrStoreSecretKey stores it if the service
    // holds none, and otherwise it goes unused.
    unsigned char fresh[kKeyBytes];
    if (RAND_bytes(fresh, sizeof fresh) != 1) return setError("secret key", "no random bytes");
    const QByteArray freshHex = QByteArray(reinterpret_cast<const char*>(fresh), kKeyBytes).toHex();
    OPENSSL_cleanse(fresh, sizeof fresh);
    std::string hex;
    std::string error;
    const SecretKeyResult result =
        LoadOrStoreSecretKey(kKeyName, freshHex.toStdString(), config_.timeoutMs, &hex, &error);
    timedOut_ = result == SecretKeyResult::TimedOut;
    // The clock is read after the blocking call, so the hold-off runs from the end of the wait. A
    // plain failure sets no hold-off, and the next value tries again.
    if (timedOut_) retryAt_ = now() + config_.holdOffMs;
    if (result == SecretKeyResult::TimedOut || result == SecretKeyResult::Failed)
        return setError("secret service", QString::fromStdString(error));
    const QByteArray key = QByteArray::fromHex(QByteArray::fromStdString(hex));
    // fromHex skips characters that aren't hex digits, so damage shows up as a wrong length: 62
    // digits give 31 bytes and are refused.
    if (key.size() != kKeyBytes) return setError("secret service", "stored key is malformed");
    key_ = key;
    return setError({}, {});
}

QByteArray SecureStore::encrypt(const QByteArray& plain) {
    if (!openKey()) return {};
    QByteArray block = RandomPrefix() + kMarker + plain;
    // A plain text "abc" makes 8 + 4 + 3 = 15 bytes and gets one zero; "abcd" fills 16 exactly and
    // gets none. The 16 bytes become 24 Base64 characters, or 22 without the "==".
    if (block.size() % kBlock != 0) block.append(kBlock - block.size() % kBlock, '\0');
    QByteArray cipher;
    const bool ok = Cipher(true, key_, block, &cipher);
    OPENSSL_cleanse(block.data(), block.size());
    if (!ok) {
        setError("encrypt", "cipher failed");
        return {};
    }
    QByteArray text = cipher.toBase64();
    while (text.endsWith('=')) text.chop(1);
    return text;
}

QByteArray SecureStore::decrypt(const QByteArray& value) {
    if (!openKey()) return {};
    // Missing "=" is accepted; any other fault in the text gives no value.
    const auto decoded = QByteArray::fromBase64Encoding(value, QByteArray::AbortOnBase64DecodingErrors);
    // lastError_ stays empty here and when the marker is missing, which sets text that isn't a
    // stored value apart from a key or cipher failure.
    if (!decoded) return {};
    QByteArray plain;
    if (!Cipher(false, key_, *decoded, &plain)) {
        setError("decrypt", "cipher failed");
        return {};
    }
    QByteArray rest = plain.mid(kPrefixBytes);
    OPENSSL_cleanse(plain.data(), plain.size());
    // Cuts off the zero fill. A value that filled its last block exactly has none, and then
    // nothing is cut.
    const int end = rest.indexOf('\0');
    if (end >= 0) rest.truncate(end);
    // Under a different key the bytes come out as noise, which this comparison rejects in all
    // likelihood.
    if (!rest.startsWith(kMarker)) return {};
    return rest.mid(static_cast<int>(qstrlen(kMarker)));
}
