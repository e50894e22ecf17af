// Upload throughput on loopback: the transfer kit beside the curl program, to the
// same vsftpd and sshd in the same run, with a 200 MB file. The kit's time is the
// upload task alone (its own connection and login included); its login probes
// are left out, the curl program's single connection is in.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "tempdir.h"
#include "transfer/transfer_kit.h"
#include "upload_peers.h"

namespace {

constexpr int64_t kFileBytes = 200 * 1000 * 1000;

struct Servers {
    Servers() : temp("upload_bench") {
        root.UserDir("in");
        local = temp.File("payload.bin");
        std::ofstream out(local, std::ios::binary);
        // The fixed seed makes the same payload on every run, and random bytes keep compression
        // from shrinking it.
        std::mt19937 gen(1);
        std::string chunk(1 << 20, '\0');
        for (auto& c : chunk) c = char(gen());
        // One 1 MiB chunk is written over and over: 190 whole ones make 199229440 bytes, and the
        // min cuts the last write to the remaining 770560.
        for (int64_t done = 0; done < kFileBytes; done += int64_t(chunk.size()))
            out.write(chunk.data(),
                      std::streamsize(std::min<int64_t>(int64_t(chunk.size()), kFileBytes - done)));
        // Closing flushes the stream, so the uploads read the full file.
        out.close();
        std::string error;
        // sshd is not started when the FTP server fails, so error keeps the text of the first
        // failure.
        ok = ftp.Start(root.path(), {}, temp.path(), &error) && sshd.Start(root.path(), temp.path(), &error);
        if (!ok) std::fprintf(stderr, "peers: %s\n", error.c_str());
        knownHosts = temp.File("known_hosts");
        // The [host]:port form is how known_hosts names a server on a port other than 22. The
        // unnamed stream closes at the end of the statement, which puts the line on disk before a
        // client reads it.
        std::ofstream(knownHosts) << "[127.0.0.1]:" << sshd.port() << " " << sshd.PublicKey() << "\n";
    }
    // Called after each upload so that the next one creates the file anew. It runs inside the
    // timed part for the kit and for curl alike.
    void Clean() { std::remove((root.path() + "/in/bench.bin").c_str()); }

    // Members are destroyed in reverse order, so both servers go before the directories they were
    // started with.
    zt::TempDir temp;
    zt::PeerRoot root;
    zt::VsftpdPeer ftp;
    zt::SshdPeer sshd;
    std::string local, knownHosts;
    bool ok = false;
};

// Built on the first call and shared by all four benchmarks, so the payload is written and the
// servers started once.
Servers& Peers() {
    static Servers servers;
    return servers;
}

// Runs the task and polls until it ends, which can add about 2 ms to a measured time. Result is
// read only after Finished; a null task, a refused launch or a failed transfer marks the benchmark
// as an error.
void Finish(benchmark::State& state, transfer::Task* task) {
    if (!task || !task->Run()) {
        state.SkipWithError("not launched");
        return;
    }
    while (!task->Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    if (!task->Result().ok()) state.SkipWithError(task->Result().text.c_str());
}

void BM_KitFtp(benchmark::State& state) {
    Servers& p = Peers();
    if (!p.ok) return state.SkipWithError("no peers");
    for (auto _ : state) {
        state.PauseTiming();   // the login probes are not the transfer
        transfer::FtpClient ftp;
        ftp.SetHostname(p.ftp.Host());
        ftp.SetUsername(zt::UploadUser::Name());
        ftp.SetPassword(zt::UploadUser::Password());
        // The remote name given below is relative, so this directory change is what puts the file
        // where Clean looks for it.
        if (!ftp.Connect() || !ftp.ChangeRemoteDir("in")) return state.SkipWithError("login");
        state.ResumeTiming();
        auto task = ftp.PutFileAsync(p.local, "bench.bin");
        Finish(state, task.get());
        p.Clean();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_KitSftp(benchmark::State& state) {
    Servers& p = Peers();
    if (!p.ok) return state.SkipWithError("no peers");
    for (auto _ : state) {
        state.PauseTiming();
        transfer::SftpClient sftp;
        // Set before Connect, since the host key is checked while connecting.
        sftp.SetKnownHostsFile(p.knownHosts);
        if (!sftp.Connect("127.0.0.1", p.sshd.port()) ||
            !sftp.AuthenticatePw(zt::UploadUser::Name(), zt::UploadUser::Password()))
            return state.SkipWithError("login");
        state.ResumeTiming();
        auto task = sftp.UploadFileByNameAsync("/in/bench.bin", p.local);
        Finish(state, task.get());
        p.Clean();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void CurlProgram(benchmark::State& state, bool sftp) {
    Servers& p = Peers();
    if (!p.ok) return state.SkipWithError("no peers");
    std::string user = std::string(zt::UploadUser::Name()) + ":" + zt::UploadUser::Password();
    std::string url = sftp ? "sftp://127.0.0.1:" + std::to_string(p.sshd.port()) + "/in/bench.bin"
                           : "ftp://" + p.ftp.Host() + "/in/bench.bin";
    // substr(7) drops the "SHA256:" prefix, and "=" restores the base64 padding that OpenSSH
    // leaves off: 32 hash bytes take 43 characters plus one "=".
    std::string pin = sftp ? " --hostpubsha256 " + p.sshd.Fingerprint().substr(7) + "=" : "";
    std::string cmd = "curl -sS -T '" + p.local + "' -u '" + user + "'" + pin + " '" + url + "'";
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) return state.SkipWithError("curl failed");
        p.Clean();
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
}

void BM_CurlProgramFtp(benchmark::State& state) { CurlProgram(state, false); }
void BM_CurlProgramSftp(benchmark::State& state) { CurlProgram(state, true); }

// Wall time is what counts here, as the work is done by other threads, the servers or a child
// process, which the benchmark thread's own CPU time would miss.
BENCHMARK(BM_KitFtp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlProgramFtp)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_KitSftp)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlProgramSftp)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}   // namespace
