/*
 * Saves processors into memory blocks, loads those blocks into fresh processors and checks which
 * settings arrive. Some blocks are changed on the way: the binary is turned into XML, attributes
 * are edited or built by hand, and the result is packed again before loading. That shows how
 * loading treats a foreign document, an older layout, damaged numbers and an editor state that
 * can't be read. Scopes end the life of a saving processor before another one loads, so the values
 * can travel in the block alone.
 */
#include "ProcessorFixture.h"

#include "core/modules/TarnwellProcessorModuleBase.h"
#include "core/parameters/ParameterIds.h"

namespace
{
// Writes a decaying click train whose sign alternates from sample to sample, the same in each
// channel. At 48 kHz the decay constant is 0.002 * 48000 = 96 samples, so 4800 frames run far into
// silence.
juce::File writeImpulseResponse(const juce::File& file, int frames, double rate, int channels = 1)
{
    juce::AudioBuffer<float> ir(channels, frames);
    ir.clear();
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i)
            ir.setSample(ch, i, (float)(std::exp(-i / (0.002 * rate)) * (i % 2 == 0 ? 1.0 : -0.5)));
    // A juce::FileOutputStream continues at the end of an existing file, so an old one has to go
    // first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer owns the stream. Both close when it goes out of scope at the return, which also
    // completes the WAV header.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), rate, (unsigned)channels, 32, {}, 0));
    writer->writeFromAudioSampleBuffer(ir, 0, frames);
    return file;
}

juce::MemoryBlock stateOf(juce::AudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation(block);
    return block;
}

// Packs XML in the binary form that getXmlFromBinary reads, so a hand-made document can be passed
// to setStateInformation like a host's saved state.
juce::MemoryBlock binaryOf(const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(xml, block);
    return block;
}
} // namespace

TEST(State, RoundTripsEverySettingAndACustomIrWhoseFileIsGone)
{
    // The umlauts also check that a path outside ASCII survives the trip through the XML.
    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory)
                          .getChildFile(juce::String::fromUTF8("Kabinett ÄÖÜ.wav"));
    writeImpulseResponse(file, 4800, 48000.0);

    juce::MemoryBlock saved;
    {
        first::TonedialProcessor processor;
        processor.setMonoInputMode(false);
        processor.setHighQuality(false);
        // The file must still exist here, because this is where its audio is taken in; the saved
        // block has to carry the audio from then on.
        ASSERT_TRUE(processor.setCustomIRPath(file.getFullPathName()));
        processor.requestCabChoice(3);
        saved = stateOf(processor);
    }
    // Deleted before the restore, so a processor that went back to the path would find nothing.
    file.deleteFile();

    first::TonedialProcessor restored;
    restored.setStateInformation(saved.getData(), (int)saved.getSize());
    EXPECT_FALSE(restored.getMonoInputMode());
    EXPECT_FALSE(restored.isHighQuality());
    EXPECT_EQ(restored.getRequestedCabChoice(), 3);
    // The path is kept as saved although it no longer leads to a file.
    EXPECT_EQ(restored.getCustomIRPath(), file.getFullPathName());

    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getStringAttribute("versionNumber"), "1.0.204");
    // The impulse response came back from the state, not the file: saving again gives the same data.
    auto again = stateOf(restored);
    auto xmlAgain = juce::AudioProcessor::getXmlFromBinary(again.getData(), (int)again.getSize());
    EXPECT_EQ(xmlAgain->getStringAttribute("customIrWavData"), xml->getStringAttribute("customIrWavData"));
    // Without this check, two empty attributes would pass as equal data.
    EXPECT_TRUE(xml->getStringAttribute("customIrWavData").isNotEmpty());
}

TEST(State, ADocumentOfAnotherNameChangesNothing)
{
    first::TonedialProcessor processor;
    // Set to the opposite of the monoOn value in the foreign document, so reading that attribute
    // by mistake would show.
    processor.setMonoInputMode(true);
    juce::XmlElement other("SomethingElse");
    other.setAttribute("versionNumber", "1.0.204");
    other.setAttribute("monoOn", 0);
    const auto block = binaryOf(other);
    processor.setStateInformation(block.getData(), (int)block.getSize());
    EXPECT_TRUE(processor.getMonoInputMode());
    // Turning a document down must not leave the processor suspended, or it would stay silent
    // afterwards.
    EXPECT_FALSE(processor.isSuspended());
}

TEST(State, TheOlderFormatWithAMissingCustomIrFallsBackToNoCabinet)
{
    // In this layout the PARAM elements sit directly under the root, while the current format
    // keeps them in a PARAMETERS child.
    juce::XmlElement old("OldState");
    old.setAttribute("monoOn", 0);
    old.setAttribute("cabIrValue", 2);
    old.setAttribute("customIrPath", "/nowhere/missing.wav");
    for (const auto& [id, value] :
         {std::pair{"Amp-Gain", 7.0}, std::pair{"Input-Volume", -3.0}, std::pair{"Bypass", 1.0}})
    {
        auto* p = old.createNewChildElement("PARAM");
        p->setAttribute("id", id);
        p->setAttribute("value", value);
    }
    const auto block = binaryOf(old);
    first::TonedialProcessor processor;
    processor.setStateInformation(block.getData(), (int)block.getSize());
    // The document asks for cabinet 2, but its custom path leads nowhere, so the choice ends at 1.
    // The mono switch and the parameters still load.
    EXPECT_EQ(processor.getRequestedCabChoice(), 1);
    EXPECT_FALSE(processor.getMonoInputMode());
    EXPECT_NEAR(processor.getParameterState().getRawParameterValue("Amp-Gain")->load(), 7.0f, 1e-4f);
    EXPECT_NEAR(processor.getParameterState().getRawParameterValue("Input-Volume")->load(), -3.0f, 1e-4f);
}

