/*
 * Checks that BackgroundThreads::Stop ends the HTTP worker and the audio opener, by comparing the
 * process's thread count before and after. Each test sends a request to a silent loopback port, so
 * it is still pending when Stop runs, and reads the cancelled result once MainThreadQueue has been
 * drained. The count comes from /proc, so the tests need Linux.
 */
#include "engine/core/BackgroundThreads.h"

#include <gtest/gtest.h>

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
#include "tests/support/LoopbackPort.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// Linux keeps one directory entry per thread of the calling process, so the result includes the
// calling thread itself.
int ThreadCount() {
    int count = 0;
    for ([[maybe_unused]] const auto& task :
         std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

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
    const testing_support::LoopbackPort port(testing_support::LoopbackPort::Mode::Silent);
    ASSERT_GT(port.Port(), 0);
    // Counted after the port is built, so a thread that helper might own would be in both counts.
    const int before = ThreadCount();

    std::promise<void> release;
    // A shared_future keeps the lambda copyable; a plain future is move-only.
    SdlMixerAudioBackend::beforeOpening = [held = release.get_future().share()] { held.wait(); };
    Audio::SetBackend(std::make_unique<SdlMixerAudioBackend>());
    Http::SetBackend(nullptr);  // the default backend, made by the first request
    AsyncResult<HttpResponse> request = Http::Get(port.Url("/never"));
    EXPECT_GT(ThreadCount(), before);

    // Stop blocks this thread, so another one must let the opener go. It is joined before the
    // final count, or it could be counted too.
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
    const testing_support::LoopbackPort port(testing_support::LoopbackPort::Mode::Silent);
    ASSERT_GT(port.Port(), 0);
    BackgroundThreads::Stop();
    const int before = ThreadCount();
    AsyncResult<HttpResponse> request = Http::Get(port.Url("/never"));
    // One request adds exactly one thread, even after an earlier Stop.
    EXPECT_EQ(ThreadCount(), before + 1);
    BackgroundThreads::Stop();
    MainThreadQueue::Drain();
    ASSERT_TRUE(request.IsDone());
    EXPECT_NE(request.Value().error.find("cancelled"), std::string::npos) << request.Value().error;
}

}  // namespace
}  // namespace engine
