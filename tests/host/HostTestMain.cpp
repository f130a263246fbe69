// One host session for the whole test program, created on the main thread, which thereby becomes JUCE's
// message thread, and closed before the program ends.

#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{

std::unique_ptr<tonedial::host::HostSession> openSession;

class HostSessionEnvironment final : public ::testing::Environment
{
public:
    void SetUp() override { openSession = std::make_unique<tonedial::host::HostSession>(); }
    void TearDown() override { openSession.reset(); }
};

} // namespace

namespace tonedial::host::testing
{

HostSession& session()
{
    return *openSession;
}

} // namespace tonedial::host::testing

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HostSessionEnvironment);
    return RUN_ALL_TESTS();
}
