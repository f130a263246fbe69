// A damaged project never hangs the host: each module's saved state inside "FILTERGRAPH" is damaged in
// turn, for each product, and every restore returns within a few seconds (a watchdog fails the program
// otherwise), the other modules and the parameters come back, and the product plays at its usual level.
#include "Watchdog.h"

#include "core/modules/ModuleSetting.h"
#include "core/modules/TarnwellProcessorModuleBase.h"
#include "core/parameters/ParameterIds.h"
#include "variants/first/TonedialProcessor.h"
#include "variants/second/TonedialProcessor.h"
#include "variants/third/TonedialProcessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>

namespace
{
// The processors are prepared with this rate and block length, and playedLevelDb() plays with the
// same two, so they have to change together.
constexpr double rate = 48000.0;
constexpr int blockLength = 256;
constexpr auto restoreLimit = std::chrono::seconds(5);
// Written to the gate threshold before the project is saved. Reading it back after a restore shows
// that the parameters came through along with the damaged module.
constexpr float savedThresholdDb = -80.0f;
// Usual level: the damaged module's defaults may colour the sound a little, never by this much.
constexpr double levelToleranceDb = 3.0;

struct Product
{
    const char* name;
    juce::AudioProcessor* (*create)();
};

const Product products[] = {
    {"Kelvor", first::createPluginFilter}, {"QLX", second::createPluginFilter}, {"Ostrel", third::createPluginFilter}};

// Mono in and stereo out is set before prepareToPlay(), so that the processor prepares for the
// layout it will be played with. The caller owns the processor that create() returns.
std::unique_ptr<juce::AudioProcessor> prepared(const Product& product)
{
    std::unique_ptr<juce::AudioProcessor> p(product.create());
    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add(juce::AudioChannelSet::mono());
    buses.outputBuses.add(juce::AudioChannelSet::stereo());
    p->setBusesLayout(buses);
    p->setRateAndBufferSizeDetails(rate, blockLength);
    p->prepareToPlay(rate, blockLength);
    return p;
}

// Throws when the ID is unknown, so a renamed parameter fails the test instead of handing back a
// null.
juce::RangedAudioParameter& parameter(juce::AudioProcessor& p, const juce::ParameterID& id)
{
    for (auto* each : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(each); ranged->getParameterID() == id.getParamID())
            return *ranged;
    throw std::runtime_error("no parameter");
}

// The level in dB of a tenth of a second of plucked notes, measured over its second half.
double playedLevelDb(juce::AudioProcessor& p)
{
    // 18 blocks of 256, so every view below is a full block. At 48 kHz that is 96 ms.
    constexpr int length = 4608;
    juce::AudioBuffer<float> buffer(2, length);
    for (int i = 0; i < length; ++i)
    {
        // The time starts again every 0.05 s, which plucks a new note each 2400 frames. The second
        // one begins just after the measured half does at frame 2304.
        const double t = std::fmod(i / rate, 0.05);
        const auto x = (float)(0.3 * std::sin(juce::MathConstants<double>::twoPi * 110.0 * t) * std::exp(-8.0 * t));
        buffer.setSample(0, i, x);
        buffer.setSample(1, i, x);
    }
    juce::MidiBuffer midi;
    for (int start = 0; start < length; start += blockLength)
    {
        // The view refers to the buffer's own memory, so each block is processed in place and the
        // output replaces the input.
        juce::AudioBuffer<float> view(buffer.getArrayOfWritePointers(), 2, start, blockLength);
        p.processBlock(view, midi);
    }
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = length / 2; i < length; ++i)
        {
            const double y = buffer.getSample(ch, i);
            // One NaN or infinite sample makes the whole result NaN, and a NaN fails the
            // EXPECT_NEAR checks of the callers.
            if (!std::isfinite(y))
                return std::numeric_limits<double>::quiet_NaN();
            sum += y * y;
        }
    // Two channels of length / 2 frames add up to length values, so this is the mean square. The
    // tiny addend keeps silence finite, at -300 dB, instead of taking the logarithm of zero.
    return 10.0 * std::log10(sum / length + 1.0e-30);
}

