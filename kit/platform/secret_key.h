#pragma once

// The secure store's key in the Secret Service (libsecret), kept apart from the Qt
// headers: GLib's headers use the name "signals". Every call is bounded by a time-out;
// a locked collection's unlock prompt or a service that does not answer is cancelled.
// Thread ownership: any one thread at a time; blocks for at most the time-out per step.

#include <string>

enum class SecretKeyResult { Found, Created, TimedOut, Failed };

// Looks up the key stored under `name`; when there is none, stores `fresh` (hex text) under
// it. A look-up that fails or times out never stores: it would replace a key in use.
SecretKeyResult LoadOrStoreSecretKey(const std::string& name, const std::string& fresh, int timeoutMs,
                                     std::string* keyHex, std::string* error);
