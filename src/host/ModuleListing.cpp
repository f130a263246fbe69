/*
 * Opens a VST3 module by hand and questions its factory, one complete visit per call. withFactory
 * controls the visit: it loads the binary, enters the module, lends the factory to a callback,
 * then releases, leaves and unloads. The listing and the compatibility query each supply a
 * callback that copies its answers into captured locals. Those copies matter, because nothing
 * owned by the module may be used once withFactory has returned.
 */
#include "ModuleListing.h"

#include <pluginterfaces/base/funknown.h>
#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/base/iplugincompatibility.h>

#include <cstring>
#include <functional>

namespace tonedial::host
{

namespace
{

using namespace Steinberg;

// VST3 objects are released through their reference count, never deleted through an interface, so the
// interfaces have no virtual destructors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

constexpr const char* compatibilityCategory = "Plugin Compatibility Class";
#if JUCE_WINDOWS
// The folder is named after the architecture, so only 64-bit x86 binaries are looked up, here and
// on Linux.
constexpr const char* binaryFolder = "x86_64-win";
constexpr const char* binaryExtension = ".vst3";
#else
constexpr const char* binaryFolder = "x86_64-linux";
constexpr const char* binaryExtension = ".so";
#endif

// A write-only stream into a string, for answers a module writes.
class StringStream final : public IBStream
{
public:
    std::string text;

