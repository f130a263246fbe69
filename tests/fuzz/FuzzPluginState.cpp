// A host hands back a plug-in state that may be damaged: cut short, from another product, or garbage.
// The first byte picks the product, the rest is the state. Restoring it must neither crash nor leave
// the instance unable to play; restoring the instance's own saved defaults afterwards must bring back
// a working instance.
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::startJuce();
    auto& processor = fuzz::instance((fuzz::ProductIndex)(data[0] % fuzz::productCount));
    static juce::MemoryBlock defaults[fuzz::productCount];
    auto& ownDefaults = defaults[data[0] % fuzz::productCount];
    if (ownDefaults.isEmpty())
        processor.getStateInformation(ownDefaults);

    processor.setStateInformation(data + 1, (int)(size - 1));
    fuzz::expectSoundPlays(processor, "restoring the damaged state");

    juce::MemoryBlock resaved;
    processor.getStateInformation(resaved); // what a host saves next must be writable too
    processor.setStateInformation(ownDefaults.getData(), (int)ownDefaults.getSize());
    fuzz::expectSoundPlays(processor, "restoring the defaults again");
    return 0;
}
