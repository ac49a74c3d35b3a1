#include <gtest/gtest.h>

#include "engine/core/BackgroundThreads.h"
#include "tests/support/ExpectLog.h"

// Every test program's main: GoogleTest plus the listener that fails a test on any warning or
// error log line it did not declare.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    testing_support::InstallLogListener();
    const int code = RUN_ALL_TESTS();
    engine::BackgroundThreads::Stop();
    return code;
}
