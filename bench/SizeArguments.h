// The command line of the framework benches that time several sizes: "--<size flag> N" any
// number of times and "--rounds R" (or "--repeat R"). Sizes below 1 are dropped and the
// defaults stand in when none is left; there is at least one round.
#pragma once

#include <algorithm>
#include <cwchar>
#include <vector>

struct SizeArguments
{
    std::vector<int> sizes;
    int rounds;
};

inline SizeArguments ReadSizeArguments(int argc, wchar_t** argv, const wchar_t* sizeFlag,
                                       const std::vector<int>& defaultSizes, int defaultRounds)
{
    SizeArguments arguments = {{}, defaultRounds};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (wcscmp(argv[i], sizeFlag) == 0)
            arguments.sizes.push_back(_wtoi(argv[i + 1]));
        else if (wcscmp(argv[i], L"--rounds") == 0 || wcscmp(argv[i], L"--repeat") == 0)
            arguments.rounds = _wtoi(argv[i + 1]);
    }
    std::vector<int>& sizes = arguments.sizes;
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](int size) { return size < 1; }), sizes.end());
    if (sizes.empty())
        sizes = defaultSizes;
    arguments.rounds = std::max(arguments.rounds, 1);
    return arguments;
}
