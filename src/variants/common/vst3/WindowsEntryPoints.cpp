// Windows hosts call InitDll after loading the module and ExitDll before unloading it, in any order and any
// number of times. The module keeps no state between them, so both succeed and share one body. Linux hosts
// use ModuleEntry and ModuleExit from JUCE's wrapper instead.

#if defined(_WIN32)

extern "C" __declspec(dllexport) bool InitDll() noexcept
{
    return true;
}

extern "C" __declspec(dllexport) bool ExitDll() noexcept __attribute__((alias("InitDll")));

#endif