// Restores `bytes` into the processor under a watchdog that ends the program past `limit`.
template <class Limit>
void restoreWatched(juce::AudioProcessor& processor, const juce::MemoryBlock& bytes, Limit limit,
                    const std::string& what)
{
    // The watchdog lives until the function returns, so the limit covers this one restore and
    // nothing the caller does next.
    const Watchdog watchdog(limit, "restoring " + what);
    processor.setStateInformation(bytes.getData(), (int)bytes.getSize());
}

// The project the processor saves now.
std::unique_ptr<juce::XmlElement> savedProject(juce::AudioProcessor& processor)
{
    juce::MemoryBlock bytes;
    processor.getStateInformation(bytes);
    return juce::AudioProcessor::getXmlFromBinary(bytes.getData(), (int)bytes.getSize());
}

// The gate threshold's value in dB.
float gateThresholdDb(juce::AudioProcessor& processor)
{
    // getValue() is normalised to 0..1, so it is converted back to dB before it can be compared
    // with savedThresholdDb.
    auto& threshold = parameter(processor, tonedial::ids::gateThreshold);
    return threshold.convertFrom0to1(threshold.getValue());
}

juce::MemoryBlock binaryOf(const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}

// Encodes the UTF-8 bytes without a terminating zero, in JUCE's own form: the byte count, a dot,
// then the characters. "ABC" therefore starts with "3.".
juce::String base64Of(const juce::String& text)
{
    juce::MemoryBlock block(text.toRawUTF8(), text.getNumBytesAsUTF8());
    return block.toBase64Encoding();
}

// Gives the module's state as readable text, or an empty text when there is no STATE element.
// Comparing this form compares what the modules saved rather than its encoding.
juce::String decodedState(const juce::XmlElement& filter)
{
    juce::MemoryBlock block;
    if (auto* state = filter.getChildByName("STATE"))
        block.fromBase64Encoding(state->getAllSubText());
    return block.toString();
}

// The old content is deleted first because addTextElement() appends; otherwise the new text would
// follow the valid one. A filter without a STATE element is left alone.
void setStateText(juce::XmlElement& filter, const juce::String& text)
{
    if (auto* state = filter.getChildByName("STATE"))
    {
        state->deleteAllChildElements();
        state->addTextElement(text);
    }
}

// Every attribute of the module's own state, all the way down, given one value.
juce::String withEveryValue(const juce::String& moduleState, const juce::String& value)
{
    auto xml = juce::parseXML(moduleState);
    // A state that is not XML has no attributes to replace, so it goes back encoded but otherwise
    // unchanged.
    if (xml == nullptr)
        return base64Of(moduleState);
    // A std::function, because the lambda has to call itself for the children, and it can do so
    // only through a named variable captured by reference.
    std::function<void(juce::XmlElement&)> replace = [&](juce::XmlElement& e)
    {
        for (int i = 0; i < e.getNumAttributes(); ++i)
            e.setAttribute(e.getAttributeName(i), value);
        for (auto* child : e.getChildIterator())
            replace(*child);
    };
    replace(*xml);
    return base64Of(xml->toString());
}

// The elements are opened and never closed: a depth of 20000 gives 60000 characters that a
// recursive parser would have to follow all the way down.
juce::String nested(int depth)
{
    juce::String text;
    for (int i = 0; i < depth; ++i)
        text << "<a>";
    return text;
}

