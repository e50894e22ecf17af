#pragma once

// String decipherer: turns the addresses built into the program in enciphered form
// (AES-256-CBC, PKCS #7, hexadecimal cipher text) back into text. One process-wide
// cipher set up once by main; thread ownership: the GUI thread only, no lock.

#include <QByteArray>

class QSettings;

// Settings key of the 32-character key; missing or malformed, the built-in default holds.
constexpr const char* kDecipherKeySetting = "Platform/DecipherKey";
constexpr const char* kDecipherDefaultKey = "Orvell.ZenuSubscribe/strings#k01";

// The two built-in inputs: the proxy probe address and the update server's base address.
constexpr const char* kProxyProbeCipher =
    "f693aab70056e929aad1e4b9f2cea31d0454f80e011956a3283a798174bd48feef1385b3cd4df0ea77b220cdc4fdab6d";
constexpr const char* kUpdateServerCipher =
    "e98a85b88cb742159d863df0590370563b5713a1bda05c129fbe79a3637123b13d7b48d498e33d25612c79121724b410";

// Reads the key from `settings` (nullptr: the application's native settings store).
void initStringDecipherer(const QSettings* settings = nullptr);

// The plain text without its first 8 characters, cut at its first NUL; empty for input
// that is not hexadecimal or does not decipher with the key.
QByteArray decipherString(const QByteArray& hex);

// The inverse, as done when the program is built: 8 leading characters, then the text.
QByteArray encipherString(const QByteArray& prefix8, const QByteArray& text);
