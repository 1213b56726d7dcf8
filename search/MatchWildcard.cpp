/*
 * Matches a pattern whose stars stand for any run of bytes against a text, one segment at a time,
 * and uses the same walk to find the longest literal that any match must contain. Both functions
 * split the pattern at stars with SegmentLength. MatchWildcard moves through the text each time a
 * segment is found, while LongestRequiredLiteral only measures the segments.
 */
#include "MatchWildcard.h"

#include "InlineText.h"

namespace {

// Length of the segment that starts at `pattern`: up to the next star or the end.
size_t SegmentLength(const char* pattern)
{
    const char* end = pattern;
    while (*end != '\0' && *end != '*') {
        ++end;
    }
    return static_cast<size_t>(end - pattern);
}

}  // namespace

int MatchWildcard(const char* pattern, const char* text)
{
    if (!pattern || !text) {
        return -1;
    }
    for (;;) {
        // Running out of text before the pattern ends counts as no match, even when all that is
        // left is a lone star.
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
        if (SameBytes(text, pattern, segmentLength)) {
            text += segmentLength;
        } else {
            if (!afterStar) {
                return -1;
            }
            // The current position already failed; try each following one.
            const char* candidate = text + 1;
            // The search stops at the text's NUL, so a segment that never occurs again gives -1.
            for (;; ++candidate) {
                if (*candidate == '\0') {
                    return -1;
                }
                if (SameBytes(candidate, pattern, segmentLength)) {
                    break;
                }
            }
            text = candidate + segmentLength;
        }
        pattern += segmentLength;
        if (*pattern == '\0') {
            // Text left over after the last segment means no match.
            return *text == '\0' ? 0 : 1;
        }
    }
}

std::string LongestRequiredLiteral(const std::string& pattern)
{
    // The same walk as MatchWildcard's, over the pattern alone.
    const char* segment = pattern.c_str();
    const char* longest = segment;
    size_t longestLength = 0;
    for (;;) {
        bool afterStar = false;
        if (*segment == '*') {
            afterStar = true;
            ++segment;
        }
        const size_t length = SegmentLength(segment);
        // For "ab*cde*", the segments "ab" and "cde" are measured and the trailing star ends the
        // walk, giving "cde".
        if (afterStar && length == 0) {
            break;
        }
        if (length > longestLength) {
            longest = segment;
            longestLength = length;
        }
        segment += length;
        if (*segment == '\0') {
            break;
        }
    }
    return std::string(longest, longestLength);
}