// Every number in every live module's state given another value, so that a module whose saved state
// comes back is seen to come back; returns how many modules changed.
int changeEveryModule(juce::AudioProcessor& processor)
{
    // A ValueTree passed by value still refers to the same shared data, so setting a property on
    // this copy changes the tree that getState() handed out.
    std::function<bool(juce::ValueTree)> change = [&](juce::ValueTree tree)
    {
        bool changed = false;
        for (int i = 0; i < tree.getNumProperties(); ++i)
        {
            const auto name = tree.getPropertyName(i);
            double number = 0.0;
            if (tw::readNumber(tree[name], number))
            {
                // Halving and adding 0.25 moves 0 to 0.25 and 1 to 0.75, so switches and scaled
                // values alike leave their saved state. Overwriting an existing property adds
                // none, so the loop's index stays valid.
                tree.setProperty(name, number * 0.5 + 0.25, nullptr);
                changed = true;
            }
        }
        // The recursive call stands on the left so that it runs for every child; the other way
        // round, the first change found would skip the remaining children.
        for (auto child : tree)
            changed = change(child) || changed;
        return changed;
    };
    int changed = 0;
    // Nodes whose processor is not one of the product's modules, if the graph has them, fail the
    // cast and are passed over.
    for (auto* node : dynamic_cast<TonedialProcessorBase&>(processor).getGraph().graph.getNodes())
        if (auto* module = dynamic_cast<TarnwellProcessorModuleBase*>(node->getProcessor()))
            changed += change(module->getState()) ? 1 : 0;
    return changed;
}

// A named way to spoil one FILTER element. apply() works in place on a copy of the project, and
// the name ends up in the failure message.
struct Damage
{
    const char* name;
    std::function<void(juce::XmlElement& filter)> apply;
};

// Builds the list afresh on each call, with the same content each time because the random seed is
// fixed. The cases range from broken base64, through valid base64 around broken XML and valid XML
// with absurd values, to damage of the elements around the state.
std::vector<Damage> damages()
{
    // Both helpers return a lambda that holds its text by value, since the damage is applied long
    // after the helper's argument is gone.
    const auto text = [](juce::String t) { return [t](juce::XmlElement& f) { setStateText(f, t); }; };
    // Takes the filter's own state and keeps its structure, so the damage gets past the decoder
    // and the XML parser and reaches the code that reads the values.
    const auto everyValue = [](juce::String v)
    { return [v](juce::XmlElement& f) { setStateText(f, withEveryValue(decodedState(f), v)); }; };
    juce::MemoryBlock noise(3000);
    juce::Random random(21);
    random.fillBitsRandomly(noise.getData(), noise.getSize());
    return {
        {"an empty text", text("")},
        {"a negative size", text("-1.")},
        {"a size larger than the data", text("12.AAAA")},
        {"an absurd size", text("99999999.QUJD")},
        {"a size past 64 bits", text("99999999999999999999999.AAAA")},
        {"no size", text(".AAAA")},
        {"no dot", text("QUJD")},
        {"characters outside the alphabet", text("3.!?*~")},
        {"a size of zero", text("0.")},
        {"random bytes", text(noise.toBase64Encoding())},
        {"the text cut in half",
         [](juce::XmlElement& f)
         {
             const auto t = f.getChildByName("STATE")->getAllSubText();
             setStateText(f, t.substring(0, t.length() / 2));
         }},
        {"the size one too large",
         [](juce::XmlElement& f)
         {
             const auto t = f.getChildByName("STATE")->getAllSubText();
             // The number is read up to the dot and raised by one, so "120.xyz" becomes "121.xyz".
             // All the characters are valid; only the last declared byte is absent.
             setStateText(f, juce::String(t.getLargeIntValue() + 1) + t.fromFirstOccurrenceOf(".", true, false));
         }},
        {"XML cut short",
         [](juce::XmlElement& f) { setStateText(f, base64Of(decodedState(f).dropLastCharacters(9))); }},
        {"another element", text(base64Of("<?xml version=\"1.0\"?><Other a=\"1\" b=\"x\"/>"))},
        {"deep nesting", text(base64Of(nested(20000)))},
        {"invalid UTF-8", text(juce::MemoryBlock("<A b=\"\xc3\x28\"/>", 11).toBase64Encoding())},
        {"every value not a number", everyValue("nonsense")},
        {"every value empty", everyValue("")},
        {"every value huge", everyValue("1e308")},
        {"every value minus huge", everyValue("-1e308")},
        {"every value NaN", everyValue("nan")},
        {"every value infinite", everyValue("inf")},
        {"every value a long number", everyValue("123456789012345678901234567890")},
        {"no STATE element", [](juce::XmlElement& f) { f.removeChildElement(f.getChildByName("STATE"), true); }},
        {"two STATE elements",
         [](juce::XmlElement& f) { f.addChildElement(new juce::XmlElement(*f.getChildByName("STATE"))); }},
        {"a damaged bus layout",
         [](juce::XmlElement& f)
         {
             if (auto* layout = f.getChildByName("LAYOUT"))
                 for (auto* direction : layout->getChildIterator())
                     for (auto* bus : direction->getChildIterator())
                     {
                         bus->setAttribute("index", "99999999999");
                         bus->setAttribute("LAYOUT", "nonsense");
                     }
         }},
        {"damaged node properties",
         [](juce::XmlElement& f)
         {
             // The properties uid and factoryId are spared because they tie the saved module to a
             // live node; changing them would test the matching of modules instead of the reading
             // of properties.
             for (auto* p : f.getChildWithTagNameIterator("PROPERTY"))
                 if (p->getStringAttribute("name") != "uid" && p->getStringAttribute("name") != "factoryId")
                     p->setAttribute("value", "1e999999");
         }},
    };
}

