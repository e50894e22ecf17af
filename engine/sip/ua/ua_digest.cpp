// Digest authentication (RFC 2617 with MD5 and MD5-sess): the challenges of
// 401/407 answers, the credentials the application gave, and the retry of a
// challenged request.

#include <cstdio>
#include <cstring>

#include <osipparser2/osip_md5.h>

#include "sip/ua/ua_core.h"

namespace sipua {

namespace {

// Several accounts may share a realm (or have none given): the one named in the
// request's From comes first.
const AuthInfo* FindAuth(Context* ctx, const std::string& realm, const std::string& fromUser) {
    // Holds the first account that fits the realm but not the user. A realm match beats an account
    // without realm: for user alice and realm pbx, bob's account for pbx is chosen before alice's
    // account with no realm. The result points into ctx->auth and is valid until that list
    // changes.
    const AuthInfo* any = nullptr;
    for (const auto& a : ctx->auth)
        if (!a.realm.empty() && a.realm == realm) {
            if (a.user == fromUser) return &a;
            if (!any) any = &a;
        }
    if (any) return any;
    for (const auto& a : ctx->auth)
        if (a.realm.empty()) {
            if (a.user == fromUser) return &a;
            if (!any) any = &a;
        }
    return any;
}

}   // namespace

std::string Md5Hex(const std::string& s) {
    osip_MD5_CTX c;
    unsigned char d[16];
    osip_MD5Init(&c);
    osip_MD5Update(&c, reinterpret_cast<unsigned char*>(const_cast<char*>(s.data())),
                   static_cast<unsigned>(s.size()));
    osip_MD5Final(d, &c);
    static const char* hex = "0123456789abcdef";
    std::string out;
    // The high half of each byte comes first, so 0x5e becomes "5e". The digits must be lowercase,
    // since the digest formula hashes this text again.
    for (unsigned char b : d) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

void StoreChallenges(osip_message_t* resp, std::vector<Challenge>* out) {
    // Old challenges are dropped with their nonces, and the new entries start counting nc from 0.
    out->clear();
    for (int pass = 0; pass < 2; ++pass) {
        osip_list_t* list = pass == 0 ? &resp->www_authenticates : &resp->proxy_authenticates;
        for (int i = 0; i < osip_list_size(list); ++i) {
            auto* w = static_cast<osip_www_authenticate_t*>(osip_list_get(list, i));
            if (!w || !IEquals(osip_www_authenticate_get_auth_type(w), "Digest")) continue;
            Challenge c;
            // Remembers which header the challenge came in, because AddCredentials must answer a
            // proxy and a server in different headers.
            c.proxy = pass == 1;
            // AddCredentials hashes these values bare and puts its own quotes around realm, nonce
            // and opaque when it writes the header.
            c.realm = Unquote(osip_www_authenticate_get_realm(w));
            c.nonce = Unquote(osip_www_authenticate_get_nonce(w));
            c.opaque = Unquote(osip_www_authenticate_get_opaque(w));
            c.algorithm = Unquote(osip_www_authenticate_get_algorithm(w));
            c.qop = Unquote(osip_www_authenticate_get_qop_options(w));
            // A challenge that names no algorithm is kept, as MD5 is the default.
            if (!c.algorithm.empty() && !IEquals(c.algorithm.c_str(), "MD5") &&
                !IEquals(c.algorithm.c_str(), "MD5-sess"))
                continue;   // only MD5 digests are computed
            out->push_back(c);
        }
    }
}

// Adds Authorization / Proxy-Authorization for every challenge we hold
// credentials for (RFC 2617 section 3.2.2, qop=auth).
Status AddCredentials(Context* ctx, osip_message_t* req, std::vector<Challenge>& challenges) {
    // Credentials of an earlier try go first, or a retry would carry the stale ones next to the
    // new ones.
    RemoveAuthorizations(req);
    bool any = false;
    char* uriText = nullptr;
    if (!req->req_uri || osip_uri_to_str(req->req_uri, &uriText) != 0 || !uriText) return Status::NotFound;
    // The same text goes into the hash and into the uri field, so the Request-URI must be final
    // before this function is called. The temporary frees osip's buffer once the string has copied
    // it.
    const std::string uri = OsipPtr<char>(uriText).get();
    std::string method = req->sip_method ? req->sip_method : "";
    // An ACK repeats the credentials of its INVITE, so its hash is computed with that method.
    if (method == "ACK") method = "INVITE";
    const std::string fromUser =
        req->from && req->from->url && req->from->url->username ? req->from->url->username : "";
    for (auto& c : challenges) {
        const AuthInfo* a = FindAuth(ctx, c.realm, fromUser);
        if (!a) continue;
        std::string cnonce = RandomToken(ctx, 16);
        // A stored ha1 takes precedence over the password, which may then be empty.
        std::string ha1 = !a->ha1.empty() ? a->ha1 : Md5Hex(a->userid + ":" + c.realm + ":" + a->passwd);
        // For MD5-sess the first hash is bound to this nonce and cnonce, so it cannot be kept for
        // another request.
        if (IEquals(c.algorithm.c_str(), "MD5-sess")) ha1 = Md5Hex(ha1 + ":" + c.nonce + ":" + cnonce);
        std::string ha2 = Md5Hex(method + ":" + uri);
        bool qopAuth = false;
        {
            std::string q = c.qop;
            size_t p = 0;
            // Looks for the exact token auth in the comma list. For "auth-int, auth" the first
            // token ends at 8 and does not match; the second starts at 9 and matches once its
            // blank is trimmed. A blank token becomes empty, since npos + 1 wraps to 0.
            while (p <= q.size()) {
                size_t e = q.find(',', p);
                std::string tok = q.substr(p, e == std::string::npos ? std::string::npos : e - p);
                tok.erase(0, tok.find_first_not_of(" \t"));
                tok.erase(tok.find_last_not_of(" \t") + 1);
                if (tok == "auth") qopAuth = true;
                if (e == std::string::npos) break;
                p = e + 1;
            }
        }
        char nc[16];
        // The count lives in the caller's challenge, which is why the list is passed by reference.
        // Answering the same nonce twice sends 00000001 and then 00000002; a server may refuse a
        // count it has already seen.
        snprintf(nc, sizeof nc, "%08x", ++c.nc);
        std::string response = qopAuth
                                   ? Md5Hex(ha1 + ":" + c.nonce + ":" + nc + ":" + cnonce + ":auth:" + ha2)
                                   : Md5Hex(ha1 + ":" + c.nonce + ":" + ha2);
        std::string v = "Digest username=\"" + a->user + "\", realm=\"" + c.realm + "\", nonce=\"" + c.nonce +
                        "\", uri=\"" + uri + "\", response=\"" + response + "\"";
        // The algorithm is sent back only if the challenge named one. It, qop and nc are written
        // without quotes, as the header's grammar asks.
        if (!c.algorithm.empty()) v += ", algorithm=" + c.algorithm;
        if (!c.opaque.empty()) v += ", opaque=\"" + c.opaque + "\"";
        if (qopAuth) v += ", qop=auth, nc=" + std::string(nc) + ", cnonce=\"" + cnonce + "\"";
        if (c.proxy) osip_message_set_proxy_authorization(req, v.c_str());
        else osip_message_set_authorization(req, v.c_str());
        any = true;
    }
    // One answered challenge is enough for Ok; those without a matching account are skipped. On
    // NotFound the request has already lost its old credentials.
    return any ? Status::Ok : Status::NotFound;
}

int add_authentication_info(Context* ctx, const char* username, const char* userid, const char* passwd,
                            const char* ha1, const char* realm) {
    if (!ctx || !username || !*username) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    AuthInfo a;
    a.user = username;
    a.userid = userid && *userid ? userid : username;
    a.passwd = passwd ? passwd : "";
    a.ha1 = ha1 ? ha1 : "";
    a.realm = realm ? realm : "";
    // User and realm together identify an account. Giving them again replaces the entry in its
    // place, so a changed password takes effect without a second entry that FindAuth might never
    // reach.
    for (auto& e : ctx->auth)
        if (e.user == a.user && e.realm == a.realm) {
            e = a;
            return OSIP_SUCCESS;
        }
    ctx->auth.push_back(a);
    return OSIP_SUCCESS;
}

int clear_authentication_info(Context* ctx) {
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    ctx->auth.clear();
    return OSIP_SUCCESS;
}

// Handles a 401 or 407 event. Registrations and INVITEs are only marked retryDue and left to
// automatic_action; any other request is rebuilt here from the event's own copy and sent at once.
int default_action(Context* ctx, Event* ev) {
    if (!ctx || !ev) return OSIP_BADPARAMETER;
    std::lock_guard<std::recursive_timed_mutex> g(ctx->mu);
    if (!ctx->inited) return OSIP_WRONG_STATE;
    if (!ev->response || !ev->request) return OSIP_BADPARAMETER;
    int code = ev->response->status_code;
    if (code != SIP_UNAUTHORIZED && code != SIP_PROXY_AUTHENTICATION_REQUIRED) return OSIP_WRONG_STATE;
    if (ev->rid > 0) {
        auto it = ctx->regs.find(ev->rid);
        if (it == ctx->regs.end()) return OSIP_NOTFOUND;
        it->second.retryDue = true;
        return automatic_action(ctx);
    }
    if (ev->cid > 0 && MSG_IS_INVITE(ev->request)) {
        Call* c = CallByCid(ctx, ev->cid);
        if (!c) return OSIP_NOTFOUND;
        c->retryDue = true;
        return automatic_action(ctx);
    }
    // A cid that is no longer known leaves c null, and the request is then sent as one outside a
    // call.
    Call* c = ev->cid > 0 ? CallByCid(ctx, ev->cid) : nullptr;
    std::vector<Challenge> ch;
    StoreChallenges(ev->response, &ch);
    if (ch.empty()) return OSIP_NOTFOUND;
    MessagePtr m = CloneMessage(ev->request);
    if (!m) return OSIP_NOMEM;
    // A retry is a new request and needs a higher CSeq. Outside a dialog 7 becomes 8; inside one
    // the dialog's counter is advanced, so that later requests do not reuse the number.
    int n = CseqNumber(ev->request) + 1;
    if (c && c->dialog) n = ++c->dialog->local_cseq;
    SetCseq(m.get(), n, ev->request->sip_method);
    // The fresh branch makes this a new transaction; with the old one the server would take it for
    // a repeat of the refused request.
    ReplaceVia(ctx, m.get());
    if (AddCredentials(ctx, m.get(), ch) != Status::Ok) return OSIP_NOTFOUND;
    Kind kind = c ? Kind::Call : Kind::Message;
    // Ownership of the message passes to the transaction here. Only a positive id counts as
    // started.
    int tid = StartClientTransaction(ctx, m.release(), kind, c ? c->cid : -1, c ? c->did : -1, false);
    return tid > 0 ? OSIP_SUCCESS : OSIP_UNDEFINED_ERROR;
}

}   // namespace sipua
