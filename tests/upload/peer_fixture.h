#pragma once
// A test with the upload servers on a peer root whose "in/news" the test user may
// write; each test starts the server it needs.

#include <gtest/gtest.h>

#include <string>

#include "tempdir.h"
#include "upload_peers.h"

namespace zt {

class UploadPeersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(root_.path().empty());
        ASSERT_FALSE(root_.UserDir("in/news").empty());
    }
    void StartFtp(VsftpdPeer::Options options = {}) {
        std::string error;
        ASSERT_TRUE(ftp_.Start(root_.path(), options, temp_.path(), &error)) << error;
    }
    void StartSftp() {
        std::string error;
        ASSERT_TRUE(sshd_.Start(root_.path(), temp_.path(), &error)) << error;
    }

    TempDir temp_;
    PeerRoot root_;
    VsftpdPeer ftp_;
    SshdPeer sshd_;
};

}   // namespace zt
