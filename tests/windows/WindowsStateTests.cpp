// A state saved by the Linux build, restored by the Windows build under Wine: every parameter comes back with
// the value Linux saved, and the restored plug-in renders what the Linux one renders from the same state.

#include "ReferenceState.h"
#include "WindowsProducts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace tonedial::windows::testing
{
namespace
{

constexpr double largestErrorToSignal = 1.0e-3;
constexpr float valueTolerance = 1.0e-5f; // normalised; the saved text holds seven decimals

class LinuxState : public ::testing::TestWithParam<Product>
{
protected:
    const Product& product = GetParam();
};

const host::HostParameter* findParameter(const std::vector<host::HostParameter>& parameters, const juce::String& vstId)
{
    for (const auto& parameter : parameters)
        if (parameter.vstId == vstId)
            return &parameter;
    return nullptr;
}

TEST_P(LinuxState, RestoresEveryParameterAndRendersAsOnLinux)
{
    const auto folder = linuxReferenceFolder();
    if (folder == juce::File())
        GTEST_SKIP() << "no Linux state to restore (TONEDIAL_LINUX_RENDERS)";
    juce::MemoryBlock state;
    ASSERT_TRUE(stateFileIn(folder, product.shortName).loadFileAsData(state))
        << "no saved state in " << folder.getFullPathName();
    const auto saved = readSavedParameters(parametersFileIn(folder, product.shortName));
    ASSERT_TRUE(saved.has_value());
    const auto input = readWav(folder.getChildFile("input.wav"));
    const auto linuxRender = readWav(stateRenderIn(folder, product.shortName));
    ASSERT_TRUE(input.has_value() && linuxRender.has_value());

    host::HostSession session;
    juce::String error;
    const auto render = renderWithState(session, fileOf(binaryOf(product)), state, *input, error);
    ASSERT_TRUE(render.has_value()) << error;

    int changedAndRestored = 0;
    ASSERT_EQ(render->restored.size(), saved->size());
    for (const auto& entry : *saved)
    {
        SCOPED_TRACE(("parameter " + entry.vstId).toStdString());
        const auto* restored = findParameter(render->restored, entry.vstId);
        const auto* before = findParameter(render->defaults, entry.vstId);
        ASSERT_TRUE(restored != nullptr && before != nullptr);
        EXPECT_NEAR(restored->value, entry.value, valueTolerance) << restored->name;
        if (entry.changed && std::abs(before->value - entry.value) > valueTolerance &&
            std::abs(restored->value - entry.value) <= valueTolerance)
            ++changedAndRestored;
    }
    // The state is worth restoring only when it differs from a new instance's.
    EXPECT_GT(changedAndRestored, 0);

    if (isSilent(*linuxRender))
        GTEST_SKIP() << "the Linux render is silent: " << product.name << "'s voices are not trained yet";
    const auto ratio = errorToSignal(render->output, *linuxRender);
    ASSERT_GE(ratio, 0.0) << "the renders differ in length or channels, or the Linux one is silent";
    std::printf("%s: restored state, error-to-signal ratio against Linux %.3g\n", product.name, ratio);
    EXPECT_LE(ratio, largestErrorToSignal);
}

INSTANTIATE_TEST_SUITE_P(Products, LinuxState, ::testing::ValuesIn(products),
                         [](const auto& instance) { return productTestName(instance.param); });

} // namespace
} // namespace tonedial::windows::testing
