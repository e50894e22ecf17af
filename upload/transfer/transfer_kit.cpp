/*
 * Runs FTP and SFTP uploads through libcurl, each request on an Easy handle of its own that ends
 * with it. Easy::Perform drives the request and watches for cancellation and silence. A client
 * object holds no open connection, only settings, login data and what earlier probes have shown.
 * An upload is written under a temporary name and renamed when complete; if it fails, a bounded
 * background job tries to remove the remainder. Task puts an upload on a thread and waits at a
 * shared gate for a free place. For SFTP the order is Connect, TrustHostKey if the key is unknown,
 * AuthenticatePw, then the upload.
 */
#include "upload/transfer/transfer_kit.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <list>
#include <thread>
#include <vector>

namespace transfer {
namespace {

// Guards logSink and stays locked while the sink runs, so lines from several threads do not mix. A
// sink must therefore not call Log or SetLogSink, which would wait for the same mutex.
std::mutex logMutex;
LogSink logSink;

// The place gate of the running tasks.
std::mutex gateMutex;
// Signalled when a place becomes free, when the limit changes and when any task is cancelled;
// waiting tasks check their own condition again each time.
std::condition_variable gateCv;
// Both counters are read and changed with gateMutex held. running may exceed maxRunning for a
// while after the limit was lowered.
int maxRunning = 8;
int running = 0;

// Uploads and removals create handles on several threads at once; call_once makes the others wait
// until the library has been initialised.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Progress {
    const std::atomic<bool>* cancel = nullptr;
    const Task::Percent* percent = nullptr;
    // Starts at -1 so that even a first report of 0 bytes counts as a change and renews
    // lastChange.
    curl_off_t moved = -1;   // bytes up and down at the last change
    std::chrono::steady_clock::time_point lastChange;
    std::vector<curl_socket_t>* sockets = nullptr;
};

// The close of an SSH session waits for the server's last answers: a server that
// stopped answering would hold an ended request that long.
void ShutDown(const std::vector<curl_socket_t>& sockets) {
    // Only shuts the connections down; the descriptors stay open until libcurl closes them through
    // CloseSocket. Closing them here would leave libcurl with numbers that the system may already
    // have given to something else.
    for (curl_socket_t fd : sockets) shutdown(fd, SHUT_RDWR);
}

// Called by libcurl while Perform drives the request, on the same thread. It notes the time of the
// last movement for the idle check, passes on the percentage and ends the request when the cancel
// flag is set.
int OnProgress(void* clientp, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    (void)dltotal;
    auto* p = static_cast<Progress*>(clientp);
    if (ulnow + dlnow != p->moved) {
        p->moved = ulnow + dlnow;
        p->lastChange = std::chrono::steady_clock::now();
    }
    // The total is 0 until the size of the upload is known, and the test also avoids a division by
    // zero. The product is formed in 64 bits: 300 of 1200 bytes give 25.
    if (p->percent && *p->percent && ultotal > 0) (*p->percent)(int(ulnow * 100 / ultotal));
    if (!p->cancel || !p->cancel->load()) return 0;
    if (p->sockets) ShutDown(*p->sockets);
    // Any value other than 0 makes libcurl stop with CURLE_ABORTED_BY_CALLBACK, which Perform
    // reports as a cancellation.
    return 1;
}

// Owns one libcurl handle together with its error text and the list of its open sockets. libcurl
// keeps pointers into this object, so it can be neither copied nor moved while in use. If no
// handle could be created, curl stays null and Perform returns the failure.
struct Easy {
    Easy() {
        GlobalInit();
        curl = curl_easy_init();
        error[0] = 0;
        if (!curl) return;
        // The request's sockets, for a shutdown when it is ended from here.
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    }
    static curl_socket_t OpenSocket(void* clientp, curlsocktype, curl_sockaddr* address) {
        // SOCK_CLOEXEC keeps programs started by this process from inheriting the connection and
        // holding it open.
        curl_socket_t fd = socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd != CURL_SOCKET_BAD) static_cast<Easy*>(clientp)->sockets.push_back(fd);
        return fd;
    }
    static int CloseSocket(void* clientp, curl_socket_t fd) {
        auto& open = static_cast<Easy*>(clientp)->sockets;
        // Taken from the list before the close, because the system may reuse the number at once
        // and a later ShutDown would then hit a foreign socket.
        open.erase(std::remove(open.begin(), open.end(), fd), open.end());
        return close(fd);
    }
    ~Easy() {
        // The cleanup may still close sockets through CloseSocket; the list is a member and
        // outlives this body.
        if (curl) curl_easy_cleanup(curl);
    }
    Easy(const Easy&) = delete;
    Easy& operator=(const Easy&) = delete;

