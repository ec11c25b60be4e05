#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

// The files of a server certificate and the authority that signed it (PEM).
struct ServerCertificate {
    std::filesystem::path authorityFile; // what a client trusts
    std::filesystem::path certificateFile;
    std::filesystem::path keyFile; // readable by its owner only
};

// The certificate files in dir, made when they are missing: a new test authority that exists only
// here (its private key is never written, so nothing else can ever be signed by it) and a
// certificate it signs for the names given (IP addresses as such, the others as host names),
// valid for a year from now. Throws std::runtime_error on failure.
ServerCertificate testCertificate(const std::filesystem::path& dir,
                                  const std::vector<std::string>& names);

} // namespace demo
