/*
 * Damages project XML, plain bytes and sound files at random, and builds the small sound files to
 * start from. mutateProject works at three depths: the document tree, the module states encoded as
 * text inside it, and the sound file embedded in an attribute. Each inner form is decoded, changed
 * and encoded again, so that the damage gets past the outer readers to the inner ones. All choices
 * are drawn from the caller's generator, so the order of draws is part of what a seed reproduces.
 */
#include "Mutations.h"

#include "core/xml/Base64Block.h"

#include <functional>

namespace fuzz
{
namespace
{
// A text damaged by an earlier change may claim any size: JUCE's own reader would allocate it.
constexpr size_t mostDecodedBytes = 64u << 20;

// Gives 0 to n - 1. For n of 1 or less it gives 0 without drawing, since the distribution needs a
// range that is not empty; a caller that indexes with the result must make sure there is an
// element 0.
int below(Random& random, int n)
{
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random);
}

bool chance(Random& random, double p)
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < p;
}

juce::String edgeValue(Random& random)
{
    static const char* const values[] = {"",
                                         "-1",
                                         "0",
                                         "1",
                                         "nan",
                                         "inf",
                                         "-inf",
                                         "1e308",
                                         "-1e308",
                                         "4294967295",
                                         "99999999999999999999",
                                         "abc",
                                         "1.5",
                                         "true",
                                         "-0",
                                         "0x7fffffff",
                                         "1e-320",
                                         "2147483648",
                                         "-2147483649",
                                         " 7 ",
                                         "1,5"};
    // Two picks past the table stand for the generated forms: with 21 entries, 21 gives a run of 1
    // to 4000 nines and 22 a random real number.
    const int pick = below(random, (int)std::size(values) + 2);
    if (pick < (int)std::size(values))
        return values[pick];
    if (pick == (int)std::size(values))
        return juce::String::repeatedString("9", 1 + below(random, 4000));
    return juce::String(std::uniform_real_distribution<double>(-1.0e6, 1.0e6)(random));
}

// Works on JUCE's text form of a memory block: a decimal byte count, a dot, then the encoded
// characters. The cases damage the count, the characters or both, or replace the whole text.
juce::String damagedBase64(const juce::String& text, Random& random)
{
    static const char* const texts[] = {"", "-1.", "12.AAAA", "99999999.QUJD", "0.", ".", "QUJD", "3.!?*~"};
    switch (below(random, 5))
    {
    case 0:
        return texts[below(random, (int)std::size(texts))];
    // Cuts the text anywhere, from nothing left to nothing removed.
    case 1:
        return text.substring(0, below(random, text.length() + 1));
    case 2:
    {
        // Moves the count by -3 to +3 and keeps the characters, so the two disagree slightly: a
        // draw of 0 turns 12.AAAA into 9.AAAA, and a draw of 3 leaves the count at 12.
        const auto count = text.upToFirstOccurrenceOf(".", false, false).getLargeIntValue();
        return juce::String(count + below(random, 7) - 3) + text.fromFirstOccurrenceOf(".", true, false);
    }
    case 3:
    {
        auto copy = text;
        for (int n = 1 + below(random, 4); --n >= 0 && copy.isNotEmpty();)
        {
            // One character is swapped for a printable one, codes 33 to 126, so the length stays
            // the same. The count and the dot can be hit as well.
            const int at = below(random, copy.length());
            copy = copy.replaceSection(at, 1, juce::String::charToString((juce::juce_wchar)(33 + below(random, 94))));
        }
        return copy;
    }
    default:
        // Keeps the characters under an edge value as the count. A text without a dot leaves just
        // that value and a dot.
        return edgeValue(random) + "." + text.fromFirstOccurrenceOf(".", false, false);
    }
}

// Lists the element itself and then its descendants, so the list is never empty and its first
// entry is the root. Text nodes are left out, as they have no tag or attributes to change. The
// pointers hold only until the tree loses an element.
void collect(juce::XmlElement& e, std::vector<juce::XmlElement*>& all)
{
    all.push_back(&e);
    for (auto* child : e.getChildIterator())
        if (!child->isTextElement())
            collect(*child, all);
}

// JUCE's single-line writer, which copyXmlToBinary uses, writes a null line ending for an element that
// follows text inside another: no mutation gives an element with text a child element.
bool holdsText(const juce::XmlElement& e)
{
    for (auto* child : e.getChildIterator())
        if (child->isTextElement())
            return true;
    return false;
}

// Searches down from the root, as a JUCE element does not know its parent. It compares addresses,
// so an identical copy elsewhere is no match. The root itself gives null, which is how the callers
// keep it from being removed or duplicated.
juce::XmlElement* parentOf(juce::XmlElement& root, juce::XmlElement& target)
{
    for (auto* child : root.getChildIterator())
    {
        if (child == &target)
            return &root;
        if (auto* found = parentOf(*child, target))
            return found;
    }
    return nullptr;
}

