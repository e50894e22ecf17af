#pragma once
// A TCP relay on 127.0.0.1 in front of a real server that stops relaying, both
// ways and with the connection held open, once the client has sent a given text:
// seen from the client, the server stops answering at that command. Only the first
// connection that sends it stalls; every other one is relayed as it comes.
// SetGreetingDelay makes it a slow server instead: the server's bytes on each
// connection accepted from then on are held back that long before they flow.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zt {

class StallingRelay {
public:
    StallingRelay(int targetPort, std::string stallAt);
    ~StallingRelay();
    StallingRelay(const StallingRelay&) = delete;
    StallingRelay& operator=(const StallingRelay&) = delete;

    bool Start();   // listening once it returns true
    int port() const { return port_; }
    bool Stalled() const { return stalled_; }
    void SetGreetingDelay(std::chrono::milliseconds delay) { greetingDelayMs_ = int(delay.count()); }

private:
    void Loop();

    int targetPort_;
    std::string stallAt_;
    int port_ = -1;
    int listen_ = -1;
    std::atomic<bool> stop_{false}, stalled_{false};
    std::atomic<int> greetingDelayMs_{0};
    std::thread thread_;
};

}   // namespace zt
