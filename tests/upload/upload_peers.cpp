/*
 * Runs vsftpd and sshd as child processes for the tests and prepares the user and folders they
 * serve. Each Start makes sure the user exists, takes a free port, fills the @KEY@ marks of a
 * config template, writes the result to workDir and returns once the port accepts connections.
 * PeerRoot supplies the served folder: its top stays with the account running the tests, while
 * folders made by UserDir go to the upload user. Creating users and changing owners needs root.
 */
#include "upload_peers.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>
#include <sstream>

#include "build_paths.h"
#include "ports.h"

namespace zt {
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives the same empty string as an empty one; PeerRoot::Read and
// VsftpdPeer::Log pass that on.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each search starts again at the front, so a value must not contain its own key, or the loop
// would not end.
void Replace(std::string& text, const std::string& key, const std::string& value) {
    for (size_t pos; (pos = text.find(key)) != std::string::npos;) text.replace(pos, key.size(), value);
}

bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

bool ChownToUser(const std::string& path) {
    const passwd* pw = getpwnam(UploadUser::Name());
    if (!pw || chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
        std::perror("chown");
        return false;
    }
    return true;
}

}   // namespace

void FreezeGroup(const PeerProcess& process, bool on) {
    // sshd's connection processes start sessions of their own: found by parent.
    for (pid_t pid : process.Family()) kill(pid, on ? SIGSTOP : SIGCONT);
}

const char* UploadUser::Name() { return "zenuupload"; }
const char* UploadUser::Password() { return "Upl0ad-test-pw"; }

namespace {

// vsftpd changes into the home folder before its local_root: a missing one refuses
// the login ("cannot change directory").
bool HomeExists() {
    const passwd* pw = getpwnam(UploadUser::Name());
    struct stat st {};
    return pw && pw->pw_dir && stat(pw->pw_dir, &st) == 0 && S_ISDIR(st.st_mode);
}

}   // namespace

bool UploadUser::Ensure(std::string* error) {
    // Test programs run in parallel: one of them creates the user, and none uses it
    // before its password is set.
    int lock = open("/run/zenu-upload-user.lock", O_CREAT | O_RDWR, 0600);
    if (lock >= 0) flock(lock, LOCK_EX);
    // Closing the descriptor releases the flock, so every return below lets the next waiting
    // program in.
    struct Unlock {
        int fd;
        ~Unlock() {
            if (fd >= 0) close(fd);
        }
    } unlock{lock};
    if (getpwnam(Name())) {
        if (HomeExists()) return true;
        // A user left with a home folder that does not exist gets "/", which is always there, so
        // that vsftpd accepts the login.
        if (Run(std::string("usermod -d / ") + Name())) return true;
        *error = "could not give the test user a home folder";
        return false;
    }
    // No home folder is created (-M); "/" serves as one and passes HomeExists. useradd leaves the
    // account without a usable password, so chpasswd has to follow it.
    std::string add = std::string("useradd -M -d / -s /bin/sh ") + Name();
    std::string pw = std::string("echo '") + Name() + ":" + Password() + "' | chpasswd";
    if (!Run(add) || !Run(pw)) {
        *error = "could not create the test user";
        return false;
    }
    return true;
}

PeerRoot::PeerRoot() {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char name[] = "/run/zenu-upload-XXXXXX";
    if (mkdtemp(name)) {
        path_ = name;
        // mkdtemp creates the folder with mode 0700; 0755 lets the upload user enter it but not
        // write to its top level.
        chmod(name, 0755);
    }
}

