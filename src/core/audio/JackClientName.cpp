#include "JackClientName.h"

#include <array>
#include <atomic>
#include <cstring>

namespace
{
// Two buffers, so that a name being read is never the one being written; a name is set once or twice in
// a program's life, long before a second change could reach the buffer still being read.
constexpr std::size_t longestName = 63;
std::array<std::array<char, longestName + 1>, 2> names{{{"Tonedial"}, {}}};
std::atomic<int> current{0};
} // namespace

void tonedialSetJackClientName(const char* name) noexcept
{
    const int next = 1 - current.load();
    auto& buffer = names[static_cast<std::size_t>(next)];
    std::strncpy(buffer.data(), name != nullptr ? name : "", longestName);
    buffer[longestName] = '\0';
    current.store(next);
}

const char* tonedialJackClientName() noexcept
{
    return names[static_cast<std::size_t>(current.load())].data();
}
