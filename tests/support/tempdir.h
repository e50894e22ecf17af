#pragma once

#include <string>

namespace zt {

// A fresh folder under $TMPDIR (or /tmp) named after the running gtest test.
// The tree is removed on destruction unless ZENU_KEEP_TEMP is set, so a
// failing run can be looked at afterwards.
class TempDir {
public:
    TempDir();
    explicit TempDir(const std::string& tag);   // name used outside a test
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}   // namespace zt
