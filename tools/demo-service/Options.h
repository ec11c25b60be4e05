#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace demo {

// The service's command line.
struct Options {
    std::filesystem::path dataDir;
    int port = 0;
    std::filesystem::path settingsFile; // empty: write none
    std::filesystem::path accountsFile;
    std::filesystem::path seedFile;
    std::filesystem::path seedRecordingsDir; // the finished recordings a new data folder gets
    // Not empty: only draw the finished recordings into this folder, then end.
    std::filesystem::path makeSeedRecordings;
    std::filesystem::path ftpServerScript;
    bool testHooks = false;
    bool noFtp = false;
    // Each camera on a loopback address of its own (127.0.0.2, 127.0.0.3 ...), as users have
    // cameras on hosts of their own, instead of all on 127.0.0.1.
    bool ownCameraHosts = false;
    // The web and recording servers speak https with a certificate of the service's own test
    // authority for these names; the cameras stay on http.
    bool tls = false;
    std::vector<std::string> tlsNames = {"127.0.0.1", "localhost"};
    int frameRate = 10; // frames a second of the cameras' streams
    // How long a user list waits for its fetch before it is removed.
    std::chrono::milliseconds userListLifetime{30000};
    // How long the recording server waits before it answers a request for a recording's file,
    // like a service far away.
    std::chrono::milliseconds recordingFileDelay{0};
};

// Reads the arguments; the data files default to the ones beside the executable. Nothing when
// the arguments are not valid (the reason went to standard error).
std::optional<Options> parseOptions(int argc, char** argv);

} // namespace demo
