/*
 * Copies a window's rectangle from the screen into a JUCE image, estimates how much of an image
 * stands out from its background, and finds a process's window by title. The three functions share
 * no state: a caller can find a window, capture it and then measure the picture. A window that
 * cannot be found or captured yields a null handle or a null image, which the next function
 * accepts and turns into a null image or 0.
 */
#include "ScreenCapture.h"

#include <cstdlib>
#include <map>

namespace tonedial::windows::testing
{
namespace
{

constexpr int bitsPerPixel = 32;
// A difference of exactly 8 still counts as the same colour; 9 in a single channel is enough to
// differ.
constexpr int sameColourTolerance = 8; // per channel, out of 255

} // namespace

// The source is the screen and not the window itself, so whatever covers the window appears in the
// picture too.
juce::Image captureWindow(HWND window)
{
    RECT area{};
    if (window == nullptr || !GetWindowRect(window, &area))
        return {};
    const auto width = static_cast<int>(area.right - area.left);
    const auto height = static_cast<int>(area.bottom - area.top);
    if (width <= 0 || height <= 0)
        return {};

    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A positive height would mean a bottom-up bitmap, and the copy loop below would turn the
    // picture upside down.
    format.bmiHeader.biHeight = -height; // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = bitsPerPixel;
    format.bmiHeader.biCompression = BI_RGB;

    auto* screen = GetDC(nullptr);
    auto* memory = CreateCompatibleDC(screen);
    void* pixels = nullptr;
    auto* bitmap = CreateDIBSection(screen, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    juce::Image picture;
    if (bitmap != nullptr)
    {
        // The former object is kept because a bitmap must be selected out of its device context
        // before it can be deleted.
        auto* previous = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY))
        {
            picture = juce::Image(juce::Image::RGB, width, height, false);
            const juce::Image::BitmapData target(picture, juce::Image::BitmapData::writeOnly);
            const auto* source = static_cast<const juce::uint8*>(pixels);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    // At 32 bits a pixel the rows need no padding, so a row is exactly width * 4
                    // bytes. Windows stores blue, green, red and an unused byte, hence the
                    // reversed indices in the next line.
                    const auto* bgr = source + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
                    target.setPixelColour(x, y, juce::Colour(bgr[2], bgr[1], bgr[0]));
                }
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Counts the pixels of each exact colour first, then compares each distinct colour with the
// commonest once. In a 100 x 100 picture with 9000 background pixels, 600 that are 20 redder and
// 400 that are 5 redder, only the 600 count: 0.06.
double drawnFraction(const juce::Image& picture)
{
    if (!picture.isValid())
        return 0.0;
    std::map<juce::uint32, int> counts;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            ++counts[picture.getPixelAt(x, y).getARGB()];
    // A valid image has at least one pixel, so the map is not empty. On a tie the lowest ARGB
    // value wins, as the map is ordered and the comparison strict.
    auto commonest = counts.begin();
    for (auto entry = counts.begin(); entry != counts.end(); ++entry)
        if (entry->second > commonest->second)
            commonest = entry;
    const juce::Colour background(commonest->first);

    int differing = 0;
    for (const auto& [argb, count] : counts)
    {
        const juce::Colour colour(argb);
        if (std::abs(colour.getRed() - background.getRed()) > sameColourTolerance ||
            std::abs(colour.getGreen() - background.getGreen()) > sameColourTolerance ||
            std::abs(colour.getBlue() - background.getBlue()) > sameColourTolerance)
            differing += count;
    }
    return static_cast<double>(differing) / (picture.getWidth() * picture.getHeight());
}

HWND topLevelWindowOf(DWORD processId, const std::wstring& titlePart)
{
    // The callback has no captures, so that it converts to a plain function pointer; its input and
    // result travel in this struct. EnumWindows returns only when the enumeration is over, so the
    // struct and the reference in it outlive their use.
    struct Search
    {
        DWORD processId;
        const std::wstring& titlePart;
        HWND found = nullptr;
    } search{processId, titlePart};

    EnumWindows(
        [](HWND window, LPARAM context) -> BOOL
        {
            auto& wanted = *reinterpret_cast<Search*>(context);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Returning TRUE moves on to the next window; FALSE, once a match is stored, ends the
            // enumeration.
            if (owner != wanted.processId || !IsWindowVisible(window))
                return TRUE;
            // Longer titles are cut to 255 characters, so text beyond that is not found. A window
            // without a title leaves the buffer empty.
            wchar_t title[256] = {};
            GetWindowTextW(window, title, static_cast<int>(std::size(title)));
            if (std::wstring(title).find(wanted.titlePart) == std::wstring::npos)
                return TRUE;
            wanted.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

} // namespace tonedial::windows::testing
