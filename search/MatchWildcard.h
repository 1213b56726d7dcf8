// The wildcard matching of search keywords: "*" stands for any run of characters, every
// other byte must be equal. The callers lower-case both sides first.
#pragma once

#include <string>

// 0 when the text matches the pattern, 1 or -1 when it does not (-1 also for a null
// argument). Each segment between stars is taken at its first occurrence and never
// reconsidered, so a*b does not match axbyb: the first b is taken and text is left over.
int MatchWildcard(const char* pattern, const char* text);

// The longest run of the pattern that every text it matches holds: a candidate filter that
// never drops a match. A star followed by nothing (a second star, or the pattern's end) takes
// the rest of the text, so only the segments before it count. Empty when there is none.
std::string LongestRequiredLiteral(const std::string& pattern);
