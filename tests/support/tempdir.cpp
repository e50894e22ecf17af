/*
 * Makes a scratch folder for one test: the tag, by default the running test's full name, is
 * reduced to plain characters, mkdtemp creates the folder, and the destructor deletes the tree.
 */
#include "tempdir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace zt {
namespace {

std::string CurrentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!info) return "zenu";
    return std::string(info->test_suite_name()) + "." + info->name();
}

// Parameterised test names carry '/', which must not become sub-folders.
std::string Sanitize(const std::string& name) {
    std::string out;
    // The cast matters because isalnum is undefined for negative char values.
    for (char c : name.substr(0, 80))
        out += (isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-') ? c : '_';
    return out;
}

}   // namespace

TempDir::TempDir() : TempDir(CurrentTestName()) {}

TempDir::TempDir(const std::string& tag) {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + Sanitize(tag) + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp " + pattern + ": " + strerror(errno));
    path_ = buf.data();
}

TempDir::~TempDir() {
    if (getenv("ZENU_KEEP_TEMP")) {
        std::cerr << "zt::TempDir: keeping " << path_ << "\n";
        return;
    }
    // With an error code, a failed removal does not throw out of the destructor, which would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}   // namespace zt