class DamagedModuleState : public ::testing::TestWithParam<Product>
{
};

// Saves one reference project, then for each module and each damage moves the live processor away
// from it, restores the damaged copy, and compares parameters, other modules and level with the
// reference. The processor is shared by all cases, so each one has to put it back at its end.
TEST_P(DamagedModuleState, EveryRestoreReturnsAndTheRestOfTheProjectComesBack)
{
    const auto& product = GetParam();
    auto processor = prepared(product);
    parameter(*processor, tonedial::ids::gateThreshold)
        .setValueNotifyingHost(parameter(*processor, tonedial::ids::gateThreshold).convertTo0to1(savedThresholdDb));
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    const auto project = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    ASSERT_NE(project, nullptr);
    // Measured on the undamaged product, with the saved threshold already set, as the reference
    // for every later level.
    const auto usualDb = playedLevelDb(*processor);
    ASSERT_TRUE(std::isfinite(usualDb));

    int filters = 0;
    for (auto* filter : project->getChildByName("FILTERGRAPH")->getChildWithTagNameIterator("FILTER"))
    {
        // Counts from one, so filters - 1 is this module's index. The index is valid in the graph
        // element because the FILTER elements come first there, before the connections.
        ++filters;
        juce::String moduleName = "?";
        for (auto* p : filter->getChildWithTagNameIterator("PROPERTY"))
            if (p->getStringAttribute("name") == "factoryId")
                moduleName = "of factory ID " + p->getStringAttribute("value");
        for (const auto& damage : damages())
        {
            // A deep copy, so the damage never reaches the reference project that later cases
            // start from.
            juce::XmlElement damagedProject(*project);
            auto* damagedFilter = damagedProject.getChildByName("FILTERGRAPH")->getChildElement(filters - 1);
            damage.apply(*damagedFilter);
            const auto bytes = binaryOf(damagedProject);
            const auto what = std::string(product.name) + ", module " + moduleName.toStdString() + ": " + damage.name;

            // Each case starts from other values, so that what comes back is seen to come back.
            parameter(*processor, tonedial::ids::gateThreshold).setValueNotifyingHost(0.9f);
            // Guards the comparison below: if hardly any module had changed, finding the saved
            // states afterwards would prove nothing about the restore.
            ASSERT_GE(changeEveryModule(*processor), 3) << what;
            restoreWatched(*processor, bytes, restoreLimit, what);
            EXPECT_NEAR(gateThresholdDb(*processor), savedThresholdDb, 0.01) << what;

            // The modules that were not damaged carry their saved states.
            const auto restored = savedProject(*processor);
            ASSERT_NE(restored, nullptr) << what;
            const auto* graph = restored->getChildByName("FILTERGRAPH");
            for (int i = 0; i < graph->getNumChildElements() && i < filters + 64; ++i)
            {
                const auto* savedFilter = project->getChildByName("FILTERGRAPH")->getChildElement(i);
                // The two graphs are compared position by position, which relies on the modules
                // being saved in the same order. The damaged module is left out here, and so are
                // the connection elements that follow the modules.
                if (i != filters - 1 && savedFilter != nullptr && savedFilter->hasTagName("FILTER"))
                {
                    EXPECT_EQ(decodedState(*graph->getChildElement(i)), decodedState(*savedFilter))
                        << what << ", module " << i;
                }
            }

            const auto playedDb = playedLevelDb(*processor);
            // Also fails on NaN, so it covers sound that is not finite as well as a product gone
            // silent or far too loud. 3 dB is about a factor of 1.4 in amplitude.
            EXPECT_NEAR(playedDb, usualDb, levelToleranceDb) << what;

            // Back to the saved project, and to silent delay lines, for the next case.
            restoreWatched(*processor, saved, restoreLimit, "the saved project after " + what);
            // Restoring the state does not empty the audio buffers, and a tail left over from this
            // case would add to the level measured in the next.
            dynamic_cast<TonedialProcessorBase&>(*processor).getGraph().graph.reset();
        }
    }
    // Without this an empty graph would run no case at all and still pass.
    EXPECT_GE(filters, 5);
}

