/*
 * Feeds the dialogs from one side and watches them from the other. A renderer supplies the bytes
 * to upload, either encoded by the engine or generated from a fixed formula, so that a test can
 * compute what must arrive. ArchiveServer runs the peer process and talks to it through files: the
 * modes file tells the server how to answer, the log holds its requests and the store folder the
 * received data. Start sets these paths, so it has to be called before the other methods that use
 * them.
 */
#pragma once
// What the DIRA and AFT dialog tests share: the engine's renderer and a pattern
// renderer of an exact output size, and the archive test servers of
// tests/peers/archive (Python, 127.0.0.1, a free port, stopped by PID), whose
// request log is read back as JSON objects.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "build_paths.h"
#include "files/render.h"
#include "livelib.h"
#include "ports.h"
#include "process.h"
#include "tempdir.h"
#include "upload_dialog.h"

namespace zat {

// Adapts the engine's functions to the callbacks of UploadRenderer; the wrappers fix the extra
// arguments and turn the returned block into a pointer and a length.
inline UploadRenderer EngineRenderer() {
    UploadRenderer r;
    r.create = [](Renderer** h, RenderJob* job) { RenderCreate(h, job); };
    r.destroy = [](Renderer** h) { RenderDestroy(h); };
    r.header = [](Renderer** h, int32_t* size, char* ext) { return RenderGetHeader(h, size, ext, false); };
    r.nextBlock = [](Renderer** h, int32_t* size) -> const uint8_t* {
        // No block means the end of the output, passed on as size 0 and a null pointer.
        SampleBlock* b = RenderNextBlock(h, false);
        *size = b ? b->length : 0;
        return b ? reinterpret_cast<const uint8_t*>(b->samples) : nullptr;
    };
    r.status = [](Renderer** h) { return RenderGetStatus(h); };
    r.probe = &LivelibProbeRenderJob;
    return r;
}

// Byte i of a pattern output: a sequence that shows a lost, doubled or moved chunk.
inline char PatternByte(int64_t i) { return char((i * 131 + (i >> 14) * 7) & 0xFF); }
// The second term of PatternByte makes chunks differ. 16384 is a multiple of 256, so i * 131 alone
// would repeat exactly in each chunk; with it, byte 0 is 0 and byte 16384 is 7, and swapped chunks
// show up.
inline QByteArray Pattern(int64_t size) {
    QByteArray out(int(size), 0);
    for (int64_t i = 0; i < size; ++i) out[int(i)] = PatternByte(i);
    return out;
}

// A renderer whose output is exactly `size` pattern bytes in blocks of `block`
// bytes, with the extension ".wav"; afterBlock runs after each block is handed out.
struct PatternOutput {
    // Set by the test before an upload; it can change between two, as create starts the counters
    // again.
    int64_t size = 0;
    int block = 65536;
    std::function<void(int blocksGiven)> afterBlock;
    // Internal state of the running render.
    int64_t given = 0;
    int blocks = 0;
    // Holds the block last handed out; the pointer given to the caller is valid until the next
    // block is made.
    QByteArray buffer;
    RenderJob job{};
};

// The callbacks capture the shared pointer, so the output lives as long as the renderer that uses
// it.
inline UploadRenderer PatternRenderer(std::shared_ptr<PatternOutput> out) {
    UploadRenderer r;
    r.create = [out](Renderer** h, RenderJob* job) {
        out->given = 0;
        out->blocks = 0;
        // Works on a copy of the job in which bytes take the place of samples, so done and total
        // give the progress of the pattern.
        out->job = *job;
        out->job.totalSamples = int(out->size);
        out->job.samplesDone = 0;
        *h = reinterpret_cast<Renderer*>(out.get());
    };
    // Just clears the handle. It points to the PatternOutput, which belongs to the shared pointer
    // and must not be deleted here.
    r.destroy = [](Renderer** h) { *h = nullptr; };
    r.header = [](Renderer**, int32_t* size, char* ext) -> const uint8_t* {
        *size = 0;
        // Five bytes: the four characters and the terminating zero. There is no header, so the
        // output is pattern bytes from offset 0.
        std::memcpy(ext, ".wav", 5);
        return nullptr;
    };
    r.nextBlock = [out](Renderer**, int32_t* size) -> const uint8_t* {
        // Runs at the start of the next call, when the caller has finished with the previous
        // block. A callback for block 3 thus runs when the fourth is requested.
        if (out->afterBlock && out->blocks > 0) out->afterBlock(out->blocks);
        // The last block is shorter: 200000 bytes in blocks of 4096 end with one of 3392. A size
        // of 0 ends at the first call.
        int64_t n = std::min<int64_t>(out->block, out->size - out->given);
        if (n <= 0) {
            *size = 0;
            return nullptr;
        }
        out->buffer.resize(int(n));
        for (int64_t i = 0; i < n; ++i) out->buffer[int(i)] = PatternByte(out->given + i);
        out->given += n;
        out->job.samplesDone = int(out->given);
        ++out->blocks;
        *size = int32_t(n);
        return reinterpret_cast<const uint8_t*>(out->buffer.constData());
    };
    r.status = [out](Renderer**) { return &out->job; };
    // Reports ten seconds, 480000 samples at 48000 Hz, whatever the file holds.
    r.probe = [](RenderJob* job) {
        for (int i = 0; i < job->itemCount; ++i) {
            job->items[i].sampleRate = 48000;
            job->items[i].channels = 1;
            job->items[i].totalSamples = 480000;
        }
        job->channels = 1;
        job->totalSamples = 480000;
    };
    return r;
}

// A self-signed certificate for 127.0.0.1 and its key, in the folder; false if
// openssl failed.
inline bool MakeSelfSigned(const zt::TempDir& temp, std::string* cert, std::string* key) {
    // The counter gives each pair its own file names, so a second certificate does not overwrite
    // one already in use.
    static int n = 0;
    *cert = temp.File("cert" + std::to_string(n) + ".pem");
    *key = temp.File("key" + std::to_string(n++) + ".pem");
    // The address is named as an IP in subjectAltName because TLS clients match the host there.
    // The key is left unencrypted, so the server can load it without a passphrase.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -keyout '" + *key + "' -out '" + *cert +
                      "' -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
}

// A missing file reads as empty, so a log that does not exist yet means no requests.
inline QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One of the archive test servers.
class ArchiveServer {
public:
    static const char* User() { return "archivist"; }
    // The colon is deliberate: it tests that user and password are split at the first colon.
    static const char* Password() { return "s3cret:pass"; }