// Changes to one element tree; `inner` changes the trees inside base-64 texts (module states).
void mutateTree(juce::XmlElement& root, Random& random, const std::function<void(juce::String&)>& inner)
{
    std::vector<juce::XmlElement*> all;
    collect(root, all);
    auto& e = *all[(size_t)below(random, (int)all.size())];
    auto* parent = parentOf(root, e);
    // Makes one change at most. Edge values and encoded texts take two draws in ten each, the
    // other cases one. A case that does not fit the chosen element leaves the tree as it was.
    switch (below(random, 10))
    {
    case 0:
    case 1:
        if (e.getNumAttributes() > 0)
            e.setAttribute(e.getAttributeName(below(random, e.getNumAttributes())), edgeValue(random));
        else
            e.setAttribute("value", edgeValue(random));
        break;
    case 2:
        if (e.getNumAttributes() > 0)
            e.removeAttribute(e.getAttributeName(below(random, e.getNumAttributes())));
        break;
    case 3:
        // The true also deletes the element, so neither e nor its entries in the list may be used
        // after this.
        if (parent != nullptr)
            parent->removeChildElement(&e, true);
        break;
    case 4:
        if (parent != nullptr && !holdsText(*parent))
            parent->insertChildElement(new juce::XmlElement(e), below(random, parent->getNumChildElements() + 1));
        break;
    case 5:
    {
        // The target may lie inside e itself. The copy is complete before it is attached, so no
        // element ends up containing itself.
        auto* other = all[(size_t)below(random, (int)all.size())];
        if (other != &e && parent != nullptr && !holdsText(*other))
            other->addChildElement(new juce::XmlElement(e));
        break;
    }
    case 6:
    {
        static const char* const tags[] = {"FILTER",   "FILTERGRAPH", "PARAM", "PARAMETERS", "STATE",
                                           "PROPERTY", "LAYOUT",      "BUS",   "CONNECTION", "TonedialState"};
        // Attributes and children stay, so a reader meets a tag it knows around contents that
        // belong to another.
        e.setTagName(tags[below(random, (int)std::size(tags))]);
        break;
    }
    case 7:
    {
        // Nesting far deeper than any document the products write. (Not so deep that JUCE's own
        // recursive writer, which makes the input here, runs out of stack under the sanitizers.)
        if (holdsText(e))
            break;
        auto* outer = new juce::XmlElement("a");
        // Built from the inside out, each wrapper owning the one before. The first element counts
        // towards the depth: 3 adds two wrappers. One draw in ten goes to 3000 levels, the rest to
        // 1 to 300.
        for (int depth = chance(random, 0.1) ? 3000 : 1 + below(random, 300); --depth > 0;)
        {
            auto* wrapper = new juce::XmlElement("a");
            wrapper->addChildElement(outer);
            outer = wrapper;
        }
        e.addChildElement(outer);
        break;
    }
    default:
        // A text child: a module's state or other base-64 text.
        for (auto* child : e.getChildIterator())
            if (child->isTextElement())
            {
                // Only the first text child is changed. The return keeps the attribute search
                // below for elements without text.
                auto text = child->getText();
                inner(text);
                child->setText(text);
                return;
            }
        for (int i = 0; i < e.getNumAttributes(); ++i)
            if (e.getAttributeValue(i).containsChar('.') && e.getAttributeValue(i).length() > 8)
            {
                // Any attribute with a dot and more than eight characters counts as encoded text,
                // so a long decimal number such as 0.12345678 gets here too. The first match is
                // the only one changed.
                auto text = e.getAttributeValue(i);
                inner(text);
                e.setAttribute(e.getAttributeName(i), text);
                return;
            }
        break;
    }
}

// A module's state: either its text damaged as text, or its XML changed and encoded again.
void mutateModuleState(juce::String& base64, Random& random)
{
    if (chance(random, 0.4))
    {
        base64 = damagedBase64(base64, random);
        return;
    }
    auto decoded = tonedial::decodeBase64Block(base64, mostDecodedBytes);
    // A text that no longer decodes, perhaps through an earlier round, stays as it is.
    if (!decoded.has_value())
        return;
    auto& block = *decoded;
    if (auto xml = juce::parseXML(block.toString()))
    {
        // The empty callback stops the descent here: encoded texts inside a module's own XML are
        // not opened in turn.
        mutateTree(*xml, random, [](juce::String&) {});
        const auto text = xml->toString();
        // The byte count leaves out the terminating zero, so the encoded block holds the text
        // alone.
        base64 = juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8()).toBase64Encoding();
    }
    else
    {
        // A state that is not XML is damaged as raw bytes and encoded afresh, so the text itself
        // still decodes.
        mutateBytes(block, random);
        base64 = block.toBase64Encoding();
    }
}

