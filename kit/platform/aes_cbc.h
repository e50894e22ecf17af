#pragma once
// One AES-256-CBC pass through OpenSSL, shared by the string decipherer and the
// secure store (they differ in vector and padding only).
//
// Threads: any; no shared state.

#include <QByteArray>

// key is 32 bytes, iv 16. With padding, PKCS #7; without, `in` must be whole
// blocks. False when OpenSSL refuses (a wrong key or padding on deciphering).
bool AesCbcPass(bool encrypt, bool padding, const QByteArray& key, const unsigned char* iv,
                const QByteArray& in, QByteArray* out);
