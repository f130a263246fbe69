#pragma once
// Process-wide sharing of the style records: one instance exists while any holder keeps it, every
// widget of every open editor reads that same instance, and once the last holder lets go the next
// request builds a fresh one. Records that carry a product's assets (fonts, pictures) are shared per
// product, so products never see each other's records in one process. Any thread: the holder is
// guarded by a spin lock, and the records are immutable once built.
#include "core/product/ProductInfo.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>

template <typename Record>
std::shared_ptr<Record> sharedRecord()
{
    static juce::SpinLock lock;
    static std::weak_ptr<Record> current;
    const juce::SpinLock::ScopedLockType hold(lock);
    if (auto live = current.lock())
        return live;
    std::shared_ptr<Record> made(new Record());
    current = made;
    return made;
}

template <typename Record>
std::shared_ptr<Record> sharedRecordFor(const tonedial::ProductInfo& product)
{
    static juce::SpinLock lock;
    static std::map<const tonedial::ProductInfo*, std::weak_ptr<Record>> current;
    const juce::SpinLock::ScopedLockType hold(lock);
    auto& slot = current[&product];
    if (auto live = slot.lock())
        return live;
    std::shared_ptr<Record> made(new Record(product));
    slot = made;
    return made;
}
