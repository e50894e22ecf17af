// The context: its life (init, quit), options, the event queue, and the
// automatic actions that walk registrations, calls and subscriptions.

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "log.h"
#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

// osip's own diagnostics about what it could not parse go to the detail trace:
// on a public port they are noise a peer can produce at will.
void OsipTrace(const char* file, int line, osip_trace_level_t, const char* fmt, va_list ap) {
    // A longer diagnostic is cut to fit the buffer; vsnprintf ends the text with a null.
    char text[512];
    vsnprintf(text, sizeof text, fmt, ap);
    LivelibLog(kLogDetail, "osip %s:%d %s", file ? file : "", line, text);
}

// Contexts alive now: an event may be let go after its context has ended.
std::mutex gLiveMu;
// Guarded by gLiveMu. event_free looks a context up here before it touches it, as the pointer in
// an event may have outlived it.
std::set<Context*> gLive;

}   // namespace

// Copies both messages, so the event stays valid after the transaction has ended. Returns null
// when memory runs out, which Enqueue accepts.
EventImpl* MakeEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
                     osip_message_t* request, osip_message_t* response, int rid, int sid, int nid) {
    auto* ev = new (std::nothrow) EventImpl();
    if (!ev) return nullptr;
    ev->ctx = ctx;
    // Ties the event to this run of the context; quit raises the number, and event_free compares
    // the two.
    ev->generation = ctx->generation;
    ev->type = type;
    snprintf(ev->textinfo, sizeof ev->textinfo, "%s", text ? text : "");
    ev->tid = tid;
    ev->did = did;
    ev->cid = cid;
    ev->rid = rid;
    ev->sid = sid;
    ev->nid = nid;
    if (request) osip_message_clone(request, &ev->request);
    if (response) osip_message_clone(response, &ev->response);
    return ev;
}

void Enqueue(Context* ctx, EventImpl* ev) {
    if (!ev) return;
    {
        std::lock_guard<std::mutex> g(ctx->qmu);
        ctx->queue.emplace_back(ev);
    }
    // Notified after the queue lock is released, so the woken thread does not run straight into
    // it.
    ctx->qcv.notify_one();
}

void PushEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
               osip_message_t* request, osip_message_t* response, int rid, int sid, int nid) {
    Enqueue(ctx, MakeEvent(ctx, type, text, tid, did, cid, request, response, rid, sid, nid));
}

Context* malloc_ctx() {
    Context* ctx = new (std::nothrow) Context();
    if (ctx) {
        std::lock_guard<std::mutex> g(gLiveMu);
        gLive.insert(ctx);
    }
    return ctx;
}

// The context leaves gLive first. event_free holds gLiveMu for as long as it uses a context, so
// once the erase is done no event_free is inside this one and later ones skip it.
void free_ctx(Context* ctx) {
    if (!ctx) return;
    {
        std::lock_guard<std::mutex> g(gLiveMu);
        gLive.erase(ctx);
    }
    quit(ctx);
    delete ctx;
}

namespace {

void CbMessage(int type, osip_transaction_t* tr, osip_message_t* sip) {
    OnTransactionMessage(CtxOf(tr), type, tr, sip);
}
void CbKill(int, osip_transaction_t* tr) { OnTransactionKilled(CtxOf(tr), tr); }
void CbTransportError(int, osip_transaction_t* tr, int) { OnTransportError(CtxOf(tr), tr); }

}   // namespace

