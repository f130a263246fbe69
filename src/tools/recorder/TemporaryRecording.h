#pragma once
// The temporary take and its saving. A take is always recorded into "TmpRec.wav" in the product's
// per-user scratch folder; saving copies it (WAV) or converts it to a one-channel Ogg Vorbis file that
// holds the mix of both channels, into the recordings folder of the settings ("rec-folder-dir"; when
// empty, the default folder), creating that folder first.
//
// A save never overwrites a file: a taken name gets "_1", "_2", ... The entered name is made safe
// first (separators, "..", and characters file systems refuse become "_"), so it always names a file
// inside the recordings folder. The file is written under a hidden partial name and renamed only
// once it is complete, so a failed save (unwritable folder, full disk) leaves nothing behind, keeps
// the take and says why. A take that could not be read in full is never saved as if it were whole:
// what is saved is what a reader finds in it.
//
// Message thread only; saving blocks it for the time of the copy or conversion.
#include "core/product/ProductInfo.h"
#include "tools/recorder/Recorder.h"

class TemporaryRecording
{
public:
    static constexpr const char* fileName = "TmpRec.wav";
    static constexpr const char* folderKey = "rec-folder-dir";
    static constexpr const char* oggFormatKey = "rec-ogg-format";

    struct SaveResult
    {
        bool saved = false;
        juce::File file;    // the saved file, when saved
        juce::String error; // why not, when not
    };

    explicit TemporaryRecording(const tonedial::ProductInfo& product);

    // The processor's recorder; set only under the standalone wrapper.
    Recorder* recorder = nullptr;

    juce::File getFile() const { return file; }
    // Where saves go: the folder of the settings, or the default folder while that is empty or relative.
    juce::File recordingsFolder() const;
    SaveResult saveAs(const juce::String& name);
    // Discards the take.
    bool deleteTake();

    // A take counts as unsaved from its start until it is saved or discarded; the mark is a file
    // beside it, so that it survives the program's end, however that comes.
    void markUnsaved();
    bool isMarkedUnsaved() const;
    // For a take left unsaved by an earlier run: makes its header say all it holds and returns its
    // length in seconds; 0 (and nothing left behind) when there is none or it holds nothing.
    double recoverUnsavedTake();

    // One running amp of a product at a time owns the take, from its start until it is saved or
    // discarded, so that a second window of the same amp neither overwrites it nor offers it too.
    // False while another process owns it.
    bool claim();
    void release();

    // The name as a safe file name without extension; never empty.
    static juce::String sanitiseName(const juce::String& name);
    // The first of folder/name + extension, folder/name_1 + extension, ... that does not exist.
    static juce::File firstFreeFile(const juce::File& folder, const juce::String& name, const juce::String& extension);

private:
    juce::String writeWav(const juce::File& partial) const;
    juce::String writeOgg(const juce::File& partial) const;

    const tonedial::ProductInfo& product;
    mutable juce::AudioFormatManager formatManager; // creating a reader is not const in JUCE
    juce::File file;
    juce::File unsavedMark;
    juce::InterProcessLock owner;
    bool claimed = false;
};
