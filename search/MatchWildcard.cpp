#include "MatchWildcard.h"

#include <cstring>

namespace {

// Length of the segment that starts at `pattern`: up to the next star or the end.
size_t SegmentLength(const char* pattern) {
    const char* star = std::strchr(pattern, '*');
    return star ? static_cast<size_t>(star - pattern) : std::strlen(pattern);
}

}  // namespace

int MatchWildcard(const char* pattern, const char* text) {
    if (!pattern || !text) {
        return -1;
    }
    for (;;) {
        if (*text == '\0') {
            return 1;
        }
        bool afterStar = false;
        if (*pattern == '*') {
            afterStar = true;
            ++pattern;
        }
        const size_t segmentLength = SegmentLength(pattern);
        if (afterStar && segmentLength == 0) {
            return 0;  // the star takes all the rest
        }
        if (std::strncmp(text, pattern, segmentLength) == 0) {
            text += segmentLength;
        } else {
            if (!afterStar) {
                return -1;
            }
            // The current position already failed; try each following one.
            const char* candidate = text + 1;
            for (;; ++candidate) {
                if (*candidate == '\0') {
                    return -1;
                }
                if (std::strncmp(candidate, pattern, segmentLength) == 0) {
                    break;
                }
            }
            text = candidate + segmentLength;
        }
        pattern += segmentLength;
        if (*pattern == '\0') {
            return *text == '\0' ? 0 : 1;
        }
    }
}