PeerRoot::~PeerRoot() {
    if (!path_.empty() && !std::getenv("ZENU_KEEP_TEMP")) {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
}

std::string PeerRoot::UserDir(const std::string& relative) const {
    // On a fresh machine the first test may get here before any server start has
    // created the user: its folders would stay root's and every upload fail.
    std::string error;
    if (path_.empty() || !UploadUser::Ensure(&error)) return {};
    std::string full = path_;
    std::stringstream parts(relative);
    // For "in/Vienna, news" this makes "in", then "in/Vienna, news", and hands each to the user.
    // path_ itself is not handed over, because sshd refuses a chroot folder that root does not
    // own. A folder already there is accepted, so calls may share parents or repeat.
    for (std::string part; std::getline(parts, part, '/');) {
        if (part.empty()) continue;
        full += "/" + part;
        if (mkdir(full.c_str(), 0755) != 0 && errno != EEXIST) return {};
        if (!ChownToUser(full)) return {};
    }
    return full;
}

std::string PeerRoot::Read(const std::string& relative) const { return Slurp(path_ + "/" + relative); }

bool PeerRoot::Exists(const std::string& relative) const { return fs::exists(path_ + "/" + relative); }

bool VsftpdPeer::Start(const std::string& root, const Options& options, const std::string& workDir,
                       std::string* error) {
    if (!UploadUser::Ensure(error)) return false;
    port_ = FreeTcpPort();
    std::string conf = Slurp(std::string(zt::paths::kTestPeersDir) + "/ftp/vsftpd.conf.in");
    log_ = workDir + "/vsftpd-transfers.log";
    Replace(conf, "@PORT@", std::to_string(port_));
    Replace(conf, "@WRITE@", options.writable ? "YES" : "NO");
    Replace(conf, "@ROOT@", root);
    Replace(conf, "@RATE@", std::to_string(options.maxRate));
    Replace(conf, "@LOG@", log_);
    std::string confPath = workDir + "/vsftpd-" + std::to_string(port_) + ".conf";
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before vsftpd reads it.
    std::ofstream(confPath) << conf;
    // vsftpd refuses a config file that others may write.
    chmod(confPath.c_str(), 0600);
    if (!process_.Start({"/usr/sbin/vsftpd", confPath}, workDir)) {
        *error = process_.Error();
        return false;
    }
    if (!process_.WaitForTcpPort(port_, std::chrono::seconds(10))) {
        *error = "vsftpd did not listen: " + process_.Output();
        return false;
    }
    return true;
}

std::string VsftpdPeer::Log() const { return process_.Output() + Slurp(log_); }

std::string MakeHostKey(const std::string& path) {
    // ssh-keygen asks before it overwrites a key, so an old pair has to go first.
    std::remove(path.c_str());
    std::remove((path + ".pub").c_str());
    if (!Run("ssh-keygen -q -t ed25519 -N '' -C zenu-test -f '" + path + "'")) return {};
    std::string pub = Slurp(path + ".pub");
    // "type base64 comment": keep the first two fields.
    std::stringstream s(pub);
    std::string type, key;
    s >> type >> key;
    return type + " " + key;
}

bool SshdPeer::Start(const std::string& root, const std::string& workDir, std::string* error) {
    if (!UploadUser::Ensure(error)) return false;
    // sshd's privilege separation folder, made by its service on a normal system.
    mkdir("/run/sshd", 0755);
    port_ = FreeTcpPort();
    std::string key = workDir + "/ssh_host_key-" + std::to_string(port_);
    publicKey_ = MakeHostKey(key);
    if (publicKey_.empty()) {
        *error = "ssh-keygen failed";
        return false;
    }
    std::string fp = workDir + "/fp-" + std::to_string(port_);
    // The output reads like "256 SHA256:... comment (ED25519)": the first word is the key length,
    // the second becomes fingerprint_ with its "SHA256:" prefix kept.
    Run("ssh-keygen -l -E sha256 -f '" + key + ".pub' > '" + fp + "'");
    std::stringstream s(Slurp(fp));
    std::string bits;
    s >> bits >> fingerprint_;
    std::string conf = Slurp(std::string(zt::paths::kTestPeersDir) + "/sftp/sshd_config.in");
    Replace(conf, "@PORT@", std::to_string(port_));
    Replace(conf, "@HOSTKEY@", key);
    Replace(conf, "@USER@", UploadUser::Name());
    Replace(conf, "@ROOT@", root);
    std::string confPath = workDir + "/sshd_config-" + std::to_string(port_);
    std::ofstream(confPath) << conf;
    // sshd must be started by its absolute path, as it executes itself again for connections. -D
    // keeps it in the foreground, so the process started here stays the server and can be stopped
    // or frozen; -e sends its log to stderr instead of syslog.
    if (!process_.Start({"/usr/sbin/sshd", "-D", "-e", "-f", confPath}, workDir)) {
        *error = process_.Error();
        return false;
    }
    if (!process_.WaitForTcpPort(port_, std::chrono::seconds(10))) {
        *error = "sshd did not listen: " + process_.Output();
        return false;
    }
    return true;
}

}   // namespace zt
