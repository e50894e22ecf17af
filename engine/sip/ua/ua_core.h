#pragma once
// Functions shared by the agent's source files.

#include <string>
#include <vector>

#include "sip/ua/ua_internal.h"

namespace sipua {

void free_ctx(Context* ctx);

inline int64_t AgentNowMs(Context* ctx) { return NowMs(ctx->clock); }

std::string RandomToken(Context* ctx, int hexDigits);
int NewId(Context* ctx);
std::string OneLine(const std::string& text);
void Wake(Context* ctx);
std::string HostText(const std::string& host);
std::string LocalAddressFor(Context* ctx, const char* host);
int LocalPort(Context* ctx);
void NextHop(osip_message_t* msg, std::string* host, int* port);
std::string UserOf(const char* uriText);
std::string ContactFor(Context* ctx, const std::string& user, const char* hopHost);
void ReplaceVia(Context* ctx, osip_message_t* msg);
void RemoveAuthorizations(osip_message_t* msg);
void SetHeader(osip_message_t* msg, const char* name, const std::string& value);
std::string HeaderValue(osip_message_t* msg, const char* name);
int CseqNumber(osip_message_t* msg);
void SetCseq(osip_message_t* msg, int number, const char* method);
std::string TagOf(osip_from_t* f);
sdp_message_t* SdpOfMessage(osip_message_t* msg);
void ReplaceSdp(sdp_message_t** slot, osip_message_t* msg);

EventImpl* MakeEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
                     osip_message_t* request, osip_message_t* response, int rid = -1, int sid = -1,
                     int nid = -1);
void Enqueue(Context* ctx, EventImpl* ev);
void PushEvent(Context* ctx, EventType type, const char* text, int tid, int did, int cid,
               osip_message_t* request, osip_message_t* response, int rid = -1, int sid = -1, int nid = -1);

int SendRaw(Context* ctx, const char* data, size_t len, const char* host, int port, int fd);
int SendMessage(Context* ctx, osip_message_t* msg, const char* host, int port, int fd);
int SendResponseStateless(Context* ctx, osip_message_t* resp, int fd);
int SendRequestDirect(Context* ctx, osip_message_t* req);

osip_message_t* BuildResponse(Context* ctx, osip_message_t* req, int status, const std::string& localTag,
                              bool withContact);
osip_message_t* BuildRequest(Context* ctx, const char* method, const char* to, const char* from,
                             const char* route, const std::string& fromTag, const std::string& callId,
                             int cseq);
osip_message_t* BuildInDialog(Context* ctx, osip_dialog_t* d, const char* method, int cseq);
int StartClientTransaction(Context* ctx, osip_message_t* req, Kind kind, int owner, int did, bool internal);
TrInfo* FindTr(Context* ctx, int tid);
int SendServerResponse(Context* ctx, TrInfo* info, osip_message_t* resp);

void StoreChallenges(osip_message_t* resp, std::vector<Challenge>* out);
bool AddCredentials(Context* ctx, osip_message_t* req, std::vector<Challenge>& challenges);

void HandleIncoming(Context* ctx, const char* buf, size_t len, const char* host, int port, int fd);
void RunTimers(Context* ctx);
void SyncLibraryClock(Context* ctx);

// ua_agent.cpp
void OnTransactionMessage(Context* ctx, int type, osip_transaction_t* tr, osip_message_t* sip);
void OnTransactionKilled(Context* ctx, osip_transaction_t* tr);
void OnTransportError(Context* ctx, osip_transaction_t* tr);
void OnStrayResponse(Context* ctx, osip_message_t* resp);
void OnAckForTwoHundred(Context* ctx, osip_message_t* ack);
void AnswerDefault(Context* ctx, int tid);
void RunAgentTimers(Context* ctx, int64_t nowMs);
void FreeAll(Context* ctx);

}   // namespace sipua