int init(Context* ctx) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (ctx->inited) return OSIP_WRONG_STATE;
    static std::once_flag traceOnce;
    // The trace function is global to osip, so it is set once per process and not per context.
    std::call_once(traceOnce, [] { osip_trace_initialize_func(END_TRACE_LEVEL, OsipTrace); });
    if (osip_init(&ctx->osip) != 0) return OSIP_NOMEM;
    osip_set_application_context(ctx->osip, ctx);
    osip_set_cb_send_message(ctx->osip, SendForLibrary);
    for (int t = OSIP_ICT_INVITE_SENT; t < OSIP_MESSAGE_CALLBACK_COUNT; ++t)
        osip_set_message_callback(ctx->osip, t, CbMessage);
    for (int t = OSIP_ICT_KILL_TRANSACTION; t <= OSIP_NIST_KILL_TRANSACTION; ++t)
        osip_set_kill_transaction_callback(ctx->osip, t, CbKill);
    for (int t = OSIP_ICT_TRANSPORT_ERROR; t <= OSIP_NIST_TRANSPORT_ERROR; ++t)
        osip_set_transport_error_callback(ctx->osip, t, CbTransportError);
    // On failure osip is released and its pointer cleared, so that init can be tried again.
    if (pipe(ctx->wake) != 0) {
        osip_release(ctx->osip);
        ctx->osip = nullptr;
        return OSIP_UNDEFINED_ERROR;
    }
    // Non-blocking ends keep a full pipe from stalling a thread that wakes the agent, and an empty
    // one from stalling the reader.
    SetNonBlocking(ctx->wake[0]);
    SetNonBlocking(ctx->wake[1]);
    // stop and inited are set before the thread starts, since after a quit stop is still true and
    // would end the new thread at once.
    ctx->stop = false;
    ctx->inited = true;
    ctx->thread = std::thread(ThreadMain, ctx);
    return OSIP_SUCCESS;
}

void quit(Context* ctx) {
    if (!ctx) return;
    {
        std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
        // Makes a second quit, or one on a context never started, do nothing. free_ctx relies on
        // this, as it calls quit without looking.
        if (!ctx->inited) return;
        ctx->stop = true;
        Wake(ctx);
    }
    // Joined with the mutex released: the thread may need it to finish its last round, and holding
    // it here would then block both for good.
    if (ctx->thread.joinable()) ctx->thread.join();
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // Calls, registrations and subscriptions go first, with the thread already stopped, so nothing
    // can act on them while the transactions below are taken apart.
    FreeAll(ctx);
    for (auto& kv : ctx->trs) {
        osip_remove_transaction(ctx->osip, kv.second.tr);
        OsipPtr<osip_transaction_t> ended(kv.second.tr);
    }
    ctx->trs.clear();
    ctx->dead.clear();
    osip_release(ctx->osip);
    ctx->osip = nullptr;
    {
        std::lock_guard<std::mutex> q(ctx->qmu);
        ctx->queue.clear();   // nothing left to answer them
    }
    if (ctx->udp >= 0) close(ctx->udp);
    if (ctx->listenFd >= 0) close(ctx->listenFd);
    for (auto& kv : ctx->conns) close(kv.first);
    ctx->conns.clear();
    ctx->udp = ctx->listenFd = -1;
    close(ctx->wake[0]);
    close(ctx->wake[1]);
    ctx->wake[0] = ctx->wake[1] = -1;
    ctx->transport = 0;
    ctx->port = 0;
    ctx->publicAddr.clear();
    ctx->publicPort = 0;
    ctx->auth.clear();
    ctx->inviteTidToCall.clear();
    ctx->inviteTidCseq.clear();
    ctx->stepClockMs = ctx->stepRealUs = 0;
    // Events the application still holds now carry an old number. If the context is started again,
    // a tid from an earlier run could name a different request, so event_free must not answer it.
    ctx->generation++;
    ctx->inited = false;
}

// The mutex is recursive, so a thread that holds it this way can still call the functions here
// that lock it themselves. Each lock needs its own unlock from the same thread.
void lock(Context* ctx) { ctx->mu.lock(); }
void unlock(Context* ctx) { ctx->mu.unlock(); }

int set_option(Context* ctx, int option, const void* value) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The display name is text: reading it as an int would read past a short name.
    if (option == EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME) {
        ctx->contactDisplayName = OneLine(value ? static_cast<const char*>(value) : "");
        return 0;
    }
    // A null value counts as 0, which turns a switch off. All options below are read as int.
    int v = value ? *static_cast<const int*>(value) : 0;
    switch (option) {
    case EXOSIP_OPT_UDP_KEEP_ALIVE: ctx->keepAliveMs = v; return 0;
    case EXOSIP_OPT_UDP_LEARN_PORT: ctx->learnPort = v; return 0;
    case EXOSIP_OPT_ENABLE_DNS_CACHE: return 0;   // the system resolver caches
    case EXOSIP_OPT_ENABLE_IPV6: ctx->ipv6 = v; return 0;
    case EXOSIP_OPT_DNS_CAPABILITIES: return 0;   // A and AAAA look-ups only
    case EXOSIP_OPT_SET_DSCP: ctx->dscp = v; return 0;
    case EXOSIP_OPT_SET_SESSIONTIMERS_FORCE: ctx->sessionTimersForce = v; return 0;
    case EXOSIP_OPT_ENABLE_OUTBOUND: ctx->outbound = v; return 0;
    case EXOSIP_OPT_SET_TLS_VERIFY_CERTIFICATE: return 0;
    default: return OSIP_BADPARAMETER;
    }
}

