#pragma once
// Reads JUCE's base-64 form of a memory block (juce::MemoryBlock::toBase64Encoding: the byte count in
// decimal, a full stop, then six bits a character, lowest bits first) with every claim checked before
// anything is allocated. JUCE's own reader allocates whatever count the text states, a negative one
// included, and fills what the characters leave out with zeros. Here a text is refused when its count is
// not a plain decimal number, exceeds `mostBytes`, or disagrees with the number of characters that follow;
// or when a character is not of the alphabet. Any thread.
#include <juce_core/juce_core.h>

#include <optional>

namespace tonedial
{
namespace base64
{
// The value of one character of JUCE's alphabet ".ABC...XYZabc...xyz0123456789+", or -1.
constexpr int valueOf(juce::juce_wchar c) noexcept
{
    if (c == '.')
        return 0;
    if (c >= 'A' && c <= 'Z')
        return 1 + (int)(c - 'A');
    if (c >= 'a' && c <= 'z')
        return 27 + (int)(c - 'a');
    if (c >= '0' && c <= '9')
        return 53 + (int)(c - '0');
    if (c == '+')
        return 63;
    return -1;
}

// How many characters JUCE's writer makes for a block of `bytes` bytes.
constexpr juce::uint64 charactersFor(juce::uint64 bytes) noexcept
{
    return (bytes * 8 + 5) / 6;
}
} // namespace base64

inline std::optional<juce::MemoryBlock> decodeBase64Block(const juce::String& whole, size_t mostBytes)
{
    const auto text = whole.trim();
    const int dot = text.indexOfChar('.');
    if (dot <= 0 || dot > 19) // at most 19 digits: the count then fits 64 bits
        return std::nullopt;

    juce::uint64 count = 0;
    for (int i = 0; i < dot; ++i)
    {
        const auto c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        count = count * 10 + (juce::uint64)(c - '0');
    }
    if (count > mostBytes)
        return std::nullopt;

    const auto payload = text.getCharPointer() + (dot + 1);
    if ((juce::uint64)payload.length() != base64::charactersFor(count))
        return std::nullopt;

    juce::MemoryBlock block((size_t)count, true);
    auto* bytes = static_cast<juce::uint8*>(block.getData());
    juce::uint64 bit = 0;
    for (auto p = payload; !p.isEmpty(); ++p, bit += 6)
    {
        const int value = base64::valueOf(*p);
        if (value < 0)
            return std::nullopt;
        // Six bits, lowest first, from bit `bit` of the block on; bits past its end are dropped.
        for (int b = 0; b < 6; ++b)
        {
            const auto at = bit + (juce::uint64)b;
            if ((value >> b & 1) != 0 && at / 8 < count)
                bytes[at / 8] = (juce::uint8)(bytes[at / 8] | (1u << (at % 8)));
        }
    }
    return block;
}
} // namespace tonedial
