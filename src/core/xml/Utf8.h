#pragma once
// Stored states are parsed by JUCE's XML reader, which reads past the end of text that is not valid
// UTF-8. Every stored text is checked with this first. Any thread; no allocation.
#include <juce_core/juce_core.h>

namespace tonedial
{
inline bool isValidUtf8(const void* data, int size) noexcept
{
    return size <= 0 ||
           (data != nullptr && juce::CharPointer_UTF8::isValidString(static_cast<const char*>(data), size));
}

// A block written by juce::AudioProcessor::copyXmlToBinary: its text follows a 4-byte magic number
// and a 4-byte length.
inline bool isValidBinaryXml(const void* data, int size) noexcept
{
    constexpr int headerBytes = 8;
    return size <= headerBytes || isValidUtf8(static_cast<const char*>(data) + headerBytes, size - headerBytes);
}
} // namespace tonedial
