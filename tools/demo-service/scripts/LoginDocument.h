#pragma once

#include <string>

namespace demo {

class Database;

// The login document of one user: the company record with the user's rights, every camera of the
// company (a store's cameras consecutive) and the user's selection layout. The client reads its
// containers by position and its values by element name. UTF-8 text declaring Shift_JIS: the
// caller encodes it.
std::string buildLoginDocument(Database& db, const std::string& cid, const std::string& userid);

} // namespace demo
