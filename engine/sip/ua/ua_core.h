#pragma once
// Functions shared by the agent's source files. All of them run with the
// context's lock held (the agent's thread or a caller of the public functions).

#include <strings.h>

#include <string>
#include <vector>

#include "sip/ua/ua_internal.h"

namespace sipua {

constexpr int kMaxAuthTries = 3;   // a registrar that keeps challenging is given up on
// The reason of the 503 a call gets when the network says nothing listens there.
constexpr const char* kUnreachableReason = "Destination Unreachable";

inline Context* CtxOf(osip_transaction_t* tr) {
    return static_cast<Context*>(osip_get_application_context(static_cast<osip_t*>(tr->config)));
}
inline bool IEquals(const char* a, const char* b) { return a && b && strcasecmp(a, b) == 0; }
inline std::string Unquote(const char* s) {
    if (!s) return {};
    std::string v = s;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    return v;
}
inline int64_t AgentNowMs(Context* ctx) { return NowMs(ctx->clock); }

void free_ctx(Context* ctx);

// ua_messages.cpp: tokens, headers, building messages
std::string RandomToken(Context* ctx, int hexDigits);
int NewId(Context* ctx);
std::string OneLine(const std::string& text);
std::string HostText(const std::string& host);
int LocalPort(Context* ctx);
void NextHop(osip_message_t* msg, std::string* host, int* port);
std::string NextHopHost(osip_message_t* msg);
std::string UserOf(const char* uriText);
std::string ContactFor(Context* ctx, const std::string& user, const char* hopHost);
void AddVia(Context* ctx, osip_message_t* msg, const char* hopHost);
void ReplaceVia(Context* ctx, osip_message_t* msg);
void RemoveAuthorizations(osip_message_t* msg);
void CopyAuthorizations(osip_message_t* from, osip_message_t* to);
void SetHeader(osip_message_t* msg, const char* name, const std::string& value);
std::string HeaderValue(osip_message_t* msg, const char* name);
int CseqNumber(osip_message_t* msg);
void SetCseq(osip_message_t* msg, int number, const char* method);
std::string AddForwardingHeaders(Context* ctx, osip_message_t* msg, int cseq, const char* method);
std::string TagOf(osip_from_t* f);
int ExpiresOf(osip_message_t* m, int fallback);
int SessionExpiresOf(osip_message_t* m, std::string* refresher);
std::string Reason(osip_message_t* m);
EventType ByClass(int code, EventType proceeding, EventType answered, EventType redirected, EventType request,
                  EventType server, EventType global);
MessagePtr CloneMessage(osip_message_t* m);
sdp_message_t* SdpOfMessage(osip_message_t* msg);
void ReplaceSdp(SdpPtr* slot, osip_message_t* msg);
void SetSdpBody(osip_message_t* m, sdp_message_t* sdp);
osip_message_t* BuildResponse(Context* ctx, osip_message_t* req, int status, const std::string& localTag,
                              bool withContact);
osip_message_t* BuildRequest(Context* ctx, const char* method, const char* to, const char* from,
                             const char* route, const std::string& fromTag, const std::string& callId,
                             int cseq);

// ua_context.cpp: the event queue
EventImpl* MakeEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
                     osip_message_t* request, osip_message_t* response, int rid = -1, int sid = -1,
                     int nid = -1);
void Enqueue(Context* ctx, EventImpl* ev);
void PushEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
               osip_message_t* request, osip_message_t* response, int rid = -1, int sid = -1, int nid = -1);
void FreeAll(Context* ctx);

// ua_transport.cpp: sockets, the network thread, what arrives
void SetNonBlocking(int fd);
void Wake(Context* ctx);
std::string LocalAddressFor(Context* ctx, const char* host);
Status SendRaw(Context* ctx, const char* data, size_t len, const char* host, int port, int fd);
Status SendMessage(Context* ctx, osip_message_t* msg, const char* host, int port, int fd);
Status SendResponseStateless(Context* ctx, osip_message_t* resp, int fd);
Status SendRequestDirect(Context* ctx, osip_message_t* req);
int SendForLibrary(osip_transaction_t* tr, osip_message_t* sip, char* host, int port, int out_socket);
void ThreadMain(Context* ctx);
void HandleIncoming(Context* ctx, const char* buf, size_t len, const char* host, int port, int fd);

