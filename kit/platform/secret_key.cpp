/*
 * Fetches a hex key from the Secret Service, or stores the caller's fresh one when no item for it
 * exists. LoadOrStoreSecretKey runs three blocking steps in a fixed order: a look-up, a search
 * that also sees locked items, and a store. One Watchdog thread spans all three and cancels the
 * GCancellable they share, so the steps use up a single time-out between them. Each way out stops
 * that thread before the cancellable is released.
 */
#include "secret_key.h"

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const SecretSchema* KeySchema() {
    // Static because the callers get a pointer to it. With SECRET_SCHEMA_NONE the schema name
    // takes part in matching: under another name the look-up would miss existing keys, while
    // ItemExists, which passes no schema, would still find them and block the store.
    static const SecretSchema schema = {"com.orvell.ZenuSubscribe.Key",
                                        SECRET_SCHEMA_NONE,
                                        {{"app", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Cancels `cancellable` unless Disarm() comes first; libsecret's sync calls honour it
// through their own main loop, prompts included.
class Watchdog {
public:
    Watchdog(GCancellable* cancellable, int timeoutMs)
        : thread_([this, cancellable, timeoutMs] {
              std::unique_lock<std::mutex> lock(mutex_);
              // The predicate is tested before the first wait, so a Disarm() that runs before this
              // thread gets here is not missed. A false result means the time ran out with done_
              // still unset.
              if (!cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return done_; })) {
                  fired_ = true;
                  g_cancellable_cancel(cancellable);
              }
          }) {}
    ~Watchdog() { Disarm(); }
    // Returns whether the time-out fired. The join makes fired_ readable without the lock and
    // guarantees that the thread no longer touches the cancellable; a second call, as from the
    // destructor, finds nothing to join.
    bool Disarm() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        cv_.notify_one();
        if (thread_.joinable()) thread_.join();
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    bool fired_ = false;
    // Declared last: members are built in this order, and the thread uses the mutex, the condition
    // and both flags at once.
    std::thread thread_;
};

// Takes ownership of the error and frees it, so the caller's pointer must not be used afterwards.
std::string Take(GError* error) {
    std::string text = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    return text;
}

// Whether any item of the key, locked or not, exists; reads no secret and never prompts.
// No schema: a locked gnome-keyring item shows only hashed attributes and a generic schema.
bool ItemExists(const std::string& name, GCancellable* cancellable, GError** failure) {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, cancellable, failure);
    if (!service) return false;
    // The table has no free functions and borrows its strings, so name must outlive it.
    GHashTable* attributes = g_hash_table_new(g_str_hash, g_str_equal);
    g_hash_table_insert(attributes, const_cast<char*>("app"), const_cast<char*>("ZENU Subscribe"));
    g_hash_table_insert(attributes, const_cast<char*>("key"), const_cast<char*>(name.c_str()));
    GList* items =
        secret_service_search_sync(service, nullptr, attributes, SECRET_SEARCH_ALL, cancellable, failure);
    // False also stands for a failed search; the caller has to look at failure before it believes
    // that nothing is there.
    const bool any = items != nullptr;
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_object_unref(service);
    return any;
}

}   // namespace

SecretKeyResult LoadOrStoreSecretKey(const std::string& name, const std::string& fresh, int timeoutMs,
                                     std::string* keyHex, std::string* error) {
    GCancellable* cancellable = g_cancellable_new();
    // One bound for all steps together: the caller waits for at most the time-out.
    Watchdog watchdog(cancellable, timeoutMs);
    GError* failure = nullptr;
    // Disarm() comes first because its answer picks the result: after a time-out the library's own
    // error is freed and replaced by "timed out".
    const auto fail = [&](const char* step, const char* why) {
        const bool timedOut = watchdog.Disarm();
        if (timedOut) {
            *error = std::string(step) + " timed out";
            if (failure) g_error_free(failure);
        } else {
            *error = std::string(step) + ": " + (failure ? Take(failure) : why);
        }
        g_object_unref(cancellable);
        return timedOut ? SecretKeyResult::TimedOut : SecretKeyResult::Failed;
    };

    gchar* found = secret_password_lookup_sync(KeySchema(), cancellable, &failure, "app", "ZENU Subscribe",
                                               "key", name.c_str(), nullptr);
    if (found) {
        *keyHex = found;
        secret_password_free(found);
        watchdog.Disarm();
        g_object_unref(cancellable);
        return SecretKeyResult::Found;
    }
    if (failure || g_cancellable_is_cancelled(cancellable)) return fail("look-up", "failed");

    // Nothing readable is not the same as nothing there: a locked item that a dismissed
    // unlock prompt left unread must not be replaced by a fresh key.
    const bool exists = ItemExists(name, cancellable, &failure);
    if (failure || g_cancellable_is_cancelled(cancellable)) return fail("search", "failed");
    if (exists) return fail("look-up", "the stored key is locked");

    const gboolean stored = secret_password_store_sync(
        KeySchema(), SECRET_COLLECTION_DEFAULT, "ZENU Subscribe secure store", fresh.c_str(), cancellable,
        &failure, "app", "ZENU Subscribe", "key", name.c_str(), nullptr);
    // A store that finishes just as the time-out fires still counts as timed out; if the key did
    // arrive, the next call's look-up finds it.
    if (!stored || g_cancellable_is_cancelled(cancellable)) return fail("store", "failed");
    watchdog.Disarm();
    g_object_unref(cancellable);
    *keyHex = fresh;
    return SecretKeyResult::Created;
}