    // script: "dira_server.py" or "aft_server.py"; extra: further arguments.
    bool Start(const std::string& script, const zt::TempDir& temp, const std::vector<std::string>& extra,
               std::string* error) {
        port_ = zt::FreeTcpPort();
        log_ = temp.File(script + ".requests");
        modes_ = temp.File(script + ".modes");
        store_ = temp.File(script + ".store");
        // Requests reads the log from its beginning, so lines of an earlier server in the same
        // folder have to go.
        QFile(QString::fromStdString(log_)).remove();
        std::system(("mkdir -p '" + store_ + "'").c_str());
        SetModes(QJsonObject());
        // With -u Python does not buffer its output, so the line awaited below arrives as soon as
        // it is printed.
        std::vector<std::string> argv = {"/usr/bin/python3",
                                         "-u",
                                         std::string(zt::paths::kTestPeersDir) + "/archive/" + script,
                                         "--port",
                                         std::to_string(port_),
                                         "--log",
                                         log_,
                                         "--store",
                                         store_,
                                         "--modes",
                                         modes_,
                                         "--user",
                                         User(),
                                         "--password",
                                         Password()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        if (!process_.Start(argv, temp.path())) {
            *error = process_.Error();
            return false;
        }
        // Returning before the server listens would let the first login fail with a refused
        // connection.
        if (!process_.WaitForLine("listening on", std::chrono::seconds(15))) {
            *error = "no start: " + process_.Output();
            return false;
        }
        return true;
    }
    // Replaces the whole file; a key left out of modes is gone from it afterwards.
    void SetModes(const QJsonObject& modes) {
        QFile f(QString::fromStdString(modes_));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(QJsonDocument(modes).toJson());
    }
    // Every request so far; with a step name only that step's.
    QList<QJsonObject> Requests(const QString& step = QString()) const {
        QList<QJsonObject> out;
        for (const QByteArray& line : ReadAll(QString::fromStdString(log_)).split('\n')) {
            // The log has one JSON object on each line. An empty or half-written line parses to an
            // empty object and is skipped.
            QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.isEmpty()) continue;
            if (step.isEmpty() || o.value("step").toString() == step) out << o;
        }
        return out;
    }
    QByteArray Stored(const QString& name) const {
        return ReadAll(QString::fromStdString(store_) + "/" + name);
    }
    int port() const { return port_; }
    std::string Output() const { return process_.Output(); }

private:
    zt::PeerProcess process_;
    int port_ = -1;
    std::string log_, modes_, store_;
};

}   // namespace zat
