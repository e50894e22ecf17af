#pragma once
// Real FTP and SFTP servers for the upload tests: vsftpd and sshd on 127.0.0.1,
// free ports, a folder of their own, stopped by PID when the object ends. Both
// serve one local test user, created with its password only when absent.

#include <cstdint>
#include <memory>
#include <string>

#include "process.h"

namespace zt {

// SIGSTOP or SIGCONT to the peer and every process below it (its connections).
void FreezeGroup(const PeerProcess& process, bool on);

struct UploadUser {
    static const char* Name();
    static const char* Password();
    // Creates the user when it does not exist; false (why in error) when it cannot.
    static bool Ensure(std::string* error);
};

// A folder below /run (every parent owned by root and closed to others, as
// sshd's chroot asks), removed when the object ends.
class PeerRoot {
public:
    PeerRoot();
    ~PeerRoot();
    PeerRoot(const PeerRoot&) = delete;
    PeerRoot& operator=(const PeerRoot&) = delete;
    const std::string& path() const { return path_; }
    // A folder below the root (with its parents) owned by the test user; "" if it
    // could not be made so.
    std::string UserDir(const std::string& relative) const;
    std::string Read(const std::string& relative) const;   // a file's bytes, "" if absent
    bool Exists(const std::string& relative) const;

private:
    std::string path_;
};

class VsftpdPeer {
public:
    struct Options {
        bool writable = true;
        int64_t maxRate = 0;   // bytes a second, 0 = unlimited
    };
    // Serves `root` as the test user's login folder.
    bool Start(const std::string& root, const Options& options, const std::string& workDir,
               std::string* error);
    int port() const { return port_; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
    void Stop() { process_.Stop(); }
    // Stops (true) or resumes every process of the server: it stops answering.
    void Freeze(bool on) { FreezeGroup(process_, on); }
    std::string Log() const;

private:
    PeerProcess process_;
    int port_ = -1;
    std::string log_;
};

class SshdPeer {
public:
    // Chroots the test user into `root`; workDir takes the host key and config.
    bool Start(const std::string& root, const std::string& workDir, std::string* error);
    int port() const { return port_; }
    // "ssh-ed25519 AAAA..." of the host key; its SHA256 fingerprint.
    std::string PublicKey() const { return publicKey_; }
    std::string Fingerprint() const { return fingerprint_; }
    void Stop() { process_.Stop(); }
    void Freeze(bool on) { FreezeGroup(process_, on); }
    std::string Log() const { return process_.Output(); }

private:
    PeerProcess process_;
    int port_ = -1;
    std::string publicKey_, fingerprint_;
};

// Makes an ed25519 key pair at path (and path.pub); its public line.
std::string MakeHostKey(const std::string& path);

}   // namespace zt
