/*
 * Converts between hexadecimal cipher text and plain text with one process-wide key.
 * initStringDecipherer takes that key from the settings or falls back to the built-in one; both
 * conversions read it, so text comes back only under the key that enciphered it. Bad input gives
 * an empty array.
 */
#include "decipher.h"

#include <QSettings>
#include <QtGlobal>

#include <memory>

#include "kit/platform/aes_cbc.h"

namespace {

constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr int kPrefixBytes = 8;
constexpr const char kIv[] = "zs-iv-Orvell-k01";
static_assert(sizeof(kIv) - 1 == kIvBytes, "the vector is 16 bytes");

struct Decipherer {
    QByteArray key = kDecipherDefaultKey;
};

Decipherer decipherer;

bool IsKeyText(const QByteArray& key) {
    // AesCbcPass hands OpenSSL a bare pointer without a length, so a shorter key would be read
    // past its end.
    if (key.size() != kKeyBytes) return false;
    for (char c : key) {
        if (c < 0x20 || c > 0x7e) return false;
    }
    return true;
}

bool IsHex(const QByteArray& text) {
    if (text.isEmpty() || text.size() % 2 != 0) return false;
    for (char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit) return false;
    }
    return true;
}

// One AES-256-CBC pass with PKCS #7 padding; false when the data does not decipher.
bool Run(bool encrypt, const QByteArray& key, const QByteArray& in, QByteArray* out) {
    return AesCbcPass(encrypt, true, key, reinterpret_cast<const unsigned char*>(kIv), in, out);
}

}   // namespace

void initStringDecipherer(const QSettings* settings) {
    std::unique_ptr<QSettings> own;
    if (!settings) {
        own = std::make_unique<QSettings>();
        settings = own.get();
    }
    const QByteArray key =
        settings->value(kDecipherKeySetting, QByteArray(kDecipherDefaultKey)).toByteArray();
    if (IsKeyText(key)) {
        decipherer.key = key;
    } else {
        qWarning("decipher key setting is not 32 printable characters; using the built-in key");
        decipherer.key = kDecipherDefaultKey;
    }
}

QByteArray decipherString(const QByteArray& hex) {
    // fromHex skips characters that are not hexadecimal, so unchecked text would decipher as other
    // bytes.
    if (!IsHex(hex)) return {};
    QByteArray plain;
    if (!Run(false, decipherer.key, QByteArray::fromHex(hex), &plain)) return {};
    // The cut comes before the prefix is dropped, so a NUL among the first 8 bytes gives an empty
    // result.
    const int end = plain.indexOf('\0');
    if (end >= 0) plain.truncate(end);
    if (plain.size() <= kPrefixBytes) return {};
    return plain.mid(kPrefixBytes);
}

QByteArray encipherString(const QByteArray& prefix8, const QByteArray& text) {
    if (prefix8.size() != kPrefixBytes) return {};
    QByteArray cipher;
    // With 8 characters of text the input is 16 bytes; padding adds a whole block, giving 32 bytes
    // and 64 digits.
    if (!Run(true, decipherer.key, prefix8 + text, &cipher)) return {};
    return cipher.toHex();
}
