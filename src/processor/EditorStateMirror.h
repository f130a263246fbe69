#pragma once
// The editor's own part of a project (the hidden 11 and the like): a value tree that only the message
// thread touches, and a copy of it as stored bytes that the host's state thread reads and writes.
//
//   tree()                 the tree; message thread only (editors hold it).
//   write(destination)     any thread: the tree as last seen, in JUCE's binary XML form.
//   restore(data, size)    any thread: takes the stored bytes at once and hands the tree to the
//                          message thread, where it replaces the tree's properties and children.
#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class EditorStateMirror : private juce::ValueTree::Listener
{
public:
    EditorStateMirror();
    ~EditorStateMirror() override;

    juce::ValueTree& tree() noexcept { return state; }
    void write(juce::MemoryBlock& destination) const;
    void restore(const void* data, int size);

private:
    void refreshStored();
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { refreshStored(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { refreshStored(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { refreshStored(); }

    juce::ValueTree state{"additionalState"};
    juce::CriticalSection storedLock;
    juce::MemoryBlock stored;
    // Cleared when the mirror goes, so that a restore posted to the message thread does nothing then.
    std::shared_ptr<std::atomic<EditorStateMirror*>> liveSelf;
};
