/*
 * Runs a Python HTTP server as a child process and exchanges data with it through two files: a
 * JSON routes file that the test writes and a log that it reads back. The constructor writes an
 * empty routes file, so the file is there before Start passes its path on. Start also picks the
 * port, so Url gives a usable address only after it. Requests reads the log afresh on each call,
 * and AuthFor filters that result.
 */
#pragma once
// The loopback HTTP(S) server of tests/peers/http (zt::paths::kHttpPeer, given by the
// test target): its routes and its request log. The test's thread.

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <vector>

#include "build_paths.h"
#include "ports.h"
#include "process.h"

namespace zpt {

// One loopback server on its own address and port, its routes and its request log.
class HttpPeer {
public:
    HttpPeer(const QString& folder, const QString& address, const QString& tag)
        : folder_(folder), address_(address) {
        routesFile_ = folder + "/" + tag + "-routes.json";
        logFile_ = folder + "/" + tag + "-requests.log";
        SetRoutes(QJsonObject());
    }

    // TLS needs exactly two entries, the certificate path and then the key path; with another
    // count the server gets no TLS arguments. Url does not follow this choice, so a TLS test must
    // pass "https" itself.
    bool Start(const QStringList& tls = {}) {
        port_ = zt::FreeTcpPort();
        std::vector<std::string> argv = {"python3",
                                         "-u",
                                         zt::paths::kHttpPeer,
                                         "--bind",
                                         address_.toStdString(),
                                         "--port",
                                         std::to_string(port_),
                                         "--routes",
                                         routesFile_.toStdString(),
                                         "--log",
                                         logFile_.toStdString()};
        if (tls.size() == 2) {
            argv.insert(argv.end(), {"--cert", tls[0].toStdString(), "--key", tls[1].toStdString()});
        }
        if (!process_.Start(argv, folder_.toStdString())) return false;
        // Start returns only once the server reports that it listens, so a request made right
        // after it finds the port open. Python's "-u" keeps that line from sitting in an output
        // buffer.
        return process_.WaitForLine("listening", std::chrono::seconds(15));
    }
    std::string Output() const { return process_.Output(); }

    void SetRoutes(const QJsonObject& routes) {
        QFile file(routesFile_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(QJsonDocument(routes).toJson());
    }

    // Every request so far: path, Host header, Authorization header, User-Agent.
    QList<QJsonObject> Requests() const {
        QList<QJsonObject> out;
        QFile file(logFile_);
        if (!file.open(QIODevice::ReadOnly)) return out;
        // The split leaves an empty piece after a final newline, which is skipped here.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) out.append(QJsonDocument::fromJson(line).object());
        return out;
    }
    // Gives one entry per logged request for the path, in log order. A request without the value
    // adds an empty string, so the list size still counts the requests.
    QStringList AuthFor(const QString& path) const {
        QStringList auth;
        for (const QJsonObject& r : Requests())
            if (r["path"].toString() == path) auth << r["auth"].toString();
        return auth;
    }

    QString Url(const QString& path, const QString& scheme = "http") const {
        return scheme + "://" + address_ + ":" + QString::number(port_) + path;
    }

private:
    QString folder_, address_, routesFile_, logFile_;
    int port_ = 0;
    zt::PeerProcess process_;
};

}   // namespace zpt
