#pragma once

#include <string_view>

// Replies that several of the service's scripts give.
namespace demo::reply {

inline constexpr std::string_view ok = "OK";
inline constexpr std::string_view unknownUser = "NO会社ＩＤまたはユーザＩＤが違います。";

} // namespace demo::reply
