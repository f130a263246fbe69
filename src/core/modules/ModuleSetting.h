#pragma once
// Reading a module's setting from its state tree, which a project restores from outside input: a value
// may be missing, not a number, not finite or outside anything the module was made for. Each of those
// leaves the setting as it is (the module's default in a new instance, the product's tuning once that
// is applied), so that a module's valueTreePropertyChanged can apply what it reads without writing
// anything back into the tree that is notifying it, and a damaged project plays as an undamaged one
// would have before it. Message thread.
#include <juce_audio_processors/juce_audio_processors.h>

#include <charconv>
#include <cmath>
#include <system_error>

namespace tw
{
struct SettingRange
{
    double lowest, highest;
};

// A number as JUCE's XML writer gives it: the whole text must read as one finite number.
inline bool readNumber(const juce::var& value, double& number)
{
    if (value.isInt() || value.isInt64() || value.isDouble() || value.isBool())
        number = static_cast<double>(value);
    else if (value.isString())
    {
        const auto text = value.toString().trim();
        if (text.isEmpty() || !text.containsOnly("0123456789+-.eE"))
            return false;
        // from_chars reads the point whatever the locale: a host may set one that writes a comma.
        const auto utf8 = text.toStdString();
        const char* first = utf8.data();
        const char* const last = first + utf8.size();
        if (*first == '+')
            ++first;
        const auto [end, error] = std::from_chars(first, last, number);
        if (error != std::errc{} || end != last)
            return false;
    }
    else
        return false;
    return std::isfinite(number);
}

// The tree's value for `name` when it is a number within the range, else `current`.
inline double readSetting(const juce::ValueTree& tree, const juce::Identifier& name, const SettingRange& range,
                          double current)
{
    double number = 0.0;
    if (!tree.hasProperty(name) || !readNumber(tree.getProperty(name), number) || number < range.lowest ||
        number > range.highest)
        return current;
    return number;
}

// A switch: a number (non-zero is on) or "true" / "false"; anything else leaves it at `current`.
inline bool readSwitch(const juce::ValueTree& tree, const juce::Identifier& name, bool current)
{
    if (!tree.hasProperty(name))
        return current;
    const auto& value = tree.getProperty(name);
    const auto text = value.toString().trim();
    if (text.equalsIgnoreCase("true"))
        return true;
    if (text.equalsIgnoreCase("false"))
        return false;
    double number = 0.0;
    return readNumber(value, number) ? number != 0.0 : current;
}

// Before a parameter state replaces its tree with a restored one ("PARAM" children with "id" and
// "value"): a value that is not a number within its parameter's range becomes the parameter's current
// value, since JUCE's state would otherwise clamp it to an end of the range (a huge feedback becomes
// full feedback) or pass on what is not a number.
inline void keepCurrentWhereDamaged(juce::ValueTree& restored, juce::AudioProcessorValueTreeState& state)
{
    static const juce::Identifier idProperty("id"), valueProperty("value");
    for (auto child : restored)
    {
        auto* parameter = state.getParameter(child[idProperty].toString());
        if (parameter == nullptr || !child.hasProperty(valueProperty))
            continue;
        const auto& range = parameter->getNormalisableRange();
        double value = 0.0;
        if (!readNumber(child[valueProperty], value) || value < range.start || value > range.end)
            child.setProperty(valueProperty, parameter->convertFrom0to1(parameter->getValue()), nullptr);
    }
}
} // namespace tw
