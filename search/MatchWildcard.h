// The wildcard matching of search keywords: "*" stands for any run of characters, every
// other byte must be equal. The callers lower-case both sides first.
#pragma once

// 0 when the text matches the pattern, 1 or -1 when it does not (-1 also for a null
// argument). Each segment between stars is taken at its first occurrence and never
// reconsidered, so a*b does not match axbyb: the first b is taken and text is left over.
int MatchWildcard(const char* pattern, const char* text);
