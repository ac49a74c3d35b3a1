#include "engine/core/BackgroundThreads.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/Audio.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/Http.h"
#include "engine/platform/SdlMixerAudioBackend.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A loopback port that takes connections (the kernel's backlog) and never answers them.
class SilentPort {
public:
    SilentPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(fd_, 4) == 0 &&
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentPort() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/never"; }
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

class BackgroundThreadsStop : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::Clear();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        SdlMixerAudioBackend::beforeOpening = nullptr;
        ::unsetenv("SDL_AUDIODRIVER");
        MainThreadQueue::Clear();
    }
};

// The HTTP worker is still loading libcurl or waiting on a reply that never comes, and the
// sound device's opener is held before it opens: Stop waits for both.
TEST_F(BackgroundThreadsStop, ReturnsOnceTheEngineThreadsAreGone) {
    SilentPort port;
    ASSERT_GT(port.Port(), 0);
    const int before = ThreadCount();

    std::promise<void> release;
    SdlMixerAudioBackend::beforeOpening = [held = release.get_future().share()] { held.wait(); };
    Audio::SetBackend(std::make_unique<SdlMixerAudioBackend>());
    Http::SetBackend(nullptr);  // the default backend, made by the first request
    AsyncResult<HttpResponse> request = Http::Get(port.Url());
    EXPECT_GT(ThreadCount(), before);

    std::thread releaser([&] {
        std::this_thread::sleep_for(50ms);
        release.set_value();
    });
    BackgroundThreads::Stop();
    releaser.join();

    EXPECT_EQ(ThreadCount(), before);
    EXPECT_EQ(Audio::Backend(), nullptr);
    MainThreadQueue::Drain();
    ASSERT_TRUE(request.IsDone());
    EXPECT_EQ(request.Value().outcome, HttpOutcome::ConnectionError);
    EXPECT_NE(request.Value().error.find("cancelled"), std::string::npos) << request.Value().error;
}

TEST_F(BackgroundThreadsStop, ALaterRequestStartsANewWorker) {
    SilentPort port;
    ASSERT_GT(port.Port(), 0);
    BackgroundThreads::Stop();
    const int before = ThreadCount();
    AsyncResult<HttpResponse> request = Http::Get(port.Url());
    EXPECT_EQ(ThreadCount(), before + 1);
    BackgroundThreads::Stop();
    MainThreadQueue::Drain();
    ASSERT_TRUE(request.IsDone());
    EXPECT_NE(request.Value().error.find("cancelled"), std::string::npos) << request.Value().error;
}

}  // namespace
}  // namespace engine
