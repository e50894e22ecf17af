#include "ports.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace zt {
namespace {

class Socket {
public:
    Socket(int family, int type) : fd_(::socket(family, type | SOCK_CLOEXEC, 0)) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

sockaddr_storage Loopback(int family, int port) {
    sockaddr_storage ss{};
    if (family == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&ss);
        a->sin_family = AF_INET;
        a->sin_port = htons(static_cast<uint16_t>(port));
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    } else {
        auto* a = reinterpret_cast<sockaddr_in6*>(&ss);
        a->sin6_family = AF_INET6;
        a->sin6_port = htons(static_cast<uint16_t>(port));
        a->sin6_addr = in6addr_loopback;
    }
    return ss;
}

socklen_t AddrLen(int family) { return family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6); }

// Binds the socket to loopback:port (0 = kernel's choice); returns the bound
// port or -1.
int BindLoopback(const Socket& s, int family, int port) {
    if (s.fd() < 0) return -1;
    sockaddr_storage ss = Loopback(family, port);
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&ss), AddrLen(family)) != 0) return -1;
    socklen_t len = sizeof(ss);
    if (::getsockname(s.fd(), reinterpret_cast<sockaddr*>(&ss), &len) != 0) return -1;
    return ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&ss)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&ss)->sin6_port);
}

// Test programs run side by side: a port one of them has drawn but its peer has
// not bound yet still looks free to the others. A file per port, created
// exclusively, claims it across processes; the files go when this process ends.
// One older than the longest test was left by a killed process and is taken over.
constexpr time_t kStaleSeconds = 15 * 60;

// Never destroyed: the claims are released from a static destructor.
const std::string& ClaimDir() {
    static const std::string* dir = new std::string([] {
        std::string d = "/tmp/zenu-test-ports-" + std::to_string(::getuid());
        if (::mkdir(d.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
        struct stat st {};
        if (::lstat(d.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            return std::string();
        return d;
    }());
    return *dir;
}

struct Claims {
    std::set<int> ports;
    ~Claims() {
        if (ClaimDir().empty()) return;
        for (int p : ports) ::unlink((ClaimDir() + "/" + std::to_string(p)).c_str());
    }
};

std::mutex gMutex;
Claims gHandedOut;

// Without a usable folder only this process's own claims count, as before.
bool ClaimFile(int port) {
    if (ClaimDir().empty()) return true;
    const std::string file = ClaimDir() + "/" + std::to_string(port);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(file.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // Whose claim it is: a released port may be claimed again at once by another program.
            const std::string pid = std::to_string(::getpid());
            (void)!::write(fd, pid.data(), pid.size());
            ::close(fd);
            return true;
        }
        if (errno != EEXIST) return true;
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) continue;   // just released
        if (std::time(nullptr) - st.st_mtime < kStaleSeconds) return false;
        ::unlink(file.c_str());
    }
    return false;
}

// Marks the port as handed out; false if it already was, here or elsewhere.
bool Claim(int port) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gHandedOut.ports.count(port) || !ClaimFile(port)) return false;
    gHandedOut.ports.insert(port);
    return true;
}

bool ClaimPair(int port) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gHandedOut.ports.count(port) || gHandedOut.ports.count(port + 1)) return false;
    if (!ClaimFile(port)) return false;
    if (!ClaimFile(port + 1)) {
        if (!ClaimDir().empty()) ::unlink((ClaimDir() + "/" + std::to_string(port)).c_str());
        return false;
    }
    gHandedOut.ports.insert({port, port + 1});
    return true;
}

constexpr int kAttempts = 200;

// Ports are drawn below the kernel's ephemeral range: a port the kernel hands out
// (an outgoing TCP connection, a bind to port 0) can then never take a test's port
// between the check and the peer's own bind. Peers such as SIP agents bind UDP and
// TCP on the same number, so a port counts as free only when both binds succeed.
int EphemeralLow() {
    std::ifstream in("/proc/sys/net/ipv4/ip_local_port_range");
    int low = 32768;
    in >> low;
    return low > 12000 ? low : 32768;
}

int Candidate() {
    static std::mt19937 random(static_cast<unsigned>(::getpid()) * 2654435761u ^
                               static_cast<unsigned>(std::random_device{}()));
    static const int high = EphemeralLow();
    std::lock_guard<std::mutex> lock(gMutex);
    return std::uniform_int_distribution<int>(10000, high - 2)(random);
}

bool BothFree(int family, int port) {
    Socket udp(family, SOCK_DGRAM), tcp(family, SOCK_STREAM);
    return BindLoopback(udp, family, port) == port && BindLoopback(tcp, family, port) == port;
}

int FreePort(int family, int) {
    for (int i = 0; i < kAttempts; ++i) {
        const int port = Candidate();
        if (BothFree(family, port) && Claim(port)) return port;
    }
    return -1;
}

bool ListedInProc(const char* file, int port) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);   // header
    while (std::getline(in, line)) {
        // "  12: 0100007F:1F90 00000000:0000 07 ..." - the local port is hex.
        std::istringstream fields(line);
        std::string slot, local;
        if (!(fields >> slot >> local)) continue;
        auto colon = local.rfind(':');
        if (colon == std::string::npos) continue;
        if (std::stoi(local.substr(colon + 1), nullptr, 16) == port) return true;
    }
    return false;
}

bool Connects(int family, int port) {
    Socket s(family, SOCK_STREAM);
    if (s.fd() < 0) return false;
    sockaddr_storage ss = Loopback(family, port);
    return ::connect(s.fd(), reinterpret_cast<sockaddr*>(&ss), AddrLen(family)) == 0;
}

}   // namespace

int FreeUdpPort() { return FreePort(AF_INET, SOCK_DGRAM); }
int FreeTcpPort() { return FreePort(AF_INET, SOCK_STREAM); }
int FreeUdpPort6() { return FreePort(AF_INET6, SOCK_DGRAM); }
int FreeTcpPort6() { return FreePort(AF_INET6, SOCK_STREAM); }

int FreeUdpPortPair() {
    for (int i = 0; i < kAttempts; ++i) {
        const int p = Candidate() & ~1;
        // Hold both halves at once: each must be free while the other is taken.
        Socket rtp(AF_INET, SOCK_DGRAM), rtcp(AF_INET, SOCK_DGRAM);
        if (BindLoopback(rtp, AF_INET, p) != p || BindLoopback(rtcp, AF_INET, p + 1) != p + 1) continue;
        if (ClaimPair(p)) return p;
    }
    return -1;
}

int FreeSipPort() {
    for (int i = 0; i < kAttempts; ++i) {
        const int p = Candidate();
        if (!BothFree(AF_INET, p) || !BothFree(AF_INET, p + 1)) continue;
        if (ClaimPair(p)) return p;
    }
    return -1;
}

bool UdpPortBound(int port) {
    return ListedInProc("/proc/net/udp", port) || ListedInProc("/proc/net/udp6", port);
}

bool TcpPortAccepts(int port) { return Connects(AF_INET, port) || Connects(AF_INET6, port); }

}   // namespace zt
