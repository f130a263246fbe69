// tonedial-render PRODUCT IN.wav OUT.wav [--rate R] [--block N]
// Renders IN.wav through the built bundle "Tonedial PRODUCT.vst3" and writes OUT.wav.

#include "host/render/OfflineRender.h"

#include <iostream>

namespace
{

constexpr const char* usage = "usage: tonedial-render PRODUCT IN.wav OUT.wav [--rate R] [--block N]";

// Returns the exit code, so main can report and leave in one statement.
int fail(const juce::String& message)
{
    std::cerr << "tonedial-render: " << message << std::endl;
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int index = 1; index < argc; ++index)
        arguments.add(juce::CharPointer_UTF8(argv[index]));
    if (arguments.size() < 3)
        return fail(usage);

    tonedial::host::RenderRequest request;
    const auto current = juce::File::getCurrentWorkingDirectory();
    // A relative path is resolved against the working directory; getChildFile takes an absolute
    // one as it is.
    request.input = current.getChildFile(arguments[1]);
    request.output = current.getChildFile(arguments[2]);
    // Options come in pairs: with "--rate 48000 --block 256" the names are at indices 3 and 5. A
    // repeated option overrides the earlier one.
    for (int index = 3; index < arguments.size(); index += 2)
    {
        const auto& option = arguments[index];
        if (index + 1 >= arguments.size())
            return fail(option + " needs a value; " + usage);
        const auto& value = arguments[index + 1];
        // The character check is needed because JUCE's number parsing stops at the first unfit
        // character: "48k" would otherwise pass as 48.
        if (option == "--rate" && value.containsOnly("0123456789.") && value.getDoubleValue() > 0.0)
            request.sampleRate = value.getDoubleValue();
        else if (option == "--block" && value.containsOnly("0123456789") && value.getIntValue() > 0)
            request.blockSize = value.getIntValue();
        else
            return fail("bad option " + option + " " + value + "; " + usage);
    }

    // A bad input file is reported before anything is loaded.
    if (const auto problem = tonedial::host::checkInputFile(request.input); problem.isNotEmpty())
        return fail(problem);

    // The folder is fixed when the program is compiled, so the bundle does not depend on the
    // working directory.
    const juce::File plugins(TONEDIAL_PLUGINS_FOLDER);
    const auto bundle = tonedial::host::findProductBundle(plugins, arguments[0]);
    if (!bundle)
        return fail("no built plug-in for " + arguments[0] + " in " + plugins.getFullPathName());
    request.bundle = *bundle;

    // An empty message means success and leads to exit code 0.
    if (const auto error = tonedial::host::renderFile(request); error.isNotEmpty())
        return fail(error);
    return 0;
}