TEST(State, DamagedNumbersFallBackAndTheRestIsRestored)
{
    // Starting from a genuine saved state keeps everything valid except the values overwritten
    // below.
    first::TonedialProcessor source;
    auto saved = stateOf(source);
    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    xml->setAttribute("uiWidth", 99999999);
    xml->setAttribute("cabIrValue", -7);
    xml->setAttribute("monoOn", 0);
    xml->setAttribute("customIrSampleRate", 1e300);
    // JUCE's base64 text starts with the byte count and a dot. This one claims a negative size,
    // and childState below claims far more bytes than its text holds, more than a 32-bit int can
    // count.
    xml->setAttribute("customIrWavData", "-5000000000.AAAA");
    xml->setAttribute("childState", "99999999999.AB");
    for (auto* p : xml->getChildByName("PARAMETERS")->getChildIterator())
    {
        // One value is not a number and the other is finite but absurd. Both parameters must read
        // 0.0 after loading.
        if (p->getStringAttribute("id") == "Input-Volume")
            p->setAttribute("value", "nan");
        if (p->getStringAttribute("id") == "Output-Volume")
            p->setAttribute("value", 1e9);
    }
    auto* graphXml = xml->getChildByName("FILTERGRAPH");
    auto* state = graphXml->getChildElement(0)->getChildByName("STATE");
    // addTextElement appends, so the old text is removed first; otherwise the first graph node's
    // genuine state would still stand in front of the broken one.
    state->deleteAllTextElements();
    state->addTextElement("-1.A");

    const auto block = binaryOf(*xml);
    first::TonedialProcessor processor;
    processor.setStateInformation(block.getData(), (int)block.getSize());
    // The absurd width gives 1000 and the negative cabinet index gives 0, each without stopping
    // the rest of the load.
    EXPECT_EQ(processor.getUiWidth(), 1000);
    EXPECT_EQ(processor.getRequestedCabChoice(), 0);
    EXPECT_FALSE(processor.getMonoInputMode()); // the sound attribute still applies
    EXPECT_EQ(processor.getParameterState().getRawParameterValue("Input-Volume")->load(), 0.0f);
    EXPECT_EQ(processor.getParameterState().getRawParameterValue("Output-Volume")->load(), 0.0f);

    // The same damaged block goes into a Kelvor that then plays. A bad number that slipped through
    // into the sound would show up as a non-finite sample.
    fixture::Kelvor kelvor;
    kelvor.processor->setStateInformation(block.getData(), (int)block.getSize());
    kelvor.prepare();
    auto buffer = fixture::pluckedTone(2, 9600, 48000.0);
    kelvor.run(buffer);
    EXPECT_TRUE(fixture::allFinite(buffer));
}

// Kelvor's editor state, its reverb switch and the modules' own settings come back with the project;
// an editor state that is no XML block leaves the current one alone.
TEST(State, TheEditorStateAndTheModulesSettingsTravelWithTheProject)
{
    using NodeID = juce::AudioProcessorGraph::NodeID;
    // Node IDs in Kelvor's graph. The helper below dereferences the node it finds, so it may only
    // be given an ID that exists in that graph.
    constexpr juce::uint32 reverbNode = 9, equaliserNode = 10;
    auto moduleOf = [](first::TonedialProcessor& p, juce::uint32 id)
    { return dynamic_cast<TarnwellProcessorModuleBase*>(p.getGraph().graph.getNodeForId(NodeID{id})->getProcessor()); };

    juce::MemoryBlock saved;
    {
        fixture::Kelvor source;
        source.processor->getAdditionalState().setProperty("goToElevenButtonState", true, nullptr);
        source.set(tonedial::ids::reverbOn, 0.0f);
        // Written straight into the module's own state tree, not through a parameter, so it comes
        // back only if the module's state is saved as well.
        moduleOf(*source.processor, equaliserNode)->getState().setProperty("lowShelfGain", -4.5, nullptr);
        saved = stateOf(*source.processor);
    }

    first::TonedialProcessor restored;
    // A fresh processor has its reverb on, so the bypass seen after loading must come from the
    // saved state.
    ASSERT_FALSE(moduleOf(restored, reverbNode)->isBypassOn());
    restored.setStateInformation(saved.getData(), (int)saved.getSize());
    EXPECT_TRUE((bool)restored.getAdditionalState().getProperty("goToElevenButtonState"));
    EXPECT_TRUE(moduleOf(restored, reverbNode)->isBypassOn());
    EXPECT_DOUBLE_EQ((double)moduleOf(restored, equaliserNode)->getState().getProperty("lowShelfGain"), -4.5);

    auto xml = juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int)saved.getSize());
    const char notXml[] = "no editor state";
    // The base64 itself is well formed: 16 bytes, counting the closing zero. Decoding succeeds,
    // and the content has to be turned down for not being an XML block.
    xml->setAttribute("childState", juce::MemoryBlock(notXml, sizeof(notXml)).toBase64Encoding());
    const auto damaged = binaryOf(*xml);
    restored.setStateInformation(damaged.getData(), (int)damaged.getSize());
    // The flag was set by the first load, so finding it still true shows that the unreadable
    // editor state didn't replace it.
    EXPECT_TRUE((bool)restored.getAdditionalState().getProperty("goToElevenButtonState"));
}