// Uses four texts that cannot be decoded. The live module already holds the saved state when each
// arrives, so if the text is ignored the project saved afterwards shows the same state as before.
TEST_P(DamagedModuleState, ADamagedModuleStateLeavesThatModuleAsItWas)
{
    const auto& product = GetParam();
    auto processor = prepared(product);
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    const auto project = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    ASSERT_NE(project, nullptr);

    int index = 0;
    for (auto* filter : project->getChildByName("FILTERGRAPH")->getChildWithTagNameIterator("FILTER"))
    {
        for (const char* text : {"", "-1.", "12.AAAA", "99999999.QUJD"})
        {
            juce::XmlElement damagedProject(*project);
            setStateText(*damagedProject.getChildByName("FILTERGRAPH")->getChildElement(index), text);
            const auto bytes = binaryOf(damagedProject);
            // No reset to the valid project is needed between cases, since each is expected to
            // leave the processor as it was.
            restoreWatched(*processor, bytes, restoreLimit, std::string(product.name) + ": \"" + text + "\"");
            const auto restored = savedProject(*processor);
            EXPECT_EQ(decodedState(*restored->getChildByName("FILTERGRAPH")->getChildElement(index)),
                      decodedState(*filter))
                << product.name << ", module " << index << ", state text \"" << text << "\"";
        }
        // Advances together with the FILTER iteration, so that index picks the same module in the
        // damaged copy and in the project saved after the restore.
        ++index;
    }
}