    // Runs the request on the calling thread. It ends within 100 ms of a set cancel
    // flag, and once nothing moved for idleMs (0: no limit) - the connect, each
    // server reply and the transfer alike.
    TransferResult Perform(const std::atomic<bool>* cancel, int idleMs,
                           const Task::Percent* percent = nullptr) {
        if (!curl) return {CURLE_FAILED_INIT, curl_easy_strerror(CURLE_FAILED_INIT), Failure::Other};
        // Lives on this stack frame while libcurl holds a pointer to it, which is sound because
        // the callback runs only inside this call. Time starts counting now, so a connection that
        // never moves a byte also reaches the idle limit.
        Progress progress{cancel, percent, -1, std::chrono::steady_clock::now(), &sockets};
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
        // Also bounds the FTP QUIT at the close of the connection.
        if (idleMs > 0) curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((idleMs + 999) / 1000));
        CURLM* multi = curl_multi_init();
        if (!multi) return {CURLE_OUT_OF_MEMORY, curl_easy_strerror(CURLE_OUT_OF_MEMORY), Failure::Other};
        curl_multi_add_handle(multi, curl);
        // Remains the result if libcurl reports no running transfer without having delivered a
        // completion message.
        CURLcode code = CURLE_GOT_NOTHING;
        bool cancelled = false, stalled = false;
        // Each round lets libcurl work, collects completions, then checks the cancel flag and the
        // idle time. Completion is looked at first, so a request that succeeded just before a
        // cancellation is still reported as a success.
        for (;;) {
            // libcurl's count of active transfers; it hides the gate's counter of the same name.
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                code = CURLE_FAILED_INIT;
                break;
            }
            bool done = false;
            int queued = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &queued)) {
                if (m->msg == CURLMSG_DONE) {
                    code = m->data.result;
                    done = true;
                }
            }
            if (done || running == 0) break;
            if (cancel && cancel->load()) {
                cancelled = true;
                break;
            }
            auto quiet = std::chrono::steady_clock::now() - progress.lastChange;
            if (idleMs > 0 && quiet >= std::chrono::milliseconds(idleMs)) {
                stalled = true;
                break;
            }
            // Returns as soon as a socket is ready and after 100 ms at the latest, which bounds
            // how long a set cancel flag goes unnoticed.
            curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        curl_off_t connectUs = 0;
        // Stays 0 until a connection was made. This separates a server that could not be reached
        // from one that fell silent later, both here and for libcurl's own timeout.
        curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectUs);
        // Must come before the handle leaves the multi handle, as that step may close the
        // connection and would otherwise wait for a silent server.
        if (cancelled || stalled) ShutDown(sockets);
        long response = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
        curl_multi_remove_handle(multi, curl);
        curl_multi_cleanup(multi);

        TransferResult r;
        // A cancellation can be noticed by the loop or by OnProgress, whichever comes first; both
        // give the same result, and any server reply is ignored.
        if (cancelled || (code == CURLE_ABORTED_BY_CALLBACK && cancel && cancel->load())) {
            return {CURLE_ABORTED_BY_CALLBACK, "Cancelled", Failure::Cancelled};
        }
        bool connected = connectUs > 0;
        if (stalled) {
            r.code = CURLE_OPERATION_TIMEDOUT;
            // The limit is rounded up to whole seconds, so 1500 ms reads as 2 s and a short limit
            // never as 0 s.
            r.text = "No answer for " + std::to_string((idleMs + 999) / 1000) + " s";
            r.failure = connected ? Failure::Stalled : Failure::Unreachable;
            return r;
        }
        r.code = code;
        if (code == CURLE_OK) return r;
        // The buffer holds the more detailed message but is filled only if Common registered it
        // and libcurl had something to say; otherwise the general text for the code is used.
        r.text = error[0] ? error : curl_easy_strerror(code);
        if (response > 0) r.text += " (server reply " + std::to_string(response) + ")";
        // The failure class decides what happens afterwards: the uploads start no removal for
        // Unreachable and LoginRefused. A timeout counts as either kind of failure, depending on
        // whether there was a connection.
        switch (code) {
        case CURLE_LOGIN_DENIED: r.failure = Failure::LoginRefused; break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: r.failure = Failure::Unreachable; break;
        case CURLE_OPERATION_TIMEDOUT: r.failure = connected ? Failure::Stalled : Failure::Unreachable; break;
        default: r.failure = Failure::Other;
        }
        return r;
    }

    CURL* curl = nullptr;
    char error[CURL_ERROR_SIZE];
    std::vector<curl_socket_t> sockets;
};

// Removals of temporary files, each on a thread of its own and bounded; waited for
// at the program's end. A finished removal's thread is joined, not left to end on
// its own: its library state (the crypto library's per-thread state) is freed only
// as the thread exits, and a program that ends first finds it still held.
struct Cleanups {
    struct Job {
        std::thread thread;
        bool done = false;
    };
    std::mutex mutex;
    std::condition_variable cv;
    // A list, because each running thread keeps a reference to its own entry: adding or moving out
    // others leaves that entry where it is.
    std::list<Job> jobs;
    int running = 0;
    ~Cleanups() {
        if (Wait(10000)) return;
        std::lock_guard<std::mutex> lock(mutex);
        // Destroying a std::thread that is neither joined nor detached terminates the program, so
        // whatever outlasted the wait is let go.
        for (Job& job : jobs) job.thread.detach();   // still bounded, but past the wait
    }
    // Waits up to ms for the running removals and returns whether none is left. Ended threads are
    // collected in either case and joined after the mutex is released, so that a thread slow to
    // exit does not keep other removals from reporting their end.
    bool Wait(int ms) {
        std::unique_lock<std::mutex> lock(mutex);
        const bool idle = cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return running == 0; });
        std::list<Job> ended = TakeDone();
        lock.unlock();
        for (Job& job : ended) job.thread.join();
        return idle;
    }
    // The finished jobs, out of the list; mutex held.
    std::list<Job> TakeDone() {
        std::list<Job> ended;
        for (auto it = jobs.begin(); it != jobs.end();) {
            // Taken before the splice, which moves the entry into the other list; stepping on from
            // it afterwards would continue there.
            auto next = std::next(it);
            if (it->done) ended.splice(ended.end(), jobs, it);
            it = next;
        }
        return ended;
    }
};

