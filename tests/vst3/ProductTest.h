#pragma once
// The fixture of the tests that play each built product through its bundle: the module is loaded for each
// test; instances are created, set up for blocks of `announced` samples at `rate` and started.
#include "RawHost.h"

#include <gtest/gtest.h>

namespace vst3test
{

constexpr double rate = 48000.0;
constexpr int32 announced = 256;

class ProductTest : public ::testing::TestWithParam<Product>
{
protected:
    void SetUp() override
    {
        std::string error;
        module = Module::open(GetParam().bundle, error);
        ASSERT_NE(module, nullptr) << error;
    }

    std::unique_ptr<Plugin> startedPlugin(int32 maxBlock = announced)
    {
        std::string error;
        auto plugin = Plugin::create(*module, error);
        EXPECT_NE(plugin, nullptr) << error;
        if (plugin != nullptr && !plugin->start(rate, maxBlock))
        {
            ADD_FAILURE() << "the plug-in refused to start";
            return nullptr;
        }
        return plugin;
    }

    std::unique_ptr<Module> module;
};

inline std::string productName(const ::testing::TestParamInfo<Product>& info)
{
    return info.param.name;
}

} // namespace vst3test
