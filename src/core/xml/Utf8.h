#pragma once
// Stored states are parsed by JUCE's XML reader, which reads past the end of a text that is not valid
// UTF-8, or that holds a reference of a form its writer never makes (a hexadecimal one cut short by the
// end of the text: the reader steps over the terminating zero), and which expands a document type's entities without
// bound (an entity that refers to itself runs until memory is gone), and which loops for ever on some processing
// instructions inside an element ("<O><?a\"?>b"). Every stored text is checked with these first; none that the products
// write has a document type or a processing instruction past its start. The text ends at its size or at its first zero
// byte, whichever comes first, as it does for the reader. Any thread; no allocation.
#include <juce_core/juce_core.h>

#include <algorithm>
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

// Every '&' must begin one of the references JUCE's writer makes: "&amp;", "&lt;", "&gt;", "&quot;",
// "&apos;" or a character number ("&#NN;", "&#xHH;") of a character other than zero. JUCE's reader
// steps past the end of the text on several other forms (a hexadecimal reference cut short by the end,
// an unknown reference expanded into elements).
inline bool hasOnlyWellFormedReferences(const char* text, int size) noexcept
{
    constexpr long highestCodePoint = 0x10ffff;
    const std::string_view whole(text, (size_t)size);
    const auto body = whole.substr(0, whole.find('\0'));
    for (size_t at = body.find('&'); at != std::string_view::npos; at = body.find('&', at + 1))
    {
        const auto rest = body.substr(at + 1);
        bool named = false;
        for (const std::string_view name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
            named = named || rest.substr(0, name.size()) == name;
        if (named)
            continue;
        if (rest.empty() || rest[0] != '#')
            return false;
        const bool hex = rest.size() > 1 && (rest[1] == 'x' || rest[1] == 'X');
        size_t digit = hex ? 2 : 1;
        long value = 0;
        const size_t firstDigit = digit;
        for (; digit < rest.size() && rest[digit] != ';'; ++digit)
        {
            const int v = juce::CharacterFunctions::getHexDigitValue((juce::juce_wchar)(unsigned char)rest[digit]);
            if (v < 0 || (!hex && v > 9) || value > highestCodePoint)
                return false;
            value = value * (hex ? 16 : 10) + v;
        }
        if (digit == firstDigit || digit >= rest.size() || value == 0 || value > highestCodePoint)
            return false;
    }
    return true;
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

// JUCE's reader and the value trees made from its result recurse once an element level: a text of
// thousands of nested elements would overflow the stack. The products' documents nest six deep.
inline constexpr int deepestXmlNesting = 64;

inline bool nestsDeeperThan(const char* text, int size, int deepest) noexcept
{
    const std::string_view whole(text, (size_t)size);
    const auto body = whole.substr(0, whole.find('\0'));
    const auto skipPast = [&body](size_t from, std::string_view end)
    {
        const auto found = body.find(end, from);
        return found == std::string_view::npos ? body.size() : found + end.size();
    };
    int depth = 0;
    for (size_t at = body.find('<'); at != std::string_view::npos; at = body.find('<', at))
    {
        const auto rest = body.substr(at);
        if (rest.substr(0, 4) == "<!--")
            at = skipPast(at + 4, "-->");
        else if (rest.substr(0, 9) == "<![CDATA[")
            at = skipPast(at + 9, "]]>");
        else if (rest.substr(0, 2) == "<?")
            at = skipPast(at + 2, "?>");
        else if (rest.substr(0, 2) == "<!")
            at = skipPast(at + 2, ">");
        else if (rest.substr(0, 2) == "</")
        {
            depth = std::max(0, depth - 1);
            at = skipPast(at + 2, ">");
        }
        else
        {
            // An opening tag: to its '>', past quoted attribute values; "/>" closes it at once.
            char quote = 0;
            size_t end = at + 1;
            for (; end < body.size(); ++end)
            {
                const char c = body[end];
                if (quote != 0)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            if (end >= body.size() || body[end - 1] != '/')
                if (++depth > deepest)
                    return true;
            at = end;
        }
    }
    return false;
}

// True when JUCE's XML reader can read the text safely.
inline bool isReadableXmlText(const void* data, int size) noexcept
{
    if (size <= 0)
        return true;
    const auto* text = static_cast<const char*>(data);
    return isValidUtf8(data, size) && hasOnlyWellFormedReferences(text, size) && !hasDocumentType(text, size) &&
           !hasLaterProcessingInstruction(text, size) && !nestsDeeperThan(text, size, deepestXmlNesting);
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
