// windows_linux_reference PLUGINS_FOLDER OUT_FOLDER: for each product built into PLUGINS_FOLDER, saves the
// reference state into OUT_FOLDER, restores it in a new instance, and writes that instance's parameters and
// its render of OUT_FOLDER/input.wav, for the Windows build to restore and match. Linux builds only.

#include "ReferenceState.h"

#include <iostream>

namespace
{

constexpr const char* productNames[][2] = {
    {"kelvor", "Tonedial Kelvor"}, {"qlx", "Tonedial QLX"}, {"ostrel", "Tonedial Ostrel"}};

int fail(const juce::String& message)
{
    std::cerr << "windows_linux_reference: " << message << std::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    using namespace tonedial::windows::testing;
    if (argc != 3)
        return fail("usage: windows_linux_reference PLUGINS_FOLDER OUT_FOLDER");
    const juce::File plugins(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    const juce::File out(juce::File::getCurrentWorkingDirectory().getChildFile(argv[2]));
    const auto input = readWav(out.getChildFile("input.wav"));
    if (!input)
        return fail("cannot read " + out.getChildFile("input.wav").getFullPathName());

    tonedial::host::HostSession session;
    for (const auto& [product, name] : productNames)
    {
        const auto bundle = plugins.getChildFile(juce::String(name) + ".vst3");
        if (const auto error = saveReferenceState(session, bundle, out, product); error.isNotEmpty())
            return fail(error);
        juce::MemoryBlock state;
        stateFileIn(out, product).loadFileAsData(state);
        juce::String error;
        const auto render = renderWithState(session, bundle, state, *input, error);
        if (!render)
            return fail(error);
        if (!tonedial::host::writeFloatWav(stateRenderIn(out, product), render->output, referenceRate) ||
            !writeSavedParameters(parametersFileIn(out, product), *render))
            return fail("cannot write the restored state's render or parameters into " + out.getFullPathName());
    }
    return 0;
}
