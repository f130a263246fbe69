// Replays files through a fuzz target without libFuzzer, for compilers that have none: each argument is
// a file or a folder of files, each file one input. Prints how many it ran.
#include "FuzzRig.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
void runOne(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}
} // namespace

int main(int argc, char** argv)
{
    int count = 0;
    for (int a = 1; a < argc; ++a)
    {
        const std::filesystem::path root(argv[a]);
        if (std::filesystem::is_directory(root))
        {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
                if (entry.is_regular_file())
                    runOne(entry.path()), ++count;
        }
        else
            runOne(root), ++count;
    }
    std::printf("replayed %d inputs\n", count);
    return count > 0 ? 0 : 1;
}