// A graph holds one node for each node ID, so a saved module whose ID is repeated or names no live node
// has nothing to restore into: however many there are, the restore stays quick and the project as saved.
TEST_P(DamagedModuleState, RepeatedAndUnmatchedModulesRestoreQuickly)
{
    constexpr int copies = 2000;
    // Stricter than restoreLimit: if every copy had its module built anew, 2000 of them would add
    // up, while copies passed over cost little.
    constexpr auto quickLimit = std::chrono::seconds(2);
    const auto& product = GetParam();
    auto processor = prepared(product);
    parameter(*processor, tonedial::ids::gateThreshold)
        .setValueNotifyingHost(parameter(*processor, tonedial::ids::gateThreshold).convertTo0to1(savedThresholdDb));
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    const auto project = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    ASSERT_NE(project, nullptr);
    const auto usualDb = playedLevelDb(*processor);
    // Measuring the level leaves tails in the effects, which are cleared so that the first case
    // starts from silence like the later ones.
    dynamic_cast<TonedialProcessorBase&>(*processor).getGraph().graph.reset();

    const auto* savedGraph = project->getChildByName("FILTERGRAPH");
    int savedFilters = 0;
    for ([[maybe_unused]] auto* filter : savedGraph->getChildWithTagNameIterator("FILTER"))
        ++savedFilters;
    // Gives -1 when the filter has no uid property; the result is used only in the failure
    // message.
    const auto uidOf = [](const juce::XmlElement& filter)
    {
        for (auto* p : filter.getChildWithTagNameIterator("PROPERTY"))
            if (p->getStringAttribute("name") == "uid")
                return p->getIntAttribute("value");
        return -1;
    };
    // Returns a new element that nobody owns yet; insertChildElement() takes it over below.
    const auto withUid = [](const juce::XmlElement& filter, int uid)
    {
        auto* copy = new juce::XmlElement(filter);
        for (auto* p : copy->getChildWithTagNameIterator("PROPERTY"))
            if (p->getStringAttribute("name") == "uid")
                p->setAttribute("value", uid);
        return copy;
    };
    struct Case
    {
        const char* name;
        std::function<juce::XmlElement*(const juce::XmlElement& filter, int copy)> make;
    };
    // The first case repeats a node ID that is in use. The second gives copy i the ID 1000 + i, so
    // the 2000 copies run from 1000 to 2999 and are all different from each other.
    const Case cases[] = {
        {"repeated", [&](const juce::XmlElement& f, int) { return new juce::XmlElement(f); }},
        {"with node IDs no live node has", [&](const juce::XmlElement& f, int i) { return withUid(f, 1000 + i); }},
    };
    for (const auto& each : cases)
        for (auto* filter : savedGraph->getChildWithTagNameIterator("FILTER"))
        {
            // Each module in turn, the cabinet included, whose every build loads its impulse responses.
            juce::XmlElement damagedProject(*project);
            auto* graph = damagedProject.getChildByName("FILTERGRAPH");
            // Ends up as the index of the first element that is not a FILTER, or as the element
            // count if there is none. Inserting at at + i then keeps the copies in order and the
            // real modules in front.
            int at = 0; // the copies go after the modules, before the connections
            while (at < graph->getNumChildElements() && graph->getChildElement(at)->hasTagName("FILTER"))
                ++at;
            for (int i = 0; i < copies; ++i)
                graph->insertChildElement(each.make(*filter, i), at + i);
            const auto bytes = binaryOf(damagedProject);
            const auto what = std::string(product.name) + ", " + std::to_string(copies) + " modules " + each.name +
                              " beside the one of node " + std::to_string(uidOf(*filter));

            // Moves the threshold off its saved value, so that the check after the restore cannot
            // pass on a project that was never read.
            parameter(*processor, tonedial::ids::gateThreshold).setValueNotifyingHost(0.9f);
            restoreWatched(*processor, bytes, quickLimit, what);
            EXPECT_NEAR(gateThresholdDb(*processor), savedThresholdDb, 0.01) << what;

            const auto restored = savedProject(*processor);
            ASSERT_NE(restored, nullptr) << what;
            int filters = 0;
            for (auto* restoredFilter : restored->getChildByName("FILTERGRAPH")->getChildWithTagNameIterator("FILTER"))
            {
                // The position in the restored graph picks the saved module to compare with. The
                // count after the loop then catches copies that became modules as well as modules
                // that were lost.
                const auto* savedFilter = savedGraph->getChildElement(filters++);
                ASSERT_NE(savedFilter, nullptr) << what;
                EXPECT_EQ(decodedState(*restoredFilter), decodedState(*savedFilter)) << what;
            }
            EXPECT_EQ(filters, savedFilters) << what;
            EXPECT_NEAR(playedLevelDb(*processor), usualDb, levelToleranceDb) << what;
            dynamic_cast<TonedialProcessorBase&>(*processor).getGraph().graph.reset();
        }
}

