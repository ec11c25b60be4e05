#pragma once

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace demo {

// Hands a text reply to the server library as a body of fixed length, which the library sends as
// it is: compressed with gzip here when the client takes it and wants the whole text, otherwise
// unchanged. Left to itself the library picks Brotli at its slowest setting whenever a client
// offers it (every Qt client does), about 20 ms for a list of 12 kB where gzip takes under 1 ms,
// and even compresses the parts of a range request. Other statuses, streams and pictures are
// left alone.
void compressReply(const httplib::Request& req, httplib::Response& res);

} // namespace demo
