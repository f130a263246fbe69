/*
 * Keeps a value tree and its byte copy in step across threads. A change to the tree reaches the
 * listener callbacks, which serialise it again into the bytes; a restore sets the bytes at once
 * and the tree on the message thread. The lock guards the bytes, not the tree.
 */
#include "processor/EditorStateMirror.h"

#include "core/xml/Utf8.h"

EditorStateMirror::EditorStateMirror() : liveSelf(std::make_shared<std::atomic<EditorStateMirror*>>(this))
{
    state.addListener(this);
    refreshStored();
}

EditorStateMirror::~EditorStateMirror()
{
    liveSelf->store(nullptr);
    state.removeListener(this);
}

void EditorStateMirror::write(juce::MemoryBlock& destination) const
{
    const juce::ScopedLock lock(storedLock);
    destination = stored;
}

void EditorStateMirror::refreshStored()
{
    // Serialised before the lock is taken, so another thread waits only for the move.
    juce::MemoryBlock bytes;
    if (auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, bytes);
    const juce::ScopedLock lock(storedLock);
    stored = std::move(bytes);
}

void EditorStateMirror::restore(const void* data, int size)
{
    if (!tonedial::isReadableBinaryXml(data, size))
        return;
    auto xml = juce::AudioProcessor::getXmlFromBinary(data, size);
    if (xml == nullptr)
        return;
    auto restored = juce::ValueTree::fromXml(*xml);
    if (!restored.isValid())
        return;
    {
        const juce::ScopedLock lock(storedLock);
        // A write that follows at once returns these bytes, even while the tree's update is still
        // queued.
        stored.replaceAll(data, static_cast<size_t>(size));
    }
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || messageManager->isThisTheMessageThread())
    {
        state.copyPropertiesAndChildrenFrom(restored, nullptr);
        return;
    }
    juce::MessageManager::callAsync(
        [self = liveSelf, restored]
        {
            if (auto* mirror = self->load())
                mirror->state.copyPropertiesAndChildrenFrom(restored, nullptr);
        });
}
