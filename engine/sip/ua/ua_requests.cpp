// A request that opened a server transaction goes to the handler of its method.
// Inside a call, what every method shares comes first: the CSeq order and the
// refusal of requests to a call that has ended.

#include <cstring>

#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

using RequestHandler = void (*)(const RequestIn&);

struct RequestRoute {
    const char* method;
    RequestHandler handle;
    bool ordered;   // its CSeq must not go back within the dialog (RFC 3261 12.2.2)
    bool afterEnd;   // still taken by a call that has ended
};

// A CANCEL repeats its INVITE's CSeq number; a BYE may end a call already ending.
// clang-format off
constexpr RequestRoute kRoutes[] = {
    {"INVITE",    HandleInvite,     true,  false},
    {"ACK",       HandleInCallOnly, true,  false},
    {"BYE",       HandleBye,        true,  true},
    {"CANCEL",    HandleCancel,     false, false},
    {"UPDATE",    HandleUpdate,     true,  false},
    {"PRACK",     HandleInCallOnly, true,  false},
    {"SUBSCRIBE", HandleSubscribe,  true,  false},
    {"NOTIFY",    HandleNotify,     true,  false},
    {"OPTIONS",   HandleOther,      true,  false},
    {"MESSAGE",   HandleOther,      true,  false},
    {"INFO",      HandleOther,      true,  false},
    {"REFER",     HandleOther,      true,  false},
    {"PUBLISH",   HandleOther,      true,  false},
    {"REGISTER",  HandleOther,      true,  false},
};
// clang-format on
constexpr RequestRoute kOtherRoute = {"", HandleOther, true, false};

const RequestRoute& RouteOf(const char* method) {
    for (const RequestRoute& r : kRoutes)
        if (strcmp(r.method, method) == 0) return r;
    return kOtherRoute;
}

}   // namespace

void Reply(const RequestIn& in, int status) {
    osip_message_t* r = BuildResponse(in.ctx, in.req, status, RandomToken(in.ctx, 10), false);
    if (r) SendServerResponse(in.ctx, in.info, r);
}

void OnNewRequest(Context* ctx, osip_transaction_t* tr, osip_message_t* req) {
    TrInfo* info = FindTr(ctx, tr->transactionid);
    if (!info) return;
    RequestIn in;
    in.ctx = ctx;
    in.info = info;
    in.req = req;
    in.tid = tr->transactionid;
    in.inDialog = !TagOf(req->to).empty();
    const RequestRoute& route = RouteOf(req->sip_method);
    if (in.inDialog) in.call = CallOfRequest(ctx, req);
    if (Call* c = in.call) {
        info->kind = Kind::Call;
        info->owner = c->cid;
        info->did = c->did;
        if (route.ordered) {
            const int n = CseqNumber(req);
            if (c->dialog->remote_cseq > 0 && n < c->dialog->remote_cseq)
                return Reply(in, SIP_INTERNAL_SERVER_ERROR);
            c->dialog->remote_cseq = n;
        }
        if (c->terminated && !route.afterEnd) return Reply(in, SIP_CALL_TRANSACTION_DOES_NOT_EXIST);
    }
    route.handle(in);
}

}   // namespace sipua