// A parameter's saved value that cannot be read as a number within its range falls back to the
// parameter's default: read as zero, a damaged Power would switch the product off and a damaged gate
// threshold would gate the guitar to silence.
TEST_P(DamagedModuleState, ADamagedParameterValueFallsBackToItsDefault)
{
    const auto& product = GetParam();
    auto processor = prepared(product);
    parameter(*processor, tonedial::ids::gateThreshold)
        .setValueNotifyingHost(parameter(*processor, tonedial::ids::gateThreshold).convertTo0to1(savedThresholdDb));
    juce::MemoryBlock saved;
    processor->getStateInformation(saved);
    auto project = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    ASSERT_NE(project, nullptr);
    const auto usualDb = playedLevelDb(*processor);
    dynamic_cast<TonedialProcessorBase&>(*processor).getGraph().graph.reset();
    // The modules stay as they are without a graph element, which keeps each case to the parameters.
    project->removeChildElement(project->getChildByName("FILTERGRAPH"), true);
    // The intact parameters, restored at the end of each case to undo it.
    const auto parametersOnly = binaryOf(*project);
    const auto* savedParameters = project->getChildByName("PARAMETERS");
    ASSERT_NE(savedParameters, nullptr);

    int damaged = 0;
    for (int index = 0; index < savedParameters->getNumChildElements(); ++index)
    {
        const auto id = savedParameters->getChildElement(index)->getStringAttribute("id");
        auto* target = dynamic_cast<juce::RangedAudioParameter*>(
            dynamic_cast<TonedialProcessorBase&>(*processor).getParameterState().getParameter(id));
        // Entries that name no ranged parameter have no default to compare with, so they are
        // skipped and not counted.
        if (target == nullptr)
            continue;
        ++damaged;
        // "1e999" overflows a double, and "3 4" and "0x10" begin with a readable number; these
        // must count as damage too, not be read as 3 or 0. "(missing)" is never written: it marks
        // the case where the attribute itself is removed.
        for (const char* text : {"nonsense", "", "1e999", "-1e999", "nan", "inf", "3 4", "0x10", "(missing)"})
        {
            juce::XmlElement damagedProject(*project);
            auto* value = damagedProject.getChildByName("PARAMETERS")->getChildElement(index);
            if (juce::String(text) == "(missing)")
                value->removeAttribute("value");
            else
                value->setAttribute("value", text);
            const auto bytes = binaryOf(damagedProject);
            const auto what = std::string(product.name) + ", parameter " + id.toStdString() + " = \"" + text + "\"";

            // From a value other than the default, so that the default is seen to come back.
            target->setValueNotifyingHost(target->getDefaultValue() > 0.5f ? 0.0f : 1.0f);
            processor->setStateInformation(bytes.getData(), (int)bytes.getSize());
            EXPECT_NEAR(target->getValue(), target->getDefaultValue(), 1.0e-3) << what;
            // When the threshold itself is the damaged parameter it returns to its default and not
            // to the saved -80 dB, so this check is for the other parameters only.
            if (id != tonedial::ids::gateThreshold.getParamID())
            {
                EXPECT_NEAR(gateThresholdDb(*processor), savedThresholdDb, 0.01) << what;
            }
            EXPECT_NEAR(playedLevelDb(*processor), usualDb, levelToleranceDb) << what;

            processor->setStateInformation(parametersOnly.getData(), (int)parametersOnly.getSize());
            dynamic_cast<TonedialProcessorBase&>(*processor).getGraph().graph.reset();
        }
    }
    // At least three parameters must have been found, or the loop has tested next to nothing.
    EXPECT_GE(damaged, 3);
}

// Runs each of the tests above once per product, with the product's name as suffix. GoogleTest
// accepts only letters, digits and underscores there and needs the names to differ, which binds
// the names in the products table.
INSTANTIATE_TEST_SUITE_P(AllProducts, DamagedModuleState, ::testing::ValuesIn(products),
                         [](const auto& each) { return std::string(each.param.name); });
} // namespace