// ua_transactions.cpp: osip's state machines, answers, timers
void MarkDirty(Context* ctx, int fsmType);
// The transaction takes req; its id, or negative when it could not start.
int StartClientTransaction(Context* ctx, osip_message_t* req, Kind kind, int owner, int did, bool internal);
TrInfo* FindTr(Context* ctx, int tid);
Status SendServerResponse(Context* ctx, TrInfo* info, osip_message_t* resp);
Status AnswerTransaction(Context* ctx, int tid, int status, osip_message_t* answer);
void AnswerDefault(Context* ctx, int tid);
void OnTransactionMessage(Context* ctx, int type, osip_transaction_t* tr, osip_message_t* sip);
void OnTransactionKilled(Context* ctx, osip_transaction_t* tr);
void OnTransportError(Context* ctx, osip_transaction_t* tr);
void RunTimers(Context* ctx);
void SyncLibraryClock(Context* ctx);

// ua_digest.cpp
std::string Md5Hex(const std::string& s);
void StoreChallenges(osip_message_t* resp, std::vector<Challenge>* out);
// Status::NotFound when no challenge had credentials.
Status AddCredentials(Context* ctx, osip_message_t* req, std::vector<Challenge>& challenges);

// ua_dialogs.cpp: finding what a message belongs to, requests inside a dialog
Call* CallByCid(Context* ctx, int cid);
Call* CallByDid(Context* ctx, int did);
Call* CallByTid(Context* ctx, int tid);
Call* CallOfRequest(Context* ctx, osip_message_t* req);
Subscription* SubByDid(Context* ctx, int did);
Subscription* SubOfNotify(Context* ctx, osip_message_t* req);
InSubscription* InSubOfRequest(Context* ctx, osip_message_t* req);
osip_message_t* BuildInDialog(Context* ctx, osip_dialog_t* d, const char* method, int cseq);

// ua_requests.cpp: a new request, handed to the handler of its method
struct RequestIn {
    Context* ctx = nullptr;
    TrInfo* info = nullptr;
    osip_message_t* req = nullptr;
    int tid = -1;
    bool inDialog = false;   // its To has a tag
    Call* call = nullptr;   // the call whose dialog it belongs to, if any
};
void OnNewRequest(Context* ctx, osip_transaction_t* tr, osip_message_t* req);
void Reply(const RequestIn& in, int status);   // a final answer with a tag of its own

// ua_calls.cpp
void HandleInvite(const RequestIn& in);
void HandleBye(const RequestIn& in);
void HandleCancel(const RequestIn& in);
void HandleUpdate(const RequestIn& in);
void HandleInCallOnly(const RequestIn& in);   // ACK, PRACK: only inside a call
void ReportInCall(const RequestIn& in);
void ReleaseCall(Context* ctx, int cid, bool report);
void OnInviteResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp, bool again);
void OnCallRequestResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp);
void OnCallAnswered(Context* ctx, Call* c, TrInfo* info, osip_message_t* req, osip_message_t* answer);
void OnStrayResponse(Context* ctx, osip_message_t* resp);
void OnAckForTwoHundred(Context* ctx, osip_message_t* ack);
void RetryCalls(Context* ctx);
void RunCallTimers(Context* ctx, int64_t nowMs);

// ua_registration.cpp
void OnRegisterResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp);
void RefreshRegistrations(Context* ctx, int64_t nowMs);
void SendKeepAlives(Context* ctx, int64_t nowMs);

// ua_subscriptions.cpp: subscriptions both ways and requests outside calls
void HandleNotify(const RequestIn& in);
void HandleSubscribe(const RequestIn& in);
void HandleOther(const RequestIn& in);   // OPTIONS, MESSAGE, INFO, REFER, PUBLISH and the rest
void OnMessageResponse(Context* ctx, osip_transaction_t* tr, osip_message_t* resp);
void OnSubscribeResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp);
void OnNotifyResponse(Context* ctx, TrInfo* info, osip_transaction_t* tr, osip_message_t* resp);
void OnInSubscriptionAnswered(Context* ctx, InSubscription* in, osip_message_t* req, osip_message_t* answer,
                              int status);
void OnInSubscribeTransactionEnded(Context* ctx, int nid);
void RefreshSubscriptions(Context* ctx, int64_t nowMs);
void ExpireInSubscriptions(Context* ctx, int64_t nowMs);

}   // namespace sipua