Cleanups& cleanups() {
    // Created at first use and destroyed at the program's end, where its destructor waits for
    // outstanding removals.
    static Cleanups c;
    return c;
}

// Starts the work on a new thread and returns without waiting for it. It also joins the threads of
// removals that have ended meanwhile, so the list does not grow over a long run.
void StartCleanup(std::function<void()> work) {
    Cleanups& c = cleanups();
    std::list<Cleanups::Job> ended;
    {
        // Held while the thread is created: the new thread needs the same mutex to mark itself
        // done, so its entry cannot be collected before job.thread has been assigned.
        std::lock_guard<std::mutex> lock(c.mutex);
        ended = c.TakeDone();
        ++c.running;
        Cleanups::Job& job = c.jobs.emplace_back();
        job.thread = std::thread([&c, &job, work = std::move(work)] {
            // Runs without the mutex, so several removals can talk to their servers at the same
            // time.
            work();
            std::lock_guard<std::mutex> lock(c.mutex);
            job.done = true;
            --c.running;
            c.cv.notify_all();
        });
    }
    for (Cleanups::Job& job : ended) job.thread.join();
}

// A removal is bounded like the transfer it cleans up after: a server that took
// seconds to log in for the put takes as long for the removal.
int CleanupIdleMs(int idleMs) { return idleMs > 0 ? idleMs : 15000; }

// Names go into FTP commands and SFTP quote lines: no line breaks or other controls.
bool PlainName(const std::string& name) {
    // Read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed characters they would be
    // negative and fall below 0x20.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// A path for an SFTP quote line, in double quotes.
std::string QuotePath(const std::string& path) {
    // Quotes and backslashes get a backslash in front, so a path cannot end its own quotation: a"b
    // becomes "a\"b".
    std::string out = "\"";
    for (char c : path) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

// The FTP login commands carry the credentials: the trace shows the verb only.
int TraceLine(CURL*, curl_infotype type, char* data, size_t size, void*) {
    // The payload kinds are left out, so file contents never reach the log.
    if (type != CURLINFO_TEXT && type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return 0;
    // libcurl passes the text without a terminating zero, hence the explicit size.
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    if (type == CURLINFO_HEADER_OUT) {
        for (const char* verb : {"USER ", "PASS ", "ACCT "}) {
            // The verb is compared with its space, five characters in all, and the rest of the
            // line is replaced by a fixed mark that does not reveal the length either.
            if (line.compare(0, 5, verb) == 0) line = std::string(verb) + "****";
        }
    }
    const char* mark = type == CURLINFO_HEADER_IN ? "< " : type == CURLINFO_HEADER_OUT ? "> " : "* ";
    Log(mark + line);
    return 0;
}

// Options shared by all requests. The handle keeps a pointer to e.error, while libcurl copies the
// user and password strings, so temporaries are fine for those. Without NOSIGNAL libcurl could use
// signals for timeouts, which does not work with requests on several threads.
void Common(Easy& e, int connectTimeoutMs, const std::string& user, const std::string& password, bool trace) {
    curl_easy_setopt(e.curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.curl, CURLOPT_ERRORBUFFER, e.error);
    curl_easy_setopt(e.curl, CURLOPT_CONNECTTIMEOUT_MS, long(connectTimeoutMs));
    curl_easy_setopt(e.curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(e.curl, CURLOPT_PASSWORD, password.c_str());
    if (trace) {
        curl_easy_setopt(e.curl, CURLOPT_DEBUGFUNCTION, &TraceLine);
        curl_easy_setopt(e.curl, CURLOPT_VERBOSE, 1L);
    }
}

// Percent-encodes each segment of a path and keeps its "/" separators.
std::string EscapePath(const std::string& path) {
    // Callers may build a URL before they create their first Easy, so the library is initialised
    // here too.
    GlobalInit();
    std::string out;
    size_t pos = 0;
    // The "<=" gives a path ending in "/" one last empty round. For "a b/c" the first round adds
    // "a%20b" and the slash, the second adds "c", and pos then lies past the end.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) slash = path.size();
        std::string segment = path.substr(pos, slash - pos);
        // Empty segments, as in "a//b" or before a leading slash, add nothing, but their slashes
        // are kept.
        if (!segment.empty()) {
            char* esc = curl_easy_escape(nullptr, segment.data(), int(segment.size()));
            if (esc) out += esc;
            curl_free(esc);
        }
        if (slash < path.size()) out += '/';
        pos = slash + 1;
    }
    return out;
}

// Opens a file for reading and closes it with the scope. The size is taken from the open
// descriptor, so it belongs to the very file that will be read even if the path is replaced
// meanwhile. file is null if the opening failed.
struct LocalFile {
    explicit LocalFile(const std::string& path) {
        file = std::fopen(path.c_str(), "rb");
        struct stat st {};
        if (file && fstat(fileno(file), &st) == 0) size = st.st_size;
    }
    ~LocalFile() {
        if (file) std::fclose(file);
    }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    FILE* file = nullptr;
    curl_off_t size = 0;
};

// Common part of the FTP and SFTP uploads. The caller has already set the address, the login and
// the commands that follow the transfer. The local file stays open in this scope for as long as
// libcurl reads from it.
TransferResult Upload(Easy& e, const std::string& localPath, const std::atomic<bool>& cancel,
                      const Task::Percent& percent, int idleMs) {
    LocalFile local(localPath);
    if (!local.file) return {CURLE_READ_ERROR, "Can not open the local file", Failure::Other};
    curl_easy_setopt(e.curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e.curl, CURLOPT_READDATA, local.file);
    curl_easy_setopt(e.curl, CURLOPT_INFILESIZE_LARGE, local.size);
    // A missing target folder makes the upload fail instead of being created.
    curl_easy_setopt(e.curl, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    // Larger writes than the 64 kB default keep more SFTP packets in flight.
    curl_easy_setopt(e.curl, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024);
    TransferResult r = e.Perform(&cancel, idleMs, &percent);
    // An empty file has no total and so never produces a percentage; this brings every successful
    // upload to 100.
    if (r.ok()) percent(100);
    return r;
}

// Owns a command list. libcurl stores only the pointer, so the object must live until Perform has
// returned.
struct StringList {
    ~StringList() { curl_slist_free_all(list); }
    void Add(const std::string& line) { list = curl_slist_append(list, line.c_str()); }
    curl_slist* list = nullptr;
};

}   // namespace

// An empty sink turns the logging off, since Log checks it before each call.
void SetLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex);
    logSink = std::move(sink);
}

void Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    if (logSink) logSink(line);
}

