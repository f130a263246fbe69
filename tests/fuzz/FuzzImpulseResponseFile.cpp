// A user picks a damaged or hostile sound file as the cabinet's impulse response. The first byte picks
// the file's extension (and so the reader), the rest is its content. Loading it must neither crash nor
// take unbounded memory, and the cabinet must keep playing a finite sound, with it or without it.
#include "FuzzRig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::startJuce();
    static const char* const extensions[] = {".wav", ".aif", ".flac", ".ogg"};
    const auto extension = extensions[data[0] % std::size(extensions)];
    static const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                   .getNonexistentChildFile("tonedial-fuzz-ir", "", false);
    folder.createDirectory();
    const auto file = folder.getChildFile(juce::String("impulse") + extension);
    if (!file.replaceWithData(data + 1, size - 1))
        fuzz::fail("cannot write the impulse response file");

    auto& processor = fuzz::instance(fuzz::ProductIndex::kelvor);
    processor.setCustomIRPath(file.getFullPathName());
    processor.clearCustomIrErrors();
    fuzz::expectSoundPlays(processor, "loading the impulse response");
    file.deleteFile();
    return 0;
}
