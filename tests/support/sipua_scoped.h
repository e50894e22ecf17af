#pragma once
// Scoped holders for the SIP agent in tests: the agent's lock, released when the
// scope ends (also when an ASSERT leaves it early), and an event that is freed
// with it. Header only: the programs that use them link the engine.
#include <memory>

#include "sip/ua/sipua.h"

namespace zt {

class AgentLock {
public:
    explicit AgentLock(sipua::Context* ctx) : ctx_(ctx) { sipua::lock(ctx_); }
    ~AgentLock() { sipua::unlock(ctx_); }
    AgentLock(const AgentLock&) = delete;
    AgentLock& operator=(const AgentLock&) = delete;

private:
    sipua::Context* ctx_;
};

struct EventFree {
    void operator()(sipua::Event* ev) const { sipua::event_free(ev); }
};

// event_free on the held event when it goes; release() hands it back.
using EventHolder = std::unique_ptr<sipua::Event, EventFree>;

}   // namespace zt