void set_user_agent(Context* ctx, const char* agent) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    std::string a = OneLine(agent ? agent : "");
    // An empty name falls back to the default, so the User-Agent text is never empty.
    ctx->userAgent = a.empty() ? "sipua" : a;
}

// Hands the oldest event to the caller, who owns it and must give it to event_free. Returns null
// on time-out; with both times 0 it just polls.
Event* event_wait(Context* ctx, int tv_s, int tv_ms) {
    if (!ctx) return nullptr;
    std::unique_lock<std::mutex> q(ctx->qmu);
    auto until =
        std::chrono::steady_clock::now() + std::chrono::seconds(tv_s) + std::chrono::milliseconds(tv_ms);
    // The condition is tested before waiting and after each wake-up, so an event already queued
    // returns at once and a false wake-up does not end the wait.
    ctx->qcv.wait_until(q, until, [ctx] { return !ctx->queue.empty(); });
    if (ctx->queue.empty()) return nullptr;
    EventImpl* ev = ctx->queue.front().release();
    ctx->queue.pop_front();
    return ev;
}

void event_free(Event* event) {
    if (!event) return;
    std::unique_ptr<EventImpl> ev(static_cast<EventImpl*>(event));
    // A request the application let go without an answer gets the usual one now:
    // every request must see a final answer (RFC 3261 8.2).
    // When the agent stays busy (another thread holds it), its own time-out answers.
    if (ev->ctx && ev->tid >= 0 && ev->request && MSG_IS_REQUEST(ev->request) &&
        !MSG_IS_INVITE(ev->request) && !MSG_IS_ACK(ev->request)) {
        // Held until the answer is given, so that free_ctx cannot delete the context in between.
        std::lock_guard<std::mutex> live(gLiveMu);
        if (gLive.count(ev->ctx) && ev->ctx->mu.try_lock_for(std::chrono::milliseconds(500))) {
            // Skipped after a quit or a restart, where the tid no longer belongs to this request.
            if (ev->ctx->inited && ev->ctx->generation == ev->generation) AnswerDefault(ev->ctx, ev->tid);
            ev->ctx->mu.unlock();
        }
    }
}

int queued_events(Context* ctx, EventType type) {
    if (!ctx) return 0;
    std::lock_guard<std::mutex> q(ctx->qmu);
    int n = 0;
    for (const auto& ev : ctx->queue) n += ev->type == type;
    return n;
}

int set_time_source(Context* ctx, TimeSource source) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    // The clock is fixed while the context runs, since the stored deadlines were taken from it and
    // mean nothing on another one.
    if (ctx->inited) return OSIP_WRONG_STATE;
    ctx->clock = source;
    return OSIP_SUCCESS;
}

// Meant to be called again and again: an INVITE that OnInviteResponse flagged after a challenge is
// sent again from here. The registrations and subscriptions share one reading of the clock.
int automatic_action(Context* ctx) {
    if (!ctx) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited || !ctx->transport) return OSIP_WRONG_STATE;
    const int64_t now = AgentNowMs(ctx);
    RefreshRegistrations(ctx, now);
    RetryCalls(ctx);
    RefreshSubscriptions(ctx, now);
    return OSIP_SUCCESS;
}

// Drops the records without events and without BYE or other messages to the peers. The caller must
// hold the context mutex, as quit does.
void FreeAll(Context* ctx) {
    ctx->calls.clear();
    ctx->inviteTidToCall.clear();
    ctx->inviteTidCseq.clear();
    ctx->regs.clear();
    ctx->subs.clear();
    ctx->insubs.clear();
}

}   // namespace sipua
