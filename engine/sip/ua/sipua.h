#pragma once
// A small SIP user agent over libosip2: one context with its own network and
// timer thread, transactions from osip's state machines, dialogs, digest
// authentication, registrations, calls and subscriptions, and an event queue.
//
// Every call but event_wait is made with the context's lock held (lock/unlock;
// the lock is recursive). Messages handed out through out-parameters belong to
// the caller until they are passed to a send function, which takes them.
//
// Function names are the ones the session code calls without their library
// prefix (malloc_ctx for the context allocation, free_ctx to release it).
// Every request gets a final answer: one the application lets go unanswered
// (event_free on its event, or 4 s without an answer) gets the usual one: 200
// to OPTIONS, INFO, MESSAGE, NOTIFY, UPDATE and PRACK, 603 to REFER and to
// presence SUBSCRIBE, 489 to other SUBSCRIBE, 405 to REGISTER, 501 otherwise;
// an INVITE left without a final answer for 180 s gets 480. BYE and CANCEL are
// answered by the agent itself.

#include <sys/time.h>
#include <time.h>

#include <osip2/osip.h>
#include <osipparser2/osip_message.h>
#include <osipparser2/sdp_message.h>

#include "util/clock.h"

namespace sipua {

struct Context;

// Numbering is the event type numbering the session code and its peers use.
enum EventType {
    EXOSIP_REGISTRATION_SUCCESS = 0,
    EXOSIP_REGISTRATION_FAILURE = 1,
    EXOSIP_CALL_INVITE = 2,
    EXOSIP_CALL_REINVITE = 3,
    EXOSIP_CALL_NOANSWER = 4,
    EXOSIP_CALL_PROCEEDING = 5,
    EXOSIP_CALL_RINGING = 6,
    EXOSIP_CALL_ANSWERED = 7,
    EXOSIP_CALL_REDIRECTED = 8,
    EXOSIP_CALL_REQUESTFAILURE = 9,
    EXOSIP_CALL_SERVERFAILURE = 10,
    EXOSIP_CALL_GLOBALFAILURE = 11,
    EXOSIP_CALL_ACK = 12,
    EXOSIP_CALL_CANCELLED = 13,
    EXOSIP_CALL_MESSAGE_NEW = 14,
    EXOSIP_CALL_MESSAGE_PROCEEDING = 15,
    EXOSIP_CALL_MESSAGE_ANSWERED = 16,
    EXOSIP_CALL_MESSAGE_REDIRECTED = 17,
    EXOSIP_CALL_MESSAGE_REQUESTFAILURE = 18,
    EXOSIP_CALL_MESSAGE_SERVERFAILURE = 19,
    EXOSIP_CALL_MESSAGE_GLOBALFAILURE = 20,
    EXOSIP_CALL_CLOSED = 21,
    EXOSIP_CALL_RELEASED = 22,
    EXOSIP_MESSAGE_NEW = 23,
    EXOSIP_MESSAGE_PROCEEDING = 24,
    EXOSIP_MESSAGE_ANSWERED = 25,
    EXOSIP_MESSAGE_REDIRECTED = 26,
    EXOSIP_MESSAGE_REQUESTFAILURE = 27,
    EXOSIP_MESSAGE_SERVERFAILURE = 28,
    EXOSIP_MESSAGE_GLOBALFAILURE = 29,
    EXOSIP_SUBSCRIPTION_NOANSWER = 30,
    EXOSIP_SUBSCRIPTION_PROCEEDING = 31,
    EXOSIP_SUBSCRIPTION_ANSWERED = 32,
    EXOSIP_SUBSCRIPTION_REDIRECTED = 33,
    EXOSIP_SUBSCRIPTION_REQUESTFAILURE = 34,
    EXOSIP_SUBSCRIPTION_SERVERFAILURE = 35,
    EXOSIP_SUBSCRIPTION_GLOBALFAILURE = 36,
    EXOSIP_SUBSCRIPTION_NOTIFY = 37,
    EXOSIP_IN_SUBSCRIPTION_NEW = 38,
    EXOSIP_NOTIFICATION_NOANSWER = 39,
    EXOSIP_NOTIFICATION_PROCEEDING = 40,
    EXOSIP_NOTIFICATION_ANSWERED = 41,
    EXOSIP_NOTIFICATION_REDIRECTED = 42,
    EXOSIP_NOTIFICATION_REQUESTFAILURE = 43,
    EXOSIP_NOTIFICATION_SERVERFAILURE = 44,
    EXOSIP_NOTIFICATION_GLOBALFAILURE = 45,
    EXOSIP_EVENT_COUNT = 46
};

// One event; the messages are copies owned by the event (event_free).
struct Event {
    EventType type;
    char textinfo[256];
    osip_message_t* request;   // the request the event is about
    osip_message_t* response;   // the response that caused it, or null
    osip_message_t* ack;   // the ACK of EXOSIP_CALL_ACK
    int tid;   // transaction
    int did;   // dialog (calls, subscriptions, notifications)
    int rid;   // registration
    int cid;   // call
    int sid;   // outgoing subscription
    int nid;   // incoming subscription
    int ss_status;   // Subscription-State of a NOTIFY
    int ss_reason;
};

enum Option {
    EXOSIP_OPT_UDP_KEEP_ALIVE = 1,   // int ms; 0 off
    EXOSIP_OPT_UDP_LEARN_PORT,   // int; accept rport/received in Via of answers
    EXOSIP_OPT_ENABLE_DNS_CACHE,   // int
    EXOSIP_OPT_ENABLE_IPV6,   // int; non-zero listens on IPv6
    EXOSIP_OPT_DNS_CAPABILITIES,   // int; 0 A/AAAA, 2 also SRV (not offered: A/AAAA)
    EXOSIP_OPT_SET_DSCP,   // int DSCP value for SIP sockets
    EXOSIP_OPT_SET_DEFAULT_CONTACT_DISPLAYNAME,   // const char*
    EXOSIP_OPT_SET_SESSIONTIMERS_FORCE,   // int; refresh sessions we negotiated timers for
    EXOSIP_OPT_ENABLE_OUTBOUND,   // int; keep the flow to the registrar alive
    EXOSIP_OPT_SET_TLS_VERIFY_CERTIFICATE,   // int
};

enum SubscriptionState {
    EXOSIP_SUBCRSTATE_UNKNOWN = 0,
    EXOSIP_SUBCRSTATE_PENDING = 1,
    EXOSIP_SUBCRSTATE_ACTIVE = 2,
    EXOSIP_SUBCRSTATE_TERMINATED = 3,
};

// Context
Context* malloc_ctx();   // the context itself; init starts it
int init(Context* ctx);
// The clock of every timer of the agent (transactions, answers nobody gave,
// refreshes, session timers, keep-alive); set before init. Default monotonic.
int set_time_source(Context* ctx, TimeSource source);
void quit(Context* ctx);   // stops the thread and frees all state; init may follow
void free_ctx(Context* ctx);   // quit, then frees the context itself
void lock(Context* ctx);
void unlock(Context* ctx);
int set_option(Context* ctx, int option, const void* value);
void set_user_agent(Context* ctx, const char* agent);
// transport IPPROTO_UDP or IPPROTO_TCP; port 0 takes an ephemeral port; family
// AF_INET or AF_INET6; secure 1 asks for TLS (TCP) or DTLS (UDP), both refused.
int listen_addr(Context* ctx, int transport, const char* addr, int port, int family, int secure);
int listened_port(Context* ctx);   // the bound port, after listen_addr
// The address and port written into Via and Contact instead of the local ones;
// null or empty address, or port 0, keep the local value.
void masquerade_contact(Context* ctx, const char* public_address, int port);
int guess_localip(Context* ctx, int family, char* address, int size);
// The local address the routing table picks for packets to host (numeric or a name);
// guess_localip's answer when host is empty or cannot be reached.
int route_localip(Context* ctx, int family, const char* host, char* address, int size);
// Transactions still running (client and server).
int transaction_count(Context* ctx);

// Events
Event* event_wait(Context* ctx, int tv_s, int tv_ms);
void event_free(Event* event);
// Events of that type waiting for event_wait.
int queued_events(Context* ctx, EventType type);
// Retries challenged requests with stored credentials, refreshes registrations
// and subscriptions before they expire.
int automatic_action(Context* ctx);
// The usual answer to one event: a 401/407 is retried with credentials.
int default_action(Context* ctx, Event* event);

// Credentials: realm null or empty matches every realm; ha1 may be given instead
// of the password.
int add_authentication_info(Context* ctx, const char* username, const char* userid, const char* passwd,
                            const char* ha1, const char* realm);
int clear_authentication_info(Context* ctx);

// Registration
int register_build_initial_register(Context* ctx, const char* from, const char* proxy, const char* contact,
                                    int expires, osip_message_t** reg);
int register_build_register(Context* ctx, int rid, int expires, osip_message_t** reg);
int register_send_register(Context* ctx, int rid, osip_message_t* reg);
int register_remove(Context* ctx, int rid);

// Calls
int call_build_initial_invite(Context* ctx, osip_message_t** invite, const char* to, const char* from,
                              const char* route, const char* subject);
int call_send_initial_invite(Context* ctx, osip_message_t* invite);   // call id or negative
int call_build_answer(Context* ctx, int tid, int status, osip_message_t** answer);
int call_send_answer(Context* ctx, int tid, int status, osip_message_t* answer);
int call_build_ack(Context* ctx, int tid, osip_message_t** ack);
int call_send_ack(Context* ctx, int tid, osip_message_t* ack);
int call_build_request(Context* ctx, int did, const char* method, osip_message_t** request);
int call_send_request(Context* ctx, int did, osip_message_t* request);   // tid or negative
int call_terminate(Context* ctx, int cid, int did);

// Requests outside calls
int message_build_request(Context* ctx, osip_message_t** message, const char* method, const char* to,
                          const char* from, const char* route);
int message_send_request(Context* ctx, osip_message_t* message);   // tid or negative
int message_build_answer(Context* ctx, int tid, int status, osip_message_t** answer);
int message_send_answer(Context* ctx, int tid, int status, osip_message_t* answer);

// Subscriptions we make
int subscription_build_initial_subscribe(Context* ctx, osip_message_t** subscribe, const char* to,
                                         const char* from, const char* route, const char* event, int expires);
int subscription_send_initial_request(Context* ctx, osip_message_t* subscribe);   // sid
int subscription_build_refresh_request(Context* ctx, int did, osip_message_t** sub);
int subscription_send_refresh_request(Context* ctx, int did, osip_message_t* sub);

// Subscriptions others make to us
int insubscription_build_answer(Context* ctx, int tid, int status, osip_message_t** answer);
int insubscription_send_answer(Context* ctx, int tid, int status, osip_message_t* answer);
int insubscription_build_notify(Context* ctx, int did, int subscription_status, int subscription_reason,
                                osip_message_t** notify);
int insubscription_send_request(Context* ctx, int did, osip_message_t* notify);

// Media description of a dialog (a copy: sdp_message_free) and its parts
// (pointers into the description).
sdp_message_t* get_remote_sdp(Context* ctx, int did);
sdp_message_t* get_local_sdp(Context* ctx, int did);
sdp_connection_t* get_audio_connection(sdp_message_t* sdp);
sdp_media_t* get_audio_media(sdp_message_t* sdp);
sdp_connection_t* get_video_connection(sdp_message_t* sdp);
sdp_media_t* get_video_media(sdp_message_t* sdp);
// First body of a message parsed as SDP; null when there is none.
sdp_message_t* get_sdp_info(osip_message_t* message);

}   // namespace sipua
