// Test main: the recorder is in place before any test runs.
#include "tests/support/msg_recorder.h"
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    RecorderInstall();
    return RUN_ALL_TESTS();
}