// Hides the file while it is incomplete: "a.wav" is sent as ".a.wav.part". The uploads and their
// removals rely on both using this same name.
std::string TemporaryName(const std::string& name) { return "." + name + ".part"; }

bool WaitForCleanups(int timeoutMs) { return cleanups().Wait(timeoutMs); }

void SetMaxRunningTasks(int count) {
    std::lock_guard<std::mutex> lock(gateMutex);
    // At least one place remains, otherwise queued tasks would wait until cancelled. Raising the
    // limit wakes them; lowering it leaves running tasks alone and only holds back new ones.
    maxRunning = count < 1 ? 1 : count;
    gateCv.notify_all();
}

// ---- Task

Task::Task(Body body) : body_(std::move(body)) {
    // Without a body the status never is TaskLoaded, so Run refuses the task.
    if (!body_) status_ = TaskEmpty;
}

// Cancels and then blocks until the worker has ended, since the worker uses this object. A task
// must not be destroyed from its own onFinished_ callback: that runs on the worker, which would
// have to join itself.
Task::~Task() {
    Cancel();
    if (thread_.joinable()) thread_.join();
}

bool Task::Run() {
    int expected = TaskLoaded;
    // The exchange succeeds once only, from TaskLoaded. A second call, an empty task or one
    // already cancelled returns false and starts no thread.
    if (!status_.compare_exchange_strong(expected, TaskQueued)) return false;
    thread_ = std::thread([this] { Work(); });
    return true;
}

// Works at each stage: a task that was never started becomes TaskCanceled here, without a
// callback; one waiting at the gate is woken and gives up; a running one sees the flag in its
// body. It does not wait for the end.
void Task::Cancel() {
    cancel_ = true;
    int expected = TaskLoaded;
    status_.compare_exchange_strong(expected, TaskCanceled);
    // The flag is set before and the lock taken after. Without the lock the signal could fall
    // between a worker's check of the flag and its wait, and be lost.
    std::lock_guard<std::mutex> lock(gateMutex);
    gateCv.notify_all();
}

bool Task::Finished() const {
    int s = status_.load();
    // TaskCompleted also covers transfers that failed; only Result tells success from failure.
    return s == TaskCanceled || s == TaskAborted || s == TaskCompleted;
}

TransferResult Task::Result() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return result_;
}

// Body of the worker thread: waits for a place, runs the transfer without holding a lock, gives
// the place back and publishes the outcome. The result is stored before the final status, so
// whoever sees Finished() return true also reads the right result.
void Task::Work() {
    {
        std::unique_lock<std::mutex> lock(gateMutex);
        // A cancelled task gets past the wait even when no place is free, and leaves below without
        // having taken one.
        gateCv.wait(lock, [this] { return cancel_.load() || running < maxRunning; });
        if (cancel_) {
            {
                std::lock_guard<std::mutex> rl(mutex_);
                result_ = {CURLE_ABORTED_BY_CALLBACK, "Cancelled before it ran", Failure::Cancelled};
            }
            status_ = TaskCanceled;
            // Released before the callback, which may start, cancel or limit other tasks and would
            // need this mutex for it.
            lock.unlock();
            if (onFinished_) onFinished_();
            return;
        }
        ++running;
        status_ = TaskRunning;
    }
    Percent percent = [this](int p) { percent_ = p; };
    TransferResult r = body_(cancel_, percent);
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        // The place is given back before the callback runs, so a slow callback does not keep the
        // next task waiting.
        --running;
        gateCv.notify_all();
    }
    // Needs both the abort code and the set flag; a task whose transfer was complete before the
    // cancellation counts as completed.
    bool aborted = r.code == CURLE_ABORTED_BY_CALLBACK && cancel_.load();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result_ = r;
    }
    status_ = aborted ? TaskAborted : TaskCompleted;
    if (onFinished_) onFinished_();
}

