/*
 * Keeps one recorded take in a scratch file until it is written to the recordings folder or
 * deleted. Two things go with the take: a marker file beside it, which tells a later run that it
 * was not saved, and a lock between processes named from the take's path. saveAs makes its checks
 * first, lets writeWav or writeOgg fill a partial file, and renames that file last. A successful
 * save and deleteTake both drop marker and lock; a failed save leaves both in place, so it can be
 * tried again.
 */
#include "tools/recorder/TemporaryRecording.h"

#include "core/folders/UserFolders.h"
#include "core/settings/SettingsManager.h"
#include "tools/recorder/WavTake.h"

namespace
{
constexpr const char* fallbackName = "riff";
constexpr int maximumNameLength = 120;
constexpr int oggQualityIndex = 0; // "64 kbps"
constexpr int conversionBlock = 8192;

bool isRefused(juce::juce_wchar c)
{
    return c < 32 || c == 127 || juce::String("/\\:*?\"<>|").containsChar(c);
}

juce::String describe(const juce::File& f)
{
    return "\"" + f.getFullPathName() + "\"";
}
} // namespace

// The mark and the lock's name are derived from file, so file has to stay declared before them in
// the class. Hashing the full path gives two processes with the same scratch file the same lock
// name.
TemporaryRecording::TemporaryRecording(const tonedial::ProductInfo& productInfo)
    : product(productInfo),
      file(tonedial::folders::productScratchFolder(productInfo.name).getChildFile(fileName)),
      unsavedMark(file.withFileExtension("unsaved")),
      owner("tonedial-take-" + juce::String::toHexString(file.getFullPathName().hashCode64()))
{
    formatManager.registerBasicFormats();
    file.getParentDirectory().createDirectory();
}

bool TemporaryRecording::deleteTake()
{
    // The mark goes first: if the program ends between the two deletions, the next run finds no
    // mark and does not offer a discarded take.
    unsavedMark.deleteFile();
    const bool deleted = file.deleteFile();
    release();
    return deleted;
}

bool TemporaryRecording::claim()
{
    // The lock counts its entries, so it is entered once however often claim is called, and the
    // single exit in release balances it. A timeout of 0 means the call does not wait for another
    // owner.
    if (!claimed)
        claimed = owner.enter(0);
    return claimed;
}

void TemporaryRecording::release()
{
    if (claimed)
        owner.exit();
    claimed = false;
}

void TemporaryRecording::markUnsaved()
{
    unsavedMark.replaceWithText("a take not yet saved or discarded\n");
}

bool TemporaryRecording::isMarkedUnsaved() const
{
    // Existence alone counts; the text inside is not read.
    return unsavedMark.existsAsFile();
}

double TemporaryRecording::recoverUnsavedTake()
{
    if (!isMarkedUnsaved())
        return 0.0;
    // Repair runs before inspect so that the layout describes the mended header. 96000 frames at
    // 48000 Hz return 2.0 seconds. The mark stays after a successful recovery, because the take is
    // still unsaved.
    const auto frames = wavtake::repair(file);
    const auto layout = wavtake::inspect(file);
    if (frames <= 0 || !layout.valid)
    {
        deleteTake();
        return 0.0;
    }
    return (double)frames / layout.sampleRate;
}

juce::String TemporaryRecording::sanitiseName(const juce::String& name)
{
    juce::String safe;
    // Each refused character becomes one underscore: "../a:b." turns into ".._a_b.", then "__a_b."
    // below, and ends as "__a_b".
    for (auto c : name)
        safe << juce::String::charToString(isRefused(c) ? (juce::juce_wchar)'_' : c);
    while (safe.contains(".."))
        safe = safe.replace("..", "_");
    // Trailing dots and spaces vanish on some file systems, and a leading dot hides the file.
    safe = safe.trim();
    // Dropping a dot can bare a space and then another dot, so both are removed in turn: "a . ."
    // shrinks to "a ." and then to "a".
    while (safe.endsWithChar('.'))
        safe = safe.dropLastCharacters(1).trimEnd();
    if (safe.startsWithChar('.'))
        safe = "_" + safe.substring(1);
    // The limit is for the bare name; the number from firstFreeFile and the extension are added on
    // top.
    safe = safe.substring(0, maximumNameLength);
    // Names that Windows reserves for devices.
    static const juce::StringArray reserved{"CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4",
                                            "COM5", "COM6", "COM7", "COM8", "COM9", "LPT1", "LPT2", "LPT3",
                                            "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9"};
    // The comparison ignores case: "nul" becomes "nul_".
    if (reserved.contains(safe, true))
        safe << "_";
    // "" and "." both arrive here empty and become the fallback, while ".." has already turned
    // into "_".
    return safe.isEmpty() ? juce::String(fallbackName) : safe;
}

juce::File TemporaryRecording::firstFreeFile(const juce::File& folder, const juce::String& name,
                                             const juce::String& extension)
{
    auto target = folder.getChildFile(name + extension);
    // With riff.wav and riff_1.wav present the result is riff_2.wav. The name is looked up, not
    // reserved, which is why saveAs tests the target again before its rename.
    for (int n = 1; target.exists(); ++n)
        target = folder.getChildFile(name + "_" + juce::String(n) + extension);
    return target;
}