    // Offers no further interfaces; the module has to use the IBStream pointer it is handed.
    tresult PLUGIN_API queryInterface(const TUID, void** object) override
    {
        *object = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; } // lives on the caller's stack
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read(void*, int32, int32*) override { return kNotImplemented; }
    tresult PLUGIN_API write(void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        if (buffer == nullptr || numBytes < 0)
            return kInvalidArgument;
        // Bytes are appended as they come, so an answer written in several pieces, or with zero
        // bytes inside, is kept whole.
        text.append(static_cast<const char*>(buffer), static_cast<size_t>(numBytes));
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek(int64, int32, int64*) override { return kNotImplemented; }
    // With seeking unsupported, the position is simply the number of bytes written so far.
    tresult PLUGIN_API tell(int64* position) override
    {
        if (position == nullptr)
            return kInvalidArgument;
        *position = static_cast<int64>(text.size());
        return kResultOk;
    }
};

#pragma GCC diagnostic pop

// Fixed-size character fields of the SDK are not always terminated.
template <size_t size>
std::string fieldText(const char8 (&field)[size])
{
    // strnlen stops at the field's end: a 64-character field with no terminator gives 64
    // characters, where a plain conversion would read on past it.
    return std::string(field, strnlen(field, size));
}

template <size_t size>
std::string fieldText(const char16 (&field)[size])
{
    // Counts 16-bit units up to the first zero or the field's end.
    size_t length = 0;
    while (length < size && field[length] != 0)
        ++length;
    return juce::String(juce::CharPointer_UTF16(reinterpret_cast<const juce::CharPointer_UTF16::CharType*>(field)),
                        length)
        .toStdString();
}

// Going through FUID gives the same text on each platform, although Windows stores part of a TUID
// in another byte order. Padding keeps the length at 32: a word of 0x1A prints as "0000001A".
std::string classIdText(const TUID classId)
{
    const auto id = FUID::fromTUID(classId);
    return juce::String::formatted("%08X%08X%08X%08X", id.getLong1(), id.getLong2(), id.getLong3(), id.getLong4())
        .toStdString();
}

// Serves both PClassInfo2 and PClassInfoW, whose members share names; the fieldText overload
// follows each field's character type. The values fill an aggregate, so their order must match the
// members of FactoryClass.
template <class Info>
FactoryClass toFactoryClass(const Info& info)
{
    return {classIdText(info.cid),  info.cardinality,        fieldText(info.category),
            fieldText(info.name),   info.classFlags,         fieldText(info.subCategories),
            fieldText(info.vendor), fieldText(info.version), fieldText(info.sdkVersion)};
}

// Runs `use` with the module's factory while the module is loaded and entered; false when it cannot be.
bool withFactory(const juce::File& bundle, const std::function<void(IPluginFactory&)>& use)
{
    // Closes the module when it goes out of scope, after the leave call below. Function pointers
    // taken from it are valid only until then.
    juce::DynamicLibrary library;
    if (!library.open(moduleBinaryOf(bundle).getFullPathName()))
        return false;

    // A Windows module is entered with InitDll and left with ExitDll; a Linux one with ModuleEntry, given
    // its handle, and ModuleExit.
    using ExitFunction = bool (*)();
#if JUCE_WINDOWS
    auto* enter = reinterpret_cast<bool (*)()>(library.getFunction("InitDll"));
    auto* leave = reinterpret_cast<ExitFunction>(library.getFunction("ExitDll"));
    const auto entered = [&] { return enter(); };
#else
    auto* enter = reinterpret_cast<bool (*)(void*)>(library.getFunction("ModuleEntry"));
    auto* leave = reinterpret_cast<ExitFunction>(library.getFunction("ModuleExit"));
    const auto entered = [&] { return enter(library.getNativeHandle()); };
#endif
    auto* getFactory = reinterpret_cast<GetFactoryProc>(library.getFunction("GetPluginFactory"));
    // The order matters: the module is entered only once all three functions are known, so an
    // entered module can also be left. When entering fails, leave is not called.
    if (enter == nullptr || leave == nullptr || getFactory == nullptr || !entered())
        return false;

    // The returned factory carries a reference that belongs to the caller, and it must be given
    // back before the module is left.
    auto* factory = getFactory();
    if (factory != nullptr)
    {
        use(*factory);
        factory->release();
    }
    // Balances the successful entry even when there was no factory.
    leave();
    return factory != nullptr;
}

} // namespace

// Only the last suffix is dropped, so a bundle "A.B.vst3" leads to "A.B.so" on Linux.
juce::File moduleBinaryOf(const juce::File& bundle)
{
    return bundle.getChildFile("Contents")
        .getChildFile(binaryFolder)
        .getChildFile(bundle.getFileNameWithoutExtension() + binaryExtension);
}

std::optional<ModuleListing> listModule(const juce::File& bundle, ClassInfoKind kind)
{
    ModuleListing listing;
    // Collects failures from inside the callback. One failed call discards the whole listing, so
    // callers never get a partial one.
    bool complete = true;
    const auto read = withFactory(bundle,
                                  [&](IPluginFactory& factory)
                                  {
                                      PFactoryInfo details{};
                                      if (factory.getFactoryInfo(&details) != kResultOk)
                                          complete = false;
                                      listing.factory = {fieldText(details.vendor), fieldText(details.url),
                                                         fieldText(details.email), details.flags};

                                      // Each pointer is null when the factory lacks that
                                      // interface. Their references are dropped as the callback
                                      // ends, before withFactory releases the factory.
                                      FUnknownPtr<IPluginFactory2> second(&factory);
                                      FUnknownPtr<IPluginFactory3> third(&factory);
                                      // Asking for Unicode entries from a factory without
                                      // IPluginFactory3 fails at the first class. A factory with
                                      // no classes skips the loop and gives an empty listing.
                                      for (int32 index = 0; index < factory.countClasses(); ++index)
                                      {
                                          if (kind == ClassInfoKind::ascii && second)
                                          {
                                              // Zeroed first, so a failed call leaves empty fields
                                              // to convert instead of stray memory.
                                              PClassInfo2 info{};
                                              complete &= second->getClassInfo2(index, &info) == kResultOk;
                                              listing.classes.push_back(toFactoryClass(info));
                                          }
                                          else if (kind == ClassInfoKind::unicode && third)
                                          {
                                              PClassInfoW info{};
                                              complete &= third->getClassInfoUnicode(index, &info) == kResultOk;
                                              listing.classes.push_back(toFactoryClass(info));
                                          }
                                          else
                                              complete = false;
                                      }
                                  });
    if (!read || !complete)
        return std::nullopt;
    return listing;
}

std::optional<std::string> readCompatibilityJson(const juce::File& bundle)
{
    std::optional<std::string> json;
    // The result can be ignored: if the module cannot be entered, the callback never runs and json
    // stays empty.
    withFactory(bundle,
                [&](IPluginFactory& factory)
                {
                    for (int32 index = 0; index < factory.countClasses(); ++index)
                    {
                        PClassInfo info{};
                        if (factory.getClassInfo(index, &info) != kResultOk ||
                            fieldText(info.category) != compatibilityCategory)
                            continue;
                        void* object = nullptr;
                        // This ends the search rather than trying a later class; only the first
                        // class of the category is asked.
                        if (factory.createInstance(info.cid, IPluginCompatibility_iid, &object) != kResultOk ||
                            object == nullptr)
                            return;
                        // The cast is valid because the object was requested under this
                        // interface's ID.
                        auto* compatibility = static_cast<IPluginCompatibility*>(object);
                        StringStream stream;
                        // Text written before a failure is dropped. A successful but empty answer
                        // comes back as an empty string, not as std::nullopt.
                        if (compatibility->getCompatibilityJSON(&stream) == kResultOk)
                            json = stream.text;
                        // The object's code lives in the module, so it is released before the
                        // callback returns and the module is left.
                        compatibility->release();
                        return;
                    }
                });
    return json;
}

} // namespace tonedial::host