// ---- FTP

std::string FtpClient::BaseUrl() const {
    // A scheme in front is cut off first, then the slashes on both sides, so that only the host,
    // with a port if one was given, remains between the fixed scheme and the path that callers
    // append.
    std::string host = host_;
    // The kit accepts the host name with or without the scheme and its slashes.
    for (const char* scheme : {"ftp:", "FTP:"}) {
        if (host.compare(0, 4, scheme) == 0) host = host.substr(4);
    }
    while (!host.empty() && host.front() == '/') host.erase(0, 1);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return "ftp://" + host;
}

namespace {
// Turns a folder into the path part of a URL that ends in "/", so a file name can follow directly.
// Empty, the login folder, gives "/"; the relative "news" gives "/news/"; the absolute "/a b"
// gives "/%2Fa%20b/".
std::string FtpDirPart(const std::string& dir) {
    if (dir.empty()) return "/";
    if (dir.front() == '/') {
        std::string rest = dir.substr(1);
        std::string esc = EscapePath(rest);
        // "%2F" makes libcurl send an absolute CWD (RFC 1738 3.2.2).
        return "/%2F" + esc + (esc.empty() || esc.back() == '/' ? "" : "/");
    }
    std::string esc = EscapePath(dir);
    return "/" + esc + (esc.back() == '/' ? "" : "/");
}
}   // namespace

// Tests the login with a request that transfers nothing. The connection ends with it: connected_
// only records that the login worked, and each later call logs in again. The current folder
// returns to the login folder.
bool FtpClient::Connect() {
    Easy e;
    Common(e, connectTimeoutMs_, user_, password_, trace_);
    std::string url = BaseUrl() + "/";
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.curl, CURLOPT_NOBODY, 1L);
    last_ = e.Perform(cancel_, idleTimeoutMs_);
    Log("ftp connect " + BaseUrl() + ": " + (last_.ok() ? "logged in" : last_.text));
    connected_ = last_.ok();
    dir_.clear();
    return connected_;
}

// Checks that the folder can be entered and remembers it in dir_; Put builds it into its own
// address, as no session keeps it. A relative folder is joined to the current one, so "b" after
// "a" gives "a/b", while an absolute one replaces it. After a failure dir_ is unchanged.
bool FtpClient::ChangeRemoteDir(const std::string& dir) {
    if (!connected_) {
        last_ = {CURLE_FAILED_INIT, "Not connected", Failure::Other};
        return false;
    }
    std::string target = dir;
    if (!dir.empty() && dir.front() != '/' && !dir_.empty()) {
        target = dir_ + (dir_.back() == '/' ? "" : "/") + dir;
    }
    Easy e;
    Common(e, connectTimeoutMs_, user_, password_, trace_);
    std::string url = BaseUrl() + FtpDirPart(target);
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.curl, CURLOPT_NOBODY, 1L);
    last_ = e.Perform(cancel_, idleTimeoutMs_);
    Log("ftp cd " + target + ": " + (last_.ok() ? "done" : last_.text));
    if (!last_.ok()) return false;
    dir_ = target;
    return true;
}