juce::File TemporaryRecording::recordingsFolder() const
{
    auto* store = SettingsManager::getInstance(product);
    juce::String path;
    // A store that is null or failed to load leaves path empty and so leads to the default folder
    // too.
    if (store != nullptr && !store->hasLoadFailed())
        path = store->getString(folderKey);
    if (path.isEmpty() || !juce::File::isAbsolutePath(path))
        return tonedial::folders::defaultRecordingsFolder();
    return juce::File(path);
}

TemporaryRecording::SaveResult TemporaryRecording::saveAs(const juce::String& name)
{
    SaveResult result;
    if (!file.existsAsFile())
    {
        result.error = "There is no recording to save.";
        return result;
    }
    auto* store = SettingsManager::getInstance(product);
    // Without loaded settings the take is saved as WAV.
    const bool ogg = store != nullptr && !store->hasLoadFailed() && store->getBool(oggFormatKey);

    const auto folder = recordingsFolder();
    if (!folder.isDirectory() && !folder.createDirectory().wasOk())
    {
        result.error = "Could not create the recordings folder " + describe(folder) + ".";
        return result;
    }
    if (!folder.hasWriteAccess())
    {
        result.error = "The recordings folder " + describe(folder) + " cannot be written to.";
        return result;
    }

    const auto target = firstFreeFile(folder, sanitiseName(name), ogg ? ".ogg" : ".wav");
    // The partial file lies in the target's own folder, so the final move is a rename within one
    // file system and not a second copy.
    const auto partial = folder.getChildFile("." + target.getFileName() + ".partial");
    // juce::FileOutputStream appends to an existing file, so a leftover from an interrupted save
    // would end up in front of the new data.
    partial.deleteFile();
    auto error = ogg ? writeOgg(partial) : writeWav(partial);
    // moveFileTo replaces an existing destination, so a file that took the name during the write
    // has to be noticed here.
    if (error.isEmpty() && (target.exists() || !partial.moveFileTo(target)))
        error = "Could not name the recording " + describe(target) + ".";
    if (error.isNotEmpty())
    {
        partial.deleteFile();
        result.error = error;
        return result;
    }
    result.saved = true;
    result.file = target;
    // The mark is dropped only after the rename; if the program ends during the write, the take is
    // still found as unsaved. The scratch file itself is not deleted here.
    unsavedMark.deleteFile();
    release();
    return result;
}

juce::String TemporaryRecording::writeWav(const juce::File& partial) const
{
    juce::FileInputStream in(file);
    if (!in.openedOk())
        return "Could not read the recording: " + in.getStatus().getErrorMessage();
    const auto expected = in.getTotalLength();
    {
        // The inner scope closes the stream before the size on disk is compared.
        juce::FileOutputStream out(partial);
        if (!out.openedOk())
            return "Could not write " + describe(partial) + ": " + out.getStatus().getErrorMessage();
        out.writeFromInputStream(in, -1);
        out.flush();
        if (out.getStatus().failed())
            return "Could not write the whole recording (" + out.getStatus().getErrorMessage() + ").";
    }
    // A stream's last buffer can fall short on a full disk without an error: the size on disk decides.
    if (partial.getSize() != expected)
        return "Could not write the whole recording (the disk may be full).";
    return {};
}

juce::String TemporaryRecording::writeOgg(const juce::File& partial) const
{
    std::unique_ptr<juce::AudioFormatReader> reader(formatManager.createReaderFor(file));
    if (reader == nullptr)
        return "Could not read the recording.";

    // Encode into memory first: the Ogg writer hides the stream's errors, the file stream below does not.
    juce::MemoryBlock encoded;
    {
        juce::OggVorbisAudioFormat format;
        // The writer takes ownership of the memory stream. Both must be destroyed at the end of
        // this scope, since that writes the last Ogg packets and sets the final size of encoded,
        // which is used below.
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(
            new juce::MemoryOutputStream(encoded, false), reader->sampleRate, 1, 16, {}, oggQualityIndex));
        if (writer == nullptr)
            return "Could not create an Ogg Vorbis encoder.";
        const int channels = (int)reader->numChannels;
        juce::AudioBuffer<float> block(channels, conversionBlock), mono(1, conversionBlock);
        for (juce::int64 position = 0; position < reader->lengthInSamples; position += conversionBlock)
        {
            // The last block is shorter: 20000 samples are read as 8192, 8192 and 3616.
            const int n = (int)juce::jmin((juce::int64)conversionBlock, reader->lengthInSamples - position);
            if (!reader->read(&block, 0, n, position, true, true))
                return "Could not read the recording.";
            // One channel holds the mix of both, each at half gain, so nothing clips.
            mono.copyFrom(0, 0, block, 0, 0, n);
            for (int ch = 1; ch < channels; ++ch)
                mono.addFrom(0, 0, block, ch, 0, n);
            // Samples of 0.8 and 0.6 add up to 1.4 and leave as 0.7; a one-channel take keeps its
            // level.
            mono.applyGain(0, 0, n, 1.0f / (float)channels);
            if (!writer->writeFromAudioSampleBuffer(mono, 0, n))
                return "Could not encode the recording.";
        }
    }
    {
        juce::FileOutputStream out(partial);
        if (!out.openedOk())
            return "Could not write " + describe(partial) + ": " + out.getStatus().getErrorMessage();
        const bool written = out.write(encoded.getData(), encoded.getSize());
        out.flush();
        if (!written || out.getStatus().failed())
            return "Could not write the whole recording (" + out.getStatus().getErrorMessage() + ").";
    }
    if (partial.getSize() != (juce::int64)encoded.getSize())
        return "Could not write the whole recording (the disk may be full).";
    return {};
}
