// Every voice a product offers has a network to play: a voice is never silent for want of one.
#include "dsp/amp/AmpModelData.h"
#include "variants/first/KelvorProduct.h"
#include "variants/second/QlxProduct.h"
#include "variants/third/OstrelProduct.h"

#include <gtest/gtest.h>

TEST(VoiceNetworks, EveryVoiceOfEveryProductHasANetworkOfAtLeastOneSize)
{
    const std::pair<const char*, std::vector<AmpModelData>> products[] = {
        {"Kelvor", first::ampModels()}, {"QLX", second::ampModels()}, {"Ostrel", third::ampModels()}};
    for (const auto& [name, voices] : products)
    {
        ASSERT_FALSE(voices.empty()) << name;
        for (size_t i = 0; i < voices.size(); ++i)
            EXPECT_FALSE(voices[i].largeNetworkJson.empty() && voices[i].smallNetworkJson.empty())
                << name << " voice " << i;
    }
}