// Sends the file under its temporary name and renames it in the same request, so that the final
// name does not show a half-written file. Being const and working on its own handle, it can run in
// several tasks on copies of the client.
TransferResult FtpClient::Put(const std::string& localPath, const std::string& remoteName,
                              const std::atomic<bool>& cancel, const Task::Percent& percent) const {
    if (!connected_) return {CURLE_FAILED_INIT, "Not connected", Failure::Other};
    if (!PlainName(remoteName))
        return {CURLE_URL_MALFORMAT, "The file name holds a control character", Failure::Other};
    const std::string temp = TemporaryName(remoteName);
    const std::string dirUrl = BaseUrl() + FtpDirPart(dir_);
    Easy e;
    Common(e, connectTimeoutMs_, user_, password_, trace_);
    std::string url = dirUrl + EscapePath(temp);
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    if (maxSendRate_ > 0) curl_easy_setopt(e.curl, CURLOPT_MAX_SEND_SPEED_LARGE, curl_off_t(maxSendRate_));
    // Sent in the target folder once the file is whole.
    StringList rename;
    // RNTO refers to the file named by the RNFR directly before it, so the two must stay in this
    // order.
    rename.Add("RNFR " + temp);
    rename.Add("RNTO " + remoteName);
    curl_easy_setopt(e.curl, CURLOPT_POSTQUOTE, rename.list);
    TransferResult r = Upload(e, localPath, cancel, percent, idleTimeoutMs_);
    Log("ftp put " + remoteName + ": " + (r.ok() ? "done" : r.text));
    // If the server was not reached or refused the login, nothing can have been stored there. In
    // all other cases, a cancellation included, a partial file may exist and is removed in the
    // background while the caller already gets the result.
    if (!r.ok() && r.failure != Failure::Unreachable && r.failure != Failure::LoginRefused) {
        // Before the change of folder, in the login folder: the path from there.
        std::string path = dir_.empty() ? temp : dir_ + (dir_.back() == '/' ? "" : "/") + temp;
        // Copied, because the removal may still run after this client has been changed or
        // destroyed.
        std::string user = user_, password = password_, base = BaseUrl() + "/";
        bool trace = trace_;
        const int connectMs = connectTimeoutMs_, idleMs = CleanupIdleMs(idleTimeoutMs_);
        StartCleanup([user, password, base, path, trace, connectMs, idleMs] {
            Easy c;
            Common(c, connectMs, user, password, trace);
            curl_easy_setopt(c.curl, CURLOPT_URL, base.c_str());
            curl_easy_setopt(c.curl, CURLOPT_NOBODY, 1L);
            StringList remove;
            // The "*" tells libcurl to carry on if the command fails, as it does when the
            // temporary file was never created or already renamed.
            remove.Add("*DELE " + path);
            curl_easy_setopt(c.curl, CURLOPT_QUOTE, remove.list);
            // Takes no cancel flag, since the removal often follows a cancellation and must still
            // run; the idle limit, which CleanupIdleMs never lets be 0, bounds it instead.
            TransferResult done = c.Perform(nullptr, idleMs);
            Log("ftp remove " + path + ": " + (done.ok() ? "done" : done.text));
        });
    }
    return r;
}

// Returns a task that the caller still has to start with Run, or null without a successful
// Connect. The task works on a copy of the client, so a later change of folder or a Disconnect
// does not affect it.
std::unique_ptr<Task> FtpClient::PutFileAsync(const std::string& localPath, const std::string& remoteName) {
    if (!connected_) return nullptr;
    FtpClient self = *this;
    // Put uses the task's own flag; the pointer for the blocking calls is dropped, as its target
    // may not live as long as the task.
    self.cancel_ = nullptr;
    return std::make_unique<Task>(
        [self, localPath, remoteName](const std::atomic<bool>& cancel, const Task::Percent& percent) {
            return self.Put(localPath, remoteName, cancel, percent);
        });
}

// Forgets the state only; there is no connection to close.
void FtpClient::Disconnect() {
    connected_ = false;
    dir_.clear();
}

// ---- SFTP

namespace {

// Carries the host key out of libcurl's callback: whether one was offered, how it compares with
// the known-hosts file, and its raw bytes.
struct KeySeen {
    bool seen = false;
    curl_khmatch match = CURLKHMATCH_MISSING;
    std::string raw;
    int type = CURLKHTYPE_UNKNOWN;
    bool strict = false;   // accept a matching key only
};

// Called during the SSH handshake, before any login. In strict mode a key that matches the file is
// accepted; otherwise the key is recorded and the connection refused, which is how Connect learns
// the key without logging in.
int OnHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* clientp) {
    auto* k = static_cast<KeySeen*>(clientp);
    k->seen = true;
    k->match = match;
    k->type = found->keytype;
    // libcurl gives a length for a raw key; a length of 0 means zero-terminated base64 text, which
    // is decoded so that raw holds the same form in both cases.
    if (found->len) {
        k->raw.assign(found->key, found->len);
    } else {
        QByteArray raw = QByteArray::fromBase64(QByteArray(found->key));
        k->raw.assign(raw.constData(), size_t(raw.size()));
    }
    if (k->strict && match == CURLKHMATCH_OK) return CURLKHSTAT_FINE;
    return CURLKHSTAT_REJECT;
}

// The key's type as the SSH wire format names it: the blob's first string (RFC 4253 6.6).
std::string BlobType(const std::string& raw) {
    if (raw.size() < 4) return {};
    // The length is big-endian: 00 00 00 0B announces the 11 characters of "ssh-ed25519". Zero,
    // more than 64 or more than the blob holds yields an empty name, and TrustHostKey then refuses
    // the key.
    uint32_t n = (uint32_t(uint8_t(raw[0])) << 24) | (uint32_t(uint8_t(raw[1])) << 16) |
                 (uint32_t(uint8_t(raw[2])) << 8) | uint32_t(uint8_t(raw[3]));
    if (n == 0 || n > 64 || n > raw.size() - 4) return {};
    return raw.substr(4, n);
}

// The strict host-key check and the password login of every SFTP request.
void SshLogin(Easy& e, KeySeen& key, const std::string& knownHosts) {
    // Only a key already in the known-hosts file passes, so the password is never sent to a server
    // whose key is unknown or has changed. key must outlive the request, because libcurl holds its
    // address.
    key.strict = true;
    curl_easy_setopt(e.curl, CURLOPT_SSH_AUTH_TYPES, long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    curl_easy_setopt(e.curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.c_str());
    curl_easy_setopt(e.curl, CURLOPT_SSH_KEYFUNCTION, &OnHostKey);
    curl_easy_setopt(e.curl, CURLOPT_SSH_KEYDATA, &key);
}

void EnsureFile(const std::string& path) {
    if (path.empty()) return;
    // Append mode creates a missing file and leaves the contents of an existing one untouched;
    // afterwards only the owner may read and write it.
    FILE* f = std::fopen(path.c_str(), "a");
    if (f) std::fclose(f);
    chmod(path.c_str(), 0600);
}

}   // namespace

