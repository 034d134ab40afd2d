// The text rules of the chat: what a message may hold and how lines read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace service {

inline constexpr std::string_view GlobalChannel = "Global";
inline constexpr int LongestChatMessage = 500; // characters

// A message as it may be shown to others: valid UTF-8 of 1 to LongestChatMessage characters;
// control characters (line breaks included, which would forge lines) become blanks.
std::optional<std::string> CleanChatMessage(std::string_view text);

// 1 to 24 ASCII letters, digits, '_' or '-', and never "w" (its lines would read as whispers).
bool ValidChannelName(std::string_view name);

bool SameUserName(std::string_view a, std::string_view b); // ASCII case-insensitive

std::string ChannelLine(std::string_view channel, std::string_view sender, std::string_view message);
std::string WhisperLine(std::string_view sender, std::string_view message);
std::string WhisperEchoLine(std::string_view recipient, std::string_view message);
std::string NoticeLine(std::string_view text);

} // namespace service