// Three draws in ten change only the sample rate. Of the rest, three in ten damage the encoded
// text and the others damage the sound file inside it. Both of those need a text that decodes, so
// without one the round changes nothing.
void mutateEmbeddedImpulseResponse(juce::XmlElement& project, Random& random)
{
    if (chance(random, 0.3))
    {
        project.setAttribute("customIrSampleRate", edgeValue(random));
        return;
    }
    const auto text = project.getStringAttribute("customIrWavData");
    auto decoded = tonedial::decodeBase64Block(text, mostDecodedBytes);
    if (!decoded.has_value())
        return;
    auto& wav = *decoded;
    if (chance(random, 0.3))
    {
        project.setAttribute("customIrWavData", damagedBase64(text, random));
        return;
    }
    mutateSoundFile(wav, random);
    // Encoded anew with a matching count, so the damage shows only once the sound file is read.
    project.setAttribute("customIrWavData", wav.toBase64Encoding());
}

// Writes the lowest byte first and drops what would fall past the end, so the file never grows. A
// field may lie past the end once a file has been cut short.
void putLittleEndian(juce::MemoryBlock& bytes, size_t at, juce::uint32 value, int width)
{
    for (int i = 0; i < width && at + (size_t)i < bytes.getSize(); ++i)
        bytes[at + (size_t)i] = (char)((value >> (8 * i)) & 0xff);
}

juce::uint32 edgeNumber(Random& random, int width)
{
    static const juce::uint32 values[] = {0,     1,          2,          3,          7,     8,     12,
                                          24,    32,         33,         64,         255,   256,   1000,
                                          65535, 0x7fffffff, 0x80000000, 0xffffffff, 44100, 48000, 192000};
    const auto v = chance(random, 0.8) ? values[below(random, (int)std::size(values))] : (juce::uint32)random();
    // Two-byte fields keep the low half: 0xffffffff becomes 65535, 0x80000000 becomes 0 and 192000
    // becomes 60928.
    return width == 2 ? (v & 0xffff) : v;
}

// Where a header field of a sound file may sit: the RIFF and WAVE fields, the first chunks' sizes, and
// for AIFF its COMM chunk, found by name.
std::vector<std::pair<size_t, int>> headerFields(const juce::MemoryBlock& file)
{
    // These fixed places are listed for any file, AIFF or cut short, so the list is never empty
    // and a caller can always pick from it.
    std::vector<std::pair<size_t, int>> fields{{4, 4}, {16, 4}, {20, 2}, {22, 2}, {24, 4}, {28, 4}, {32, 2}, {34, 2}};
    const auto* data = static_cast<const char*>(file.getData());
    // Tries every offset instead of stepping by chunk sizes, which may already be damaged. The
    // first condition keeps the four-byte comparisons inside the file, and the 4096 limit keeps
    // the search near the header.
    for (size_t at = 12; at + 8 <= file.getSize() && at < 4096; ++at)
        if (std::memcmp(data + at, "data", 4) == 0 || std::memcmp(data + at, "SSND", 4) == 0 ||
            std::memcmp(data + at, "COMM", 4) == 0 || std::memcmp(data + at, "fact", 4) == 0 ||
            std::memcmp(data + at, "LIST", 4) == 0)
        {
            fields.push_back({at + 4, 4});
            if (std::memcmp(data + at, "COMM", 4) == 0)
                for (size_t offset : {8u, 10u, 14u, 16u})
                    fields.push_back({at + offset, 2});
        }
    return fields;
}
} // namespace

// Makes up to three changes, each a cut to a shorter length or one byte overwritten. A cut can
// leave nothing, which ends the loop. An overwritten byte may draw the value it had.
void mutateBytes(juce::MemoryBlock& bytes, Random& random)
{
    for (int n = 1 + below(random, 3); --n >= 0 && bytes.getSize() > 0;)
    {
        if (chance(random, 0.3))
            bytes.setSize((size_t)below(random, (int)bytes.getSize()));
        else if (bytes.getSize() > 0)
            bytes[(size_t)below(random, (int)bytes.getSize())] = (char)below(random, 256);
    }
}

