#pragma once
// The processor's logger: installed as JUCE's current logger so that every log text of the plug-in
// and of JUCE goes nowhere (a plug-in must not write to the host's console). Logging is for the
// message thread only; the audio thread never logs.
#include <juce_core/juce_core.h>

namespace tw
{
class Logger : public juce::Logger
{
public:
    // Installs the process's one discarding logger while any instance lives; the last one to go
    // uninstalls it, so closing one of several plug-in instances never lets the others log.
    Logger();
    ~Logger() override;

    void logMessage(const juce::String&) override {}

private:
    JUCE_DECLARE_NON_COPYABLE(Logger)
};
} // namespace tw
