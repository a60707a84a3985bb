#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel {

// The platform's failure messages, in the host's code page, with the path, text or number in place.
std::string fileOpenMessage(const std::string& path);
std::string fileCreateMessage(const std::string& path);
std::string streamWriteMessage();
// A failure after which the old content of a file lives on only in the backup copy named.
std::string oldContentKeptMessage(const std::string& failure, const std::string& backup);
// The source box's own words when writing its text into the file fails part-way.
std::string textBoxWriteMessage();
std::string notAnIntegerMessage(const std::string& text);
std::string listIndexMessage(std::int32_t index);
std::string gridIndexMessage();
std::string jpegErrorMessage(int code);
// An entry whose path, name or title holds a line break cannot be written as one list line.
std::string listLineBreakMessage(const std::string& path);
// A character that a file's encoding cannot hold, with its line (counted from 1), the character
// with its code point, and the encoding's name.
std::string unrepresentableCharacterMessage(std::size_t line, char32_t character,
                                            std::string_view encoding);

// The text a failure box shows: "." is added when the message's last character sorts after ".".
std::string displayText(const std::string& message);

} // namespace qorvel