std::string SftpClient::Url(const std::string& path) const {
    // An IPv6 address holds colons itself; the brackets keep them apart from the port.
    std::string host = host_.find(':') != std::string::npos ? "[" + host_ + "]" : host_;
    std::string p = EscapePath(path);
    if (p.empty() || p.front() != '/') p = "/" + p;
    return "sftp://" + host + ":" + std::to_string(port_) + p;
}

// Fetches and classifies the server's host key without sending credentials. It returns true when a
// key was seen, whether known, unknown or changed; the caller looks at keyState_ before going on.
// Earlier state is cleared first, so a failed attempt does not leave the previous server's key or
// login behind.
bool SftpClient::Connect(const std::string& host, int port) {
    host_ = host;
    port_ = port;
    connected_ = authenticated_ = false;
    keyState_ = HostKeyState::None;
    keyType_.clear();
    keyBase64_.clear();
    if (knownHosts_.empty()) {
        last_ = {CURLE_FAILED_INIT, "No known-hosts file", Failure::Other};
        return false;
    }
    EnsureFile(knownHosts_);
    Easy e;
    KeySeen key;
    Common(e, connectTimeoutMs_, "", "", false);
    std::string url = Url("/");
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e.curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts_.c_str());
    curl_easy_setopt(e.curl, CURLOPT_SSH_KEYFUNCTION, &OnHostKey);
    curl_easy_setopt(e.curl, CURLOPT_SSH_KEYDATA, &key);
    last_ = e.Perform(cancel_, idleTimeoutMs_);
    // The request itself ends in an error because OnHostKey refuses every key here, so a seen key,
    // not the result code, marks success.
    if (!key.seen || last_.failure == Failure::Cancelled) {
        Log("sftp connect " + host + ":" + std::to_string(port) + ": " + last_.text);
        return false;
    }
    // Drops the error that the deliberate refusal caused.
    last_ = {};
    connected_ = true;
    keyType_ = BlobType(key.raw);
    keyBase64_ = QByteArray(key.raw.data(), int(key.raw.size())).toBase64().toStdString();
    keyState_ = key.match == CURLKHMATCH_OK         ? HostKeyState::Known
                : key.match == CURLKHMATCH_MISMATCH ? HostKeyState::Changed
                                                    : HostKeyState::Unknown;
    Log("sftp connect " + host + ":" + std::to_string(port) + ": host key " + keyType_ + " " +
        KeyFingerprint() +
        (keyState_ == HostKeyState::Known     ? " known"
         : keyState_ == HostKeyState::Changed ? " CHANGED"
                                              : " unknown"));
    return true;
}

// Hashes the decoded key and writes it as OpenSSH displays it, without padding: 32 bytes give 44
// base64 characters, of which the final "=" is removed.
std::string SftpClient::KeyFingerprint() const {
    if (keyBase64_.empty()) return {};
    QByteArray raw = QByteArray::fromBase64(QByteArray::fromStdString(keyBase64_));
    QByteArray hash = QCryptographicHash::hash(raw, QCryptographicHash::Sha256).toBase64();
    while (hash.endsWith('=')) hash.chop(1);
    return "SHA256:" + hash.toStdString();
}

bool SftpClient::TrustHostKey() {
    // Only an unknown key can be added. A changed one is refused here, so it takes a deliberate
    // edit of the known-hosts file to accept it.
    if (!connected_ || keyState_ != HostKeyState::Unknown || keyType_.empty()) return false;
    // OpenSSH's known_hosts form; a port other than 22 goes in brackets.
    std::string name = port_ == 22 ? host_ : "[" + host_ + "]:" + std::to_string(port_);
    std::ofstream out(knownHosts_, std::ios::app);
    out << name << ' ' << keyType_ << ' ' << keyBase64_ << '\n';
    if (!out) return false;
    keyState_ = HostKeyState::Known;
    Log("sftp host key of " + name + " trusted");
    return true;
}

// Tests the login on a new connection, where SshLogin checks the host key once more against the
// file. The credentials are kept for the uploads, which log in again themselves, but they are used
// only while authenticated_ is true.
bool SftpClient::AuthenticatePw(const std::string& user, const std::string& password) {
    authenticated_ = false;
    if (!connected_) {
        last_ = {CURLE_FAILED_INIT, "Not connected", Failure::Other};
        return false;
    }
    if (keyState_ != HostKeyState::Known) {
        last_ = {CURLE_PEER_FAILED_VERIFICATION, "The server's host key is not trusted", Failure::Other};
        return false;
    }
    user_ = user;
    password_ = password;
    Easy e;
    KeySeen key;
    Common(e, connectTimeoutMs_, user_, password_, false);
    SshLogin(e, key, knownHosts_);
    std::string url = Url("/");
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e.curl, CURLOPT_NOBODY, 1L);
    last_ = e.Perform(cancel_, idleTimeoutMs_);
    Log("sftp login " + host_ + ": " + (last_.ok() ? "done" : last_.text));
    authenticated_ = last_.ok();
    return authenticated_;
}