void mutateSoundFile(juce::MemoryBlock& file, Random& random)
{
    for (int n = 1 + below(random, 4); --n >= 0;)
    {
        const int kind = below(random, 10);
        if (kind < 6)
        {
            // Looked up in every round, because an earlier one may have moved or removed chunks.
            const auto fields = headerFields(file);
            const auto [at, width] = fields[(size_t)below(random, (int)fields.size())];
            putLittleEndian(file, at, edgeNumber(random, width), width);
            // Swaps the bytes end for end: 48000 in four bytes goes from 80 BB 00 00 to 00 00 BB
            // 80. Testing the higher offset of each pair against the size covers the lower one
            // too.
            if (chance(random, 0.3)) // AIFF is big-endian: the same field the other way round
                for (int i = 0; i < width / 2 && at + (size_t)(width - 1 - i) < file.getSize(); ++i)
                    std::swap(file[at + (size_t)i], file[at + (size_t)(width - 1 - i)]);
        }
        else if (kind < 8)
            mutateBytes(file, random);
        else if (kind == 8)
            file.setSize((size_t)below(random, (int)file.getSize() + 1));
        else
        {
            // An extra chunk of a lying size before the rest.
            juce::MemoryBlock chunk("junk", 4);
            juce::uint32 size = edgeNumber(random, 4);
            chunk.append(&size, 4);
            // Offset 12 is just behind the RIFF or FORM header, ahead of the first chunk; a
            // shorter file gets the chunk at its end. No body is added, so the claimed size runs
            // over the chunks that follow.
            file.insert(chunk.getData(), chunk.getSize(), std::min<size_t>(12, file.getSize()));
        }
    }
}

void mutateProject(juce::XmlElement& project, Random& random)
{
    for (int n = 1 + below(random, 4); --n >= 0;)
    {
        // Two draws in ten go to the embedded impulse response, four to a module's state and four
        // to the tree. Rounds add up on the same document.
        const int kind = below(random, 10);
        if (kind < 2)
            mutateEmbeddedImpulseResponse(project, random);
        else if (kind < 6)
        {
            // A module's state: its STATE text.
            std::vector<juce::XmlElement*> states;
            // Searched afresh in each round, since an earlier one may have renamed, copied or
            // removed any of these elements.
            if (auto* graph = project.getChildByName("FILTERGRAPH"))
                for (auto* filter : graph->getChildWithTagNameIterator("FILTER"))
                    if (auto* state = filter->getChildByName("STATE"))
                        states.push_back(state);
            // No module state left to damage: the round is spent without a change.
            if (states.empty())
                continue;
            auto* state = states[(size_t)below(random, (int)states.size())];
            auto text = state->getAllSubText();
            mutateModuleState(text, random);
            // All direct text nodes give way to a single one. It is added last, so no child
            // element comes to follow text, which JUCE's single-line writer could not handle.
            state->deleteAllTextElements();
            state->addTextElement(text);
        }
        else
            mutateTree(project, random, [&random](juce::String& text) { mutateModuleState(text, random); });
    }
}

// The order matters to callers: the sound-file run treats index 4 and up as AIFF, and the project
// run writes the first seed under a .wav name.
std::vector<juce::MemoryBlock> soundFileSeeds()
{
    struct Form
    {
        bool aiff;
        int channels, bits;
        double rate;
    };
    const Form forms[] = {{false, 1, 16, 48000.0}, {false, 2, 24, 44100.0}, {false, 1, 32, 96000.0},
                          {false, 2, 32, 48000.0}, {true, 1, 16, 48000.0},  {true, 2, 24, 48000.0}};
    std::vector<juce::MemoryBlock> seeds;
    for (const auto& form : forms)
    {
        // A decaying burst of 600 samples: 0.8 at the start, about 0.29 at sample 60 and close to
        // nothing at the end.
        juce::AudioBuffer<float> ir(form.channels, 600);
        for (int ch = 0; ch < form.channels; ++ch)
            for (int i = 0; i < ir.getNumSamples(); ++i)
                ir.setSample(ch, i, (float)(std::exp(-i / 60.0) * (i % 3 == 0 ? 0.8 : -0.3)));
        juce::MemoryBlock bytes;
        {
            // The inner block ends the writer before the bytes are copied into the list, since the
            // header and the block's final size are settled only then. The formats are declared
            // first and so outlive the writer.
            juce::WavAudioFormat wav;
            juce::AiffAudioFormat aiff;
            juce::AudioFormat& format = form.aiff ? static_cast<juce::AudioFormat&>(aiff) : wav;
            auto* stream = new juce::MemoryOutputStream(bytes, false);
            std::unique_ptr<juce::AudioFormatWriter> writer(
                format.createWriterFor(stream, form.rate, (unsigned)form.channels, form.bits, {}, 0));
            if (writer == nullptr)
            {
                // The writer owns the stream only when it was created; after a refusal it must be
                // freed here.
                delete stream;
                continue;
            }
            writer->writeFromAudioSampleBuffer(ir, 0, ir.getNumSamples());
        }
        seeds.push_back(bytes);
    }
    return seeds;
}
} // namespace fuzz
