/*
 * Runs a whole buffer through OpenSSL in one call, enciphering or deciphering; after false the
 * content of out must not be used.
 */
#include "kit/platform/aes_cbc.h"

#include <openssl/evp.h>

#include <memory>

bool AesCbcPass(bool encrypt, bool padding, const QByteArray& key, const unsigned char* iv,
                const QByteArray& in, QByteArray* out) {
    using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!ctx) return false;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.constData()), iv, encrypt ? 1 : 0) != 1)
        return false;
    if (!padding) EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Padding can add up to a block: 10 bytes in get room for 26, of which 16 are kept.
    out->resize(in.size() + (padding ? 16 : 0));
    int n = 0;
    int tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out->data());
    if (EVP_CipherUpdate(ctx.get(), o, &n, reinterpret_cast<const unsigned char*>(in.constData()),
                         in.size()) != 1)
        return false;
    // Padding is checked here, so a wrong key usually shows only at this step.
    if (EVP_CipherFinal_ex(ctx.get(), o + n, &tail) != 1) return false;
    out->resize(n + tail);
    return true;
}