// The login probe already opened the SFTP subsystem.
bool SftpClient::InitializeSftp() { return authenticated_; }

// Like the FTP upload, but with full paths, since no current folder is kept: the temporary file
// lies in the target's own folder, so the rename stays within it.
TransferResult SftpClient::Upload(const std::string& remotePath, const std::string& localPath,
                                  const std::atomic<bool>& cancel, const Task::Percent& percent) const {
    if (!authenticated_) return {CURLE_FAILED_INIT, "Not logged in", Failure::Other};
    if (!PlainName(remotePath))
        return {CURLE_URL_MALFORMAT, "The path holds a control character", Failure::Other};
    size_t slash = remotePath.rfind('/');
    // Keeps its trailing slash: "/in/a.wav" splits into "/in/" and "a.wav", and the temporary path
    // becomes "/in/.a.wav.part". Without a slash the folder is empty.
    std::string folder = slash == std::string::npos ? std::string() : remotePath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
    const std::string temp = folder + TemporaryName(name);
    Easy e;
    KeySeen key;
    Common(e, connectTimeoutMs_, user_, password_, false);
    SshLogin(e, key, knownHosts_);
    std::string url = Url(temp);
    curl_easy_setopt(e.curl, CURLOPT_URL, url.c_str());
    if (idleTimeoutMs_ > 0) {
        // Idle: less than one byte a second over the whole idle time.
        curl_easy_setopt(e.curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e.curl, CURLOPT_LOW_SPEED_TIME, long((idleTimeoutMs_ + 999) / 1000));
    }
    if (maxSendRate_ > 0) curl_easy_setopt(e.curl, CURLOPT_MAX_SEND_SPEED_LARGE, curl_off_t(maxSendRate_));
    // The SFTP rename does not replace a file: an older one of that name goes first.
    StringList rename;
    // The "*" lets the sequence go on when there is no older file, which is the normal case for a
    // new name. The rename has no such mark, so its failure fails the upload.
    rename.Add("*rm " + QuotePath(remotePath));
    rename.Add("rename " + QuotePath(temp) + " " + QuotePath(remotePath));
    curl_easy_setopt(e.curl, CURLOPT_POSTQUOTE, rename.list);
    // Qualified, because inside this class the plain name Upload means the member function.
    TransferResult r = transfer::Upload(e, localPath, cancel, percent, idleTimeoutMs_);
    Log("sftp put " + remotePath + ": " + (r.ok() ? "done" : r.text));
    // The same rule as for FTP: a removal is started only if the server may have stored something.
    // The temporary file is addressed by its full path, so the connection can use the root
    // address.
    if (!r.ok() && r.failure != Failure::Unreachable && r.failure != Failure::LoginRefused) {
        std::string user = user_, password = password_, knownHosts = knownHosts_, base = Url("/");
        const int connectMs = connectTimeoutMs_, idleMs = CleanupIdleMs(idleTimeoutMs_);
        StartCleanup([user, password, knownHosts, base, temp, connectMs, idleMs] {
            Easy c;
            KeySeen k;
            Common(c, connectMs, user, password, false);
            SshLogin(c, k, knownHosts);
            curl_easy_setopt(c.curl, CURLOPT_URL, base.c_str());
            curl_easy_setopt(c.curl, CURLOPT_NOBODY, 1L);
            StringList remove;
            remove.Add("*rm " + QuotePath(temp));
            curl_easy_setopt(c.curl, CURLOPT_QUOTE, remove.list);
            TransferResult done = c.Perform(nullptr, idleMs);
            Log("sftp remove " + temp + ": " + (done.ok() ? "done" : done.text));
        });
    }
    return r;
}

// Returns null without a login, otherwise a task not yet started. It holds a copy of the client
// with its credentials, so it can still finish after a Disconnect, and listens to the task's own
// cancel flag.
std::unique_ptr<Task> SftpClient::UploadFileByNameAsync(const std::string& remotePath,
                                                        const std::string& localPath) {
    if (!authenticated_) return nullptr;
    SftpClient self = *this;
    self.cancel_ = nullptr;
    return std::make_unique<Task>(
        [self, remotePath, localPath](const std::atomic<bool>& cancel, const Task::Percent& percent) {
            return self.Upload(remotePath, localPath, cancel, percent);
        });
}

// No network traffic; it makes the calls that need a connection or a login fail until Connect and
// AuthenticatePw have succeeded again.
void SftpClient::Disconnect() { connected_ = authenticated_ = false; }

// Joins the parts with at least one slash between them: an empty path, "in" and "a.wav" give
// "/in/a.wav", while "/up", an empty directory and "a.wav" give "/up/a.wav".
std::string SftpRemotePath(const std::string& urlPath, const std::string& directory,
                           const std::string& name) {
    std::string path = urlPath;
    bool pathSlash = !path.empty() && path.back() == '/';
    bool dirSlash = !directory.empty() && directory.front() == '/';
    if (!pathSlash && !dirSlash) path += '/';
    path += directory;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

}   // namespace transfer
