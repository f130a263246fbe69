#pragma once
// Stored states are parsed by JUCE's XML reader, which reads past the end of a text that is not valid
// UTF-8, or that ends inside a hexadecimal character reference ("&#x" and up to eight digits: the
// reader steps over the terminating zero), and which expands a document type's entities without bound
// (an entity that refers to itself runs until memory is gone), and which loops for ever on some
// processing instructions inside an element ("<O><?a\"?>b"). Every stored text is checked with these
// first; none that the products write has a document type or a processing instruction past its start. The text ends at
// its size or at its first zero byte, whichever comes first, as it does for the reader. Any thread; no allocation.
#include <juce_core/juce_core.h>

#include <string_view>

namespace tonedial
{
// Strict UTF-8 (RFC 3629): no overlong form, surrogate, code point above U+10FFFF or cut sequence. JUCE's
// own check lets overlong forms through, which its reader then decodes and writes back damaged.
inline bool isValidUtf8(const void* data, int size) noexcept
{
    if (size <= 0)
        return true;
    if (data == nullptr)
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const auto within = [](unsigned char b, unsigned char low, unsigned char high) { return b >= low && b <= high; };
    for (int i = 0; i < size && bytes[i] != 0;)
    {
        const unsigned char lead = bytes[i];
        int length = 1;
        unsigned char low = 0x80, high = 0xbf; // the range of the first continuation byte
        if (lead < 0x80)
            length = 1;
        else if (within(lead, 0xc2, 0xdf))
            length = 2;
        else if (within(lead, 0xe0, 0xef))
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (within(lead, 0xf0, 0xf4))
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;
        if (length > size - i)
            return false;
        for (int k = 1; k < length; ++k)
            if (!within(bytes[i + k], k == 1 ? low : 0x80, k == 1 ? high : 0xbf))
                return false;
        i += length;
    }
    return true;
}

inline bool endsInsideHexReference(const char* text, int size) noexcept
{
    constexpr int mostDigitsRead = 8; // the reader gives up on a ninth digit without passing the end
    int end = 0;
    while (end < size && text[end] != 0)
        ++end;
    int digits = 0;
    while (digits < end && juce::CharacterFunctions::getHexDigitValue((juce::juce_wchar)text[end - 1 - digits]) >= 0)
        ++digits;
    const int x = end - 1 - digits;
    return digits <= mostDigitsRead && x >= 2 && (text[x] == 'x' || text[x] == 'X') && text[x - 1] == '#' &&
           text[x - 2] == '&';
}

inline bool hasDocumentType(const char* text, int size) noexcept
{
    const std::string_view whole(text, (size_t)size);
    return whole.substr(0, whole.find('\0')).find("<!DOCTYPE") != std::string_view::npos;
}

// The XML declaration ("<?xml ...?>") may open the text; no other processing instruction may follow.
inline bool hasLaterProcessingInstruction(const char* text, int size) noexcept
{
    const std::string_view whole(text, (size_t)size);
    return whole.substr(0, whole.find('\0')).find("<?", 1) != std::string_view::npos;
}

// True when JUCE's XML reader can read the text safely.
inline bool isReadableXmlText(const void* data, int size) noexcept
{
    if (size <= 0)
        return true;
    const auto* text = static_cast<const char*>(data);
    return isValidUtf8(data, size) && !endsInsideHexReference(text, size) && !hasDocumentType(text, size) &&
           !hasLaterProcessingInstruction(text, size);
}

// A block written by juce::AudioProcessor::copyXmlToBinary: a 4-byte magic number, the text's length in
// bytes (4, little-endian) and the text. The reader takes the shorter of that length and what follows.
inline bool isReadableBinaryXml(const void* data, int size) noexcept
{
    constexpr int headerBytes = 8;
    if (size <= headerBytes)
        return true;
    const auto* bytes = static_cast<const char*>(data);
    const int statedLength = (int)juce::ByteOrder::littleEndianInt(bytes + 4);
    return statedLength <= 0 || isReadableXmlText(bytes + headerBytes, std::min(size - headerBytes, statedLength));
}
} // namespace tonedial
