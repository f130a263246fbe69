#pragma once

// Writes a measured worst-case error into the test report (--gtest_output=xml), so that the bounds
// the tests assert can be compared with what the code achieves.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace kit::test
{

inline void recordWorstError(const std::string& key, double error)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", error);
    ::testing::Test::RecordProperty(key, text);
}

} // namespace kit::test
