#pragma once

#include <string_view>

// Replies that several of the service's scripts give.
namespace demo::reply {

inline constexpr std::string_view ok = "OK";
inline constexpr std::string_view unknownUser = "NO会社ＩＤまたはユーザＩＤが違います。";
inline constexpr std::string_view wrongAccount =
    "NO会社ＩＤ、ユーザＩＤまたはパスワードが違います。";
inline constexpr std::string_view unknownCamera = "NO指定されたカメラがありません。";

} // namespace demo::reply
