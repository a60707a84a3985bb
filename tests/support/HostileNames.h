#pragma once

#include <string>
#include <vector>

namespace qorvel::testing {

// File names that a careless reader or writer breaks: bytes that are not UTF-8, the characters
// of markup and URLs, the list line's own quote and comma, blanks and line breaks. Each ends in
// ".htm", so that a scan with the page extensions takes it.
struct HostileName {
    std::string name;
    // The name inside a URL of a written page.
    std::string inUrl;
    // The name as text of a written page.
    std::string inText;
    // A CR or LF: the name cannot be one list line.
    bool lineBreak = false;
};

inline const std::vector<HostileName>& hostileNames() {
    static const std::vector<HostileName> names = {
        {"\xff\xfe\x80.htm", "\xff\xfe\x80.htm", "\xff\xfe\x80.htm"},
        {"\x95\x5C\x83\x5C.htm", "\x95\x5C\x83\x5C.htm", "\x95\x5C\x83\x5C.htm"},
        {"a<b>.htm", "a<b>.htm", "a&lt;b&gt;.htm"},
        {"a&amp;.htm", "a%26amp;.htm", "a&amp;amp;.htm"},
        {"a#b.htm", "a%23b.htm", "a#b.htm"},
        {"100%41.htm", "100%2541.htm", "100%41.htm"},
        {"a?b=c.htm", "a%3Fb=c.htm", "a?b=c.htm"},
        {"a\"b\".htm", "a%22b%22.htm", "a\"b\".htm"},
        {"a,b,,c.htm", "a,b,,c.htm", "a,b,,c.htm"},
        {"\",\".htm", "%22,%22.htm", "\",\".htm"},
        {" a  b .htm", " a  b .htm", " a  b .htm"},
        {"a\tb.htm", "a%09b.htm", "a\tb.htm"},
        {"a\nb.htm", "a%0Ab.htm", "a\nb.htm", true},
        {"a\rb.htm", "a%0Db.htm", "a\rb.htm", true},
        {"a\r\nb.htm", "a%0D%0Ab.htm", "a\r\nb.htm", true},
    };
    return names;
}

} // namespace qorvel::testing
